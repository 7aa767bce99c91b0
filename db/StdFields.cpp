/*
 * Turns typed text and variants into the value a field stores, shows stored values as text and
 * tests them against search keys. Scalar kinds share one path: TScalarField settles nulls, blanks
 * and refused types, then asks the derived class, whose empty optional becomes an InvalidValue
 * error. String and memo fields share the text matching helpers, which honour the locate options,
 * while scalars and blobs compare whole values through KeysMatch. CreateField picks the class for
 * a column.
 */
#include "db/StdFields.h"

#include "db/DBError.h"
#include "rtl/DateTime.h"

#include <array>
#include <cmath>
#include <limits>

namespace {

// Null matches only Null; a value that does not convert to the kind matches nothing.
template <class F> bool KeysMatch(const Variant& stored, const Variant& key, F same)
{
    const bool storedNull = stored.IsEmptyOrNull();
    const bool keyNull = key.IsEmptyOrNull();
    // Past this test both sides hold a value, so same never has to deal with a null.
    if (storedNull || keyNull)
        return storedNull && keyNull;
    try {
        return same();
    } catch (const EVariantError&) {
        // A row whose value cannot be converted counts as a mismatch, so a search goes on to the
        // next row instead of stopping with an error.
        return false;
    }
}

// The text a value holds, without a copy; any other value is converted into spare.
QStringView TextOf(const Variant& value, String& spare)
{
    // The returned view points into value or into spare, so both must outlive it.
    if (const String* text = value.TextPtr())
        return *text;
    if (!value.IsEmptyOrNull())
        spare = value.AsString();
    return spare;
}

// Qt's case folding of the Latin-1 units, which most names are written in, read once.
const std::array<char16_t, 256> Latin1Folded = [] {
    std::array<char16_t, 256> folded {};
    for (char16_t c = 0; c < folded.size(); ++c)
        folded[c] = char16_t(QChar::toCaseFolded(char32_t(c)));
    return folded;
}();

char16_t Folded(char16_t unit)
{
    // Units above 255 lie outside the table and are folded by Qt one at a time.
    return unit < Latin1Folded.size() ? Latin1Folded[unit] : char16_t(QChar::toCaseFolded(char32_t(unit)));
}

// Whether text begins with wanted, unit by unit folded as Qt's case-insensitive comparison folds
// them; text is at least as long. A search runs this for every row, so a unit is folded here; a
// surrogate folds with its pair, which Qt compares from there on.
inline bool BeginsFolded(QStringView text, QStringView wanted)
{
    const qsizetype length = wanted.size();
    const char16_t* a = text.utf16();
    const char16_t* b = wanted.utf16();
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t x = a[i], y = b[i];
        // The rest is compared in one step, with text cut to the length of wanted so that this
        // stays a prefix test. With a text of 10 units, a key of 6 and a surrogate at index 2,
        // units 2 to 5 of both are compared.
        if (QChar::isSurrogate(x) || QChar::isSurrogate(y))
            return text.sliced(i, length - i).compare(wanted.sliced(i), Qt::CaseInsensitive) == 0;
        // Equal units skip the folding, which leaves the table lookups to units that differ.
        if (x != y && Folded(x) != Folded(y))
            return false;
    }
    return true;
}

bool TextsMatch(QStringView text, QStringView wanted, TLocateOptions options)
{
    const bool folded = options & loCaseInsensitive;
    if (options & loPartialKey) {
        // An empty or Null text, or a longer key, as Qt has it.
        if (!folded || text.isEmpty() || wanted.size() > text.size())
            return text.startsWith(wanted, folded ? Qt::CaseInsensitive : Qt::CaseSensitive);
        return BeginsFolded(text, wanted);
    }
    if (!folded)
        return text.compare(wanted, Qt::CaseSensitive) == 0;
    // BeginsFolded looks at a prefix only, so equal sizes are required first: the key "ana" finds
    // "Ana" here, but finds "Anabel" only with loPartialKey.
    return text.size() == wanted.size() && BeginsFolded(text, wanted);
}

// Null, and values that are not text, which are converted.
bool OtherValuesMatch(const Variant& stored, const Variant& key, TLocateOptions options)
{
    String keySpare, storedSpare;
    const QStringView wanted = TextOf(key, keySpare);
    // A Null row matches a Null key and also a key of empty text, unlike in KeysMatch, where Null
    // matches only Null.
    if (stored.IsEmptyOrNull())
        return wanted.isEmpty();
    // A Null key arrives here as empty text: with loPartialKey it matches any text that has
    // characters, without it only an empty one.
    return TextsMatch(TextOf(stored, storedSpare), wanted, options);
}

// Compares the stored text in place: Locate and Lookup run this for every row.
bool TextMatches(const Variant& stored, const Variant& key, TLocateOptions options)
{
    const String* text = stored.TextPtr();
    const String* wanted = key.TextPtr();
    if (text && wanted)
        return TextsMatch(*text, *wanted, options);
    return OtherValuesMatch(stored, key, options);
}

}  // namespace

TStringField::TStringField(TComponent* AOwner)
    : TField(AOwner, TFieldType::ftString, 20)
{
}

void TStringField::SetFixedChar(bool fixed)
{
    SetDataType(fixed ? TFieldType::ftFixedChar : TFieldType::ftString);
}

String TStringField::AsString() const
{
    return Data().AsString();
}

Variant TStringField::ConvertText(const String& text) const
{
    // Empty text is stored as Null, so a text field does not tell the two apart once a value is
    // written through it.
    if (text.isEmpty())
        return Variant::Null();
    // A calculated or lookup value is never stored: it keeps its whole text, whatever the size.
    if (FieldKind() != fkData)
        return Variant(text);
    // A Size of 0 means no limit. The length counts UTF-16 units, so a character outside the basic
    // plane counts as two: with Size 5, "Anita" fits and "Andrea" is refused.
    if (Size() > 0 && text.size() > Size())
        throw EDatabaseError(QStringLiteral("El valor '%1' es demasiado largo para el campo '%2' (%3)")
                                 .arg(text, DisplayName())
                                 .arg(Size()));
    return Variant(text);
}

Variant TStringField::ConvertValue(const Variant& value) const
{
    if (value.IsEmptyOrNull())
        return Variant::Null();
    // Arrays are refused before AsString is asked for their text, and the message shows a fixed
    // word in place of the value.
    if (value.IsArray())
        InvalidValue(QStringLiteral("(array)"));
    return ConvertText(value.AsString());
}

bool TStringField::MatchesKey(const Variant& stored, const Variant& key, TLocateOptions options) const
{
    return TextMatches(stored, key, options);
}

TScalarField::TScalarField(TComponent* AOwner, TFieldType type, TVarType refused)
    : TField(AOwner, type, 0)
    , FRefused(refused)
{
}

Variant TScalarField::ConvertText(const String& text) const
{
    const String t = Trim(text);
    if (t.isEmpty())
        return Variant::Null();
    std::optional<Variant> value = FromText(t);
    // The error quotes the text as typed, blanks included. InvalidValue has to raise, because the
    // optional is dereferenced right after it.
    if (!value)
        InvalidValue(text);
    return *std::move(value);
}

Variant TScalarField::ConvertValue(const Variant& value) const
{
    // Null, text and arrays as every field takes them.
    if (value.IsEmptyOrNull() || value.VType() == varString || value.IsArray())
        return TField::ConvertValue(value);
    // FRefused is varDate for numbers and Booleans and varBoolean for date-times. Without this
    // test such a value would go on to FromValue and could be converted to something unintended.
    if (value.VType() == varBytes || value.VType() == FRefused)
        InvalidValue(value.AsString());
    std::optional<Variant> converted = FromValue(value);
    if (!converted)
        InvalidValue(value.AsString());
    return *std::move(converted);
}

String TScalarField::AsString() const
{
    const Variant& v = Data();
    // Null shows as empty text here, so ToText is asked only about real values.
    if (v.IsEmptyOrNull())
        return {};
    try {
        return ToText(v);
    } catch (const EVariantError&) {
        return v.AsString();
    }
}

bool TScalarField::MatchesKey(const Variant& stored, const Variant& key, TLocateOptions options) const
{
    // The locate options play no part: even with loPartialKey, the key 12 does not find 123.
    // SameValue may raise, which KeysMatch turns into a mismatch.
    return KeysMatch(stored, key, [&] { return SameValue(stored, key); });
}

TNumericField::TNumericField(TComponent* AOwner, TFieldType type)
    : TScalarField(AOwner, type, varDate)
{
}

// Judges one character without its position, so "5-" passes here and is refused later by FromText.
bool TNumericField::IsValidChar(QChar c) const
{
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-';
}

TIntegerField::TIntegerField(TComponent* AOwner)
    : TIntegerField(
        AOwner, TFieldType::ftInteger, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())
{
}

TIntegerField::TIntegerField(TComponent* AOwner, TFieldType type, int64_t minValue, int64_t maxValue)
    : TNumericField(AOwner, type)
    , FMin(minValue)
    , FMax(maxValue)
{
}

TSmallintField::TSmallintField(TComponent* AOwner)
    : TIntegerField(
        AOwner, TFieldType::ftSmallint, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max())
{
}

TLargeintField::TLargeintField(TComponent* AOwner)
    : TIntegerField(
        AOwner, TFieldType::ftLargeint, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max())
{
}

// The bounds are inclusive and must be tested before the casts below: 40000 exceeds the smallint
// maximum of 32767 and gives nothing, where a bare cast would wrap it to -25536. The variant is
// built in the width of the field's type, so stored values keep one type per field.
std::optional<Variant> TIntegerField::InRange(int64_t value) const
{
    if (value < FMin || value > FMax)
        return std::nullopt;
    switch (DataType()) {
    case TFieldType::ftSmallint:
        return Variant(static_cast<int16_t>(value));
    case TFieldType::ftInteger:
        return Variant(static_cast<int32_t>(value));
    default:
        return Variant(value);
    }
}

std::optional<Variant> TIntegerField::FromText(const String& text) const
{
    bool ok = false;
    // Base 10 is fixed: "010" reads as 10, while "0x10" and "12.5" fail. A number beyond 64 bits
    // also clears ok, so InRange sees only values that were read exactly.
    const qlonglong value = text.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return InRange(value);
}

std::optional<Variant> TIntegerField::FromValue(const Variant& value) const
{
    try {
        // A failed conversion and a number out of range both end as an empty result, so
        // ConvertValue reports them in the same way.
        return InRange(value.AsInt64());
    } catch (const EVariantError&) {
        return std::nullopt;
    }
}

String TIntegerField::ToText(const Variant& value) const
{
    return IntToStr(value.AsInt64());
}

bool TIntegerField::SameValue(const Variant& a, const Variant& b) const
{
    // Both sides are widened to 64 bits, so a 16-bit stored 5 equals a 32-bit key 5, and a key
    // outside the field's range is simply unequal.
    return a.AsInt64() == b.AsInt64();
}

TFloatField::TFloatField(TComponent* AOwner)
    : TNumericField(AOwner, TFieldType::ftFloat)
{
}

bool TFloatField::IsValidChar(QChar c) const
{
    return TNumericField::IsValidChar(c) || c == u'e' || c == u'E' || c == FormatSettings.DecimalSeparator;
}

std::optional<Variant> TFloatField::FromText(const String& text) const
{
    double value = 0;
    // A successful parse is not enough: infinity and NaN are refused, and NaN would not even equal
    // itself in SameValue.
    if (!TryStrToFloat(text, value) || !std::isfinite(value))
        return std::nullopt;
    return Variant(value);
}

std::optional<Variant> TFloatField::FromValue(const Variant& value) const
{
    const double number = value.AsFloat();
    if (!std::isfinite(number))
        return std::nullopt;
    return Variant(number);
}

String TFloatField::ToText(const Variant& value) const
{
    return FloatToStr(value.AsFloat());
}

bool TFloatField::SameValue(const Variant& a, const Variant& b) const
{
    // Exact comparison without a tolerance: a stored 0.1 + 0.2 is not found by the key 0.3.
    return a.AsFloat() == b.AsFloat();
}

TBooleanField::TBooleanField(TComponent* AOwner)
    : TScalarField(AOwner, TFieldType::ftBoolean, varDate)
{
}

// The constant is tested for starting with the text, so "t" and "TRUE" give true, "fa" gives
// false, and "Truest" or "1" give nothing. Empty text would count as true, so callers must sort it
// out first, as ConvertText does by returning Null.
std::optional<Variant> TBooleanField::FromText(const String& text) const
{
    // As the class library reads them: any leading part of "True" or "False".
    if (QStringLiteral("True").startsWith(text, Qt::CaseInsensitive))
        return Variant(true);
    if (QStringLiteral("False").startsWith(text, Qt::CaseInsensitive))
        return Variant(false);
    return std::nullopt;
}

std::optional<Variant> TBooleanField::FromValue(const Variant& value) const
{
    return Variant(value.AsBoolean());
}

String TBooleanField::ToText(const Variant& value) const
{
    return value.AsBoolean() ? QStringLiteral("True") : QStringLiteral("False");
}

bool TBooleanField::SameValue(const Variant& a, const Variant& b) const
{
    return a.AsBoolean() == b.AsBoolean();
}

TDateTimeField::TDateTimeField(TComponent* AOwner)
    : TScalarField(AOwner, TFieldType::ftDateTime, varBoolean)
{
}

std::optional<Variant> TDateTimeField::FromText(const String& text) const
{
    TDateTime value;
    if (!TryStrToDateTime(text, value))
        return std::nullopt;
    return Variant(value);
}

std::optional<Variant> TDateTimeField::FromValue(const Variant& value) const
{
    // Dates and numbers both pass through the day count, whose fraction is the time of day: 1.5
    // becomes noon on 31/12/1899.
    const double days = value.AsFloat();
    if (!std::isfinite(days))
        return std::nullopt;
    return Variant(TDateTime(days));
}

String TDateTimeField::ToText(const Variant& value) const
{
    return DateTimeToStr(value.AsDateTime());
}

bool TDateTimeField::SameValue(const Variant& a, const Variant& b) const
{
    // The time of day takes part: a key holding only a date means midnight and does not find a row
    // at 10:30 that day.
    return a.AsDateTime() == b.AsDateTime();
}

TBlobField::TBlobField(TComponent* AOwner)
    : TBlobField(AOwner, TFieldType::ftBlob)
{
}

TBlobField::TBlobField(TComponent* AOwner, TFieldType type)
    : TField(AOwner, type, 0)
{
}

Variant TBlobField::ConvertText(const String& text) const
{
    if (text.isEmpty())
        return Variant::Null();
    // Text goes into a blob as UTF-8, so the byte count can exceed the character count: "ñ" takes
    // two bytes.
    return Variant(text.toUtf8());
}

Variant TBlobField::ConvertValue(const Variant& value) const
{
    if (value.IsEmptyOrNull())
        return Variant::Null();
    if (value.VType() == varBytes)
        return value;
    if (value.VType() == varString)
        return ConvertText(value.AsString());
    // Numbers, Booleans and dates are refused here, not turned into bytes. No return follows, so
    // this relies on InvalidValue raising.
    InvalidValue(value.IsArray() ? QStringLiteral("(array)") : value.AsString());
}

String TBlobField::AsString() const
{
    return Data().AsString();
}

bool TBlobField::MatchesKey(const Variant& stored, const Variant& key, TLocateOptions options) const
{
    // The whole contents must be equal byte for byte; case and partial-key options are ignored.
    return KeysMatch(stored, key, [&] { return stored.AsBytes() == key.AsBytes(); });
}

TMemoField::TMemoField(TComponent* AOwner)
    : TBlobField(AOwner, TFieldType::ftMemo)
{
}

Variant TMemoField::ConvertText(const String& text) const
{
    if (text.isEmpty())
        return Variant::Null();
    // Kept as text, not as the UTF-8 bytes of the base class, which lets MatchesKey compare it in
    // place.
    return Variant(text);
}

Variant TMemoField::ConvertValue(const Variant& value) const
{
    if (value.IsEmptyOrNull())
        return Variant::Null();
    if (value.IsArray())
        InvalidValue(QStringLiteral("(array)"));
    // Unlike a plain blob, a memo takes numbers, Booleans and dates by their text, and no size is
    // checked.
    return ConvertText(value.AsString());
}

String TMemoField::AsString() const
{
    return Data().AsString();
}

bool TMemoField::MatchesKey(const Variant& stored, const Variant& key, TLocateOptions options) const
{
    // Replaces the byte comparison of TBlobField so that case-insensitive and partial searches
    // work on memos.
    return TextMatches(stored, key, options);
}

TField* CreateField(TComponent* owner, const TColumnDef& column)
{
    // A new field type needs its own case below; without one, field would still be null when
    // SetFieldName is called.
    TField* field = nullptr;
    switch (column.DataType) {
    case TFieldType::ftString:
    case TFieldType::ftFixedChar: {
        auto* text = new TStringField(owner);
        // Of all the kinds, only text fields take the column's Size; the others keep the 0 set by
        // their constructors.
        text->SetSize(column.Size);
        text->SetFixedChar(column.DataType == TFieldType::ftFixedChar);
        field = text;
        break;
    }
    case TFieldType::ftSmallint:
        field = new TSmallintField(owner);
        break;
    case TFieldType::ftInteger:
        field = new TIntegerField(owner);
        break;
    case TFieldType::ftLargeint:
        field = new TLargeintField(owner);
        break;
    case TFieldType::ftFloat:
        field = new TFloatField(owner);
        break;
    case TFieldType::ftBoolean:
        field = new TBooleanField(owner);
        break;
    case TFieldType::ftDateTime:
        field = new TDateTimeField(owner);
        break;
    case TFieldType::ftMemo:
        field = new TMemoField(owner);
        break;
    case TFieldType::ftBlob:
        field = new TBlobField(owner);
        break;
    case TFieldType::ftUnknown:
        // Raised before any field is allocated, so nothing is left behind.
        throw EDatabaseError(QStringLiteral("El campo '%1' es de un tipo desconocido").arg(column.Name));
    }
    field->SetFieldName(column.Name);
    field->SetRequired(column.Required);
    field->SetProviderFlags(column.ProviderFlags);
    return field;
}

bool TDateTimeField::IsValidChar(QChar c) const
{
    if ((c >= u'0' && c <= u'9') || c == u' ' || c == FormatSettings.DateSeparator || c == FormatSettings.TimeSeparator
        || c == FormatSettings.DecimalSeparator)
        return true;
    // The letters of AM and PM only where the time is written with them.
    const String formats = (FormatSettings.ShortTimeFormat + FormatSettings.LongTimeFormat).toLower();
    // Both formats are joined and lowercased above, so a marker in either one, in any case, allows
    // the letters. With "hh:nn" in both, a typed "p" is refused.
    if (!formats.contains(QStringLiteral("am/pm")) && !formats.contains(QStringLiteral("a/p"))
        && !formats.contains(QStringLiteral("ampm")))
        return false;
    // Any single character of these strings passes, not just letters: if TimeAMString is "a.m.",
    // the full stop is accepted too. FormatSettings is read on each call, so a change takes effect
    // at the next keystroke.
    const String words = FormatSettings.TimeAMString + FormatSettings.TimePMString + QStringLiteral("AMPM");
    return words.contains(c, Qt::CaseInsensitive);
}
