#include "appserver/SqlBackend.h"

TSqlBackend::~TSqlBackend() = default;

String ReadOnlyStatementMessage()
{
    return QStringLiteral("Only one read-only SELECT statement is allowed");
}
