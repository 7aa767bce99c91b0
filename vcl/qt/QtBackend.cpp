/*
 * Starts the Qt side of the component model and finds or photographs the widgets behind its
 * controls. UseQtWidgetSet comes first: it makes sure a QApplication exists, prepares palette,
 * language and icon themes through the helpers above it, and then hands one shared widget set to
 * the model. QtWidgetOf goes from a control through that set to the control's peer and its widget.
 * GrabFormToPng uses the same path after asking the form for its window.
 */
#include "vcl/qt/QtBackend.h"

#include "vcl/Application.h"
#include "vcl/qt/QtConvert.h"
#include "vcl/qt/QtPeer.h"
#include "vcl/qt/QtWidgetSet.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>

namespace {
// The model's light palette, so that the system colours it names look the same everywhere.
QPalette ModelPalette()
{
    // Starts from the current style's palette, so roles not set below keep the style's colours;
    // the style must therefore be chosen before this runs.
    QPalette palette = QApplication::style()->standardPalette();
    auto set = [&](QPalette::ColorRole role, TColor color) {
        // Active and Inactive get the same colour, so a window does not change its look when it
        // loses the focus.
        palette.setColor(QPalette::Active, role, QtColor(color));
        palette.setColor(QPalette::Inactive, role, QtColor(color));
    };
    set(QPalette::Window, clBtnFace);
    set(QPalette::Button, clBtnFace);
    set(QPalette::Base, clWindow);
    set(QPalette::WindowText, clWindowText);
    set(QPalette::Text, clWindowText);
    set(QPalette::ButtonText, clBtnText);
    set(QPalette::Highlight, clHighlight);
    set(QPalette::HighlightedText, clHighlightText);
    set(QPalette::ToolTipBase, clInfoBk);
    set(QPalette::ToolTipText, clInfoText);
    set(QPalette::Light, cl3DLight);
    set(QPalette::Mid, clBtnShadow);
    set(QPalette::Dark, cl3DDkShadow);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QtColor(clGrayText));
    palette.setColor(QPalette::Disabled, QPalette::Text, QtColor(clGrayText));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QtColor(clGrayText));
    return palette;
}
// Qt's own texts (standard buttons, file and print dialogs, the calendar) in the module's language.
void UseSpanish()
{
    static bool done = false;
    if (done)
        return;
    // Set before loading, so a missing catalogue is not searched for again on later calls.
    done = true;
    const QLocale spanish(QLocale::Spanish, QLocale::Colombia);
    QLocale::setDefault(spanish);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // The first catalogue that loads wins. For qtbase the search tries names such as qtbase_es_CO
    // before the more general qtbase_es; qt is tried only if that fails.
    for (const char* catalog : {"qtbase", "qt"}) {
        auto* translator = new QTranslator(qApp);
        if (translator->load(spanish, QString::fromLatin1(catalog), QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator);
            return;
        }
        delete translator;
    }
}

// Button images come from the desktop's icon theme, and from the one the set-up installs for every
// icon the desktop's lacks. Without a desktop (the offscreen platform) Qt knows neither the theme
// nor where themes lie.
void InstallIconThemes()
{
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(QStringLiteral("hicolor"));
    QStringList paths = QIcon::themeSearchPaths();
    // Adds each icons folder of the system's data locations behind the paths Qt already has,
    // skipping those listed, so Qt's own order keeps precedence.
    for (const QString& dir : QStandardPaths::locateAll(
             QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory))
        if (!paths.contains(dir))
            paths.append(dir);
    QIcon::setThemeSearchPaths(paths);
    QIcon::setFallbackThemeName(QStringLiteral("oxygen"));
}
}  // namespace

void UseQtWidgetSet(int& argc, char** argv)
{
    if (!QCoreApplication::instance()) {
        // Lives as long as the process, like the application object of the model.
        new QApplication(argc, argv);
        if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
            QApplication::setStyle(fusion);
        // Must follow setStyle, because ModelPalette reads the style in use. An application the
        // host made itself keeps its own style and palette.
        QApplication::setPalette(ModelPalette());
    } else if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // Widgets need a QApplication, and a second application object cannot be made beside an
        // existing core or GUI one.
        throw EInvalidOperation(QStringLiteral("El entorno Qt necesita una QApplication"));
    }
    InstallQtFontSubstitutions();
    UseSpanish();
    InstallIconThemes();
    // Closing the last window must not end Qt's event loop by itself.
    QApplication::setQuitOnLastWindowClosed(false);
    // Made on the first call only; a later call installs the same widget set again.
    static TQtWidgetSet* widgetSet = new TQtWidgetSet;
    SetWidgetSet(widgetSet);
    // The available geometry leaves out the desktop's reserved areas, such as task bars.
    if (Screen)
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            Screen->SetSize(screen->availableGeometry().width(), screen->availableGeometry().height());
}

QWidget* QtWidgetOf(const TControl* control)
{
    TQtWidgetSet* set = TQtWidgetSet::Instance();
    TQtPeer* peer = set ? set->PeerOf(control) : nullptr;
    return peer ? peer->Widget() : nullptr;
}

bool GrabFormToPng(TCustomForm* form, const QString& file)
{
    if (!form || !TQtWidgetSet::Instance())
        return false;
    // A standard exception while the window is being made is reported as false, not passed to the
    // caller.
    try {
        form->HandleNeeded();
    } catch (const std::exception&) {
        return false;
    }
    QWidget* window = QtWidgetOf(form);
    if (!window)
        return false;
    QCoreApplication::processEvents();
    const QPixmap picture = window->grab();
    return !picture.isNull() && picture.save(file, "PNG");
}
