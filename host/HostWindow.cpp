#include "host/HostWindow.h"

#include "report/qt/QtReport.h"
#include "suite/comp/Ugnarchi.h"
#include "vcl/Application.h"
#include "vcl/Forms.h"
#include "vcl/qt/QtBackend.h"

#include <QDesktopServices>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace {
TCustomForm* FormOfHandle(uintptr_t handle)
{
    for (int i = 0; i < Screen->FormCount(); ++i) {
        TCustomForm* form = Screen->Forms(i);
        if (form->HandleAllocated() && form->Handle() == handle)
            return form;
    }
    return nullptr;
}
}  // namespace

void UseHostWindowBackend(int& argc, char** argv)
{
    UseQtWidgetSet(argc, argv);
    // Reports of every module are painted, printed and previewed with Qt.
    UseQtReport();
    // Message boxes of every module carry the suite's name.
    Application->SetTitle(QStringLiteral("Yelvan"));
    // An attached file the user opens goes to the desktop's own program for its type.
    TFrmGnArchi::SetAbrirDocumento(
        [](const String& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });
}

int RunHostWindow(TZmodModule& module, uintptr_t handle, const std::string& screenshot)
{
    TCustomForm* form = FormOfHandle(handle);
    if (!form)
        throw std::runtime_error("the module returned a handle that belongs to no form");
    TNotifyEvent formResize = form->OnResize;
    form->OnResize = [&module, form, formResize](TObject* sender) {
        if (formResize)
            formResize(sender);
        module.Resize(form->Width(), form->Height());
    };
    module.Resize(std::min(kHostWindowWidth, Screen->Width()), std::min(kHostWindowHeight, Screen->Height()));
    form->Show();
    if (!screenshot.empty()) {
        Application->ProcessMessages();
        if (!GrabFormToPng(form, QString::fromStdString(screenshot)))
            throw std::runtime_error("cannot write the screenshot " + screenshot);
        std::printf("screenshot of the module's window: %s\n", screenshot.c_str());
        form->OnResize = formResize;
        return 0;
    }
    // Closing the main form ends the loop.
    Application->Run();
    form->OnResize = formResize;
    return 0;
}
