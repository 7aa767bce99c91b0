#pragma once
// Push buttons, bitmap buttons, speed buttons, check boxes and radio buttons. A click in Qt is the
// model's click; the model sets the check or down state and the widget shows it afterwards.
#include "vcl/qt/QtPeer.h"

class QAbstractButton;
class TButton;
class TSpeedButton;
class TCheckBox;
class TRadioButton;

class TQtButtonPeerBase : public TQtPeer {
public:
    TQtButtonPeerBase(TControl* control, QAbstractButton* button);

    TKeyRoute KeyRoute(int qtKey, Qt::KeyboardModifiers modifiers) const override;
    bool InteractiveMouse() const override { return true; }
    void MouseClicked() override { }
    void MouseDoubleClicked() override { }

protected:
    QAbstractButton* Button() const;
    void ApplyText() override;
    // After the model's click: the widget shows the model's state again.
    virtual void AfterClick() { }
};

class TQtButtonPeer : public TQtButtonPeerBase {
public:
    TQtButtonPeer(TButton* button, QWidget* parent);
    void Apply(TWidgetChange what) override;

protected:
    void ApplyStyle() override;
    QPalette::ColorRole BackgroundRole() const override { return QPalette::Button; }
    QPalette::ColorRole TextRole() const override { return QPalette::ButtonText; }

private:
    void ApplyGlyph();
};

class TQtSpeedButtonPeer : public TQtButtonPeerBase {
public:
    TQtSpeedButtonPeer(TSpeedButton* button, QWidget* parent);
    void Apply(TWidgetChange what) override;

protected:
    void ApplyText() override;
    void ApplyStyle() override;
    void AfterClick() override;
    QPalette::ColorRole BackgroundRole() const override { return QPalette::Button; }
    QPalette::ColorRole TextRole() const override { return QPalette::ButtonText; }

private:
    TSpeedButton* Speed() const;
    void ApplyGlyph();
    void ApplyDown();
};

class TQtCheckBoxPeer : public TQtButtonPeerBase {
public:
    TQtCheckBoxPeer(TCheckBox* box, QWidget* parent);
    void Apply(TWidgetChange what) override;

protected:
    void ApplyStyle() override;
    void AfterClick() override;
    bool FillsBackground() const override { return true; }

private:
    void ApplyState();
};

class TQtRadioButtonPeer : public TQtButtonPeerBase {
public:
    TQtRadioButtonPeer(TRadioButton* button, QWidget* parent);
    void Apply(TWidgetChange what) override;

protected:
    void AfterClick() override;
    bool FillsBackground() const override { return true; }
};
