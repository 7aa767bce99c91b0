#pragma once
// References from a layout to a component of another form or data module, by "FormName.Name"
// (or "FormName" for the form itself). The setter runs as soon as a component of that name exists
// under Application (at once when it exists already); a fixup whose owner goes first is dropped.
#include "rtl/Component.h"

#include <functional>

void RegisterFixup(TComponent* owner, const String& path, std::function<void(TComponent*)> setter);
// How many fixups still wait for their component.
int PendingFixupCount();
// Called once when the library is loaded: fixups are then tried whenever a component is named.
void InstallFixups();
