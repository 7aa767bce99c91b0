/*
 * Keeps an edit or memo in the model and its Qt widget in step, in both directions. EditKeyRoute
 * decides whether a key goes to the model, to Qt or to both; model changes arrive through Apply,
 * while Qt's own edits and caret moves arrive as signals and are passed on with UserSetText and
 * UserSelect. Both directions would trigger each other, so changes are made inside a TApplyScope
 * and the signal handlers return at once while Applying() holds. Memos also need TMemoText,
 * because their positions differ between the two sides wherever a line breaks.
 */
#include "vcl/qt/QtEditPeers.h"

#include "vcl/Edit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

// Plain typing and plain caret keys go to the model alone. For example, Left is Model, Shift+Left
// is Qt, and Ctrl+C is ModelThenQt.
TKeyRoute EditKeyRoute(int qtKey, Qt::KeyboardModifiers modifiers, bool multiLine)
{
    const bool shift = modifiers & Qt::ShiftModifier;
    // Meta counts as Ctrl here.
    const bool ctrl = modifiers & (Qt::ControlModifier | Qt::MetaModifier);
    const bool alt = modifiers & Qt::AltModifier;
    switch (qtKey) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return TKeyRoute::Model;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        return shift || ctrl || alt ? TKeyRoute::Qt : TKeyRoute::Model;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // A single line has nowhere to go up or down, so the model gets these keys even with
        // Shift. In a memo Qt has to do the moving, because it knows the lines as shown.
        if (!multiLine)
            return TKeyRoute::Model;
        return shift ? TKeyRoute::Qt : TKeyRoute::ModelThenQt;
    case Qt::Key_Insert:
        return TKeyRoute::ModelThenQt;
    default:
        break;
    }
    // Clipboard, undo and select-all are Qt's; what they change comes back as a new text.
    return ctrl || alt ? TKeyRoute::ModelThenQt : TKeyRoute::Model;
}

TQtEditPeer::TQtEditPeer(TCustomEdit* edit, QWidget* parent)
    : TQtPeer(edit, new QLineEdit(parent))
{
    QLineEdit* line = Line();
    line->setFocusPolicy(Qt::StrongFocus);
    // textEdited is sent for the user's edits but not for setText. The two caret signals below
    // also follow programmatic changes, so SelectionFromWidget depends on its Applying() test.
    QObject::connect(line, &QLineEdit::textEdited, this, [this](const QString& text) { TextEdited(text); });
    QObject::connect(line, &QLineEdit::cursorPositionChanged, this, [this] { SelectionFromWidget(); });
    QObject::connect(line, &QLineEdit::selectionChanged, this, [this] { SelectionFromWidget(); });
}

TCustomEdit* TQtEditPeer::Edit() const
{
    return static_cast<TCustomEdit*>(Control());
}

QLineEdit* TQtEditPeer::Line() const
{
    return static_cast<QLineEdit*>(Widget());
}

void TQtEditPeer::Apply(TWidgetChange what)
{
    if (!Control() || !Widget())
        return;
    switch (what) {
    case TWidgetChange::Selection: {
        // This case does not pass through the base class, so it opens its own scope; otherwise
        // moving the caret would be reported back as the user's doing.
        TApplyScope scope(this);
        ApplySelection();
        return;
    }
    case TWidgetChange::ReadOnly:
        Line()->setReadOnly(Edit()->ReadOnly());
        return;
    default:
        TQtPeer::Apply(what);
    }
}

void TQtEditPeer::ApplyText()
{
    // setText moves the caret and clears the undo history, so it is skipped when the text is
    // already right. The selection follows the text because its positions refer to the new one.
    if (Line()->text() != Edit()->Text())
        Line()->setText(Edit()->Text());
    ApplySelection();
}

void TQtEditPeer::ApplyStyle()
{
    // Only whether a password character is set matters; the mask shown is Qt's own.
    Line()->setEchoMode(Edit()->PasswordChar() ? QLineEdit::Password : QLineEdit::Normal);
    Line()->setReadOnly(Edit()->ReadOnly());
}

void TQtEditPeer::ApplySelection()
{
    QLineEdit* line = Line();
    const int start = Edit()->SelStart();
    const int length = Edit()->SelLength();
    // selectionStart() is -1 without a selection, so the caret position takes its place.
    const int shownStart = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
    const int shownLength = line->hasSelectedText() ? int(line->selectedText().size()) : 0;
    if (shownStart == start && shownLength == length)
        return;
    if (length > 0)
        line->setSelection(start, length);
    else
        line->setCursorPosition(start);
}

void TQtEditPeer::SelectionFromWidget()
{
    if (Applying() || !Control())
        return;
    // The key is ignored in this class; the call just copies the widget's selection to the model.
    BeforeKey(0);
}

// Brings the model's selection up to date with the widget's, so that a key then handled by the
// model acts where the user sees the caret.
void TQtEditPeer::BeforeKey(int)
{
    QLineEdit* line = Line();
    TCustomEdit* edit = Edit();
    if (!edit)
        return;
    const int start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
    const int length = line->hasSelectedText() ? int(line->selectedText().size()) : 0;
    if (start == edit->SelStart() && length == edit->SelLength())
        return;
    TApplyScope scope(this);
    edit->UserSelect(start, length);
}

void TQtEditPeer::TextEdited(const QString& text)
{
    if (Applying() || !Control())
        return;
    // Read before the model is told, since its reaction may already move the widget's caret.
    const int caret = Line()->cursorPosition();
    {
        TApplyScope scope(this);
        Edit()->UserSetText(text);
        // The caret is passed on only if the model took the text unchanged. If "abc" was pasted
        // and the model holds "ABC", it keeps its own selection, which ApplyText then shows. The
        // control is fetched again in case it went away during UserSetText.
        if (Edit() && Edit()->Text() == text)
            Edit()->UserSelect(caret, 0);
    }
    // The model may have refused or changed the text (read-only, capitals): show what it holds.
    if (Control()) {
        TApplyScope scope(this);
        ApplyText();
    }
}

TKeyRoute TQtEditPeer::KeyRoute(int qtKey, Qt::KeyboardModifiers modifiers) const
{
    return EditKeyRoute(qtKey, modifiers, false);
}

// Builds the shown text and the position table together. For "a\r\nb" the shown text is "a\nb" and
// the table is 0, 1, 3, 4. A lone CR also becomes LF. The table has one entry more than the shown
// text and strictly increases, which the binary search in ToShown needs.
TMemoText::TMemoText(const String& modelText)
{
    FShown.reserve(modelText.size());
    FModelAt.reserve(size_t(modelText.size()) + 1);
    for (int i = 0; i < modelText.size(); ++i) {
        FModelAt.push_back(i);
        const QChar c = modelText[i];
        if (c == u'\r') {
            FShown += u'\n';
            if (i + 1 < modelText.size() && modelText[i + 1] == u'\n')
                ++i;
        } else {
            FShown += c;
        }
    }
    FModelAt.push_back(int(modelText.size()));
}

// In "a\r\nb" the model positions 2 and 3 both give 2, the start of the second line. A position
// past the end gives the shown length.
int TMemoText::ToShown(int modelPos) const
{
    // The first shown position at or after the model's (inside a CR LF counts as before the LF).
    auto it = std::lower_bound(FModelAt.begin(), FModelAt.end(), modelPos);
    return it == FModelAt.end() ? int(FShown.size()) : int(it - FModelAt.begin());
}

int TMemoText::ToModel(int shownPos) const
{
    // The end entry is present even for an empty text, so the clamp has a valid range. In "a\r\nb"
    // the shown position 2 gives 3.
    shownPos = std::clamp(shownPos, 0, int(FModelAt.size()) - 1);
    return FModelAt[size_t(shownPos)];
}

String TMemoText::ToModelText(const String& shown)
{
    return MemoLineBreaks(shown);
}

TQtMemoPeer::TQtMemoPeer(TMemo* memo, QWidget* parent)
    : TQtPeer(memo, new QPlainTextEdit(parent))
{
    QPlainTextEdit* plain = Plain();
    plain->setFocusPolicy(Qt::StrongFocus);
    plain->setTabChangesFocus(false);
    // Unlike textEdited of a line edit, textChanged also follows setPlainText, so TextFromWidget
    // must ignore it while a change is being applied.
    QObject::connect(plain, &QPlainTextEdit::textChanged, this, [this] { TextFromWidget(); });
    QObject::connect(plain, &QPlainTextEdit::cursorPositionChanged, this, [this] { SelectionFromWidget(); });
    QObject::connect(plain, &QPlainTextEdit::selectionChanged, this, [this] { SelectionFromWidget(); });
}

TMemo* TQtMemoPeer::Memo() const
{
    return static_cast<TMemo*>(Control());
}

QPlainTextEdit* TQtMemoPeer::Plain() const
{
    return static_cast<QPlainTextEdit*>(Widget());
}

void TQtMemoPeer::Apply(TWidgetChange what)
{
    if (!Control() || !Widget())
        return;
    switch (what) {
    case TWidgetChange::Selection: {
        TApplyScope scope(this);
        ApplySelection();
        return;
    }
    case TWidgetChange::Items:
        return;  // the lines are the text, told as a text change too
    case TWidgetChange::ReadOnly:
        Plain()->setReadOnly(Memo()->ReadOnly());
        return;
    default:
        TQtPeer::Apply(what);
    }
}

void TQtMemoPeer::ApplyText()
{
    const TMemoText text(Memo()->Text());
    // Compared in the shown form, where both sides have LF. Setting an equal text would needlessly
    // reset the caret and the undo history.
    if (Plain()->toPlainText() != text.Shown())
        Plain()->setPlainText(text.Shown());
    ApplySelection();
}

void TQtMemoPeer::ApplyStyle()
{
    TMemo* memo = Memo();
    QPlainTextEdit* plain = Plain();
    plain->setReadOnly(memo->ReadOnly());
    plain->setLineWrapMode(memo->WordWrap() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    const TScrollStyle bars = memo->ScrollBars();
    const bool vertical = bars == ssVertical || bars == ssBoth;
    const bool horizontal = bars == ssHorizontal || bars == ssBoth;
    // A bar is either permanent or absent: one that was asked for stays visible even when the text
    // fits.
    plain->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    plain->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TQtMemoPeer::ApplySelection()
{
    // While a caret key is under way the widget's caret is the right one, and the model's must not
    // overwrite it.
    if (FHoldCaret)
        return;
    TMemo* memo = Memo();
    const TMemoText text(memo->Text());
    const int anchor = text.ToShown(memo->SelStart());
    // The end is converted as a position, not as a length, because a line break counts 2 in the
    // model and 1 in Qt. In "a\r\nb", start 0 with length 3 becomes 0 to 2.
    const int position = text.ToShown(memo->SelStart() + memo->SelLength());
    QTextCursor cursor = Plain()->textCursor();
    // Comparing the lower and upper ends treats a selection made backwards as equal, so its
    // direction survives.
    if (std::min(cursor.anchor(), cursor.position()) == anchor
        && std::max(cursor.anchor(), cursor.position()) == position)
        return;
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    Plain()->setTextCursor(cursor);
}

void TQtMemoPeer::SelectionFromWidget()
{
    if (Applying() || !Control())
        return;
    BeforeKey(0);
    // Qt has moved the caret and the model knows the new place, so the hold can end.
    FHoldCaret = false;
}

void TQtMemoPeer::BeforeKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Set before the early returns below, so the hold applies even when the selections already
        // agree. AfterKey or the next caret signal releases it.
        FHoldCaret = true;
        break;
    default:
        break;
    }
    TMemo* memo = Memo();
    if (!memo)
        return;
    const TMemoText text(memo->Text());
    // With different texts the table would give wrong positions. An edit made by Qt is handed over
    // by TextFromWidget, which sends text and caret together.
    if (text.Shown() != Plain()->toPlainText())
        return;
    const QTextCursor cursor = Plain()->textCursor();
    const int start = text.ToModel(std::min(cursor.anchor(), cursor.position()));
    const int end = text.ToModel(std::max(cursor.anchor(), cursor.position()));
    if (start == memo->SelStart() && end - start == memo->SelLength())
        return;
    TApplyScope scope(this);
    memo->UserSelect(start, end - start);
}

void TQtMemoPeer::TextFromWidget()
{
    if (Applying() || !Control())
        return;
    const String shown = Plain()->toPlainText();
    const QTextCursor cursor = Plain()->textCursor();
    const int caret = cursor.position();
    {
        TApplyScope scope(this);
        Memo()->UserSetText(TMemoText::ToModelText(shown));
        // The table is built again from the model's text after the change, since the caret must be
        // converted against what the model now holds. If the model altered the text, the caret is
        // not passed on.
        if (Memo() && TMemoText(Memo()->Text()).Shown() == shown)
            Memo()->UserSelect(TMemoText(Memo()->Text()).ToModel(caret), 0);
    }
    if (Control()) {
        // Shows what the model settled on, which may differ from what Qt has just edited.
        TApplyScope scope(this);
        ApplyText();
    }
}

// Turns the plain horizontal caret keys from Model into ModelThenQt, so the model sees them and Qt
// moves the caret. With a modifier they stay Qt's, and plain Delete and Backspace remain with the
// model.
TKeyRoute TQtMemoPeer::KeyRoute(int qtKey, Qt::KeyboardModifiers modifiers) const
{
    const TKeyRoute route = EditKeyRoute(qtKey, modifiers, true);
    switch (qtKey) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        return route == TKeyRoute::Model ? TKeyRoute::ModelThenQt : route;
    default:
        return route;
    }
}

bool TQtMemoPeer::TakesChar(char16_t c) const
{
    // A tab is text only when the memo wants tabs; the base class decides on the other characters.
    if (c == 9)
        return Memo() && Memo()->WantTabs();
    return TQtPeer::TakesChar(c);
}
