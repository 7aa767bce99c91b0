/*
 * Keeps categories and variables in one flat list, where a variable belongs to the nearest
 * category above it. Lookups by name scan from the start, and AddVariable uses them to choose
 * between overwriting a value and inserting a new entry.
 */
#include "report/Variables.h"

#include "rtl/Classes.h"

const TfrxVariable& TfrxVariables::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(QStringLiteral("Índice de lista fuera de los límites (%1)").arg(index));
    return FItems[static_cast<size_t>(index)];
}

int TfrxVariables::CategoryIndex(const String& name) const
{
    // Compares names exactly, case included, unlike IndexOf: "Totals" and "totals" would be two
    // categories.
    for (int i = 0; i < Count(); ++i)
        if (FItems[static_cast<size_t>(i)].IsCategory && FItems[static_cast<size_t>(i)].Name == name)
            return i;
    return -1;
}

void TfrxVariables::AddCategory(const String& name)
{
    if (CategoryIndex(name) < 0)
        FItems.push_back({name, Variant(), true});
}

void TfrxVariables::AddVariable(const String& category, const String& name, const Variant& value)
{
    // A variable already stored under another category stays there, and the category asked for is
    // not created.
    if (const int existing = IndexOf(name); existing >= 0) {
        FItems[static_cast<size_t>(existing)].Value = value;
        return;
    }
    AddCategory(category);
    // Walks to the next category or the end: with A, x, B, y stored, a new variable of A starts at
    // 1, passes x and goes in at 2, before B.
    size_t at = static_cast<size_t>(CategoryIndex(category)) + 1;
    while (at < FItems.size() && !FItems[at].IsCategory)
        ++at;
    FItems.insert(FItems.begin() + static_cast<std::ptrdiff_t>(at), TfrxVariable {name, value, false});
}

int TfrxVariables::IndexOf(const String& name) const
{
    for (int i = 0; i < Count(); ++i) {
        const TfrxVariable& item = FItems[static_cast<size_t>(i)];
        if (!item.IsCategory && item.Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

Variant TfrxVariables::Value(const String& name) const
{
    const int index = IndexOf(name);
    return index < 0 ? Variant() : FItems[static_cast<size_t>(index)].Value;
}

void TfrxVariables::SetValue(const String& name, const Variant& value)
{
    const int index = IndexOf(name);
    if (index < 0)
        throw EListError(QStringLiteral("No se encuentra la variable %1").arg(name));
    FItems[static_cast<size_t>(index)].Value = value;
}
