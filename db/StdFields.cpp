#include "db/StdFields.h"

#include "db/DBError.h"
#include "rtl/DateTime.h"

#include <cmath>
#include <limits>

namespace {

bool BothNullOrNeither(const Variant& stored, const Variant& key, bool& result)
{
    const bool storedNull = stored.IsEmptyOrNull();
    const bool keyNull = key.IsEmptyOrNull();
    if (!storedNull && !keyNull)
        return false;
    result = storedNull && keyNull;
    return true;
}

bool TextMatches(const Variant& stored, const Variant& key, TLocateOptions options)
{
    const String wanted = key.IsEmptyOrNull() ? String() : key.AsString();
    if (stored.IsEmptyOrNull())
        return wanted.isEmpty();
    const String text = stored.AsString();
    const Qt::CaseSensitivity cs = (options & loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (options & loPartialKey)
        return text.startsWith(wanted, cs);
    return text.compare(wanted, cs) == 0;
}

template <class F>
bool SafeCompare(F compare)
{
    try {
        return compare();
    } catch (const EVariantError&) {
        return false;
    }
}

}  // namespace

TStringField::TStringField(TComponent* AOwner) : TField(AOwner, TFieldType::ftString, 20) {}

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
    if (text.isEmpty())
        return Variant::Null();
    // A calculated or lookup value is never stored: it keeps its whole text, whatever the size.
    if (FieldKind() != fkData)
        return Variant(text);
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
    if (value.IsArray())
        InvalidValue(QStringLiteral("(array)"));
    return ConvertText(value.AsString());
}

bool TStringField::MatchesKey(const Variant& stored, const Variant& key, TLocateOptions options) const
{
    return TextMatches(stored, key, options);
}

TIntegerField::TIntegerField(TComponent* AOwner)
    : TIntegerField(AOwner, TFieldType::ftInteger, std::numeric_limits<int32_t>::min(),
                    std::numeric_limits<int32_t>::max())
{
}

TIntegerField::TIntegerField(TComponent* AOwner, TFieldType type, int64_t minValue, int64_t maxValue)
    : TField(AOwner, type, 0), FMin(minValue), FMax(maxValue)
{
}

TSmallintField::TSmallintField(TComponent* AOwner)
    : TIntegerField(AOwner, TFieldType::ftSmallint, std::numeric_limits<int16_t>::min(),
                    std::numeric_limits<int16_t>::max())
{
}

TLargeintField::TLargeintField(TComponent* AOwner)
    : TIntegerField(AOwner, TFieldType::ftLargeint, std::numeric_limits<int64_t>::min(),
                    std::numeric_limits<int64_t>::max())
{
}

Variant TIntegerField::Make(int64_t value, const String& text) const
{
    if (value < FMin || value > FMax)
        InvalidValue(text);
    switch (DataType()) {
    case TFieldType::ftSmallint: return Variant(static_cast<int16_t>(value));
    case TFieldType::ftInteger: return Variant(static_cast<int32_t>(value));
    default: return Variant(value);
    }
}

Variant TIntegerField::ConvertText(const String& text) const
{
    const String t = Trim(text);
    if (t.isEmpty())
        return Variant::Null();
    bool ok = false;
    const qlonglong value = t.toLongLong(&ok, 10);
    if (!ok)
        InvalidValue(text);
    return Make(value, text);
}

Variant TIntegerField::ConvertValue(const Variant& value) const
{
    if (value.IsEmptyOrNull())
        return Variant::Null();
    if (value.VType() == varString)
        return ConvertText(value.AsString());
    if (value.IsArray() || value.VType() == varBytes || value.VType() == varDate)
        InvalidValue(value.IsArray() ? QStringLiteral("(array)") : value.AsString());
    int64_t number = 0;
    try {
        number = value.AsInt64();
    } catch (const EVariantError&) {
        InvalidValue(value.AsString());
    }
    return Make(number, value.AsString());
}

String TIntegerField::AsString() const
{
    const Variant& v = Data();
    if (v.IsEmptyOrNull())
        return {};
    try {
        return IntToStr(v.AsInt64());
    } catch (const EVariantError&) {
        return v.AsString();
    }
}

bool TIntegerField::MatchesKey(const Variant& stored, const Variant& key, TLocateOptions options) const
{
    bool result = false;
    if (BothNullOrNeither(stored, key, result))
        return result;
    return SafeCompare([&] { return stored.AsInt64() == key.AsInt64(); });
}

TFloatField::TFloatField(TComponent* AOwner) : TField(AOwner, TFieldType::ftFloat, 0) {}

Variant TFloatField::ConvertText(const String& text) const
{
    const String t = Trim(text);
    if (t.isEmpty())
        return Variant::Null();
    double value = 0;
    if (!TryStrToFloat(t, value) || !std::isfinite(value))
        InvalidValue(text);
    return Variant(value);
}

Variant TFloatField::ConvertValue(const Variant& value) const
{
    if (value.IsEmptyOrNull())
        return Variant::Null();
    if (value.VType() == varString)
        return ConvertText(value.AsString());
    if (value.IsArray() || value.VType() == varBytes || value.VType() == varDate)
        InvalidValue(value.IsArray() ? QStringLiteral("(array)") : value.AsString());
    const double number = value.AsFloat();
    if (!std::isfinite(number))
        InvalidValue(value.AsString());
    return Variant(number);
}

String TFloatField::AsString() const
{
    const Variant& v = Data();
    if (v.IsEmptyOrNull())
        return {};
    try {
        return FloatToStr(v.AsFloat());
    } catch (const EVariantError&) {
        return v.AsString();
    }
}

bool TFloatField::MatchesKey(const Variant& stored, const Variant& key, TLocateOptions options) const
{
    bool result = false;
    if (BothNullOrNeither(stored, key, result))
        return result;
    return SafeCompare([&] { return stored.AsFloat() == key.AsFloat(); });
}

TBooleanField::TBooleanField(TComponent* AOwner) : TField(AOwner, TFieldType::ftBoolean, 0) {}

Variant TBooleanField::ConvertText(const String& text) const
{
    const String t = Trim(text);
    if (t.isEmpty())
        return Variant::Null();
    // As the class library reads them: any leading part of "True" or "False".
    if (QStringLiteral("True").startsWith(t, Qt::CaseInsensitive))
        return Variant(true);
    if (QStringLiteral("False").startsWith(t, Qt::CaseInsensitive))
        return Variant(false);
    InvalidValue(text);
}

Variant TBooleanField::ConvertValue(const Variant& value) const
{
    if (value.IsEmptyOrNull())
        return Variant::Null();
    if (value.VType() == varString)
        return ConvertText(value.AsString());
    if (value.IsArray() || value.VType() == varBytes || value.VType() == varDate)
        InvalidValue(value.IsArray() ? QStringLiteral("(array)") : value.AsString());
    return Variant(value.AsBoolean());
}

String TBooleanField::AsString() const
{
    const Variant& v = Data();
    if (v.IsEmptyOrNull())
        return {};
    try {
        return v.AsBoolean() ? QStringLiteral("True") : QStringLiteral("False");
    } catch (const EVariantError&) {
        return v.AsString();
    }
}

bool TBooleanField::MatchesKey(const Variant& stored, const Variant& key, TLocateOptions options) const
{
    bool result = false;
    if (BothNullOrNeither(stored, key, result))
        return result;
    return SafeCompare([&] { return stored.AsBoolean() == key.AsBoolean(); });
}

TDateTimeField::TDateTimeField(TComponent* AOwner) : TField(AOwner, TFieldType::ftDateTime, 0) {}

Variant TDateTimeField::ConvertText(const String& text) const
{
    const String t = Trim(text);
    if (t.isEmpty())
        return Variant::Null();
    TDateTime value;
    if (!TryStrToDateTime(t, value))
        InvalidValue(text);
    return Variant(value);
}

Variant TDateTimeField::ConvertValue(const Variant& value) const
{
    if (value.IsEmptyOrNull())
        return Variant::Null();
    if (value.VType() == varString)
        return ConvertText(value.AsString());
    if (value.IsArray() || value.VType() == varBytes || value.VType() == varBoolean)
        InvalidValue(value.IsArray() ? QStringLiteral("(array)") : value.AsString());
    const double days = value.AsFloat();
    if (!std::isfinite(days))
        InvalidValue(value.AsString());
    return Variant(TDateTime(days));
}

String TDateTimeField::AsString() const
{
    const Variant& v = Data();
    if (v.IsEmptyOrNull())
        return {};
    try {
        return DateTimeToStr(v.AsDateTime());
    } catch (const EVariantError&) {
        return v.AsString();
    }
}

bool TDateTimeField::MatchesKey(const Variant& stored, const Variant& key, TLocateOptions options) const
{
    bool result = false;
    if (BothNullOrNeither(stored, key, result))
        return result;
    return SafeCompare([&] { return stored.AsDateTime() == key.AsDateTime(); });
}

TBlobField::TBlobField(TComponent* AOwner) : TBlobField(AOwner, TFieldType::ftBlob) {}

TBlobField::TBlobField(TComponent* AOwner, TFieldType type) : TField(AOwner, type, 0) {}

Variant TBlobField::ConvertText(const String& text) const
{
    if (text.isEmpty())
        return Variant::Null();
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
    InvalidValue(value.IsArray() ? QStringLiteral("(array)") : value.AsString());
}

String TBlobField::AsString() const
{
    return Data().AsString();
}

bool TBlobField::MatchesKey(const Variant& stored, const Variant& key, TLocateOptions options) const
{
    bool result = false;
    if (BothNullOrNeither(stored, key, result))
        return result;
    return SafeCompare([&] { return stored.AsBytes() == key.AsBytes(); });
}

TMemoField::TMemoField(TComponent* AOwner) : TBlobField(AOwner, TFieldType::ftMemo) {}

Variant TMemoField::ConvertText(const String& text) const
{
    if (text.isEmpty())
        return Variant::Null();
    return Variant(text);
}

Variant TMemoField::ConvertValue(const Variant& value) const
{
    if (value.IsEmptyOrNull())
        return Variant::Null();
    if (value.IsArray())
        InvalidValue(QStringLiteral("(array)"));
    return ConvertText(value.AsString());
}

String TMemoField::AsString() const
{
    return Data().AsString();
}

bool TMemoField::MatchesKey(const Variant& stored, const Variant& key, TLocateOptions options) const
{
    return TextMatches(stored, key, options);
}

TField* CreateField(TComponent* owner, const TColumnDef& column)
{
    TField* field = nullptr;
    switch (column.DataType) {
    case TFieldType::ftString:
    case TFieldType::ftFixedChar: {
        auto* text = new TStringField(owner);
        text->SetSize(column.Size);
        text->SetFixedChar(column.DataType == TFieldType::ftFixedChar);
        field = text;
        break;
    }
    case TFieldType::ftSmallint: field = new TSmallintField(owner); break;
    case TFieldType::ftInteger: field = new TIntegerField(owner); break;
    case TFieldType::ftLargeint: field = new TLargeintField(owner); break;
    case TFieldType::ftFloat: field = new TFloatField(owner); break;
    case TFieldType::ftBoolean: field = new TBooleanField(owner); break;
    case TFieldType::ftDateTime: field = new TDateTimeField(owner); break;
    case TFieldType::ftMemo: field = new TMemoField(owner); break;
    case TFieldType::ftBlob: field = new TBlobField(owner); break;
    case TFieldType::ftUnknown:
        throw EDatabaseError(QStringLiteral("El campo '%1' es de un tipo desconocido").arg(column.Name));
    }
    field->SetFieldName(column.Name);
    field->SetRequired(column.Required);
    field->SetProviderFlags(column.ProviderFlags);
    return field;
}

bool TIntegerField::IsValidChar(QChar c) const
{
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-';
}

bool TFloatField::IsValidChar(QChar c) const
{
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'e' || c == u'E'
        || c == FormatSettings.DecimalSeparator;
}

bool TDateTimeField::IsValidChar(QChar c) const
{
    if ((c >= u'0' && c <= u'9') || c == u' ' || c == FormatSettings.DateSeparator || c == FormatSettings.TimeSeparator
        || c == FormatSettings.DecimalSeparator)
        return true;
    // The letters of AM and PM only where the time is written with them.
    const String formats = (FormatSettings.ShortTimeFormat + FormatSettings.LongTimeFormat).toLower();
    if (!formats.contains(QStringLiteral("am/pm")) && !formats.contains(QStringLiteral("a/p"))
        && !formats.contains(QStringLiteral("ampm")))
        return false;
    const String words = FormatSettings.TimeAMString + FormatSettings.TimePMString + QStringLiteral("AMPM");
    return words.contains(c, Qt::CaseInsensitive);
}
