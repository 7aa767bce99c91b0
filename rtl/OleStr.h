#pragma once
// Strings that cross the C interface between the host and the module.
#include "SysUtils.h"

#include <cstdint>

// OLE wide string: a pointer to UTF-16 characters, preceded by a 32-bit byte length and followed by a NUL.
using BSTR = char16_t*;

// Exported from the runtime library whatever the default visibility of the build.
#pragma GCC visibility push(default)
extern "C" {
BSTR SysAllocString(const char16_t* text);  // null text gives null
BSTR SysAllocStringLen(const char16_t* text, uint32_t len);  // null text: len characters of zero
uint32_t SysStringLen(BSTR s);  // characters; 0 for null
uint32_t SysStringByteLen(BSTR s);
void SysFreeString(BSTR s);  // null is ignored

// The runtime's reference-counted UTF-16 string: a pointer to its first character, with a 32-bit
// reference count and a 32-bit length in front of the characters and a NUL after them.
const char16_t* UStrNew(const char16_t* text, int32_t length);  // negative length: up to the NUL
void UStrAddRef(const char16_t* s);
void UStrRelease(const char16_t* s);  // the last reference frees it; null is ignored
int32_t UStrLength(const char16_t* s);
int32_t UStrRefCount(const char16_t* s);
}
#pragma GCC visibility pop

String BstrToString(BSTR s);  // null reads as empty
BSTR StringToBstr(const String& s);
String UStrToString(const char16_t* s);  // null reads as empty
String PWideCharToString(const char16_t* s);  // up to the NUL; null reads as empty

// Holds one reference to a runtime string for the lifetime of the scope.
class UStrRef {
public:
    explicit UStrRef(const char16_t* s)
        : FStr(s)
    {
        if (FStr)
            UStrAddRef(FStr);
    }
    ~UStrRef() { UStrRelease(FStr); }
    UStrRef(const UStrRef&) = delete;
    UStrRef& operator=(const UStrRef&) = delete;
    String ToString() const { return UStrToString(FStr); }

private:
    const char16_t* FStr;
};
