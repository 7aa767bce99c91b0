#pragma once
// Forms, data modules, the application object and Screen, and cross-form references.
#include "vcl/Application.h"
#include "vcl/DataModule.h"
#include "vcl/Fixups.h"
#include "vcl/Form.h"
