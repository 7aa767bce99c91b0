/*
 * Implements Variant, a tagged union in which FType says which payload is alive, together with its
 * conversions, comparison and array functions. Constructors and CopyFrom or MoveFrom build the
 * payload, the As methods read it according to FType, and Release ends it; the tag and the payload
 * must therefore change together. Conversions either return a value or raise EVariantError through
 * the small helpers at the top, and AsType is built on the As methods. Text and bytes behave as
 * separate values in each copy, while copies of an array share one ArrayData, so an element
 * written through one copy shows in the others.
 */
#include "rtl/Variants.h"

#include <cmath>
#include <limits>
#include <new>

namespace {

String TypeName(TVarType type)
{
    switch (type) {
    case varEmpty:
        return QStringLiteral("Empty");
    case varNull:
        return QStringLiteral("Null");
    case varSmallint:
        return QStringLiteral("Smallint");
    case varInteger:
        return QStringLiteral("Integer");
    case varDouble:
        return QStringLiteral("Double");
    case varDate:
        return QStringLiteral("Date");
    case varString:
        return QStringLiteral("String");
    case varBoolean:
        return QStringLiteral("Boolean");
    case varVariant:
        return QStringLiteral("Variant");
    case varInt64:
        return QStringLiteral("Int64");
    case varBytes:
        return QStringLiteral("Array Byte");
    case varArray:
        return QStringLiteral("Array Variant");
    }
    // Placed after the switch rather than in a default case, this catches a tag outside the
    // enumeration, so an error message can still be built for it.
    return QStringLiteral("Unknown");
}

// As noreturn, this can end a switch branch in a function that returns a value, with no dummy
// return after it.
[[noreturn]] void CannotConvert(TVarType from, TVarType to)
{
    throw EVariantError(QStringLiteral("No se puede convertir una variante de tipo (%1) en tipo (%2)")
                            .arg(TypeName(from), TypeName(to)));
}

[[noreturn]] void Overflow(TVarType from, TVarType to)
{
    throw EVariantError(QStringLiteral("Desbordamiento al convertir una variante de tipo (%1) en tipo (%2)")
                            .arg(TypeName(from), TypeName(to)));
}

[[noreturn]] void NotAnArray()
{
    throw EVariantError(QStringLiteral("La variante no es una matriz"));
}

// These three types keep their value in FInt, so they can be compared without conversion. Boolean
// uses FInt too but is left out, which keeps True from being equal to the number 1.
bool IsInteger(TVarType t)
{
    return t == varSmallint || t == varInteger || t == varInt64;
}

// Rounds half to even, as the class library's Round does, refusing what no 64-bit integer holds.
bool RoundToInt64(double v, int64_t& result)
{
    // NaN and the infinities have to go first: NaN would pass both range comparisons below, and
    // casting it to an integer is undefined.
    if (!std::isfinite(v))
        return false;
    const double r = std::nearbyint(v);
    // The limits are not symmetrical. -2^63 is itself a valid int64_t, so only lower values fail,
    // while 2^63 is one past the maximum and fails as well. The maximum, 2^63 - 1, has no exact
    // double and so cannot serve as the limit.
    if (r < -9223372036854775808.0 || r >= 9223372036854775808.0)
        return false;
    result = int64_t(r);
    return true;
}

bool TextToInt64(const String& text, int64_t& result)
{
    const String t = Trim(text);
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok, 10);
    // On failure the caller's result is left untouched. Only whole decimal numbers pass: " 42 "
    // gives 42, while "12.5" is refused even though AsFloat may read it.
    if (ok)
        result = v;
    return ok;
}

}  // namespace

Variant::Variant(const Variant& other) noexcept
{
    CopyFrom(other);
}

Variant::Variant(Variant&& other) noexcept
{
    MoveFrom(other);
}

Variant& Variant::operator=(const Variant& other) noexcept
{
    if (this != &other) {
        // other may live in this value's own array: copy it before letting go of the array.
        Variant copy(other);
        // Release destroys the payload but keeps the old tag; MoveFrom must follow at once, or the
        // destructor would destroy the same payload again.
        Release();
        MoveFrom(copy);
    }
    return *this;
}

Variant& Variant::operator=(Variant&& other) noexcept
{
    if (this != &other) {
        // The source may be an element of this value's own array, as in v = std::move(v[0]).
        // Taking it into a local first keeps it alive when Release drops the last reference to
        // that array.
        Variant moved(std::move(other));
        Release();
        MoveFrom(moved);
    }
    return *this;
}

void Variant::CopyFrom(const Variant& other) noexcept
{
    FType = other.FType;
    switch (FType) {
    case varString:
        // The union member is not alive yet, so it is constructed in place; a plain assignment
        // would work on a String that was never built.
        new (&FString) String(other.FString);
        break;
    case varBytes:
        new (&FBytes) QByteArray(other.FBytes);
        break;
    case varArray:
        // Only the pointer is copied, so both variants now own the same elements.
        new (&FArray) std::shared_ptr<ArrayData>(other.FArray);
        break;
    default:
        // The integers, Boolean, Double and Date occupy the same eight bytes, so this one copy
        // serves them all, and Empty and Null too.
        FInt = other.FInt;
        break;
    }
}

// As the members' own moves leave them: the type stays, text and bytes empty.
void Variant::MoveFrom(Variant& other) noexcept
{
    FType = other.FType;
    switch (FType) {
    case varString:
        new (&FString) String(std::move(other.FString));
        break;
    case varBytes:
        new (&FBytes) QByteArray(std::move(other.FBytes));
        break;
    case varArray:
        new (&FArray) std::shared_ptr<ArrayData>(std::move(other.FArray));
        break;
    default:
        FInt = other.FInt;
        break;
    }
}

// The compiler does not destroy union members by itself, so the destructor that matches the tag is
// called here. Call it once per payload. For an array this drops one reference, and the elements
// go with the last one.
void Variant::Release() noexcept
{
    switch (FType) {
    case varString:
        FString.~String();
        break;
    case varBytes:
        FBytes.~QByteArray();
        break;
    case varArray:
        FArray.~shared_ptr();
        break;
    default:
        break;
    }
}

Variant::Variant(int16_t v)
    : FType(varSmallint)
    , FInt(v)
{
}
Variant::Variant(int32_t v)
    : FType(varInteger)
    , FInt(v)
{
}
Variant::Variant(int64_t v)
    : FType(varInt64)
    , FInt(v)
{
}
Variant::Variant(double v)
    : FType(varDouble)
    , FFloat(v)
{
}
// Stored as 1 or 0, which equality relies on; the -1 appears only when AsInt64 or AsFloat reads
// it.
Variant::Variant(bool v)
    : FType(varBoolean)
    , FInt(v ? 1 : 0)
{
}
Variant::Variant(TDateTime v)
    : FType(varDate)
    , FFloat(v.Value)
{
}
Variant::Variant(const String& v)
    : FType(varString)
    , FString(v)
{
}
Variant::Variant(String&& v) noexcept
    : FType(varString)
    , FString(std::move(v))
{
}
Variant::Variant(const char16_t* v)
    : FType(varString)
    , FString(WideCharToString(v))
{
}
Variant::Variant(const char* v)
    : FType(varString)
    , FString(UTF8ToString(v))
{
}
Variant::Variant(const QByteArray& v)
    : FType(varBytes)
    , FBytes(v)
{
}
Variant::Variant(QByteArray&& v) noexcept
    : FType(varBytes)
    , FBytes(std::move(v))
{
}

Variant Variant::Null()
{
    Variant v;
    // Null needs no payload, so changing the tag of an Unassigned value is enough.
    v.FType = varNull;
    return v;
}

String Variant::AsString() const
{
    switch (FType) {
    case varEmpty:
    case varNull:
        return {};
    case varSmallint:
    case varInteger:
    case varInt64:
        return IntToStr(FInt);
    case varDouble:
        return FloatToStr(FFloat);
    case varDate:
        return DateTimeToStr(TDateTime(FFloat));
    case varString:
        return FString;
    case varBoolean:
        return FInt ? QStringLiteral("True") : QStringLiteral("False");
    case varBytes:
        // Bytes are read as UTF-8, matching AsBytes, which writes text as UTF-8.
        return UTF8ToString(FBytes);
    default:
        CannotConvert(FType, varString);
    }
}

int64_t Variant::AsInt64() const
{
    switch (FType) {
    case varEmpty:
        return 0;
    case varSmallint:
    case varInteger:
    case varInt64:
        return FInt;
    case varBoolean:
        return FInt ? -1 : 0;
    case varDouble:
    case varDate: {
        int64_t result = 0;
        if (!RoundToInt64(FFloat, result))
            Overflow(FType, varInt64);
        return result;
    }
    case varString: {
        int64_t result = 0;
        if (!TextToInt64(FString, result))
            CannotConvert(FType, varInt64);
        return result;
    }
    default:
        CannotConvert(FType, varInt64);
    }
}

// Narrows the result of AsInt64 to 32 bits. Its errors name Integer as the target, not Int64,
// which is why failures are caught and raised again.
int32_t Variant::AsInteger() const
{
    // Refusing these types first means that a failure caught below comes either from text that is
    // no whole number or from a Double or Date too large for 64 bits.
    if (FType == varNull || FType == varBytes || FType == varArray)
        CannotConvert(FType, varInteger);
    int64_t value = 0;
    try {
        value = AsInt64();
    } catch (const EVariantError&) {
        if (FType == varString)
            CannotConvert(FType, varInteger);
        Overflow(FType, varInteger);
    }
    // Text can overflow here as well: "3000000000" fits 64 bits but not 32, so it reports an
    // overflow and not a failed conversion.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        Overflow(FType, varInteger);
    return int32_t(value);
}

double Variant::AsFloat() const
{
    switch (FType) {
    case varEmpty:
        return 0;
    case varSmallint:
    case varInteger:
    case varInt64:
        return double(FInt);
    case varBoolean:
        return FInt ? -1 : 0;
    case varDouble:
    case varDate:
        return FFloat;
    case varString: {
        double result = 0;
        if (!TryStrToFloat(FString, result))
            CannotConvert(FType, varDouble);
        return result;
    }
    default:
        CannotConvert(FType, varDouble);
    }
}

// Text is tried as True or False first and then as a number, so "0" gives false and "2.5" gives
// true; other text raises.
bool Variant::AsBoolean() const
{
    switch (FType) {
    case varEmpty:
        return false;
    case varSmallint:
    case varInteger:
    case varInt64:
    case varBoolean:
        return FInt != 0;
    case varDouble:
    case varDate:
        return FFloat != 0;
    case varString: {
        const String t = Trim(FString);
        if (SameText(t, QStringLiteral("True")))
            return true;
        if (SameText(t, QStringLiteral("False")))
            return false;
        double number = 0;
        if (TryStrToFloat(t, number))
            return number != 0;
        CannotConvert(FType, varBoolean);
    }
    default:
        CannotConvert(FType, varBoolean);
    }
}

TDateTime Variant::AsDateTime() const
{
    switch (FType) {
    case varEmpty:
        return TDateTime();
    case varSmallint:
    case varInteger:
    case varInt64:
        return TDateTime(double(FInt));
    case varDouble:
    case varDate:
        return TDateTime(FFloat);
    case varString: {
        TDateTime result;
        if (!TryStrToDateTime(Trim(FString), result))
            CannotConvert(FType, varDate);
        return result;
    }
    // Boolean ends up here along with Null, bytes and arrays: unlike the numeric conversions, this
    // one does not accept it.
    default:
        CannotConvert(FType, varDate);
    }
}

QByteArray Variant::AsBytes() const
{
    switch (FType) {
    case varEmpty:
    case varNull:
        return {};
    case varBytes:
        return FBytes;
    case varString:
        return FString.toUtf8();
    default:
        CannotConvert(FType, varBytes);
    }
}

Variant Variant::AsType(TVarType type) const
{
    // Asking for the type already held returns a plain copy, which for an array still shares its
    // elements.
    if (type == FType || type == varVariant)
        return *this;
    // An array converts to nothing else, not even to Empty or Null, so this must come before the
    // switch.
    if (FType == varArray)
        CannotConvert(FType, type);
    switch (type) {
    case varEmpty:
        return {};
    case varNull:
        return Null();
    case varSmallint: {
        const int32_t v = AsInteger();
        // AsInteger has checked the 32-bit range only. 40000 passes there and is refused here,
        // since a Smallint ends at 32767.
        if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max())
            Overflow(FType, varSmallint);
        return Variant(int16_t(v));
    }
    case varInteger:
        return Variant(AsInteger());
    case varInt64:
        return Variant(AsInt64());
    case varDouble:
        return Variant(AsFloat());
    case varDate:
        return Variant(AsDateTime());
    case varBoolean:
        return Variant(AsBoolean());
    case varString:
        return Variant(AsString());
    case varBytes:
        return Variant(AsBytes());
    default:
        CannotConvert(FType, type);
    }
}

int Variant::LowBound() const
{
    if (FType != varArray)
        NotAnArray();
    return FArray->Low;
}

int Variant::HighBound() const
{
    if (FType != varArray)
        NotAnArray();
    // An empty array gives Low - 1, so a loop from LowBound to HighBound runs zero times.
    return FArray->Low + int(FArray->Items.size()) - 1;
}

const Variant& Variant::GetElement(int index) const
{
    // The cast is harmless because operator[] only checks the index and finds the element; the
    // caller gets the result back as const.
    return const_cast<Variant*>(this)->operator[](index);
}

void Variant::PutElement(int index, const Variant& value)
{
    (*this)[index] = value;
}

Variant& Variant::operator[](int index)
{
    if (FType != varArray)
        NotAnArray();
    // Computed in 64 bits because index minus Low may not fit an int, for instance 2147483647 with
    // a Low of -5. With bounds 1..5, index 3 gives offset 2.
    const int64_t offset = int64_t(index) - FArray->Low;
    if (offset < 0 || offset >= int64_t(FArray->Items.size()))
        throw EVariantError(QStringLiteral("Índice de la matriz de variantes fuera de los límites"));
    return FArray->Items[size_t(offset)];
}

bool operator==(const Variant& a, const Variant& b)
{
    // Integer widths are ignored, so Smallint 5 equals Int64 5. Beyond that the types must match:
    // Integer 1 and Double 1.0 differ.
    if (IsInteger(a.FType) && IsInteger(b.FType))
        return a.FInt == b.FInt;
    if (a.FType != b.FType)
        return false;
    switch (a.FType) {
    case varEmpty:
    case varNull:
        return true;
    case varBoolean:
        return a.FInt == b.FInt;
    case varDouble:
    case varDate:
        return a.FFloat == b.FFloat;
    case varString:
        return a.FString == b.FString;
    case varBytes:
        return a.FBytes == b.FBytes;
    case varArray:
        // Two variants sharing one array are equal without looking at the elements. Otherwise the
        // lower bounds must match too, so equal items at 0..2 and 1..3 differ; nested arrays are
        // compared recursively.
        return a.FArray == b.FArray || (a.FArray->Low == b.FArray->Low && a.FArray->Items == b.FArray->Items);
    default:
        return false;
    }
}

Variant VarArrayCreate(int lowBound, int highBound)
{
    // high = low - 1 is the empty array.
    if (int64_t(highBound) < int64_t(lowBound) - 1 || int64_t(highBound) - lowBound >= (1 << 28))
        throw EVariantError(
            QStringLiteral("Límites de matriz de variantes no válidos (%1..%2)").arg(lowBound).arg(highBound));
    auto data = std::make_shared<Variant::ArrayData>();
    data->Low = lowBound;
    // Bounds 1..5 give 5 elements and 3..2 gives none. The check above caps the count at 2^28, and
    // the subtraction is widened so that extreme bounds cannot overflow.
    data->Items.resize(size_t(int64_t(highBound) - lowBound + 1));
    Variant v;
    // v is still Unassigned and has nothing to destroy, so the pointer can be built straight over
    // it. The tag is set afterwards, once the payload exists.
    new (&v.FArray) std::shared_ptr<Variant::ArrayData>(std::move(data));
    v.FType = varArray;
    return v;
}

Variant VarArrayOf(std::initializer_list<Variant> items)
{
    // An empty list asks for bounds 0..-1, which VarArrayCreate accepts as the empty array.
    Variant v = VarArrayCreate(0, int(items.size()) - 1);
    int i = 0;
    for (const Variant& item : items)
        v.PutElement(i++, item);
    return v;
}

int VarArrayLowBound(const Variant& v)
{
    return v.LowBound();
}

int VarArrayHighBound(const Variant& v)
{
    return v.HighBound();
}

bool VarIsArray(const Variant& v)
{
    return v.IsArray();
}

bool VarIsNull(const Variant& v)
{
    return v.IsNull();
}

bool VarIsEmpty(const Variant& v)
{
    return v.IsEmpty();
}

String VarToStr(const Variant& v)
{
    return v.AsString();
}
