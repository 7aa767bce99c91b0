#pragma once
// Menus: items in a tree under a main menu or a pop-up menu. A disabled item does not run OnClick.
#include "rtl/Component.h"
#include "vcl/UITypes.h"

#include <vector>

class TMenu;

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;

    const String& Caption() const { return FCaption; }
    void SetCaption(const String& caption);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool value);
    bool RadioItem() const { return FRadioItem; }
    void SetRadioItem(bool value) { FRadioItem = value; }
    bool AutoCheck() const { return FAutoCheck; }
    void SetAutoCheck(bool value) { FAutoCheck = value; }
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int index) { FGroupIndex = index; }
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut shortCut);
    const String& Hint() const { return FHint; }
    void SetHint(const String& hint) { FHint = hint; }
    bool IsLine() const { return FCaption == QStringLiteral("-"); }

    int Count() const { return int(FItems.size()); }
    TMenuItem* Items(int index) const { return FItems.at(size_t(index)); }
    TMenuItem* operator[](int index) const { return Items(index); }
    TMenuItem* Parent() const { return FParent; }
    TMenu* Menu() const;
    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    void Remove(TMenuItem* item);
    void Delete(int index);
    void Clear();  // frees the sub-items
    int IndexOf(const TMenuItem* item) const;
    // Among the items below, at any depth; nullptr when absent.
    TMenuItem* Find(const String& caption) const;

    // Raises OnClick when enabled.
    virtual void Click();
    // The back-end's entry point: the user chose this item.
    void UserClick();

    TNotifyEvent OnClick;

private:
    friend class TMenu;
    void Changed();
    TMenuItem* FindShortCut(TShortCut shortCut);

    String FCaption;
    bool FEnabled = true;
    bool FVisible = true;
    bool FChecked = false;
    bool FRadioItem = false;
    bool FAutoCheck = false;
    int FGroupIndex = 0;
    TShortCut FShortCut = 0;
    String FHint;
    TMenuItem* FParent = nullptr;
    TMenu* FMenu = nullptr;  // set on the root item only
    std::vector<TMenuItem*> FItems;
};

class TMenu : public TComponent {
public:
    explicit TMenu(TComponent* AOwner);
    ~TMenu() override;

    // The root item; the menu's entries are its sub-items.
    TMenuItem* Items() const { return FItems; }
    // Runs the enabled, visible item with this shortcut; false when there is none.
    bool IsShortCut(TShortCut shortCut);

private:
    TMenuItem* FItems;
};

class TMainMenu : public TMenu {
public:
    explicit TMainMenu(TComponent* AOwner)
        : TMenu(AOwner)
    {
    }
};

class TPopupMenu : public TMenu {
public:
    explicit TPopupMenu(TComponent* AOwner)
        : TMenu(AOwner)
    {
    }

    // The control whose menu was shown last.
    TComponent* PopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(TComponent* component) { FPopupComponent = component; }
    // Raises OnPopup, then shows the menu through the back-end at screen position x, y.
    void Popup(int x, int y);

    TNotifyEvent OnPopup;

private:
    TComponent* FPopupComponent = nullptr;
};
