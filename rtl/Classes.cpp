#include "rtl/Classes.h"
