/*
 * Implements the shared base of positioned report objects: their bounds, and the way from an
 * object up to its report.
 */
#include "report/ReportComponent.h"

#include "report/Report.h"

TfrxComponent::TfrxComponent(TComponent* AOwner)
    : TComponent(AOwner)
{
}

void TfrxComponent::SetBounds(double left, double top, double width, double height)
{
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
}

TfrxReport* TfrxComponent::Report() const
{
    // Starts at the owner and stops at the nearest report above.
    for (TComponent* c = Owner(); c; c = c->Owner())
        if (auto* report = dynamic_cast<TfrxReport*>(c))
            return report;
    return nullptr;
}

TfrxView::TfrxView(TComponent* AOwner)
    : TfrxComponent(AOwner)
{
}
