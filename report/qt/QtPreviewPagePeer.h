#pragma once
// The widget of the preview's page: the prepared page painted as the PDF and the printer paint it,
// at 96 dots per inch times the preview's zoom.
#include "vcl/qt/QtPeer.h"

#include <QImage>

class TfrxPreviewPage;

class TQtPreviewPageWidget : public QWidget {
public:
    explicit TQtPreviewPageWidget(QWidget* parent)
        : QWidget(parent)
    {
    }
    const QImage& Image() const { return FImage; }
    void SetImage(QImage image);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage FImage;
};

class TQtPreviewPagePeer : public TQtPeer {
public:
    TQtPreviewPagePeer(TfrxPreviewPage* page, QWidget* parent);
    void Apply(TWidgetChange what) override;

private:
    void Render();
};

// The peer of a preview page, nullptr for any other control.
TQtPeer* MakeQtPreviewPagePeer(TControl* control, QWidget* parent);
// The page as painted for the preview: white paper, 96 dots per inch at the zoom.
QImage PreviewPageImage(const TfrxPreviewPage& page);
