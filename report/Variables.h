#pragma once
// The report's variables, in stored order: categories (whose names, by custom, begin with a
// blank) each followed by the variables they hold. A variable's stored value is what prints
// unless the report's value event gives another.
#include "rtl/Variants.h"

#include <vector>

struct TfrxVariable {
    String Name;
    Variant Value;
    bool IsCategory = false;
};

class TfrxVariables {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    const TfrxVariable& Items(int index) const;  // EListError outside the list
    void Clear() { FItems.clear(); }

    // Adds the category at the end unless it exists.
    void AddCategory(const String& name);
    // Adds the variable at the end of its category (made when missing), or sets its value.
    void AddVariable(const String& category, const String& name, const Variant& value);
    // Case-insensitive, among variables only; -1 when absent.
    int IndexOf(const String& name) const;
    // The stored value; Unassigned when there is no such variable.
    Variant Value(const String& name) const;
    void SetValue(const String& name, const Variant& value);  // EListError when absent

private:
    int CategoryIndex(const String& name) const;
    std::vector<TfrxVariable> FItems;
};
