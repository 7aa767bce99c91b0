#pragma once
// Parameters of a dataset: named, typed values sent with each fetch.
#include "db/DataPacket.h"

#include <memory>
#include <vector>

class TComponent;

enum TParamType : uint8_t { ptUnknown, ptInput, ptOutput, ptInputOutput, ptResult };

class TParam {
public:
    TParam(const String& name, TFieldType dataType, TParamType paramType);

    const String& Name() const { return FName; }
    void SetName(const String& name) { FName = name; }
    TFieldType DataType() const { return FDataType; }
    void SetDataType(TFieldType type) { FDataType = type; }
    TParamType ParamType() const { return FParamType; }
    void SetParamType(TParamType type) { FParamType = type; }

    const Variant& Value() const { return FValue; }
    void SetValue(const Variant& value) { FValue = value; }
    bool IsNull() const { return FValue.IsEmptyOrNull(); }
    void Clear() { FValue = Variant::Null(); }

    // Each setter also sets DataType; a null parameter reads as 0, empty text, 30/12/1899.
    int16_t AsSmallInt() const;
    void SetAsSmallInt(int16_t value);
    int32_t AsInteger() const;
    void SetAsInteger(int32_t value);
    String AsString() const;
    void SetAsString(const String& value);
    TDateTime AsDateTime() const;
    void SetAsDateTime(TDateTime value);
    double AsFloat() const;
    void SetAsFloat(double value);
    bool AsBoolean() const;
    void SetAsBoolean(bool value);

private:
    String FName;
    TFieldType FDataType;
    TParamType FParamType;
    Variant FValue = Variant::Null();
};

class TParams {
public:
    // The owner names the errors (a dataset's "QryX: Parameter 'P' not found").
    explicit TParams(const TComponent* owner = nullptr)
        : FOwner(owner)
    {
    }
    TParams(const TParams&) = delete;
    TParams& operator=(const TParams&) = delete;

    int Count() const { return static_cast<int>(FItems.size()); }
    TParam* Items(int index) const { return FItems.at(static_cast<size_t>(index)).get(); }
    TParam* operator[](int index) const { return Items(index); }
    TParam* CreateParam(TFieldType dataType, const String& name, TParamType paramType = ptInput);
    TParam* ParamByName(const String& name) const;  // EDatabaseError when absent
    TParam* FindParam(const String& name) const;  // case-insensitive; nullptr when absent
    void Clear() { FItems.clear(); }
    // Names, types and values, as a provider receives them.
    TParamValues Values() const;

private:
    const TComponent* FOwner;
    std::vector<std::unique_ptr<TParam>> FItems;
};
