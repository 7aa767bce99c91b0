#pragma once
// Small helpers that form layouts use to place their controls.
#include "vcl/StdCtrls.h"

// A control of class T owned by owner, inside parent, named and placed at its design bounds.
template <class T>
T* NewControl(TComponent* owner, TWinControl* parent, const char* name, int left, int top, int width, int height)
{
    auto* c = new T(owner);
    c->SetName(QString::fromLatin1(name));
    if (parent)
        c->SetParent(parent);
    c->SetBounds(left, top, width, height);
    return c;
}

// A label that sizes itself to its caption.
inline TLabel* NewLabel(
    TComponent* owner, TWinControl* parent, const char* name, const char* caption, int left, int top)
{
    auto* l = NewControl<TLabel>(owner, parent, name, left, top, 0, 13);
    l->SetAutoSize(true);
    l->SetCaption(QString::fromUtf8(caption));
    return l;
}
