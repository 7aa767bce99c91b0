/*
 * Holds the interface's out-of-line destructor and the shared refusal message.
 */
#include "appserver/SqlBackend.h"

TSqlBackend::~TSqlBackend() = default;

String ReadOnlyStatementMessage()
{
    return QStringLiteral("Solo se admite una sentencia SELECT de solo lectura");
}
