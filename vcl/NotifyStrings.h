#pragma once
// A string list that tells its control about every change, as the class library's item and line
// lists do (combo-box items, memo lines). Passing it where a TStringList is wanted goes through
// List() or Assign, so no change can slip past the control.
#include "rtl/Classes.h"

#include <functional>

class TNotifyStrings : public TObject {
public:
    TNotifyStrings() = default;

    int Count() const { return FList.Count(); }
    const String& Strings(int index) const { return FList.Strings(index); }
    const String& operator[](int index) const { return FList.Strings(index); }
    void SetStrings(int index, const String& value);
    int IndexOf(const String& s) const { return FList.IndexOf(s); }

    int Add(const String& s);
    void Insert(int index, const String& s);
    void Delete(int index);
    void Clear();
    void AddStrings(const TStringList& other);
    void Assign(const TStringList& other);
    void Assign(const TNotifyStrings& other) { Assign(other.FList); }

    String Text() const { return FList.Text(); }
    void SetText(const String& text);
    String CommaText() const { return FList.CommaText(); }
    void SetCommaText(const String& text);

    // Changes between these two are told once, at the end.
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();

    const TStringList& List() const { return FList; }

    // Raised after every change made through this list.
    std::function<void()> OnChange;

    // For the owning control: replaces the content without telling it.
    void ResetSilently(const String& text) { FList.SetText(text); }

private:
    void Changed();
    TStringList FList;
    int FUpdateCount = 0;
    bool FPending = false;
};
