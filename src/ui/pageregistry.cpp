#include "ui/pageregistry.h"
