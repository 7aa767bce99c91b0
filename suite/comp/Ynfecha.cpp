/*
 * Lets the user pick a day in a modal calendar and writes it to one field of the bound dataset. A
 * click needs an active dataset and a field name, and otherwise ends silently. It gets the dataset
 * into edit state first, then passes the field's day to ElegirFecha, which changes it only on
 * acceptance. ElegirFecha is virtual, so a subclass can choose the day another way while Click
 * keeps the checks and the write.
 */
#include "suite/comp/Ynfecha.h"

#include "db/DataSet.h"
#include "db/DataSource.h"
#include "db/Field.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"

#include <memory>

TYnFecha::TYnFecha(TComponent* AOwner)
    : TSpeedButton(AOwner)
{
    SetBounds(0, 0, 28, 28);
    SetFlat(true);
    SetNumGlyphs(2);
    SetStockFace(this, QStringLiteral("x-office-calendar"), QStringLiteral("..."), 22);
    SetHint(QStringLiteral("Calendario"));
    SetShowHint(true);
}

TYnFecha::~TYnFecha()
{
    SetDataSource(nullptr);
}

void TYnFecha::SetDataSource(TDataSource* source)
{
    FDataSource = source;
}

void TYnFecha::Click()
{
    TSpeedButton::Click();
    TDataSet* ds = FDataSource ? FDataSource->DataSet() : nullptr;
    if (!ds || !ds->Active() || FDatField.isEmpty())
        return;
    TField* field = ds->FieldByName(FDatField);
    // A field that cannot be modified ends the click before Edit is tried, and the second check
    // covers an Edit that left the dataset out of edit state.
    if (!ds->InEditMode()) {
        if (!field->CanModify())
            return;
        FDataSource->Edit();
        if (!ds->InEditMode())
            return;
    }
    // A null field starts at today; otherwise the time of day is dropped, so 18:30 on a day
    // becomes that day.
    TDateTime fecha = field->IsNull() ? Date() : DateOf(field->AsDateTime());
    if (!ElegirFecha(fecha))
        return;
    // The field's validation runs here; a refused day passes out with its message.
    field->SetAsDateTime(fecha);
}

bool TYnFecha::ElegirFecha(TDateTime& fecha)
{
    // The form is released through Free on each way out, and the controls go with it because the
    // form owns them.
    struct TFree {
        void operator()(TForm* form) const { form->Free(); }
    };
    std::unique_ptr<TForm, TFree> form(new TForm(nullptr));
    form->SetName(QStringLiteral("FrmYnFecha"));
    form->SetCaption(QStringLiteral("Fecha"));
    form->SetBorderStyle(bsDialog);
    form->SetBorderIcons({biSystemMenu});
    form->SetPosition(poScreenCenter);
    form->SetClientWidth(236);
    form->SetClientHeight(206);

    auto* calendario = new TMonthCalendar(form.get());
    calendario->SetName(QStringLiteral("Calendario"));
    calendario->SetParent(form.get());
    calendario->SetBounds(8, 8, 220, 156);
    calendario->SetDate(fecha);
    calendario->SetTabOrder(0);
    calendario->OnDblClick = [f = form.get()](TObject*) { f->SetModalResult(mrOk); };

    auto* aceptar = new TBitBtn(form.get());
    LoadStockGlyph(aceptar, QStringLiteral("dialog-ok"));
    aceptar->SetName(QStringLiteral("BtnAceptar"));
    aceptar->SetParent(form.get());
    aceptar->SetBounds(72, 172, 75, 25);
    aceptar->SetCaption(QStringLiteral("Aceptar"));
    aceptar->SetModalResult(mrOk);
    aceptar->SetDefault(true);

    auto* cancelar = new TBitBtn(form.get());
    LoadStockGlyph(cancelar, QStringLiteral("dialog-cancel"));
    cancelar->SetName(QStringLiteral("BtnCancelar"));
    cancelar->SetParent(form.get());
    cancelar->SetBounds(153, 172, 75, 25);
    cancelar->SetCaption(QStringLiteral("Cancelar"));
    cancelar->SetModalResult(mrCancel);
    cancelar->SetCancel(true);

    if (form->ShowModal() != mrOk)
        return false;
    // The day must be read here, while the form still keeps the calendar alive.
    fecha = calendario->Date();
    return true;
}
