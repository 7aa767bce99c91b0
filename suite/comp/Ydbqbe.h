#pragma once
// The query-by-example button: bound to one dataset, it re-runs the dataset's query with an extra
// condition, given by code (Yquery) or built from what the user types in its dialog (Click).
#include "db/DataSet.h"
#include "vcl/Buttons.h"

#include <map>
#include <utility>
#include <vector>

class TYNDBQbe : public TSpeedButton {
public:
    explicit TYNDBQbe(TComponent* AOwner);
    ~TYNDBQbe() override;

    // Remembers the dataset and the query it has now; every later condition is added to that query.
    void SetDataset(TDataSet* dataset);
    TDataSet* Dataset() const { return FDataset; }
    const String& ConsultaBase() const { return FBase; }

    // Forgets what the user typed in earlier dialogs; with abrir, runs the bound query at once.
    void Inicializar(bool abrir);
    // Runs the bound query with condicion appended (empty: the query as bound). The dataset is open
    // on the new rows when this returns; its events run inside the call. On an error the former
    // command text (and rows, when it was open) come back and the error passes out. Refused while
    // the dataset holds changes that reopening would lose.
    void Yquery(const String& condicion);

    // The user's values go upper-cased into UPPER(column) LIKE patterns.
    bool SQLUpperCase() const { return FSQLUpperCase; }
    void SetSQLUpperCase(bool value) { FSQLUpperCase = value; }
    // Numbers and dates may be preceded by one of = <> < <= > >=.
    bool PermiteFiltro() const { return FPermiteFiltro; }
    void SetPermiteFiltro(bool value) { FPermiteFiltro = value; }
    // A dialog accepted with no value runs the bound query again (all rows); without Refrescar only
    // when a condition narrows the rows.
    bool Refrescar() const { return FRefrescar; }
    void SetRefrescar(bool value) { FRefrescar = value; }
    // Typed dates are read with FormatoFecha when ConvertirFechas is set, else with the process's
    // short date format.
    const String& FormatoFecha() const { return FFormatoFecha; }
    void SetFormatoFecha(const String& formato) { FFormatoFecha = formato; }
    bool ConvertirFechas() const { return FConvertirFechas; }
    void SetConvertirFechas(bool value) { FConvertirFechas = value; }

    // The fields the dialog offers: visible data fields of a kind it can compare.
    std::vector<TField*> CamposConsulta() const;
    // The condition for the values typed per field, starting with " WHERE " or " AND " (empty when
    // every value is blank). A value that is not a number or a date where one is due raises
    // EConvertError naming the field; nothing the user types reaches the SQL but as a quoted
    // literal, a checked number or a checked date.
    String ArmarCondicion(const std::vector<std::pair<TField*, String>>& valores) const;
    // Tag 1 says the bound query has a WHERE; otherwise the bound query's text decides.
    bool ConsultaConWhere() const;

    // Shows the query-by-example dialog after OnClick; an accepted dialog runs Yquery.
    void Click() override;

private:
    String Termino(TField* field, const String& valor) const;
    String FormatoLectura() const;
    // The dataset shows other rows than the bound query's: a condition was added, or it is closed.
    bool ConCondicion() const;

    TComponentReference<TDataSet> FDataset {this, [this] {
                                                FBase.clear();
                                                FUltimos.clear();
                                            }};
    String FBase;
    bool FSQLUpperCase = false;
    bool FPermiteFiltro = false;
    bool FRefrescar = false;
    String FFormatoFecha;
    bool FConvertirFechas = false;
    std::map<String, String> FUltimos;  // field name -> value typed in the last accepted dialog
};
