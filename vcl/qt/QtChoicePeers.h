/*
 * Declares one peer for each kind, both built alike: private accessors give the model's control
 * and the Qt widget in their real types, and Apply copies the model's state to the widget.
 */
#pragma once
// Combo boxes and month calendars: Qt shows the list and the days; a user's pick goes to the model.
#include "vcl/qt/QtPeer.h"

class QCalendarWidget;
class QComboBox;
class TCustomComboBox;
class TMonthCalendar;

class TQtComboBoxPeer : public TQtPeer {
public:
    TQtComboBoxPeer(TCustomComboBox* combo, QWidget* parent);

    void Apply(TWidgetChange what) override;
    TKeyRoute KeyRoute(int qtKey, Qt::KeyboardModifiers modifiers) const override;
    bool InteractiveMouse() const override { return true; }
    // Empty because the user's picks reach the model through the widget's own signals, connected
    // in the constructor.
    void MouseClicked() override { }
    void MouseDoubleClicked() override { }

protected:
    void ApplyText() override;
    void ApplyStyle() override;
    QPalette::ColorRole BackgroundRole() const override { return QPalette::Base; }
    QPalette::ColorRole TextRole() const override { return QPalette::Text; }

private:
    TCustomComboBox* Combo() const;
    QComboBox* Box() const;
    void ApplyItems();
    void ApplyItemIndex();
    // To be called whenever the box turns editable, since each edit part is a new object.
    void ConnectEditor();
};

class TQtCalendarPeer : public TQtPeer {
public:
    TQtCalendarPeer(TMonthCalendar* calendar, QWidget* parent);

    void Apply(TWidgetChange what) override;
    TKeyRoute KeyRoute(int qtKey, Qt::KeyboardModifiers modifiers) const override;
    bool InteractiveMouse() const override { return true; }
    void MouseClicked() override { }
    void MouseDoubleClicked() override { }

private:
    TMonthCalendar* Calendar() const;
    QCalendarWidget* QtCalendar() const;
    void ApplyDate();
};
