#pragma once
// Controls that hold others: panels, group boxes, scroll boxes, tab sheets and any other window
// control the back-end has no special widget for.
#include "vcl/qt/QtPeer.h"

#include <QColor>

class QGroupBox;
class QScrollArea;
class TCustomPanel;
class TGroupBox;
class TScrollBox;

// A plain widget that paints its background in the control's colour.
class TQtContainerPeer : public TQtPeer {
public:
    // The widget is made by the caller (a plain QWidget unless a kind paints more).
    TQtContainerPeer(TControl* control, QWidget* widget);

protected:
    bool FillsBackground() const override { return true; }
};

// The widget of a panel: bevels and a caption, painted as the class library does.
class TQtPanelWidget : public QWidget {
public:
    explicit TQtPanelWidget(QWidget* parent)
        : QWidget(parent)
    {
    }

    struct TLook {
        int BevelInner = 0;  // TBevelCut
        int BevelOuter = 2;
        int BevelWidth = 1;
        int BorderWidth = 0;
        bool SingleBorder = false;
        int Alignment = 2;  // TAlignment
        QString Caption;
    };
    void SetLook(const TLook& look);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TLook FLook;
};

class TQtPanelPeer : public TQtContainerPeer {
public:
    TQtPanelPeer(TCustomPanel* panel, QWidget* parent);

protected:
    void ApplyText() override { ApplyStyle(); }
    void ApplyStyle() override;
};

class TQtGroupBoxPeer : public TQtPeer {
public:
    TQtGroupBoxPeer(TGroupBox* box, QWidget* parent);

protected:
    void ApplyText() override;
    bool FillsBackground() const override { return true; }
};

class TQtScrollBoxPeer : public TQtPeer {
public:
    TQtScrollBoxPeer(TScrollBox* box, QWidget* parent);

    QWidget* ClientWidget() const override { return FContent; }
    bool IsPart(const QWidget* target) const override;
    void ChildPlaced() override;

protected:
    void ApplyBounds() override;
    void ApplyColor() override;
    void ApplyStyle() override;

private:
    QScrollArea* Area() const;
    QWidget* FContent;
};

// A page of a page control: its caption is its tab's.
class TQtTabSheetPeer : public TQtContainerPeer {
public:
    TQtTabSheetPeer(TControl* sheet, QWidget* parent);

protected:
    void ApplyText() override;
    void ApplyVisible() override;
};

// A graphic control the back-end knows nothing of: an empty, see-through widget.
class TQtGraphicPeer : public TQtPeer {
public:
    TQtGraphicPeer(TControl* control, QWidget* parent);

protected:
    QPalette::ColorRole BackgroundRole() const override { return QPalette::NoRole; }
};
