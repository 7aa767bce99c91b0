/*
 * Passes edits on to an inner list and then calls OnChange, so a handler reads the new content.
 * SetStrings, Clear and AddStrings stay quiet when they have nothing to change; the other edits
 * tell even if the content ends up equal.
 */
#include "vcl/NotifyStrings.h"

void TNotifyStrings::SetStrings(int index, const String& value)
{
    if (FList.Strings(index) == value)
        return;
    FList.SetStrings(index, value);
    Changed();
}

int TNotifyStrings::Add(const String& s)
{
    const int index = FList.Add(s);
    Changed();
    return index;
}

void TNotifyStrings::Insert(int index, const String& s)
{
    FList.Insert(index, s);
    Changed();
}

void TNotifyStrings::Delete(int index)
{
    FList.Delete(index);
    Changed();
}

void TNotifyStrings::Clear()
{
    if (FList.Count() == 0)
        return;
    FList.Clear();
    Changed();
}

void TNotifyStrings::AddStrings(const TStringList& other)
{
    if (other.Count() == 0)
        return;
    FList.AddStrings(other);
    Changed();
}

void TNotifyStrings::Assign(const TStringList& other)
{
    FList.Assign(other);
    Changed();
}

void TNotifyStrings::SetText(const String& text)
{
    FList.SetText(text);
    Changed();
}

void TNotifyStrings::SetCommaText(const String& text)
{
    FList.SetCommaText(text);
    Changed();
}

void TNotifyStrings::EndUpdate()
{
    // Updates nest: after two BeginUpdate calls and three edits, only the second EndUpdate calls
    // OnChange, once. A surplus EndUpdate does nothing.
    if (FUpdateCount > 0 && --FUpdateCount == 0 && FPending) {
        FPending = false;
        Changed();
    }
}

void TNotifyStrings::Changed()
{
    if (FUpdateCount > 0) {
        FPending = true;
        return;
    }
    if (OnChange)
        OnChange();
}
