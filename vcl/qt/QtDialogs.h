#pragma once
// Message boxes, file dialogs and the printer set-up dialog, shown by Qt over the active window.
#include "vcl/WidgetSet.h"

class QPrinter;
struct TPrinterSettings;

TModalResult ShowQtMessageBox(const TMessageBoxRequest& request);
bool ExecuteQtFileDialog(TFileDialogRequest& request);
// Shows the printer chosen so far on the printer; an accepted choice goes back into it.
bool ExecuteQtPrinterSetup(QPrinter& device, TPrinterSettings& printer);
// "Text|*.txt|All|*.*" as Qt's name filters: "Text (*.txt)", "All (*.*)".
QStringList QtNameFilters(const String& filter);
