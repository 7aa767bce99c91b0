/*
 * Chooses and creates the peer, and with it the widget, for a control. Registered makers are asked
 * first, from the latest to the earliest, and the first one to return a peer decides. If none
 * does, a chain of type tests runs from special kinds to general ones and ends in a plain
 * container or a graphic peer, so there is a peer for every control that gets that far.
 */
#include "vcl/qt/QtPeerFactory.h"

#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Form.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"
#include "vcl/qt/QtButtonPeers.h"
#include "vcl/qt/QtChoicePeers.h"
#include "vcl/qt/QtContainerPeers.h"
#include "vcl/qt/QtDisplayPeers.h"
#include "vcl/qt/QtEditPeers.h"
#include "vcl/qt/QtFormPeer.h"
#include "vcl/qt/QtGridPeer.h"
#include "vcl/qt/QtPagePeer.h"

#include <algorithm>
#include <vector>

namespace {
// The list is a static inside the function, so it is built on first use and a maker can register
// during static initialisation, whatever order the source files are initialised in.
std::vector<TQtPeerMaker>& Makers()
{
    static std::vector<TQtPeerMaker> makers;
    return makers;
}
}  // namespace

void RegisterQtPeerMaker(TQtPeerMaker maker)
{
    std::vector<TQtPeerMaker>& makers = Makers();
    // A null maker is ignored. One already listed keeps its old place, so registering it again
    // does not move it ahead of later ones.
    if (maker && std::find(makers.begin(), makers.end(), maker) == makers.end())
        makers.push_back(maker);
}

TQtPeer* CreateQtPeer(TControl* control, QWidget* parent)
{
    for (auto it = Makers().rbegin(); it != Makers().rend(); ++it)
        if (TQtPeer* peer = (*it)(control, parent))
            return peer;
    // The first match wins, so a derived kind must be tested before its base. A control class with
    // no line of its own gets the peer of the first base listed here.
    if (auto* c = dynamic_cast<TCustomForm*>(control))
        return new TQtFormPeer(c, parent);
    if (auto* c = dynamic_cast<TTabSheet*>(control))
        return new TQtTabSheetPeer(c, parent);
    if (auto* c = dynamic_cast<TPageControl*>(control))
        return new TQtPageControlPeer(c, parent);
    if (auto* c = dynamic_cast<TScrollBox*>(control))
        return new TQtScrollBoxPeer(c, parent);
    if (auto* c = dynamic_cast<TCustomGrid*>(control))
        return new TQtGridPeer(c, parent);
    if (auto* c = dynamic_cast<TMonthCalendar*>(control))
        return new TQtCalendarPeer(c, parent);
    // A memo is a custom edit too; tested after TCustomEdit, it would get the single-line peer.
    if (auto* c = dynamic_cast<TMemo*>(control))
        return new TQtMemoPeer(c, parent);
    if (auto* c = dynamic_cast<TCustomEdit*>(control))
        return new TQtEditPeer(c, parent);
    if (auto* c = dynamic_cast<TCustomComboBox*>(control))
        return new TQtComboBoxPeer(c, parent);
    if (auto* c = dynamic_cast<TCheckBox*>(control))
        return new TQtCheckBoxPeer(c, parent);
    if (auto* c = dynamic_cast<TRadioButton*>(control))
        return new TQtRadioButtonPeer(c, parent);
    if (auto* c = dynamic_cast<TButton*>(control))
        return new TQtButtonPeer(c, parent);
    if (auto* c = dynamic_cast<TSpeedButton*>(control))
        return new TQtSpeedButtonPeer(c, parent);
    if (auto* c = dynamic_cast<TGroupBox*>(control))
        return new TQtGroupBoxPeer(c, parent);
    if (auto* c = dynamic_cast<TCustomPanel*>(control))
        return new TQtPanelPeer(c, parent);
    if (auto* c = dynamic_cast<TCustomLabel*>(control))
        return new TQtLabelPeer(c, parent);
    if (auto* c = dynamic_cast<TImage*>(control))
        return new TQtImagePeer(c, parent);
    // Must stay behind every specific window control, since this test matches them all.
    if (dynamic_cast<TWinControl*>(control))
        return new TQtContainerPeer(control, new QWidget(parent));
    return new TQtGraphicPeer(control, parent);
}
