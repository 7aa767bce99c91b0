/*
 * Holds named, typed parameters and hands them over as a list for a fetch. Readers turn a null
 * into a default and otherwise leave the conversion to Variant, while the typed setters replace
 * type and value together. TParams owns its parameters and finds them by a linear search.
 */
#include "db/Params.h"

#include "db/DBError.h"

TParam::TParam(const String& name, TFieldType dataType, TParamType paramType)
    : FName(name)
    , FDataType(dataType)
    , FParamType(paramType)
{
}

int16_t TParam::AsSmallInt() const
{
    // Converting to varSmallint first leaves the narrowing to 16 bits to Variant, not to the
    // implicit conversion on return.
    return IsNull() ? int16_t(0) : FValue.AsType(varSmallint).AsInteger();
}

// Unlike SetValue, which leaves DataType as it was, a typed setter can turn an ftString parameter
// into an ftSmallint one.
void TParam::SetAsSmallInt(int16_t value)
{
    FDataType = TFieldType::ftSmallint;
    FValue = Variant(value);
}

int32_t TParam::AsInteger() const
{
    return IsNull() ? 0 : FValue.AsInteger();
}

void TParam::SetAsInteger(int32_t value)
{
    FDataType = TFieldType::ftInteger;
    FValue = Variant(value);
}

String TParam::AsString() const
{
    return IsNull() ? String() : FValue.AsString();
}

void TParam::SetAsString(const String& value)
{
    FDataType = TFieldType::ftString;
    FValue = Variant(value);
}

TDateTime TParam::AsDateTime() const
{
    return IsNull() ? TDateTime() : FValue.AsDateTime();
}

void TParam::SetAsDateTime(TDateTime value)
{
    FDataType = TFieldType::ftDateTime;
    FValue = Variant(value);
}

double TParam::AsFloat() const
{
    return IsNull() ? 0.0 : FValue.AsFloat();
}

void TParam::SetAsFloat(double value)
{
    FDataType = TFieldType::ftFloat;
    FValue = Variant(value);
}

bool TParam::AsBoolean() const
{
    return IsNull() ? false : FValue.AsBoolean();
}

void TParam::SetAsBoolean(bool value)
{
    FDataType = TFieldType::ftBoolean;
    FValue = Variant(value);
}

TParam* TParams::CreateParam(TFieldType dataType, const String& name, TParamType paramType)
{
    // Each parameter has its own allocation, so the returned pointer survives growth of the vector
    // and lasts until Clear or the end of the list. Names are not compared here; among duplicates
    // FindParam returns the one created first.
    FItems.push_back(std::make_unique<TParam>(name, dataType, paramType));
    return FItems.back().get();
}

TParam* TParams::FindParam(const String& name) const
{
    for (const auto& param : FItems)
        if (param->Name().compare(name, Qt::CaseInsensitive) == 0)
            return param.get();
    return nullptr;
}

TParam* TParams::ParamByName(const String& name) const
{
    TParam* param = FindParam(name);
    if (!param)
        DatabaseError(QStringLiteral("No se encuentra el parámetro '%1'").arg(name), FOwner);
    return param;
}

TParamValues TParams::Values() const
{
    TParamValues values;
    values.reserve(FItems.size());
    // Creation order is kept; ParamType is not passed on.
    for (const auto& param : FItems)
        values.push_back(TParamValue {param->Name(), param->DataType(), param->Value()});
    return values;
}
