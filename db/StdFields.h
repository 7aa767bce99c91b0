#pragma once
// The field kinds by data type, and the factory that makes a dataset's own fields from its columns.
#include "db/Field.h"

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

// Whole numbers within [MinValue, MaxValue].
class TIntegerField : public TField {
public:
    explicit TIntegerField(TComponent* AOwner);
    int64_t MinValue() const { return FMin; }
    int64_t MaxValue() const { return FMax; }

    String AsString() const override;
    Variant ConvertValue(const Variant& value) const override;
    Variant ConvertText(const String& text) const override;
    bool MatchesKey(const Variant& stored, const Variant& key, TLocateOptions options) const override;
    bool IsValidChar(QChar c) const override;

protected:
    TIntegerField(TComponent* AOwner, TFieldType type, int64_t minValue, int64_t maxValue);

private:
    Variant Make(int64_t value, const String& text) const;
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

class TFloatField : public TField {
public:
    explicit TFloatField(TComponent* AOwner);
    String AsString() const override;
    Variant ConvertValue(const Variant& value) const override;
    Variant ConvertText(const String& text) const override;
    bool MatchesKey(const Variant& stored, const Variant& key, TLocateOptions options) const override;
    bool IsValidChar(QChar c) const override;
};

class TBooleanField : public TField {
public:
    explicit TBooleanField(TComponent* AOwner);
    String AsString() const override;
    Variant ConvertValue(const Variant& value) const override;
    Variant ConvertText(const String& text) const override;
    bool MatchesKey(const Variant& stored, const Variant& key, TLocateOptions options) const override;
};

// Date and time of day; text is read and shown with the process's format settings.
class TDateTimeField : public TField {
public:
    explicit TDateTimeField(TComponent* AOwner);
    String AsString() const override;
    Variant ConvertValue(const Variant& value) const override;
    Variant ConvertText(const String& text) const override;
    bool MatchesKey(const Variant& stored, const Variant& key, TLocateOptions options) const override;
    // Digits, the separators of the format settings, blanks, and the letters of AM and PM where
    // the time formats use them.
    bool IsValidChar(QChar c) const override;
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
