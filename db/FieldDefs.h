#pragma once
// The column layout of a dataset's records: what a client dataset receives from its provider, or
// what an in-memory dataset is created with.
#include "db/DataPacket.h"

#include <vector>

using TFieldDef = TColumnDef;

class TFieldDefs {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    const TFieldDef& Items(int index) const { return FItems.at(static_cast<size_t>(index)); }
    const TFieldDef& operator[](int index) const { return Items(index); }
    void Add(const String& name, TFieldType dataType, int size = 0, bool required = false);
    void Clear() { FItems.clear(); }
    // Case-insensitive; -1 when absent.
    int IndexOf(const String& name) const;
    const std::vector<TFieldDef>& List() const { return FItems; }
    void Assign(std::vector<TFieldDef> items) { FItems = std::move(items); }

private:
    std::vector<TFieldDef> FItems;
};
