/*
 * Allocates and reads two kinds of length-prefixed UTF-16 string, handing out a pointer to the
 * first character while the bookkeeping sits just before it. A BSTR carries a byte count there; a
 * UStr carries a reference count and a character count and is freed with its last reference.
 * Reading a length or freeing means stepping back from the characters to the start of the malloc
 * block, so these functions need a pointer from the matching allocator. The conversions at the end
 * copy to or from String.
 */
#include "rtl/OleStr.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

uint32_t* BstrHeader(BSTR s)
{
    return reinterpret_cast<uint32_t*>(reinterpret_cast<char*>(s) - sizeof(uint32_t));
}

// The field order is part of the memory layout: the count lies 8 bytes before the characters and
// the length 4 bytes before them.
struct UStrHeader {
    int32_t RefCount;
    int32_t Length;
};

UStrHeader* UStrHeaderOf(const char16_t* s)
{
    return reinterpret_cast<UStrHeader*>(const_cast<char*>(reinterpret_cast<const char*>(s)) - sizeof(UStrHeader));
}

size_t WideLength(const char16_t* s)
{
    size_t n = 0;
    while (s[n])
        ++n;
    return n;
}

}  // namespace

extern "C" {

BSTR SysAllocStringLen(const char16_t* text, uint32_t len)
{
    // The byte length must itself fit in the 32-bit prefix.
    if (len > (std::numeric_limits<uint32_t>::max() - sizeof(uint32_t) - sizeof(char16_t)) / sizeof(char16_t))
        return nullptr;
    const size_t bytes = size_t(len) * sizeof(char16_t);
    char* block = static_cast<char*>(std::malloc(sizeof(uint32_t) + bytes + sizeof(char16_t)));
    if (!block)
        return nullptr;
    const uint32_t byteLength = uint32_t(bytes);
    std::memcpy(block, &byteLength, sizeof byteLength);
    BSTR s = reinterpret_cast<BSTR>(block + sizeof(uint32_t));
    if (text)
        std::memcpy(s, text, bytes);
    else
        std::memset(s, 0, bytes);
    // The terminator is not counted in the prefix: "abc" stores 6 and takes 4 + 6 + 2 = 12 bytes.
    s[len] = u'\0';
    return s;
}

BSTR SysAllocString(const char16_t* text)
{
    if (!text)
        return nullptr;
    const size_t n = WideLength(text);
    if (n > std::numeric_limits<uint32_t>::max())
        return nullptr;
    return SysAllocStringLen(text, uint32_t(n));
}

uint32_t SysStringByteLen(BSTR s)
{
    if (!s)
        return 0;
    uint32_t byteLength = 0;
    std::memcpy(&byteLength, BstrHeader(s), sizeof byteLength);
    return byteLength;
}

uint32_t SysStringLen(BSTR s)
{
    return SysStringByteLen(s) / sizeof(char16_t);
}

void SysFreeString(BSTR s)
{
    if (s)
        std::free(BstrHeader(s));
}

// The new string starts with one reference, which the caller must give up through UStrRelease.
// Text measured up to its NUL is cut at the size limit, while an explicit length above that limit
// gives null.
const char16_t* UStrNew(const char16_t* text, int32_t length)
{
    // A negative length takes the text up to its NUL.
    if (length < 0)
        length = text ? int32_t(std::min<size_t>(WideLength(text), size_t(std::numeric_limits<int32_t>::max() / 2 - 8)))
                      : 0;
    if (size_t(length) > size_t(std::numeric_limits<int32_t>::max() / 2 - 8))
        return nullptr;
    const size_t bytes = size_t(length) * sizeof(char16_t);
    char* block = static_cast<char*>(std::malloc(sizeof(UStrHeader) + bytes + sizeof(char16_t)));
    if (!block)
        return nullptr;
    auto* header = reinterpret_cast<UStrHeader*>(block);
    header->RefCount = 1;
    header->Length = length;
    auto* chars = reinterpret_cast<char16_t*>(block + sizeof(UStrHeader));
    if (text)
        std::memcpy(chars, text, bytes);
    else
        std::memset(chars, 0, bytes);
    chars[length] = u'\0';
    return chars;
}

// Relaxed order is enough here, because a caller must already hold a reference that keeps the
// block alive.
void UStrAddRef(const char16_t* s)
{
    if (s)
        std::atomic_ref<int32_t>(UStrHeaderOf(s)->RefCount).fetch_add(1, std::memory_order_relaxed);
}

void UStrRelease(const char16_t* s)
{
    if (!s)
        return;
    UStrHeader* header = UStrHeaderOf(s);
    // fetch_sub returns the count before the decrement, so 1 marks the last reference. The
    // acquire-release order makes what other threads did before their own release visible before
    // the block is freed.
    if (std::atomic_ref<int32_t>(header->RefCount).fetch_sub(1, std::memory_order_acq_rel) == 1)
        std::free(header);
}

int32_t UStrLength(const char16_t* s)
{
    return s ? UStrHeaderOf(s)->Length : 0;
}

int32_t UStrRefCount(const char16_t* s)
{
    return s ? std::atomic_ref<int32_t>(UStrHeaderOf(s)->RefCount).load(std::memory_order_relaxed) : 0;
}
}

namespace {
// The code units as they are: QString::fromUtf16 would take a leading U+FEFF or U+FFFE for a
// byte-order mark, drop it and even swap the bytes of the rest.
String Utf16Units(const char16_t* s, size_t length)
{
    return String(reinterpret_cast<const QChar*>(s), qsizetype(length));
}
}  // namespace

String BstrToString(BSTR s)
{
    // The length comes from the prefix, so NULs inside the text survive.
    return s ? Utf16Units(s, SysStringLen(s)) : String();
}

BSTR StringToBstr(const String& s)
{
    // Empty text still gives an allocated BSTR of length 0, not null; the caller frees it with
    // SysFreeString.
    return SysAllocStringLen(reinterpret_cast<const char16_t*>(s.utf16()), uint32_t(s.size()));
}

String UStrToString(const char16_t* s)
{
    return s ? Utf16Units(s, size_t(UStrLength(s))) : String();
}

String PWideCharToString(const char16_t* s)
{
    return s ? Utf16Units(s, WideLength(s)) : String();
}
