#pragma once
// A drop-down list of shown entries with a parallel list of codes: the entry at an index stands for the code
// at the same index.
#include "vcl/StdCtrls.h"

#include <memory>

class TYnCmbCodigo : public TComboBox {
public:
    explicit TYnCmbCodigo(TComponent* AOwner);
    ~TYnCmbCodigo() override;

    TStringList* Codigos() const { return FCodigos.get(); }
    // The code of the chosen entry; empty when none is chosen or the code list is shorter.
    String Codigo() const;
    // Chooses the entry of that code; false (nothing chosen) when no entry has it.
    bool SetCodigo(const String& codigo);

private:
    std::unique_ptr<TStringList> FCodigos;
};
