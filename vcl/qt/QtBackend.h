#pragma once
// What a host calls to run the component model on Qt. Only Qt's core types appear here.
#include <QString>

class QWidget;
class TControl;
class TCustomForm;

// Makes the Qt back-end the one in use, creating the QApplication when there is none. Call before
// any window exists; argc must live as long as the application.
void UseQtWidgetSet(int& argc, char** argv);
// Renders the form (its window made when needed, pending events handled first) and writes it to
// file as a PNG image; false when it cannot.
bool GrabFormToPng(TCustomForm* form, const QString& file);
// The widget that shows a control (a form's window), nullptr while it has none.
QWidget* QtWidgetOf(const TControl* control);
