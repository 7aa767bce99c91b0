#pragma once
// Picks the widget kind for a control: the most derived kind the back-end knows.
class QWidget;
class TControl;
class TQtPeer;

TQtPeer* CreateQtPeer(TControl* control, QWidget* parent);

// Makes the peer of a control kind that a library above the back-end defines (the report's
// preview page); nullptr for any other control.
using TQtPeerMaker = TQtPeer* (*)(TControl* control, QWidget* parent);
// Asked before the kinds the back-end knows, the latest registered first. Registering a maker
// again does nothing.
void RegisterQtPeerMaker(TQtPeerMaker maker);
