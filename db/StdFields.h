#pragma once
// The field kinds by data type, and the factory that makes a dataset's own fields from its columns.
#include "db/Field.h"

#include <optional>

// Text of at most Size characters; FixedChar for a CHAR column. Longer text written to a data field
// is refused, never cut; a calculated or lookup field and the rows that come from the server are
// not held to the size.
class TStringField : public TField {
public:
    explicit TStringField(TComponent* AOwner);
    bool FixedChar() const { return DataType() == TFieldType::ftFixedChar; }
    void SetFixedChar(bool fixed);

    String AsString() const override;
    Variant ConvertValue(const Variant& value) const override;
    Variant ConvertText(const String& text) const override;
    bool MatchesKey(const Variant& stored, const Variant& key, TLocateOptions options) const override;
};

// A field of one scalar kind: a number, a Boolean or a date-time. Its text is read without the
// blanks around it, empty text is Null; a value of another kind converts or is refused; a stored
// value that does not convert shows as it is and matches no key.
class TScalarField : public TField {
public:
    String AsString() const override;
    Variant ConvertValue(const Variant& value) const override;
    Variant ConvertText(const String& text) const override;
    bool MatchesKey(const Variant& stored, const Variant& key, TLocateOptions options) const override;

protected:
    // refused: a variant type never taken for a value of the kind, as arrays and bytes never are.
    TScalarField(TComponent* AOwner, TFieldType type, TVarType refused);
    // What the kind reads from trimmed text that is not empty; nothing when the text gives no value of it.
    virtual std::optional<Variant> FromText(const String& text) const = 0;
    // A number, Boolean or date-time converted to the kind; nothing when it does not fit.
    virtual std::optional<Variant> FromValue(const Variant& value) const = 0;
    // These two raise EVariantError for a value that does not convert to the kind.
    virtual String ToText(const Variant& value) const = 0;
    virtual bool SameValue(const Variant& a, const Variant& b) const = 0;

private:
    TVarType FRefused;
};

// Whole and floating numbers: a date is not taken for one; digits and signs are typed.
class TNumericField : public TScalarField {
public:
    bool IsValidChar(QChar c) const override;

protected:
    TNumericField(TComponent* AOwner, TFieldType type);
};

// Whole numbers within [MinValue, MaxValue].
class TIntegerField : public TNumericField {
public:
    explicit TIntegerField(TComponent* AOwner);
    int64_t MinValue() const { return FMin; }
    int64_t MaxValue() const { return FMax; }

protected:
    TIntegerField(TComponent* AOwner, TFieldType type, int64_t minValue, int64_t maxValue);
    std::optional<Variant> FromText(const String& text) const override;
    std::optional<Variant> FromValue(const Variant& value) const override;
    String ToText(const Variant& value) const override;
    bool SameValue(const Variant& a, const Variant& b) const override;

private:
    std::optional<Variant> InRange(int64_t value) const;
    int64_t FMin;
    int64_t FMax;
};

class TSmallintField : public TIntegerField {
public:
    explicit TSmallintField(TComponent* AOwner);
};

class TLargeintField : public TIntegerField {
public:
    explicit TLargeintField(TComponent* AOwner);
};

// Finite numbers only.
class TFloatField : public TNumericField {
public:
    explicit TFloatField(TComponent* AOwner);
    // Also the exponent and the decimal separator of the format settings.
    bool IsValidChar(QChar c) const override;

protected:
    std::optional<Variant> FromText(const String& text) const override;
    std::optional<Variant> FromValue(const Variant& value) const override;
    String ToText(const Variant& value) const override;
    bool SameValue(const Variant& a, const Variant& b) const override;
};

class TBooleanField : public TScalarField {
public:
    explicit TBooleanField(TComponent* AOwner);

protected:
    std::optional<Variant> FromText(const String& text) const override;
    std::optional<Variant> FromValue(const Variant& value) const override;
    String ToText(const Variant& value) const override;
    bool SameValue(const Variant& a, const Variant& b) const override;
};

// Date and time of day; text is read and shown with the process's format settings. A number is
// taken for a day count, a Boolean for nothing.
class TDateTimeField : public TScalarField {
public:
    explicit TDateTimeField(TComponent* AOwner);
    // Digits, the separators of the format settings, blanks, and the letters of AM and PM where
    // the time formats use them.
    bool IsValidChar(QChar c) const override;

protected:
    std::optional<Variant> FromText(const String& text) const override;
    std::optional<Variant> FromValue(const Variant& value) const override;
    String ToText(const Variant& value) const override;
    bool SameValue(const Variant& a, const Variant& b) const override;
};

// Bytes of any length.
class TBlobField : public TField {
public:
    explicit TBlobField(TComponent* AOwner);
    String AsString() const override;
    Variant ConvertValue(const Variant& value) const override;
    Variant ConvertText(const String& text) const override;
    bool MatchesKey(const Variant& stored, const Variant& key, TLocateOptions options) const override;

protected:
    TBlobField(TComponent* AOwner, TFieldType type);
};

// Text of any length.
class TMemoField : public TBlobField {
public:
    explicit TMemoField(TComponent* AOwner);
    String AsString() const override;
    Variant ConvertValue(const Variant& value) const override;
    Variant ConvertText(const String& text) const override;
    bool MatchesKey(const Variant& stored, const Variant& key, TLocateOptions options) const override;
};

// A field of the class that holds the type; size and required flag as the column gives them.
TField* CreateField(TComponent* owner, const TColumnDef& column);
