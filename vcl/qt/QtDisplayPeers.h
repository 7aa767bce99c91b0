#pragma once
// Labels and images: widgets that show something and pass their mouse events to the model.
#include "vcl/qt/QtPeer.h"

#include <QPixmap>

class QLabel;
class TCustomLabel;
class TImage;

class TQtLabelPeer : public TQtPeer {
public:
    TQtLabelPeer(TCustomLabel* label, QWidget* parent);

protected:
    void ApplyBounds() override;
    void ApplyText() override;
    void ApplyStyle() override;
    void ApplyFont() override;
    void ApplyColor() override;

private:
    TCustomLabel* Label() const;
    QLabel* QtLabel() const;
};

class TQtImageWidget : public QWidget {
public:
    explicit TQtImageWidget(QWidget* parent)
        : QWidget(parent)
    {
    }

    struct TLook {
        QPixmap Pixmap;
        bool Stretch = false;
        bool Center = false;
        bool Proportional = false;
    };
    void SetLook(const TLook& look);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TLook FLook;
};

class TQtImagePeer : public TQtPeer {
public:
    TQtImagePeer(TImage* image, QWidget* parent);
    void Apply(TWidgetChange what) override;

protected:
    void ApplyStyle() override;
    // An image paints its picture only; what it leaves shows the parent.
    QPalette::ColorRole BackgroundRole() const override { return QPalette::NoRole; }
};
