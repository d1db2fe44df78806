#include "dbimport/dbimportpages.h"

std::vector<PageRegistration> importPages() {
    return {};
}
