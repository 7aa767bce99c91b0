/*
 * Holds the text, caret and selection rules of edit boxes and keeps a memo's line list equal to
 * its text. Typed keys pass through TypeText or SetSelText to SetTextTyped, which marks the change
 * as typing before it calls SetText. TextChanged reads that mark to set Modified and place the
 * caret, then calls Change. Text set from code arrives without the mark. In a memo, FFromLines
 * tells which side began a change, so lines and text do not update each other in a circle.
 */
#include "vcl/Edit.h"

#include <algorithm>

TCustomEdit::TCustomEdit(TComponent* AOwner)
    : TWinControl(AOwner)
{
    SetTabStop(true);
    SetBounds(0, 0, 121, 21);
}

void TCustomEdit::SetMaxLength(int length)
{
    FMaxLength = std::max(0, length);
    Changed(TWidgetChange::Style);
}

void TCustomEdit::SetReadOnly(bool value)
{
    if (value == FReadOnly)
        return;
    FReadOnly = value;
    Changed(TWidgetChange::ReadOnly);
}

void TCustomEdit::SetCharCase(TEditCharCase value)
{
    if (value == FCharCase)
        return;
    FCharCase = value;
    Changed(TWidgetChange::Style);
    // Sends the present text through SetText again so the new case applies to it. Going back to
    // ecNormal does not restore the letters' earlier case.
    SetText(Text());
}

void TCustomEdit::SetPasswordChar(char16_t c)
{
    FPasswordChar = c;
    Changed(TWidgetChange::Style);
}

String TCustomEdit::AdjustText(const String& text) const
{
    switch (FCharCase) {
    case ecUpperCase:
        return text.toUpper();
    case ecLowerCase:
        return text.toLower();
    case ecNormal:
        break;
    }
    return text;
}

void TCustomEdit::SetSelStart(int start)
{
    FSelStart = std::clamp(start, 0, int(Text().size()));
    FSelLength = 0;
    Changed(TWidgetChange::Selection);
}

void TCustomEdit::SetSelLength(int length)
{
    // Cut to what lies after the start: with 10 characters and the start at 7, a length of 5
    // becomes 3.
    FSelLength = std::clamp(length, 0, int(Text().size()) - FSelStart);
    Changed(TWidgetChange::Selection);
}

void TCustomEdit::SelectAll()
{
    FSelStart = 0;
    FSelLength = int(Text().size());
    Changed(TWidgetChange::Selection);
}

void TCustomEdit::SetSelText(const String& text)
{
    // With "abcdef", start 2 and length 3, the text "XY" gives "abXYf" and puts the caret at 4.
    const String current = Text();
    const String replaced = AdjustText(text);
    SetTextTyped(
        current.left(FSelStart) + replaced + current.mid(FSelStart + FSelLength), FSelStart + int(replaced.size()));
}

void TCustomEdit::SetTextTyped(const String& text, int caret)
{
    FTyping = true;
    // Clears the mark on the way out even when an OnChange handler throws.
    struct TReset {
        bool& Flag;
        ~TReset() { Flag = false; }
    } reset {FTyping};
    // Set before SetText, because TextChanged keeps the caret it finds while FTyping is on and
    // only limits it to the text's length.
    FSelStart = caret;
    FSelLength = 0;
    // Typing a letter over the same letter changes no text, but the caret still moves and has to
    // be reported.
    if (AdjustText(text) == Text()) {
        Changed(TWidgetChange::Selection);
        return;
    }
    SetText(text);
}

void TCustomEdit::TextChanged()
{
    const int length = int(Text().size());
    if (FTyping) {
        FModified = true;
        FSelStart = std::min(FSelStart, length);
    } else {
        // Text set from code: the caret goes to the end, as a Qt line edit puts it.
        FModified = false;
        FSelStart = length;
        FSelLength = 0;
    }
    Changed(TWidgetChange::Selection);
    Change();
}

void TCustomEdit::Change()
{
    if (OnChange && !Loading() && !Destroying())
        OnChange(this);
}

void TCustomEdit::DoEnter()
{
    if (FAutoSelect && !MultiLine())
        SelectAll();
    TWinControl::DoEnter();
}

bool TCustomEdit::TypeText(const String& text)
{
    if (FReadOnly)
        return false;
    const String typed = AdjustText(text);
    // The selection will be replaced, so it does not count: with a limit of 5, four characters of
    // which two are selected and three typed, 4 - 2 + 3 = 5 passes. Text that does not fit is
    // refused whole, not cut.
    if (FMaxLength > 0 && Text().size() - FSelLength + typed.size() > FMaxLength) {
        WidgetSet()->Beep();
        return false;
    }
    SetSelText(typed);
    return true;
}

void TCustomEdit::KeyPressAction(char16_t key)
{
    if (key == 8) {
        if (FReadOnly)
            return;
        // With nothing selected, the character before the caret becomes the selection, which is
        // then deleted: a caret at 5 gives start 4 and length 1.
        if (FSelLength == 0 && FSelStart > 0) {
            // A line break typed as CR LF goes as one.
            const int back
                = (MultiLine() && FSelStart >= 2 && Text().mid(FSelStart - 2, 2) == QStringLiteral("\r\n")) ? 2 : 1;
            FSelStart -= back;
            FSelLength = back;
        }
        if (FSelLength > 0)
            SetSelText(String());
        return;
    }
    if (key < 32) {
        TWinControl::KeyPressAction(key);
        return;
    }
    TypeText(String(QChar(key)));
}

void TCustomEdit::KeyDownAction(uint16_t key, TShiftState shift)
{
    const int length = int(Text().size());
    switch (key) {
    case VK_DELETE:
        if (FReadOnly)
            return;
        if (FSelLength == 0 && FSelStart < length)
            FSelLength = (MultiLine() && Text().mid(FSelStart, 2) == QStringLiteral("\r\n")) ? 2 : 1;
        if (FSelLength > 0)
            SetSelText(String());
        return;
    case VK_LEFT:
        // With a selection, an arrow key only collapses it to the edge on that side; without one
        // the caret moves by one, and SetSelStart keeps it inside the text.
        SetSelStart(FSelLength > 0 ? FSelStart : FSelStart - 1);
        return;
    case VK_RIGHT:
        SetSelStart(FSelLength > 0 ? FSelStart + FSelLength : FSelStart + 1);
        return;
    case VK_HOME:
        SetSelStart(0);
        return;
    case VK_END:
        SetSelStart(length);
        return;
    default:
        TWinControl::KeyDownAction(key, shift);
    }
}

void TCustomEdit::UserSelect(int start, int length)
{
    RunUserAction(this, [&] {
        // The start goes first: SetSelStart clears the length, and SetSelLength measures against
        // the new start.
        SetSelStart(start);
        SetSelLength(length);
    });
}

void TCustomEdit::UserSetText(const String& text)
{
    RunUserAction(this, [&] {
        if (!AcceptsInput() || FReadOnly)
            return;
        const String typed = MultiLine() ? MemoLineBreaks(text) : text;
        // The caret goes to the end, measured after the case change because that can alter the
        // length: "ß" in upper case is "SS".
        SetTextTyped(typed, int(AdjustText(typed).size()));
    });
}

String MemoLineBreaks(const String& text)
{
    String result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            result += QStringLiteral("\r\n");
            // Skips the LF of a CR LF pair, so the pair gives one break, while CR CR LF gives two.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            result += c;
        }
    }
    return result;
}

TMemo::TMemo(TComponent* AOwner)
    : TCustomEdit(AOwner)
    , FLines(std::make_unique<TNotifyStrings>())
{
    SetAutoSelect(false);
    SetBounds(0, 0, 185, 89);
    FLines->OnChange = [this] { LinesChanged(); };
}

void TMemo::LinesChanged()
{
    // Drops one closing break only. A text that ends in two keeps the first, so an empty last line
    // is not lost.
    String text = FLines->Text();
    if (text.endsWith(QStringLiteral("\r\n")))
        text.chop(2);
    FFromLines = true;
    struct TReset {
        bool& Flag;
        ~TReset() { Flag = false; }
    } reset {FFromLines};
    SetText(text);
}

void TMemo::TextChanged()
{
    // When the lines began the change they already hold the text; otherwise they are refilled
    // without setting off LinesChanged.
    if (!FFromLines)
        FLines->ResetSilently(Text());
    Changed(TWidgetChange::Items);
    TCustomEdit::TextChanged();
}

void TMemo::SetScrollBars(TScrollStyle value)
{
    FScrollBars = value;
    Changed(TWidgetChange::Style);
}

void TMemo::SetWordWrap(bool value)
{
    FWordWrap = value;
    Changed(TWidgetChange::Style);
}

void TMemo::SetAlignment(TAlignment value)
{
    FAlignment = value;
    Changed(TWidgetChange::Style);
}

void TMemo::KeyPressAction(char16_t key)
{
    if (key == 13 && FWantReturns) {
        TypeText(QStringLiteral("\r\n"));
        return;
    }
    if (key == 9 && FWantTabs) {
        TypeText(QStringLiteral("\t"));
        return;
    }
    TCustomEdit::KeyPressAction(key);
}

void TMemo::KeyDownAction(uint16_t key, TShiftState shift)
{
    // Kept from the base class, since KeyPressAction inserts the tab character itself.
    if (key == VK_TAB && FWantTabs)
        return;
    TCustomEdit::KeyDownAction(key, shift);
}
