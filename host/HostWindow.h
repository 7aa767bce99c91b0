#pragma once
// The host's window: the module's main form, shown on the Qt back-end.
#include "host/ZmodLoader.h"

#include <string>

// The size the window opens at (the module's form's outer size): the register grid shows at least
// ten whole rows above the whole record page. A smaller screen makes it smaller.
inline constexpr int kHostWindowWidth = 1024;
inline constexpr int kHostWindowHeight = 800;

// Chooses the Qt back-end for every window of the process; call before the module opens.
void UseHostWindowBackend(int& argc, char** argv);
// Shows the form whose window handle the module returned, hands its resizes to the module, and
// returns when the window closes. With a screenshot file: shows it, writes the PNG and returns.
int RunHostWindow(TZmodModule& module, uintptr_t handle, const std::string& screenshot);
