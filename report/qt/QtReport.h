#pragma once
// What a host calls to paint reports with Qt: the PDF writer, the printer and the Qt text measurer
// become the report's painter, and the preview's page gets its widget on the Qt back-end. Needs
// Qt's GUI application (the Qt back-end's set-up makes one); call it after that set-up, before
// any report is shown.
void UseQtReport();
