#include "ui/formtable.h"
