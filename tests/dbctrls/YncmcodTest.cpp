/*
 * Pairs three captions with the codes 1, 7 and 20 in one combo and checks that index and code
 * follow each other, while the click event answers to a simulated pick alone.
 */
#include "suite/comp/Yncmcod.h"
#include "vcl/Forms.h"
#include "vcl/Simulate.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(YnCmbCodigo, CodeOfTheChosenEntryAndClickOnlyForAPick)
{
    std::unique_ptr<TForm, void (*)(TForm*)> form(new TForm(nullptr), [](TForm* f) { f->Free(); });
    auto* combo = new TYnCmbCodigo(form.get());
    combo->SetParent(form.get());
    for (const char* code : {"1", "7", "20"}) {
        combo->Items()->Add(QStringLiteral("Empresa ") + QString::fromLatin1(code));
        combo->Codigos()->Add(QString::fromLatin1(code));
    }
    String trace;
    combo->OnClick = [&](TObject*) { trace += combo->Codigo() + u';'; };
    EXPECT_EQ(combo->Codigo(), String());
    combo->SetItemIndex(1);
    EXPECT_EQ(combo->Codigo(), QStringLiteral("7"));
    EXPECT_TRUE(combo->SetCodigo(QStringLiteral("20")));
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_FALSE(combo->SetCodigo(QStringLiteral("99")));
    EXPECT_EQ(combo->ItemIndex(), -1);
    // The index went to 1, 2 and -1 by now, yet the trace is empty: changes from code do not
    // click.
    EXPECT_EQ(trace, String());
    Simulate::Pick(combo, 0);
    EXPECT_EQ(trace, QStringLiteral("1;"));
}

}  // namespace
