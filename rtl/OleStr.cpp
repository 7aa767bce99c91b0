#include "rtl/OleStr.h"
