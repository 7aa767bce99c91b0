/*
 * Makes sure a graphical Qt application exists, creating one at most once.
 */
#include "report/GuiApp.h"

#include "rtl/SysUtils.h"

#include <QApplication>

void EnsureGuiApplication()
{
    if (auto* app = QCoreApplication::instance()) {
        if (!qobject_cast<QGuiApplication*>(app))
            throw Exception(QStringLiteral("El reporte necesita una aplicación gráfica"));
        return;
    }
    // QApplication keeps referring to argc and argv, so they must outlive this call.
    static int argc = 1;
    static char name[] = "yreport";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}
