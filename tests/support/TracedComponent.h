#pragma once
// A component that appends its name to a trace when it is destroyed.
#include "rtl/Component.h"

class TTracedComponent : public TComponent {
public:
    TTracedComponent(TComponent* owner, const char* name, QString& trace)
        : TComponent(owner)
        , FTrace(trace)
    {
        SetName(QString::fromLatin1(name));
    }
    ~TTracedComponent() override { FTrace += Name() + u';'; }

private:
    QString& FTrace;
};
