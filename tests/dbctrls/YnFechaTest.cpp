/*
 * Checks a button that opens a modal calendar and writes the chosen day into a date field. Because
 * the click does not return until the dialog closes, Pick has to be called first: it installs a
 * driver that acts inside the dialog. The tests then look at the field, the dataset state, the
 * message shown and the day the calendar started on.
 */
#include "suite/comp/Ynfecha.h"
#include "tests/dbctrls/DbCtrlsFixture.h"
#include "vcl/ComCtrls.h"
#include "vcl/Simulate.h"

namespace {

class YnFechaTest : public DbCtrlsTest {
protected:
    void SetUp() override
    {
        DbCtrlsTest::SetUp();
        boton = Place<TYnFecha>(100, 10, 28, 28);
        boton->SetDatField(QStringLiteral("FECHA"));
        boton->SetDataSource(source);
        // Gives the tests a day the field refuses: anything before 1 January 2000.
        fecha->OnValidate = [](TField* f) {
            if (f->AsDateTime() < EncodeDate(2000, 1, 1))
                throw Exception(QStringLiteral("Fecha anterior al año 2000"));
        };
        Open(2);
    }

    // Inside the calendar: notes the day it starts on, picks a day and presses a button.
    void Pick(TDateTime day, const char* button)
    {
        // The day and the button name are captured by value, as the driver runs during a later
        // click, when Pick has already returned.
        Headless().SetModalDriver([this, day, button](TCustomForm& f) {
            auto* calendario = dynamic_cast<TMonthCalendar*>(f.FindComponent(QStringLiteral("Calendario")));
            // A failed ASSERT here leaves only the driver, not the test that called Pick.
            ASSERT_NE(calendario, nullptr);
            // Read before the day is picked, which would overwrite it.
            startedOn = calendario->Date();
            calendario->UserSelectDate(day);
            auto* b = dynamic_cast<TControl*>(f.FindComponent(QString::fromLatin1(button)));
            ASSERT_NE(b, nullptr);
            b->UserClick();
        });
    }

    TYnFecha* boton = nullptr;
    TDateTime startedOn;
};

TEST_F(YnFechaTest, WritesTheChosenDayIntoTheField)
{
    const TDateTime dia = EncodeDate(2024, 3, 15);
    Pick(dia, "BtnAceptar");
    Simulate::Click(boton);
    EXPECT_EQ(Headless().ModalForms(), (std::vector<String> {"FrmYnFecha"}));
    EXPECT_EQ(startedOn, Date()) << "an empty field starts on today";
    EXPECT_EQ(ds->State(), dsEdit);
    EXPECT_EQ(fecha->AsDateTime(), dia);

    Pick(EncodeDate(2024, 4, 1), "BtnAceptar");
    Simulate::Click(boton);
    // The first click wrote 15 March into the field, so the second calendar opens on that day and
    // not on today.
    EXPECT_EQ(startedOn, dia) << "a dated field starts on its day";
}

TEST_F(YnFechaTest, RefusedOrCancelledDayLeavesTheField)
{
    // The first day is accepted in the dialog but refused by the field's validation, with a
    // message; the second is valid but cancelled, with none. The field stays null in both.
    const struct {
        TDateTime day;
        const char* button;
        const char* message;
    } cases[] = {{EncodeDate(1999, 12, 31), "BtnAceptar", "Fecha anterior al año 2000"},
        {EncodeDate(2024, 3, 15), "BtnCancelar", ""}};
    for (const auto& c : cases) {
        Headless().ClearMessages();
        Pick(c.day, c.button);
        Simulate::Click(boton);
        EXPECT_EQ(LastMessage(), QString::fromUtf8(c.message));
        EXPECT_TRUE(fecha->IsNull());
    }
}

TEST_F(YnFechaTest, DoesNothingWhenTheRecordCannotBeEdited)
{
    ds->SetReadOnly(true);
    // The driver is set even though no dialog should open; if one did, it would be answered and
    // the list of modal forms would not be empty.
    Pick(EncodeDate(2024, 3, 15), "BtnAceptar");
    Simulate::Click(boton);
    EXPECT_TRUE(Headless().ModalForms().empty());
    EXPECT_EQ(ds->State(), dsBrowse);
}

}  // namespace
