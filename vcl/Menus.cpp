/*
 * Keeps menu items in a tree, reports changes to the back-end and finds the item that a click or
 * shortcut should run. Each menu holds a hidden root item, and searches and frees work down from
 * there by recursion. FParent and the parent's FItems must agree, so both change together in
 * Insert and Remove. A parent frees the items still under it when it is destroyed.
 */
#include "vcl/Menus.h"

#include "vcl/Control.h"
#include "vcl/WidgetSet.h"

#include <algorithm>

TMenuItem::TMenuItem(TComponent* AOwner)
    : TComponent(AOwner)
{
}

TMenuItem::~TMenuItem()
{
    BeginDestroy();
    // Sub-items go with their item, whoever owns them; each leaves its owner as it goes.
    while (!FItems.empty()) {
        TMenuItem* last = FItems.back();
        FItems.pop_back();
        // With the parent link cleared, the sub-item's destructor does not call Remove on this
        // half-destroyed item.
        last->FParent = nullptr;
        if (!last->Destroying())
            last->BeforeDestruction();
        delete last;
    }
    if (FParent)
        FParent->Remove(this);
}

// Only the root knows its menu, so this climbs to the top; items not yet placed in a menu give
// nullptr.
TMenu* TMenuItem::Menu() const
{
    const TMenuItem* root = this;
    while (root->FParent)
        root = root->FParent;
    return root->FMenu;
}

void TMenuItem::Changed()
{
    if (!Destroying())
        WidgetSet()->MenuChanged(this);
}

void TMenuItem::SetCaption(const String& caption)
{
    if (caption == FCaption)
        return;
    FCaption = caption;
    Changed();
}

void TMenuItem::SetEnabled(bool value)
{
    if (value == FEnabled)
        return;
    FEnabled = value;
    Changed();
}

void TMenuItem::SetVisible(bool value)
{
    if (value == FVisible)
        return;
    FVisible = value;
    Changed();
}

void TMenuItem::SetChecked(bool value)
{
    if (value == FChecked)
        return;
    FChecked = value;
    // Checking a radio item clears the checked radio items beside it with the same group index.
    // Unchecking one touches no sibling, so a group may have none checked.
    if (value && FRadioItem && FParent)
        for (TMenuItem* sibling : FParent->FItems)
            if (sibling != this && sibling->FRadioItem && sibling->FGroupIndex == FGroupIndex && sibling->FChecked) {
                sibling->FChecked = false;
                sibling->Changed();
            }
    Changed();
}

void TMenuItem::SetShortCut(TShortCut shortCut)
{
    FShortCut = shortCut;
    Changed();
}

void TMenuItem::Add(TMenuItem* item)
{
    Insert(Count(), item);
}

void TMenuItem::Insert(int index, TMenuItem* item)
{
    if (!item)
        return;
    // Both checks come before any change, so a throw leaves the tree as it was. An item must leave
    // its old parent first. An index equal to Count() appends, which is what Add uses.
    if (item->FParent)
        throw EInvalidOperation(QStringLiteral("Menú insertado dos veces"));
    if (index < 0 || index > Count())
        throw EListError(QStringLiteral("Índice de menú fuera de rango"));
    FItems.insert(FItems.begin() + index, item);
    item->FParent = this;
    Changed();
}

// Only unlinks the item, without freeing it; an item that is not a direct sub-item is ignored.
void TMenuItem::Remove(TMenuItem* item)
{
    auto it = std::find(FItems.begin(), FItems.end(), item);
    if (it == FItems.end())
        return;
    FItems.erase(it);
    item->FParent = nullptr;
    Changed();
}

void TMenuItem::Delete(int index)
{
    if (index < 0 || index >= Count())
        throw EListError(QStringLiteral("Índice de menú fuera de rango"));
    Remove(FItems[size_t(index)]);
}

void TMenuItem::Clear()
{
    // Freeing an item makes its destructor remove it from FItems, which is what ends this loop.
    while (!FItems.empty())
        FItems.back()->Free();
}

int TMenuItem::IndexOf(const TMenuItem* item) const
{
    auto it = std::find(FItems.begin(), FItems.end(), item);
    return it == FItems.end() ? -1 : int(it - FItems.begin());
}

// Depth first: an item is compared before its own sub-items, and those before its next sibling.
// The caption must match exactly.
TMenuItem* TMenuItem::Find(const String& caption) const
{
    for (TMenuItem* item : FItems) {
        if (item->FCaption == caption)
            return item;
        if (TMenuItem* below = item->Find(caption))
            return below;
    }
    return nullptr;
}

void TMenuItem::Click()
{
    if (!FEnabled)
        return;
    // The check mark changes before OnClick, so the handler sees the new state.
    if (FAutoCheck)
        SetChecked(!FChecked);
    if (OnClick)
        OnClick(this);
}

void TMenuItem::UserClick()
{
    RunUserAction(this, [this] {
        // A disabled or hidden ancestor blocks the user's choice as well, whereas Click looks only
        // at the item itself.
        for (const TMenuItem* item = this; item; item = item->FParent)
            if (!item->FEnabled || !item->FVisible)
                return;
        Click();
    });
}

TMenuItem* TMenuItem::FindShortCut(TShortCut shortCut)
{
    for (TMenuItem* item : FItems) {
        // Skipping the item skips its whole branch. An item with sub-items is not a match itself,
        // but its sub-items are still searched.
        if (!item->FEnabled || !item->FVisible)
            continue;
        if (item->FShortCut == shortCut && item->FItems.empty())
            return item;
        if (TMenuItem* below = item->FindShortCut(shortCut))
            return below;
    }
    return nullptr;
}

TMenu::TMenu(TComponent* AOwner)
    : TComponent(AOwner)
    , FItems(new TMenuItem(nullptr))
{
    FItems->FMenu = this;
}

TMenu::~TMenu()
{
    delete FItems;
}

bool TMenu::IsShortCut(TShortCut shortCut)
{
    // Items without a shortcut hold 0, so searching for 0 would run the first of them.
    if (shortCut == 0)
        return false;
    TMenuItem* item = FItems->FindShortCut(shortCut);
    if (!item)
        return false;
    item->Click();
    return true;
}

void TPopupMenu::Popup(int x, int y)
{
    // The handler runs first so that it can still adjust the items before they are shown.
    if (OnPopup)
        OnPopup(this);
    WidgetSet()->Popup(this, x, y);
}
