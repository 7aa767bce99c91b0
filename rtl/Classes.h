#pragma once
#include "SysUtils.h"

#include <QStringList>
#include <vector>

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject();
};

// An ordered list of texts. Index errors raise EListError naming the index.
class TStringList : public TObject {
public:
    TStringList() = default;
    explicit TStringList(std::initializer_list<String> items);

    int Count() const { return static_cast<int>(FItems.size()); }
    const String& Strings(int index) const;
    void SetStrings(int index, const String& value);
    const String& operator[](int index) const { return Strings(index); }

    int Add(const String& s);
    void Insert(int index, const String& s);
    void Delete(int index);
    void Clear();
    int IndexOf(const String& s) const;  // case-insensitive, as the class library's default
    void AddStrings(const TStringList& other);
    void Assign(const TStringList& other);

    // Lines joined by a line break (CR LF), each line followed by one; split at CR LF, CR or LF.
    String Text() const;
    void SetText(const String& text);
    // Items separated by commas; items with blanks, commas, quotes or control characters quoted.
    String CommaText() const;
    void SetCommaText(const String& text);
    String DelimitedText(QChar delimiter) const;
    void SetDelimitedText(const String& text, QChar delimiter);

    QStringList ToQStringList() const;

private:
    void CheckIndex(int index) const;
    std::vector<String> FItems;
};
using TStrings = TStringList;
