#pragma once
// Raising database errors the way the class library words them: "<component name>: <message>".
#include "db/AppServer.h"

class TComponent;

[[noreturn]] void DatabaseError(const String& message, const TComponent* component = nullptr);
