/*
 * Turns a tree of menu items into Qt menus and actions, and a chosen action back into a click on
 * its item. While the tree is walked, each entry gets the list of indexes that leads to it from
 * the root. The triggered handler keeps that list and a function giving the menu in force, and
 * looks the item up again only when the action fires. The menu bar and the pop-up share this walk
 * and differ in the target widget and in where the menu comes from.
 */
#include "vcl/qt/QtMenus.h"

#include "vcl/qt/QtConvert.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {
using TPath = QList<int>;

class TMenuWatch : public TComponent {
public:
    explicit TMenuWatch(TMenu* menu)
        : TComponent(nullptr)
    {
        FMenu = menu;
    }
    TMenu* Menu() const { return FMenu; }

private:
    TComponentReference<TMenu> FMenu {this};
};

// Follows the path one level per index: {2, 0} is the first child of the third top item, and an
// empty path gives the root. A null menu or an index outside the present count gives nullptr,
// which the caller takes as nothing to click.
TMenuItem* ItemAt(TMenu* menu, const TPath& path)
{
    if (!menu)
        return nullptr;
    TMenuItem* item = menu->Items();
    for (int index : path) {
        if (!item || index < 0 || index >= item->Count())
            return nullptr;
        item = item->Items(index);
    }
    return item;
}

// Returns 0 for a key with no counterpart here; QtShortCut then gives an empty sequence, whatever
// the modifiers.
int QtKeyOf(uint16_t vk)
{
    // Qt numbers capital letters and digits by the same character codes, so these pass through
    // unchanged.
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return vk;
    // Both sides number the 24 function keys in a row, so VK_F1 + 4 becomes Qt::Key_F1 + 4, which
    // is F5.
    if (vk >= VK_F1 && vk < VK_F1 + 24)
        return Qt::Key_F1 + (vk - VK_F1);
    switch (vk) {
    case VK_BACK:
        return Qt::Key_Backspace;
    case VK_TAB:
        return Qt::Key_Tab;
    case VK_RETURN:
        return Qt::Key_Return;
    case VK_ESCAPE:
        return Qt::Key_Escape;
    case VK_SPACE:
        return Qt::Key_Space;
    case VK_PRIOR:
        return Qt::Key_PageUp;
    case VK_NEXT:
        return Qt::Key_PageDown;
    case VK_END:
        return Qt::Key_End;
    case VK_HOME:
        return Qt::Key_Home;
    case VK_LEFT:
        return Qt::Key_Left;
    case VK_UP:
        return Qt::Key_Up;
    case VK_RIGHT:
        return Qt::Key_Right;
    case VK_DOWN:
        return Qt::Key_Down;
    case VK_INSERT:
        return Qt::Key_Insert;
    case VK_DELETE:
        return Qt::Key_Delete;
    default:
        return 0;
    }
}

void AddItems(QWidget* target, TMenuItem* parent, const TPath& path, const std::function<TMenu*()>& menuNow)
{
    for (int i = 0; i < parent->Count(); ++i) {
        TMenuItem* item = parent->Items(i);
        // A hidden item is skipped but still uses up its index, since ItemAt counts hidden items
        // too: with item 0 hidden, item 1 keeps the path {1}.
        if (!item->Visible())
            continue;
        if (item->IsLine()) {
            if (auto* menu = dynamic_cast<QMenu*>(target))
                menu->addSeparator();
            continue;
        }
        TPath itemPath = path;
        itemPath << i;
        QAction* action = nullptr;
        if (item->Count() > 0) {
            auto* sub = new QMenu(item->Caption(), target);
            AddItems(sub, item, itemPath, menuNow);
            action = sub->menuAction();
        } else {
            action = new QAction(item->Caption(), target);
            // Shown only: the model runs shortcuts itself, from the keys it is handed.
            if (item->ShortCut())
                action->setText(
                    item->Caption() + u'\t' + QtShortCut(item->ShortCut()).toString(QKeySequence::NativeText));
            action->setCheckable(item->Checked() || item->AutoCheck() || item->RadioItem());
            action->setChecked(item->Checked());
            // The path and the function are captured by value, as this call has long returned when
            // the action fires. The action is also the context, so the connection ends with it.
            QObject::connect(action, &QAction::triggered, action, [itemPath, menuNow] {
                if (TMenuItem* chosen = ItemAt(menuNow(), itemPath))
                    chosen->UserClick();
            });
        }
        action->setEnabled(item->Enabled());
        if (!item->Hint().isEmpty())
            action->setStatusTip(item->Hint());
        target->addAction(action);
    }
}
}  // namespace

QKeySequence QtShortCut(TShortCut shortCut)
{
    // The low 13 bits hold the key; the modifier flags are tested one by one below.
    const int key = QtKeyOf(uint16_t(shortCut & 0x1FFF));
    if (!key)
        return QKeySequence();
    int modifiers = 0;
    if (shortCut & scShift)
        modifiers |= Qt::SHIFT;
    if (shortCut & scCtrl)
        modifiers |= Qt::CTRL;
    if (shortCut & scAlt)
        modifiers |= Qt::ALT;
    return QKeySequence(key | modifiers);
}

void FillMenuBar(QMenuBar* bar, TMenu* menu, std::function<TMenu*()> menuNow)
{
    bar->clear();
    if (menu)
        AddItems(bar, menu->Items(), TPath(), menuNow);
}

// The menu must not be null, as its items are read at once. The watch is declared before the
// pop-up and so outlives it, which the lambda's reference to it relies on.
void ShowPopupMenu(TPopupMenu* menu, const QPoint& at, QWidget* parent)
{
    // The pop-up runs its own loop, and the menu may go meanwhile.
    TMenuWatch watch(menu);
    QMenu popup(parent);
    AddItems(&popup, menu->Items(), TPath(), [&watch] { return watch.Menu(); });
    popup.exec(at);
}
