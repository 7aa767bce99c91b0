// Modal loops, the default and cancel keys, message boxes and errors escaping handlers.
#include "QtFixture.h"

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace {
// Checks how modal forms and message boxes end, what they return and what the user sees. A test
// first queues an action with InModal or OnMessageBox and then makes the blocking call; the nested
// event loop runs the action, which closes the window and lets the call return. Queuing after the
// call would leave nothing to end the loop. The actions capture locals by reference, which works
// because the blocking call returns while those locals still exist.
class Modal : public QtVclTest {
protected:
    struct TDialog {
        TForm* Form;
        TEdit* Edit;
        TButton* Ok;
        TButton* Cancel;
    };

    // Each call builds a new form, so no modal result or handler carries over between rounds. The
    // forms are freed together in TearDown, not at the end of a round.
    TDialog NewDialog()
    {
        TDialog d {};
        d.Form = NewForm(220, 90);
        d.Form->SetCaption(QStringLiteral("Captura"));
        d.Edit = Add<TEdit>(d.Form, 10, 10, 200, 22);
        d.Ok = Add<TButton>(d.Form, 10, 50, 75, 25);
        d.Ok->SetCaption(QStringLiteral("&Aceptar"));
        d.Ok->SetModalResult(mrOk);
        // Default lets Enter press this button while the edit has the focus; SetCancel below does
        // the same for Escape.
        d.Ok->SetDefault(true);
        d.Cancel = Add<TButton>(d.Form, 100, 50, 75, 25);
        d.Cancel->SetCaption(QStringLiteral("&Cancelar"));
        d.Cancel->SetModalResult(mrCancel);
        d.Cancel->SetCancel(true);
        return d;
    }
};

TEST_F(Modal, EndsWithTheClickedButtonsResult)
{
    TForm* main = NewForm(300, 200);
    ASSERT_TRUE(ShowActive(main));
    for (const bool okClicked : {true, false}) {
        const TDialog d = NewDialog();
        // Starts at a value that is neither mrOk nor mrCancel, so a handler that never ran cannot
        // pass the check.
        TModalResult whenClicked = -1;
        d.Ok->OnClick = d.Cancel->OnClick = [&](TObject*) { whenClicked = d.Form->ModalResult(); };
        TButton* target = okClicked ? d.Ok : d.Cancel;
        InModal(d.Form, [&] { QTest::mouseClick(Widget<QPushButton>(target), Qt::LeftButton); });
        const TModalResult expected = okClicked ? mrOk : mrCancel;
        EXPECT_EQ(d.Form->ShowModal(), expected);
        // The button's result is on the form before its click handler runs.
        EXPECT_EQ(whenClicked, expected);
        EXPECT_FALSE(QtWidgetOf(d.Form)->isVisible());
        // The window it was shown over takes the keyboard again.
        EXPECT_TRUE(QTest::qWaitForWindowActive(QtWidgetOf(main)));
    }
}

TEST_F(Modal, EnterAndEscapePressTheDefaultAndCancelButtons)
{
    // Each case pairs a key with the result ShowModal must return and the one handler that must
    // run.
    const struct {
        Qt::Key Key;
        TModalResult Result;
        const char* Clicked;
    } cases[] = {{Qt::Key_Return, mrOk, "ok;"}, {Qt::Key_Escape, mrCancel, "cancel;"}};
    for (const auto& c : cases) {
        const TDialog d = NewDialog();
        QString clicked;
        d.Ok->OnClick = [&](TObject*) { clicked += QStringLiteral("ok;"); };
        d.Cancel->OnClick = [&](TObject*) { clicked += QStringLiteral("cancel;"); };
        InModal(d.Form, [&] {
            auto* line = Widget<QLineEdit>(d.Edit);
            // A failed ASSERT leaves only this lambda. InModal then ends the form with mrAbort, so
            // ShowModal still returns and the result check fails too.
            ASSERT_TRUE(line->hasFocus());
            // The character typed first must survive the closing key: the edit still holds just
            // "7" after Enter or Escape.
            QTest::keyClicks(line, QStringLiteral("7"));
            QTest::keyClick(line, c.Key);
        });
        EXPECT_EQ(d.Form->ShowModal(), c.Result);
        EXPECT_EQ(clicked, QString::fromLatin1(c.Clicked));
        EXPECT_EQ(d.Edit->Text(), QStringLiteral("7"));
    }
}

TEST_F(Modal, ClosingTheWindowCancels)
{
    const TDialog d = NewDialog();
    // No button is involved here: closing the window must itself set mrCancel, before InModal
    // looks for a form still without a result and aborts it.
    InModal(d.Form, [&] { QtWidgetOf(d.Form)->close(); });
    EXPECT_EQ(d.Form->ShowModal(), mrCancel);
}

TEST_F(Modal, ErrorInAHandlerIsShownAndTheWindowStaysUsable)
{
    TForm* form = NewForm(200, 80);
    auto* button = Add<TButton>(form, 10, 10, 90, 25);
    int clicks = 0;
    button->OnClick = [&](TObject*) {
        // Counted before the throw, so the count shows that the handler ran even though it never
        // finishes.
        ++clicks;
        throw Exception(QStringLiteral("Rango de Fechas Inconsistente!!\rRevise la vigencia"));
    };
    ASSERT_TRUE(ShowActive(form));
    // The second round shows that the button still answers after an error has been reported once.
    for (int round = 1; round <= 2; ++round) {
        QString shown;
        OnMessageBox([&](QMessageBox* box) {
            shown = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        QTest::mouseClick(Widget<QPushButton>(button), Qt::LeftButton);
        // The carriage return in the exception's message reaches the box as a line feed.
        EXPECT_EQ(shown, QStringLiteral("Rango de Fechas Inconsistente!!\nRevise la vigencia"));
        EXPECT_EQ(clicks, round);
    }
    EXPECT_TRUE(QtWidgetOf(form)->isVisible());
}

TEST_F(Modal, MessageBoxesShowTheTextAndGiveTheChosenButton)
{
    QString shown;
    QStringList buttons;
    OnMessageBox([&](QMessageBox* box) {
        shown = box->text();
        for (QAbstractButton* b : box->buttons())
            buttons << b->text();
        // Clicked last, since the text and the button captions have to be read while the box is
        // still open.
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(MessageDlg(QStringLiteral("¿Desea borrar el registro?"), mtConfirmation, mbYesNo, 0), mrNo);
    EXPECT_EQ(shown, QStringLiteral("¿Desea borrar el registro?"));
    EXPECT_EQ(buttons.size(), 2);

    OnMessageBox([&](QMessageBox* box) {
        shown = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    ShowMessage(QStringLiteral("No existe el Tipo de Marco Normativo. 99\rLínea <b>2</b>"));
    // The tags stay in the text as plain characters, and the carriage return again becomes a line
    // feed.
    EXPECT_EQ(shown, QStringLiteral("No existe el Tipo de Marco Normativo. 99\nLínea <b>2</b>"));
}
TEST_F(Modal, MessageBoxesSpeakSpanishUnderTheApplicationsTitle)
{
    // The title belongs to the global Application object, so it is kept here and put back below
    // for the tests that follow in the same process.
    const String title = Application->Title();
    Application->SetTitle(QStringLiteral("Yelvan"));
    QString caption;
    QStringList buttons;
    OnMessageBox([&](QMessageBox* box) {
        caption = box->windowTitle();
        for (QAbstractButton* b : box->buttons())
            buttons << b->text().remove(u'&');
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(MessageDlg(QStringLiteral("¿Desea borrar el registro?"), mtConfirmation, mbYesNo, 0), mrYes);
    EXPECT_EQ(caption, QStringLiteral("Confirmación"));
    // Sorted because the order of a box's buttons depends on the platform's style; the mnemonic
    // marks were removed above for the same plain comparison.
    buttons.sort();
    EXPECT_EQ(buttons, QStringList({QStringLiteral("No"), QStringLiteral("Sí")}));

    // A plain message and a reported exception both take the application's title, unlike the
    // confirmation above, which is titled by its kind.
    for (const std::function<void()>& show :
        std::initializer_list<std::function<void()>> {[] { ShowMessage(QStringLiteral("Listo")); },
            [] { Application->ShowException(EConvertError(QStringLiteral("'ab' no es un valor válido"))); }}) {
        // Cleared so that the caption of the previous round cannot satisfy this one.
        caption.clear();
        OnMessageBox([&](QMessageBox* box) {
            caption = box->windowTitle();
            box->button(QMessageBox::Ok)->click();
        });
        show();
        EXPECT_EQ(caption, QStringLiteral("Yelvan"));
    }
    Application->SetTitle(title);
    // The calendar and Qt's other widgets name months and days in Spanish too.
    EXPECT_EQ(QLocale().monthName(1), QStringLiteral("enero"));
}

}  // namespace
