#pragma once

#include "ui/pageregistry.h"

// Stored reports, the query maker, the SQL page and the table search.
std::vector<PageRegistration> reportPages();
