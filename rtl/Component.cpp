/*
 * Keeps the ownership tree of components and the links that tell a component when another one
 * goes. Free-notification links are stored on both sides, and the references a component holds sit
 * on top of them: holding asks for the link, dropping the last reference ends it. Destruction
 * first tells the linked components, then frees the owned ones and last leaves the owner. Loading
 * starts with a one-shot global flag, spreads to components created under a loading owner and ends
 * from the children upwards.
 */
#include "Component.h"

#include <algorithm>

namespace {
bool gLoadNextRoot = false;
void (*gNameChangeHook)(TComponent*) = nullptr;
}  // namespace

TComponent::TComponent(TComponent* AOwner)
{
    // The flag is used up by the first component built, so that only the root takes it; its
    // children start loading through their owner.
    if (gLoadNextRoot) {
        gLoadNextRoot = false;
        FLoading = true;
    } else if (AOwner && AOwner->FLoading) {
        FLoading = true;
    }
    if (AOwner)
        AOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
    FDestroying = true;
    // Works on a copy because RemoveFreeNotification erases from FFreeNotifies. References are
    // released first, so that the Notification override already finds them cleared.
    for (TComponent* other : std::vector<TComponent*>(FFreeNotifies)) {
        other->ReleaseReferencesTo(this);
        other->Notification(this, TOperation::opRemove);
        other->RemoveFreeNotification(this);
    }
    FFreeNotifies.clear();
    DestroyComponents();
    if (FOwner)
        FOwner->RemoveComponent(this);
}

void TComponent::SetName(const String& name)
{
    if (name == FName)
        return;
    if (FOwner && !name.isEmpty()) {
        // The lookup ignores case, so a component may find itself here when only the case of its
        // name changes; that is allowed.
        TComponent* same = FOwner->FindComponent(name);
        if (same && same != this) {
            // A second form or data module read from its stored layout takes Name_1, Name_2 ... as
            // the class library's reader names it; any other clash is refused.
            if (!FLoading || FOwner->FLoading)
                throw EComponentError(QStringLiteral("Ya existe un componente llamado %1").arg(name));
            int n = 1;
            // With Form1 and Form1_1 taken, the search stops at Form1_2.
            while (FOwner->FindComponent(QStringLiteral("%1_%2").arg(name).arg(n)))
                ++n;
            SetName(QStringLiteral("%1_%2").arg(name).arg(n));
            return;
        }
    }
    FName = name;
    if (gNameChangeHook && !name.isEmpty())
        gNameChangeHook(this);
}

void TComponent::SetNameChangeHook(void (*hook)(TComponent*))
{
    gNameChangeHook = hook;
}

void TComponent::BeforeDestruction()
{
    FDestroying = true;
}

void TComponent::AfterConstruction()
{
    if (FLoading)
        EndLoading();
}

void TComponent::Free()
{
    // Skips BeforeDestruction when destruction has already been announced, so that it does not run
    // twice.
    if (!FDestroying)
        BeforeDestruction();
    delete this;
}

void TComponent::DestroyComponents()
{
    while (!FComponents.empty()) {
        // Takes the last component afresh in each turn, since freeing one may remove others from
        // the list.
        TComponent* last = FComponents.back();
        if (!last->FDestroying)
            last->BeforeDestruction();
        // A component that frees others in BeforeDestruction may have gone already.
        if (!FComponents.empty() && FComponents.back() == last)
            delete last;  // its destructor removes it from FComponents
    }
}

void TComponent::LoadNextRoot()
{
    gLoadNextRoot = true;
}

void TComponent::CancelLoadNextRoot()
{
    gLoadNextRoot = false;
}

void TComponent::EndLoading()
{
    // The copy keeps the loop valid when a Loaded override adds components. Those that have
    // already ended loading are passed over, so their Loaded does not run again.
    for (TComponent* c : std::vector<TComponent*>(FComponents))
        if (c->FLoading)
            c->EndLoading();
    FLoading = false;
    Loaded();
}

TComponent* TComponent::FindComponent(const String& name) const
{
    if (name.isEmpty())
        return nullptr;
    for (TComponent* c : FComponents)
        if (c->FName.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

void TComponent::FreeNotification(TComponent* other)
{
    if (!other || other == this)
        return;
    // This test also ends the mutual call: the other side calls back, finds itself listed and
    // stops.
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), other) == FFreeNotifies.end()) {
        FFreeNotifies.push_back(other);
        other->FreeNotification(this);
    }
}

void TComponent::RemoveFreeNotification(TComponent* other)
{
    auto it = std::find(FFreeNotifies.begin(), FFreeNotifies.end(), other);
    if (it == FFreeNotifies.end())
        return;
    // Erased before calling the other side, whose call back then finds nothing and returns.
    FFreeNotifies.erase(it);
    other->RemoveFreeNotification(this);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation)
{
}

void TComponent::InsertComponent(TComponent* c)
{
    c->FOwner = this;
    FComponents.push_back(c);
}

void TComponent::RemoveComponent(TComponent* c)
{
    auto it = std::find(FComponents.begin(), FComponents.end(), c);
    if (it != FComponents.end())
        FComponents.erase(it);
    c->FOwner = nullptr;
}

void TComponent::ReleaseReferencesTo(TComponent* gone)
{
    // Release may run a callback that changes the list of references, hence the copy.
    for (TComponentReferenceBase* reference : std::vector<TComponentReferenceBase*>(FReferences))
        if (reference->Holds(gone))
            reference->Release(gone);
}

TComponentReferenceBase::TComponentReferenceBase(TComponent* holder, std::function<void()> onRelease)
    : FHolder(holder)
    , FOnRelease(std::move(onRelease))
{
    FHolder->FReferences.push_back(this);
}

// The holder's own destruction ends the notification both ways, so a reference that goes with its
// holder only stops being cleared.
TComponentReferenceBase::~TComponentReferenceBase()
{
    std::erase(FHolder->FReferences, this);
}

void TComponentReferenceBase::Hold(TComponent* component)
{
    FHeld.push_back(component);
    component->FreeNotification(FHolder);
}

bool TComponentReferenceBase::Holds(const TComponent* component) const
{
    return std::find(FHeld.begin(), FHeld.end(), component) != FHeld.end();
}

void TComponentReferenceBase::Forget(TComponent* component)
{
    // Runs backwards so that erasing an entry leaves the lower indexes right. Dropped gets the
    // same index, which keeps the derived list in step with FHeld, duplicates included.
    for (size_t i = FHeld.size(); i-- > 0;)
        if (FHeld[i] == component) {
            FHeld.erase(FHeld.begin() + static_cast<ptrdiff_t>(i));
            Dropped(i);
        }
}

void TComponentReferenceBase::Drop(TComponent* component)
{
    Forget(component);
    // Notification runs both ways: while the holder still refers to the component elsewhere, it stays.
    const auto& references = FHolder->FReferences;
    if (std::none_of(references.begin(), references.end(), [component](auto* r) { return r->Holds(component); }))
        component->RemoveFreeNotification(FHolder);
}

void TComponentReferenceBase::Release(TComponent* gone)
{
    // The entry goes before the callback, which therefore sees the reference already cleared.
    Forget(gone);
    if (FOnRelease)
        FOnRelease();
}
