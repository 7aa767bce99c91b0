#pragma once
// Tests on the headless back-end, which records the message boxes shown and drives modal forms.
#include "vcl/HeadlessWidgetSet.h"

#include <gtest/gtest.h>

class HeadlessTest : public ::testing::Test {
protected:
    static THeadlessWidgetSet& Headless() { return *DefaultHeadlessWidgetSet(); }
    // The last message box's text, "" when none was shown.
    static String LastMessage()
    {
        const auto& messages = Headless().Messages();
        return messages.empty() ? String() : messages.back().Text;
    }
};
