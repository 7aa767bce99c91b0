#pragma once
// Controls and window controls.
#include "vcl/Control.h"
#include "vcl/WinControl.h"
