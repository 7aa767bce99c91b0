#pragma once
// Qt menus built from the model's menu items. An action names its item by its path of indexes,
// found again when chosen, so an action left over from a changed menu never reaches a freed item.
#include "vcl/Menus.h"

#include <QKeySequence>
#include <functional>

class QMenuBar;
class QPoint;
class QWidget;

// The shortcut as Qt shows it; empty for none.
QKeySequence QtShortCut(TShortCut shortCut);
// Fills the bar with the menu's entries; menuNow gives the menu in force when an action is chosen.
void FillMenuBar(QMenuBar* bar, TMenu* menu, std::function<TMenu*()> menuNow);
// Shows the pop-up menu at a screen position and runs the chosen item.
void ShowPopupMenu(TPopupMenu* menu, const QPoint& at, QWidget* parent);
