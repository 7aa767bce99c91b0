/*
 * Defines the plain constants, enums and small set operators that the model and a back-end
 * exchange, with no state of its own. A message box goes out with a TMsgDlgButtons set and comes
 * back as a TModalResult, and ModalResultOf links the two. Keys travel as virtual key codes with a
 * TShiftState, which ShortCut packs into one 16-bit value for menus.
 */
#pragma once
// Values shared by the model and its back-ends: modal results, message-box kinds and buttons,
// cursors, shift state and key codes.
#include "vcl/Set.h"

#include <cstdint>

using TModalResult = int;
// Zero doubles as "no result yet": a modal form runs until its result is non-zero, so a button
// that should close it needs another value.
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;
constexpr TModalResult mrNoToAll = 9;
constexpr TModalResult mrYesToAll = 10;
constexpr TModalResult mrClose = 11;

enum TMsgDlgType : uint8_t { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn : uint8_t {
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp,
    mbClose
};
using TMsgDlgButtons = TSet<TMsgDlgBtn>;
// Without this overload, mbYes | mbNo would be integer arithmetic on the enum values (0 | 1 = 1)
// and not a set of two buttons.
constexpr TMsgDlgButtons operator|(TMsgDlgBtn a, TMsgDlgBtn b)
{
    return TMsgDlgButtons {a, b};
}
// Lets a chain go on: mbYes | mbNo | mbCancel first makes a set, then adds the third button to it.
constexpr TMsgDlgButtons operator|(TMsgDlgButtons a, TMsgDlgBtn b)
{
    return a + TMsgDlgButtons(b);
}
inline constexpr TMsgDlgButtons mbYesNo {mbYes, mbNo};
inline constexpr TMsgDlgButtons mbYesNoCancel {mbYes, mbNo, mbCancel};
inline constexpr TMsgDlgButtons mbOKCancel {mbOK, mbCancel};
inline constexpr TMsgDlgButtons mbAbortRetryIgnore {mbAbort, mbRetry, mbIgnore};

// The modal result a message-box button gives (mbHelp gives none).
constexpr TModalResult ModalResultOf(TMsgDlgBtn button)
{
    switch (button) {
    case mbYes:
        return mrYes;
    case mbNo:
        return mrNo;
    case mbOK:
        return mrOk;
    case mbCancel:
        return mrCancel;
    case mbAbort:
        return mrAbort;
    case mbRetry:
        return mrRetry;
    case mbIgnore:
        return mrIgnore;
    case mbAll:
        return mrAll;
    case mbNoToAll:
        return mrNoToAll;
    case mbYesToAll:
        return mrYesToAll;
    case mbHelp:
        return mrNone;
    case mbClose:
        return mrClose;
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return mrNone;
}

using TCursor = int16_t;
// Zero and the negative numbers are used here, and the numbering skips -5.
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

enum TShiftStateItem : uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateItem>;

// These unscoped names share the mb prefix and the scope with TMsgDlgBtn, so a new enumerator must
// not repeat a name from either enum.
enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

// Virtual key codes of the keys the model acts on.
constexpr uint16_t VK_BACK = 0x08;
constexpr uint16_t VK_TAB = 0x09;
constexpr uint16_t VK_RETURN = 0x0D;
constexpr uint16_t VK_ESCAPE = 0x1B;
constexpr uint16_t VK_SPACE = 0x20;
constexpr uint16_t VK_PRIOR = 0x21;
constexpr uint16_t VK_NEXT = 0x22;
constexpr uint16_t VK_END = 0x23;
constexpr uint16_t VK_HOME = 0x24;
constexpr uint16_t VK_LEFT = 0x25;
constexpr uint16_t VK_UP = 0x26;
constexpr uint16_t VK_RIGHT = 0x27;
constexpr uint16_t VK_DOWN = 0x28;
constexpr uint16_t VK_INSERT = 0x2D;
constexpr uint16_t VK_DELETE = 0x2E;
constexpr uint16_t VK_F1 = 0x70;

// A menu shortcut: the key code with the shift keys in the high bits.
using TShortCut = uint16_t;
// The flags start at bit 13, so a key code must stay below 0x2000 or it would read as a shift key.
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
constexpr TShortCut ShortCut(uint16_t key, TShiftState shift)
{
    // Ctrl+F1 gives 0x70 | 0x4000 = 0x4070. Mouse-button and double-click items in the set are
    // ignored.
    return TShortCut(key | (shift.Contains(ssShift) ? scShift : 0) | (shift.Contains(ssCtrl) ? scCtrl : 0)
        | (shift.Contains(ssAlt) ? scAlt : 0));
}
