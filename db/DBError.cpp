/*
 * Throws EDatabaseError, putting the component's name in front only when it has one.
 */
#include "db/DBError.h"

#include "rtl/Component.h"

void DatabaseError(const String& message, const TComponent* component)
{
    if (component && !component->Name().isEmpty())
        throw EDatabaseError(component->Name() + QStringLiteral(": ") + message);
    throw EDatabaseError(message);
}
