#pragma once
// Picks the widget kind for a control: the most derived kind the back-end knows.
class QWidget;
class TControl;
class TQtPeer;

TQtPeer* CreateQtPeer(TControl* control, QWidget* parent);
