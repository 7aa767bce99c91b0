#pragma once
// For tests: a user's actions, through the same entry points the back-ends use.
#include "vcl/ComCtrls.h"
#include "vcl/StdCtrls.h"

namespace Simulate {

// Focuses the control as a user would (when it can take the focus), then types each character.
inline void Type(TWinControl* control, const String& text)
{
    if (control->CanFocus())
        control->UserFocus();
    for (QChar c : text)
        control->UserKeyPress(c.unicode());
}

inline void Key(TWinControl* control, char16_t key)
{
    control->UserKeyPress(key);
}

inline void KeyDown(TWinControl* control, uint16_t key, TShiftState shift = {})
{
    control->UserKeyDown(key, shift);
}

inline void Enter(TWinControl* control)
{
    control->UserKeyPress(13);
}

inline void Escape(TWinControl* control)
{
    control->UserKeyPress(27);
}

inline void Backspace(TWinControl* control)
{
    control->UserKeyPress(8);
}

inline void Tab(TWinControl* control, bool backwards = false)
{
    control->UserKeyDown(VK_TAB, backwards ? TShiftState {ssShift} : TShiftState {});
}

inline void Click(TControl* control)
{
    control->UserClick();
}

inline void DblClick(TControl* control)
{
    control->UserDblClick();
}

inline void Focus(TWinControl* control)
{
    control->UserFocus();
}

inline void Pick(TCustomComboBox* combo, int index)
{
    combo->UserSelect(index);
}

inline void ChangePage(TPageControl* pages, TTabSheet* page)
{
    pages->UserChangePage(page);
}

}  // namespace Simulate
