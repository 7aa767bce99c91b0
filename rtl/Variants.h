#pragma once
// Variants: Unassigned, Null, numbers, Boolean, date-time, text, bytes and one-dimensional arrays.
#include "DateTime.h"
#include "SysUtils.h"

#include <QByteArray>
#include <memory>
#include <vector>

enum TVarType : uint16_t {
    varEmpty = 0,
    varNull = 1,
    varSmallint = 2,
    varInteger = 3,
    varDouble = 5,
    varDate = 7,
    varString = 8,  // UTF-16 text (the class library's OLE string and Unicode string alike)
    varBoolean = 11,
    varVariant = 12,
    varInt64 = 20,
    varBytes = 0x0011,  // a byte array (blob contents)
    varArray = 0x2000,  // an array of variants
};

// A tagged union: the type and one payload, 32 bytes, so that a register of many rows stays small.
// Text and bytes are shared between copies, as QString and QByteArray share them.
class Variant {
public:
    // Unassigned
    Variant() noexcept
        : FInt(0)
    {
    }
    Variant(const Variant& other) noexcept;
    Variant(Variant&& other) noexcept;
    Variant& operator=(const Variant& other) noexcept;
    Variant& operator=(Variant&& other) noexcept;
    ~Variant() { Release(); }

    Variant(int16_t v);
    Variant(int32_t v);
    Variant(int64_t v);
    Variant(double v);
    Variant(bool v);
    Variant(TDateTime v);
    Variant(const String& v);
    Variant(String&& v) noexcept;
    Variant(const char16_t* v);
    Variant(const char* v);  // UTF-8
    Variant(const QByteArray& v);
    Variant(QByteArray&& v) noexcept;

    static Variant Null();
    static Variant Unassigned() { return {}; }

    TVarType VType() const { return FType; }
    bool IsEmpty() const { return FType == varEmpty; }
    bool IsNull() const { return FType == varNull; }
    bool IsEmptyOrNull() const { return FType == varEmpty || FType == varNull; }
    bool IsArray() const { return FType == varArray; }

    // Conversions with the class library's rules; a failure raises EVariantError.
    // Unassigned reads as 0, false, empty text; Null reads as empty text and empty bytes and refuses
    // every other type. Booleans read as numbers give -1 and 0; text reads with FormatSettings.
    String AsString() const;
    int32_t AsInteger() const;
    int64_t AsInt64() const;
    double AsFloat() const;
    bool AsBoolean() const;
    TDateTime AsDateTime() const;
    QByteArray AsBytes() const;
    // The text held, without a copy; nullptr unless the value is text.
    const String* TextPtr() const { return FType == varString ? &FString : nullptr; }
    // Converts to another type, as VarAsType does; raises EVariantError when the value does not convert.
    Variant AsType(TVarType type) const;

    // Arrays (shared between copies, like the class library's variant arrays passed by reference).
    int LowBound() const;
    int HighBound() const;
    const Variant& GetElement(int index) const;  // EVariantError outside the bounds
    void PutElement(int index, const Variant& value);
    Variant& operator[](int index);
    const Variant& operator[](int index) const { return GetElement(index); }

    friend bool operator==(const Variant& a, const Variant& b);  // same kind of value and equal value
    friend bool operator!=(const Variant& a, const Variant& b) { return !(a == b); }

private:
    friend Variant VarArrayCreate(int lowBound, int highBound);
    struct ArrayData {
        int Low = 0;
        std::vector<Variant> Items;
    };
    // Builds the payload of other's type; this holds none.
    void CopyFrom(const Variant& other) noexcept;
    void MoveFrom(Variant& other) noexcept;
    // Ends the payload; the type is left for the caller to set.
    void Release() noexcept;

    TVarType FType = varEmpty;
    union {
        int64_t FInt;  // the integers, and Boolean as 0 or 1
        double FFloat;  // Double and Date
        String FString;
        QByteArray FBytes;
        std::shared_ptr<ArrayData> FArray;
    };
};
static_assert(sizeof(Variant) <= 32, "a register holds one Variant per cell");

// A one-dimensional array of Unassigned elements with the given bounds.
Variant VarArrayCreate(int lowBound, int highBound);
Variant VarArrayOf(std::initializer_list<Variant> items);  // bounds 0 .. n-1
int VarArrayLowBound(const Variant& v);
int VarArrayHighBound(const Variant& v);
bool VarIsArray(const Variant& v);
bool VarIsNull(const Variant& v);
bool VarIsEmpty(const Variant& v);
String VarToStr(const Variant& v);  // Null and Unassigned give the empty text
