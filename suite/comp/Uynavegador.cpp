/*
 * Makes the navigator save to the server when its dataset is a TClientDataSet: DoAction follows a
 * post or a delete with ApplyUpdates, and lets Cancel empty the change log when no edit is open.
 * ActionEnabled reads the same log, so that Post and Cancel stay usable after a refused apply.
 * Other datasets, and the remaining buttons, take the inherited path.
 */
#include "suite/comp/Uynavegador.h"

#include "db/ClientDataSet.h"
#include "vcl/Dialogs.h"

namespace {
// Indexed directly by the button value, so the texts must stay in the order of the TNavigateBtn
// values.
const char* const kHints[NavButtonCount]
    = {"Primer registro", "Registro anterior", "Registro siguiente", "Último registro", "Insertar registro",
        "Borrar registro", "Modificar registro", "Grabar cambios", "Cancelar cambios", "Refrescar datos"};

// Changes that reached the change log but not the server (an apply the server refused).
bool Pending(const TDataSet* ds)
{
    const auto* cds = dynamic_cast<const TClientDataSet*>(ds);
    return cds && cds->ChangeCount() > 0;
}
}  // namespace

TYNavegador::TYNavegador(TComponent* AOwner)
    : TDBNavigator(AOwner)
{
    UpdateHints();
}

String TYNavegador::DefaultHint(TNavigateBtn button) const
{
    return QString::fromUtf8(kHints[button]);
}

bool TYNavegador::ActionEnabled(TNavigateBtn button) const
{
    const TDataSet* ds = DataSet();
    if (ds && (button == nbPost || button == nbCancel) && !ds->InEditMode() && Pending(ds))
        return true;
    // Refresh stays off until the logged changes are retried or cancelled.
    if (ds && button == nbRefresh && Pending(ds))
        return false;
    return TDBNavigator::ActionEnabled(button);
}

bool TYNavegador::ConfirmDeletion()
{
    return MessageDlg(QStringLiteral("¿Desea borrar el registro actual?"), mtConfirmation, mbYesNo, 0) == mrYes;
}

void TYNavegador::DoAction(TNavigateBtn button)
{
    TDataSet* ds = DataSet();
    auto* cds = dynamic_cast<TClientDataSet*>(ds);
    if (!cds) {
        TDBNavigator::DoAction(button);
        return;
    }
    switch (button) {
    case nbPost:
        if (cds->InEditMode())
            cds->Post();
        cds->ApplyUpdates(0);
        break;
    case nbCancel:
        if (cds->InEditMode())
            cds->Cancel();
        else
            cds->CancelUpdates();
        break;
    case nbDelete: {
        if (ConfirmDelete() && !ConfirmDeletion())
            return;
        // Both flags must be read before Delete, which changes the state and the log.
        const bool inserting = cds->State() == dsInsert;
        const bool clean = cds->ChangeCount() == 0;
        cds->Delete();
        // Deleting a record still being inserted only abandons it, so there is nothing to apply.
        if (inserting)
            return;
        try {
            cds->ApplyUpdates(0);
        } catch (...) {
            // The server kept the record: show it again, unless other refused changes share the log and would
            // be dropped with it.
            if (clean)
                cds->CancelUpdates();
            throw;
        }
        break;
    }
    default:
        TDBNavigator::DoAction(button);
    }
}
