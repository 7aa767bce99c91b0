/*
 * Keeps column definitions in the order added, so the index IndexOf returns is a position in that
 * order.
 */
#include "db/FieldDefs.h"

void TFieldDefs::Add(const String& name, TFieldType dataType, int size, bool required)
{
    TFieldDef def;
    def.Name = name;
    def.DataType = dataType;
    def.Size = size;
    def.Required = required;
    FItems.push_back(std::move(def));
}

int TFieldDefs::IndexOf(const String& name) const
{
    // Ignores case; the first match wins, as Add accepts duplicates.
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}
