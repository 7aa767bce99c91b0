#pragma once
// Starts the Qt back-end for a test program, once: on the offscreen platform unless another is set.
#include "vcl/qt/QtBackend.h"

#include <QtGlobal>

#include <string>

inline void UseQtWidgetSetForTests(const char* programName)
{
    static std::string name = programName;
    static int argc = 1;
    static char* argv[] = {name.data(), nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    UseQtWidgetSet(argc, argv);
}
