#pragma once
// Shared by the Qt back-end tests: a QApplication on the offscreen platform, forms that go at the
// end of each test, and helpers that act inside a modal loop.
#include "tests/support/QStringPrinting.h"
#include "tests/support/QtTestApplication.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/qt/QtBackend.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

class QtVclTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { UseQtWidgetSetForTests("vclqt_tests"); }
    void TearDown() override
    {
        for (auto it = FForms.rbegin(); it != FForms.rend(); ++it)
            (*it)->Free();
        FForms.clear();
        Application->OnException = nullptr;
        QCoreApplication::processEvents();
    }

    TForm* NewForm(int clientWidth, int clientHeight)
    {
        auto* form = new TForm(nullptr);
        form->SetBorderStyle(bsSingle);
        form->SetClientWidth(clientWidth);
        form->SetClientHeight(clientHeight);
        FForms.push_back(form);
        return form;
    }

    template <class T> static T* Add(TWinControl* parent, int left, int top, int width, int height)
    {
        auto* control = new T(parent);
        control->SetParent(parent);
        control->SetBounds(left, top, width, height);
        return control;
    }

    template <class W> static W* Widget(const TControl* control) { return qobject_cast<W*>(QtWidgetOf(control)); }

    // Shows the form and waits until its window is the active one.
    static bool ShowActive(TForm* form)
    {
        form->Show();
        return QTest::qWaitForWindowActive(QtWidgetOf(form));
    }

    // Runs the action inside the modal loop of the form once its window is active. A form still
    // waiting afterwards ends with mrAbort, so that a failed step fails the test instead of hanging.
    static void InModal(TForm* form, std::function<void()> action)
    {
        QTimer::singleShot(0, qApp, [form, action] {
            EXPECT_TRUE(QTest::qWaitForWindowActive(QtWidgetOf(form)));
            action();
            if (form->Modal() && form->ModalResult() == mrNone)
                form->SetModalResult(mrAbort);
        });
    }

    // Runs the action on the next message box shown; it must close the box.
    static void OnMessageBox(std::function<void(QMessageBox*)> action)
    {
        auto* timer = new QTimer(qApp);
        QObject::connect(timer, &QTimer::timeout, qApp, [timer, action] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            timer->stop();
            timer->deleteLater();
            action(box);
        });
        timer->start(5);
    }

private:
    std::vector<TForm*> FForms;
};
