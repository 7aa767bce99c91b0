#pragma once
// Keeps the login's password out of the messages that reach the user.
#include "rtl/SysUtils.h"

// The message with "****" in place of the password where it stands as itself: the value of a
// password setting of a connection string (password=value, quoted or not) or of a connection
// URI (scheme://user:value@host), whatever that value is; and the password, or the form in
// which a connection string or a SQL literal quotes it, as a whole word of the message. Letters
// of the password inside a longer word are left alone.
String MaskPassword(const String& message, const String& password);
