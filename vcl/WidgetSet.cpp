/*
 * Keeps one process-wide back-end pointer; while it is null, callers get the default headless
 * back-end.
 */
#include "vcl/WidgetSet.h"

#include "vcl/HeadlessWidgetSet.h"

namespace {
TWidgetSet* gWidgetSet = nullptr;
}  // namespace

TWidgetSet::~TWidgetSet() = default;

TWidgetSet* WidgetSet()
{
    return gWidgetSet ? gWidgetSet : DefaultHeadlessWidgetSet();
}

void SetWidgetSet(TWidgetSet* widgetSet)
{
    gWidgetSet = widgetSet;
}
