#pragma once
// Message boxes, file dialogs and the printer set-up dialog, shown by Qt over the active window.
#include "vcl/WidgetSet.h"

class QPrinter;

TModalResult ShowQtMessageBox(const TMessageBoxRequest& request);
bool ExecuteQtFileDialog(TFileDialogRequest& request);
bool ExecuteQtPrinterSetup(QPrinter& printer);
// "Text|*.txt|All|*.*" as Qt's name filters: "Text (*.txt)", "All (*.*)".
QStringList QtNameFilters(const String& filter);
