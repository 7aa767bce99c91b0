// Keys typed into real widgets reach the model first; the widgets show what the model holds.
#include "QtFixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
// Sends synthetic key, mouse and focus events to edits and a memo on a live form, then compares
// the model's text with the Qt widget's. SetUp hooks the first edit's key and change handlers to
// one shared trace string, so the trace gives both the calls and their order. gtest builds a new
// fixture for each test, so the trace starts empty and the first edit starts focused. Tests that
// move the focus add handlers of their own and check the model's active control beside the
// widget's focus.
class EditInput : public QtVclTest {
protected:
    void SetUp() override
    {
        form = NewForm(300, 120);
        edit = Add<TEdit>(form, 10, 10, 150, 22);
        other = Add<TEdit>(form, 10, 40, 150, 22);
        // The key comes by reference, so the handler decides what is inserted: 0 drops the
        // character and another value replaces it. The trace is written first, so it records the
        // typed b even though B goes into the text.
        edit->OnKeyPress = [this](TObject*, char16_t& key) {
            trace += QStringLiteral("KeyPress:") + QChar(key) + u';';
            if (key == u'x')
                key = 0;
            else if (key == u'b')
                key = u'B';
        };
        edit->OnChange = [this](TObject*) { trace += QStringLiteral("Change:") + edit->Text() + u';'; };
        // The window must be active before the focus checks below, because a Qt widget reports
        // hasFocus only inside the active window. A failed ASSERT here keeps the test body from
        // running with a null line.
        ASSERT_TRUE(ShowActive(form));
        edit->SetFocus();
        line = Widget<QLineEdit>(edit);
        ASSERT_NE(line, nullptr);
        ASSERT_TRUE(line->hasFocus());
    }

    TForm* form = nullptr;
    TEdit* edit = nullptr;
    TEdit* other = nullptr;
    QLineEdit* line = nullptr;
    QString trace;
};

TEST_F(EditInput, KeysReachKeyPressBeforeTheChange)
{
    QTest::keyClicks(line, QStringLiteral("ac"));
    EXPECT_EQ(trace, QStringLiteral("KeyPress:a;Change:a;KeyPress:c;Change:ac;"));
    EXPECT_EQ(line->text(), QStringLiteral("ac"));
}

TEST_F(EditInput, HandlerSwallowsOrChangesTheKey)
{
    // The x leaves a KeyPress with no Change after it, so a swallowed key does not count as an
    // edit.
    QTest::keyClicks(line, QStringLiteral("axb"));
    EXPECT_EQ(edit->Text(), QStringLiteral("aB"));
    EXPECT_EQ(line->text(), QStringLiteral("aB"));
    EXPECT_EQ(trace, QStringLiteral("KeyPress:a;Change:a;KeyPress:x;KeyPress:b;Change:aB;"));
}

TEST_F(EditInput, TypingFollowsTheWidgetsCaret)
{
    // Text and caret go "ac" at 2, Left to 1, "aBc" at 2, Home to 0, and Delete removes the a,
    // leaving "Bc" at 0.
    QTest::keyClicks(line, QStringLiteral("ac"));
    QTest::keyClick(line, Qt::Key_Left);
    QTest::keyClicks(line, QStringLiteral("B"));
    QTest::keyClick(line, Qt::Key_Home);
    QTest::keyClick(line, Qt::Key_Delete);
    EXPECT_EQ(edit->Text(), QStringLiteral("Bc"));
    EXPECT_EQ(line->text(), QStringLiteral("Bc"));
    EXPECT_EQ(line->cursorPosition(), 0);
    // A click in the text moves the model's caret too.
    QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(line->width() - 4, line->height() / 2));
    // The click near the right edge lies past the short text, so the caret goes to the end and
    // Backspace removes the c. With the model's caret still at 0 there would be nothing to delete.
    QTest::keyClick(line, Qt::Key_Backspace);
    EXPECT_EQ(edit->Text(), QStringLiteral("B"));
}

TEST_F(EditInput, NonAsciiCharactersGoThroughTheModel)
{
    // keyClicks cannot send these; a key event with its text can.
    QTest::sendKeyEvent(QTest::Press, line, Qt::Key_unknown, QStringLiteral("ñ"), Qt::NoModifier);
    // The single KeyPress in the expected trace shows that the release adds no second character.
    QTest::sendKeyEvent(QTest::Release, line, Qt::Key_unknown, QStringLiteral("ñ"), Qt::NoModifier);
    EXPECT_EQ(trace, QStringLiteral("KeyPress:ñ;Change:ñ;"));
    EXPECT_EQ(line->text(), QStringLiteral("ñ"));
}

TEST_F(EditInput, TextSetFromCodeShowsWithoutTyping)
{
    edit->SetText(QStringLiteral("Norma"));
    EXPECT_EQ(line->text(), QStringLiteral("Norma"));
    EXPECT_EQ(trace, QStringLiteral("Change:Norma;"));
    // Assigning the text fires OnChange but neither OnKeyPress nor the modified flag, which sets
    // it apart from typing.
    EXPECT_FALSE(edit->Modified());
}

TEST_F(EditInput, PasteComesBackAsOneChange)
{
    line->insert(QStringLiteral("zz"));
    // This signal carries the whole text to the model at once, so two characters give one Change
    // and no KeyPress.
    emit line->textEdited(line->text());
    EXPECT_EQ(edit->Text(), QStringLiteral("zz"));
    EXPECT_EQ(trace, QStringLiteral("Change:zz;"));
}

TEST_F(EditInput, FocusMovesFollowTheModel)
{
    QString moves;
    // Both handlers append to the same string, which proves that the exit runs before the enter.
    edit->OnExit = [&](TObject*) { moves += QStringLiteral("Exit:edit;"); };
    other->OnEnter = [&](TObject*) { moves += QStringLiteral("Enter:other;"); };
    QTest::keyClick(line, Qt::Key_Tab);
    EXPECT_EQ(moves, QStringLiteral("Exit:edit;Enter:other;"));
    EXPECT_EQ(Screen->ActiveControl(), other);
    EXPECT_TRUE(Widget<QLineEdit>(other)->hasFocus());
    // A click focuses as well, through the model.
    QTest::mouseClick(line, Qt::LeftButton);
    EXPECT_EQ(Screen->ActiveControl(), edit);
    // The model's tab order, not the widgets' creation order, decides where Tab goes.
    auto* third = Add<TEdit>(form, 10, 70, 150, 22);
    // Place 0 makes the order third, edit, other: Tab goes from edit to other, then wraps round to
    // third.
    third->SetTabOrder(0);
    QTest::keyClick(line, Qt::Key_Tab);
    EXPECT_EQ(Screen->ActiveControl(), other);
    QTest::keyClick(Widget<QLineEdit>(other), Qt::Key_Tab);
    EXPECT_EQ(Screen->ActiveControl(), third);
    EXPECT_TRUE(Widget<QLineEdit>(third)->hasFocus());
}

TEST_F(EditInput, RefusedExitKeepsTheFocusInTheWidgetToo)
{
    edit->OnExit = [](TObject*) { throw Exception(QStringLiteral("No existe el Tipo de Marco Normativo. 9")); };
    for (const bool byClick : {true, false}) {
        QString shown;
        // Armed before the click or key, because the message box is answered while that event is
        // still being handled.
        OnMessageBox([&](QMessageBox* box) {
            shown = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        if (byClick)
            QTest::mouseClick(Widget<QLineEdit>(other), Qt::LeftButton);
        else
            QTest::keyClick(line, Qt::Key_Tab);
        EXPECT_EQ(shown, QStringLiteral("No existe el Tipo de Marco Normativo. 9"));
        EXPECT_EQ(Screen->ActiveControl(), edit);
        // The widget may regain the focus a little after the event returns, hence the wait. The
        // next round sends Tab to this line, so going on without the focus would make no sense.
        ASSERT_TRUE(QTest::qWaitFor([&] { return line->hasFocus(); }));
    }
}

TEST_F(EditInput, MemoKeepsLineBreaksAsTheModelDoes)
{
    auto* memo = Add<TMemo>(form, 170, 10, 120, 80);
    memo->SetFocus();
    auto* plain = Widget<QPlainTextEdit>(memo);
    ASSERT_TRUE(plain->hasFocus());
    QTest::keyClicks(plain, QStringLiteral("uno"));
    QTest::keyClick(plain, Qt::Key_Return);
    QTest::keyClicks(plain, QStringLiteral("dos"));
    QTest::keyClick(plain, Qt::Key_Up);
    // End puts the caret after "uno" whatever column Up landed on, so Backspace always removes the
    // o.
    QTest::keyClick(plain, Qt::Key_End);
    QTest::keyClick(plain, Qt::Key_Backspace);
    // The model breaks lines with two characters and the widget with one, so offsets differ after
    // a break: the d of "dos" is at 4 in the model and at 3 in the widget.
    EXPECT_EQ(memo->Text(), QStringLiteral("un\r\ndos"));
    EXPECT_EQ(memo->Lines()->Count(), 2);
    EXPECT_EQ(plain->toPlainText(), QStringLiteral("un\ndos"));
}
}  // namespace
