#pragma once
// The report painted with Qt, in a process whose windows are on the Qt back-end (offscreen), as
// the host sets it up; and a way to act on a preview while its modal loop runs.
#include "report/PDFExport.h"
#include "report/PreviewForm.h"
#include "report/qt/QtReport.h"
#include "tests/register/GnLexarTestData.h"
#include "vcl/Forms.h"
#include "vcl/qt/QtBackend.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

inline void UseQtForReports()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    static int argc = 1;
    static char name[] = "reportqt_tests";
    static char* argv[] = {name, nullptr};
    UseQtWidgetSet(argc, argv);
    UseQtReport();
}

// The norms report over forty norms (two pages) with its PDF export, painted with Qt.
class PaintedReportFixture : public GnLexarReportFixture {
protected:
    static void SetUpTestSuite() { UseQtForReports(); }
    void SetUp() override
    {
        GnLexarReportFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        for (int i = 1; i <= 40; ++i)
            Add(Simple(i));
        BuildGnLexarPdfExport(&report, &pdf);
    }

    String File(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    TfrxPDFExport pdf {&owner};
};

// The preview on screen, nullptr while there is none.
inline TfrxPreviewForm* ShownPreview()
{
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (auto* preview = dynamic_cast<TfrxPreviewForm*>(Screen->Forms(i)); preview && preview->Visible())
            return preview;
    return nullptr;
}

// Runs the action once a preview is on screen; a preview still open afterwards is closed, so that
// a failed step fails the test instead of hanging it.
inline void InPreview(std::function<void(TfrxPreviewForm&)> action)
{
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, action] {
        TfrxPreviewForm* preview = ShownPreview();
        if (!preview)
            return;
        timer->stop();
        timer->deleteLater();
        action(*preview);
        if (ShownPreview() == preview && preview->ModalResult() == mrNone)
            preview->Close();
    });
    timer->start(5);
}
