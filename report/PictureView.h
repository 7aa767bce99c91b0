#pragma once
// A picture: PNG, JPEG or BMP bytes, either fixed in the object or read from a blob field of a
// report dataset for each output of its band.
#include "report/ReportComponent.h"

#include <QByteArray>

class TfrxDataSet;

class TfrxPictureView : public TfrxView {
public:
    explicit TfrxPictureView(TComponent* AOwner);
    ~TfrxPictureView() override;

    TfrxDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TfrxDataSet* dataSet);
    const String& DataField() const { return FDataField; }
    void SetDataField(const String& name) { FDataField = name; }
    // Used when no dataset and field are set.
    const QByteArray& Picture() const { return FPicture; }
    void SetPicture(const QByteArray& bytes) { FPicture = bytes; }

    // Scaled to the object's box (Stretched), keeping its proportions, centred in the box.
    bool Stretched() const { return FStretched; }
    void SetStretched(bool on) { FStretched = on; }
    bool KeepAspectRatio() const { return FKeepAspectRatio; }
    void SetKeepAspectRatio(bool on) { FKeepAspectRatio = on; }
    bool Center() const { return FCenter; }
    void SetCenter(bool on) { FCenter = on; }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool on) { FTransparent = on; }

private:
    TComponentReference<TfrxDataSet> FDataSet {this};
    String FDataField;
    QByteArray FPicture;
    bool FStretched = true;
    bool FKeepAspectRatio = true;
    bool FCenter = false;
    bool FTransparent = false;
};
