#pragma once
// The date button: a small calendar that writes the chosen day into one field of a data source's dataset, as
// the user edits the record.
#include "rtl/DateTime.h"
#include "vcl/Buttons.h"

class TDataSource;

class TYnFecha : public TSpeedButton {
public:
    explicit TYnFecha(TComponent* AOwner);
    ~TYnFecha() override;

    const String& DatField() const { return FDatField; }
    void SetDatField(const String& name) { FDatField = name; }
    TDataSource* DataSource() const { return FDataSource; }
    void SetDataSource(TDataSource* source);

    // After OnClick: the calendar, when the record is being edited or can be put into edit state.
    void Click() override;

protected:
    // Shows the calendar on the given day; true with the chosen day when the user accepts.
    virtual bool ElegirFecha(TDateTime& fecha);

private:
    String FDatField;
    TComponentReference<TDataSource> FDataSource {this};
};
