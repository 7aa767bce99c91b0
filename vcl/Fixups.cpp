/*
 * Connects a layout's named references to components that may not exist yet. RegisterFixup tries
 * the name at once and otherwise queues the setter; once InstallFixups has set the hook,
 * ResolvePending goes through the queue. The shared list is itself a component, so it can hear
 * that an owner is being removed.
 */
#include "vcl/Fixups.h"

#include "vcl/Application.h"

#include <vector>

namespace {
struct TPendingFixup {
    TComponent* Owner;
    String Root;
    String Child;
    std::function<void(TComponent*)> Setter;
};

// Drops the fixups of an owner that goes.
class TFixupList : public TComponent {
public:
    TFixupList()
        : TComponent(nullptr)
    {
    }
    std::vector<TPendingFixup> Pending;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        if (Operation == TOperation::opRemove)
            std::erase_if(Pending, [AComponent](const TPendingFixup& f) { return f.Owner == AComponent; });
    }
};

TFixupList& Fixups()
{
    // Never deleted, so the list still exists for components destroyed at program exit.
    static TFixupList* list = new TFixupList;
    return *list;
}

TComponent* Resolve(const String& root, const String& child)
{
    TComponent* top = Application ? Application->FindComponent(root) : nullptr;
    if (!top || child.isEmpty())
        return top;
    return top->FindComponent(child);
}

void ResolvePending(TComponent*)
{
    auto& pending = Fixups().Pending;
    for (size_t i = 0; i < pending.size();) {
        if (TComponent* target = Resolve(pending[i].Root, pending[i].Child)) {
            // Moved out and erased before the call, because the setter may change Pending and so
            // invalidate references into it.
            TPendingFixup fixup = std::move(pending[i]);
            pending.erase(pending.begin() + ptrdiff_t(i));
            fixup.Setter(target);
            i = 0;  // the setter may have named components itself
            continue;
        }
        ++i;
    }
}
}  // namespace

void RegisterFixup(TComponent* owner, const String& path, std::function<void(TComponent*)> setter)
{
    // Splits at the first dot only: "Form2.Frame1.Table1" gives the root "Form2" and the child
    // "Frame1.Table1".
    const qsizetype dot = path.indexOf(u'.');
    const String root = dot < 0 ? path : path.left(dot);
    const String child = dot < 0 ? String() : path.mid(dot + 1);
    if (TComponent* target = Resolve(root, child)) {
        setter(target);
        return;
    }
    Fixups().Pending.push_back({owner, root, child, std::move(setter)});
    // Lets Notification drop the entry when the owner goes; an entry without an owner waits until
    // its name resolves.
    if (owner)
        owner->FreeNotification(&Fixups());
}

int PendingFixupCount()
{
    return int(Fixups().Pending.size());
}

void InstallFixups()
{
    TComponent::SetNameChangeHook(&ResolvePending);
}
