#include "rtl/Variants.h"
