/*
 * Drives data-aware edit and memo controls with simulated keys, pastes and focus moves, and checks
 * what reaches the field, the dataset state and the screen. A test starts with three records open
 * and the first one current. Typing puts the dataset into edit state at once, but the text reaches
 * the field only when the focus leaves, Enter is pressed or the dataset posts. Several loops reuse
 * one fixture, so their rounds cancel the pending edit and move the focus away before typing
 * again.
 */
#include "db/MemDataSet.h"
#include "dbctrls/DBCtrls.h"
#include "tests/dbctrls/DbCtrlsFixture.h"
#include "vcl/Simulate.h"

namespace {

class DBEditTest : public DbCtrlsTest {
protected:
    // The base SetUp must run first, as it creates the form that Place parents to and the data
    // source bound here. The edit is bound while the dataset is still closed, so it has to pick up
    // the first record when Open runs.
    void SetUp() override
    {
        DbCtrlsTest::SetUp();
        edit = Place<TDBEdit>(10, 10, 120, 22);
        edit->SetDataSource(source);
        edit->SetDataField(QStringLiteral("NOMBRE"));
        other = Place<TEdit>(10, 40, 120, 22);
        Open(3);
    }

    TDBEdit* edit = nullptr;
    // Bound to no field; it gives the focus somewhere to go, since leaving the bound control is
    // what writes its text.
    TEdit* other = nullptr;
};

TEST_F(DBEditTest, ShowsTheFieldAndFollowsTheRecord)
{
    EXPECT_EQ(edit->Text(), QStringLiteral("Norma 1"));
    ds->Next();
    EXPECT_EQ(edit->Text(), QStringLiteral("Norma 2"));
    ds->Close();
    EXPECT_EQ(edit->Text(), String());
}

TEST_F(DBEditTest, TypingEditsTheRecordAndLeavingOrEnterWritesIt)
{
    const std::function<void()> leaves[] = {[this] { Simulate::Focus(other); }, [this] { Simulate::Enter(edit); }};
    for (const auto& leave : leaves) {
        // On the second round this drops the "Ley 9" written by the first, so the field is back at
        // "Norma 1" for the check made before leaving.
        ds->Cancel();
        Simulate::Focus(other);
        Simulate::Type(edit, QStringLiteral("Ley 9"));
        EXPECT_EQ(ds->State(), dsEdit);
        EXPECT_EQ(edit->Text(), QStringLiteral("Ley 9"));
        EXPECT_EQ(nombre->AsString(), QStringLiteral("Norma 1")) << "written before leaving";
        leave();
        EXPECT_EQ(nombre->AsString(), QStringLiteral("Ley 9"));
    }
    EXPECT_TRUE(Headless().Messages().empty());
}

TEST_F(DBEditTest, RefusedValueKeepsTheTypedTextAndTheFocus)
{
    // While the handler runs, the field already reads as the candidate value, here "Mal!".
    // Throwing refuses it, and the field then reads "Norma 1" again.
    nombre->OnValidate = [](TField* f) {
        if (f->AsString().contains(u'!'))
            throw Exception(QStringLiteral("Nombre no válido"));
    };
    Simulate::Type(edit, QStringLiteral("Mal!"));
    Simulate::Focus(other);
    EXPECT_EQ(LastMessage(), QStringLiteral("Nombre no válido"));
    // The focus was sent to the other control, but a refused write brings it back to the one
    // holding the bad text.
    EXPECT_EQ(form->ActiveControl(), edit);
    EXPECT_EQ(edit->Text(), QStringLiteral("Mal!"));
    EXPECT_EQ(nombre->AsString(), QStringLiteral("Norma 1"));
    EXPECT_EQ(ds->State(), dsEdit);
    EXPECT_EQ(edit->SelLength(), 4) << "the refused text selected, ready to be typed over";

    // Corrected, it is written at the next try.
    Simulate::KeyDown(edit, VK_END);
    // The End key has dropped the selection, so this removes only the "!" and leaves "Mal". With
    // the four characters still selected, it would clear them all.
    Simulate::Backspace(edit);
    Simulate::Focus(other);
    EXPECT_EQ(nombre->AsString(), QStringLiteral("Mal"));
    EXPECT_EQ(form->ActiveControl(), other);
}

TEST_F(DBEditTest, PostWritesWhatTheControlHolds)
{
    Simulate::Type(edit, QStringLiteral("Ley 7"));
    // The focus never leaves the edit and Enter is not pressed, so the post itself has to fetch
    // the pending text from the control.
    ds->Post();
    EXPECT_EQ(nombre->AsString(), QStringLiteral("Ley 7"));
    EXPECT_EQ(ds->State(), dsBrowse);
}

TEST_F(DBEditTest, TypingIsLimitedToTheFieldSizeUnlessTheControlSetsLess)
{
    // A control limit of 0 means none of its own, so the field's size of 10 applies and
    // "ABCDEFGHIJ" is stored. A limit of 4 is the smaller one and leaves "ABCD".
    const struct {
        int controlLimit;
        int inForce;
    } cases[] = {{0, 10}, {4, 4}};
    for (const auto& c : cases) {
        ds->Cancel();
        edit->SetMaxLength(c.controlLimit);
        EXPECT_EQ(edit->MaxLength(), c.inForce);
        Simulate::Focus(other);
        Simulate::Type(edit, QStringLiteral("ABCDEFGHIJKLMN"));
        Simulate::Focus(other);
        EXPECT_EQ(nombre->AsString(), QStringLiteral("ABCDEFGHIJKLMN").left(c.inForce));
    }
}

TEST_F(DBEditTest, EscapeShowsTheFieldAgain)
{
    Simulate::Type(edit, QStringLiteral("Otra"));
    Simulate::Escape(edit);
    EXPECT_EQ(edit->Text(), QStringLiteral("Norma 1"));
    // Leaving is the usual moment of writing; after Escape the control has nothing pending, so
    // "Otra" must not reach the field.
    Simulate::Focus(other);
    EXPECT_EQ(nombre->AsString(), QStringLiteral("Norma 1"));
}

TEST_F(DBEditTest, ReadOnlyControlsAndFieldsDoNotEdit)
{
    // Three separate ways to block editing: on the control, on the field and on the data source.
    // The last one is inverted, because turning AutoEdit off is what blocks. Each is switched back
    // at the end of its round so that the next is tested alone.
    const std::function<void(bool)> readOnly[] = {[this](bool on) { edit->SetReadOnly(on); },
        [this](bool on) { nombre->SetReadOnly(on); }, [this](bool on) { source->SetAutoEdit(!on); }};
    for (const auto& setReadOnly : readOnly) {
        setReadOnly(true);
        Simulate::Focus(other);
        Simulate::Type(edit, QStringLiteral("Nada"));
        // UserSetText stands for a paste, which has to be refused just as the keys are.
        edit->UserSetText(QStringLiteral("Pegado"));
        EXPECT_EQ(ds->State(), dsBrowse);
        EXPECT_EQ(edit->Text(), QStringLiteral("Norma 1"));
        setReadOnly(false);
    }
}

TEST_F(DBEditTest, PastingStartsEditingAndKeepsThePastedText)
{
    Simulate::Focus(edit);
    edit->UserSetText(QStringLiteral("Pegado"));
    EXPECT_EQ(ds->State(), dsEdit);
    Simulate::Focus(other);
    EXPECT_EQ(nombre->AsString(), QStringLiteral("Pegado"));
}

TEST_F(DBEditTest, FocusControlFocusesTheBoundControl)
{
    // The focus starts elsewhere so that the move shows. The call names no control; the field has
    // to lead to the one bound to it.
    Simulate::Focus(other);
    nombre->FocusControl();
    EXPECT_EQ(form->ActiveControl(), edit);
}

TEST_F(DBEditTest, ControlsOfCalculatedAndLookupFieldsFollowEachWrittenValue)
{
    // The title of a norm's first word, looked up in a table of its own.
    auto* titulos = new TMemDataSet(form);
    auto* clave = new TStringField(form);
    clave->SetFieldName(QStringLiteral("CLAVE"));
    auto* titulo = new TStringField(form);
    titulo->SetFieldName(QStringLiteral("TITULO"));
    titulo->SetSize(30);
    // Both fields are attached before CreateDataSet, as they are the only definition of the
    // columns it is given.
    clave->SetDataSet(titulos);
    titulo->SetDataSet(titulos);
    titulos->CreateDataSet();
    for (const char* fila : {"Ley|Norma con rango de ley", "Decreto|Norma del ejecutivo"}) {
        const QStringList partes = QString::fromUtf8(fila).split(u'|');
        titulos->Append();
        clave->SetAsString(partes[0]);
        titulo->SetAsString(partes[1]);
        titulos->Post();
    }
    // The lookup field is added while the dataset is closed, and Open(3) below opens it again with
    // that field in place.
    ds->Close();
    auto* buscado = new TStringField(form);
    buscado->SetFieldName(QStringLiteral("TITULO"));
    buscado->SetFieldKind(fkLookup);
    buscado->SetSize(30);
    buscado->SetLookupDataSet(titulos);
    // KeyFields names a field of this dataset, and the two lookup names belong to the other table.
    // With NOMBRE "Ley", the row whose CLAVE is "Ley" is found and its TITULO, "Norma con rango de
    // ley", becomes the value.
    buscado->SetKeyFields(QStringLiteral("NOMBRE"));
    buscado->SetLookupKeyFields(QStringLiteral("CLAVE"));
    buscado->SetLookupResultField(QStringLiteral("TITULO"));
    buscado->SetDataSet(ds);
    Open(3);
    auto* calculado = Place<TDBEdit>(140, 10, 120, 22);
    calculado->SetDataSource(source);
    calculado->SetDataField(QStringLiteral("CALC"));
    auto* consultado = Place<TDBEdit>(270, 10, 200, 22);
    consultado->SetDataSource(source);
    consultado->SetDataField(QStringLiteral("TITULO"));

    // The current record has ID 1, hence the "#1". A key with no match, such as "Otra", or an
    // empty one leaves the title empty instead of keeping the previous one.
    const struct {
        const char* typed;
        const char* calc;
        const char* title;
    } cases[] = {{"Ley", "Ley#1", "Norma con rango de ley"}, {"Decreto", "Decreto#1", "Norma del ejecutivo"},
        {"Otra", "Otra#1", ""}, {"", "#1", ""}};
    for (const auto& c : cases) {
        Simulate::Focus(edit);
        // Typing an empty string would press no key, so the empty case uses Backspace. It relies
        // on the text being selected on focus: one press has to clear all four letters of "Otra".
        if (*c.typed)
            Simulate::Type(edit, QString::fromUtf8(c.typed));
        else
            Simulate::Backspace(edit);
        Simulate::Focus(other);
        EXPECT_EQ(calculado->Text(), QString::fromUtf8(c.calc)) << c.typed;
        EXPECT_EQ(consultado->Text(), QString::fromUtf8(c.title)) << c.typed;
    }
    // Back to "Norma 1", which has no title, so the title seen next can only come from the value
    // written by Enter.
    ds->Cancel();
    Simulate::Type(edit, QStringLiteral("Ley"));
    Simulate::Enter(edit);
    EXPECT_EQ(consultado->Text(), QStringLiteral("Norma con rango de ley"));
    ds->Append();
    // The new record shows no calculated text at all; had OnCalcFields filled it, there would be
    // at least a "#".
    EXPECT_EQ(calculado->Text(), String());
    EXPECT_EQ(consultado->Text(), String());
}

TEST_F(DBEditTest, MemoWritesItsLinesOnLeaving)
{
    auto* memo = Place<TDBMemo>(10, 80, 200, 60);
    memo->SetDataSource(source);
    memo->SetDataField(QStringLiteral("NOTAS"));
    Simulate::Type(memo, QStringLiteral("uno"));
    // In a memo Enter adds a line break and does not write the field, so the dataset is still
    // editing and both lines are stored together on leaving.
    Simulate::Enter(memo);
    Simulate::Type(memo, QStringLiteral("dos"));
    EXPECT_EQ(ds->State(), dsEdit);
    Simulate::Focus(other);
    EXPECT_EQ(notas->AsString(), QStringLiteral("uno\r\ndos"));
}

TEST_F(DBEditTest, MemoStoresTypedAndPastedLineBreaksAlike)
{
    auto* memo = Place<TDBMemo>(10, 80, 200, 60);
    memo->SetDataSource(source);
    memo->SetDataField(QStringLiteral("NOTAS"));
    // Line feed, carriage return, the pair of both and the Unicode paragraph separator must all be
    // stored as "\r\n", like a break typed with Enter.
    for (const char* pasted : {"tres\ncuatro", "tres\rcuatro", "tres\r\ncuatro", "tres\u2029cuatro"}) {
        SCOPED_TRACE(pasted);
        ds->Cancel();
        Simulate::Focus(other);
        Simulate::Type(memo, QStringLiteral("uno"));
        Simulate::Enter(memo);
        // UserSetText replaces the whole text, so what was typed is put in front to make this a
        // paste at the end.
        memo->UserSetText(memo->Text() + QString::fromUtf8(pasted));
        Simulate::Focus(other);
        EXPECT_EQ(notas->AsString(), QStringLiteral("uno\r\ntres\r\ncuatro"));
    }
}

TEST_F(DBEditTest, ANumberOrDateFieldRefusesACharacterItCannotHoldAsItIsTyped)
{
    struct TCase {
        const char* Field;
        const char* Typed;
        const char* Shown;
        int Beeps;
    };
    // Shown is what remains once the refused characters are dropped, with one beep for each. In
    // "1a2" only the "a" goes, leaving "12"; in the time, "p" and "m" are both refused but the
    // space before them stays, so two beeps are expected. A text field takes everything.
    const TCase cases[] = {
        {"ID", "1a2", "12", 1},
        {"ID", "-7", "-7", 0},
        {"FECHA", "01/0x2/2024 10:30", "01/02/2024 10:30", 1},
        {"FECHA", "1/2/2024 9:05 pm", "1/2/2024 9:05 ", 2},
        {"NOMBRE", "Ley a1", "Ley a1", 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Typed);
        // Cancelling comes before the focus moves, so the text of the previous case is dropped
        // instead of being written to its field on leaving.
        ds->Cancel();
        Simulate::Focus(other);
        edit->SetDataField(QString::fromLatin1(c.Field));
        // The counter runs on through the rounds, so only the difference is compared.
        const int beeps = Headless().BeepCount();
        Simulate::Type(edit, QString::fromUtf8(c.Typed));
        EXPECT_EQ(edit->Text(), QString::fromUtf8(c.Shown));
        EXPECT_EQ(Headless().BeepCount() - beeps, c.Beeps);
    }
    // A refused first key does not start editing the record.
    ds->Cancel();
    Simulate::Focus(other);
    edit->SetDataField(QStringLiteral("ID"));
    Simulate::Type(edit, QStringLiteral("x"));
    EXPECT_EQ(ds->State(), dsBrowse);
    EXPECT_EQ(edit->Text(), QStringLiteral("1"));
    EXPECT_TRUE(Headless().Messages().empty());
}

}  // namespace
