#pragma once
// Watches every event of the application and hands keys, mouse buttons and focus moves on the
// controls' widgets to the model's entry points, so a person raises the same events a test does.
#include <QObject>
#include <QPointer>

class QContextMenuEvent;
class QKeyEvent;
class QMouseEvent;
class QWidget;
class TQtPeer;
class TQtWidgetSet;

class TQtInputRouter : public QObject {
public:
    explicit TQtInputRouter(TQtWidgetSet* widgetSet);
    ~TQtInputRouter() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The peer of the nearest window control at or above the widget.
    TQtPeer* WindowPeerAt(QWidget* widget) const;
    bool Key(QWidget* widget, QKeyEvent* event, bool press);
    bool Mouse(QWidget* widget, QMouseEvent* event);
    bool ContextMenu(QWidget* widget, QContextMenuEvent* event);
    void FocusIn(QWidget* widget);

    TQtWidgetSet* FSet;
    QPointer<TQtPeer> FPressed;
};
