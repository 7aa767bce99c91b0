#pragma once
// Components: owner, name, tag. An owner frees what it owns, in reverse order of creation.
#include "rtl/Classes.h"

#include <algorithm>
#include <functional>
#include <vector>

class TComponent;
class TComponentReferenceBase;
using TNotifyEvent = std::function<void(TObject* Sender)>;

enum class TOperation { opInsert, opRemove };

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    TComponent* Owner() const { return FOwner; }
    const String& Name() const { return FName; }
    void SetName(const String& name);  // EComponentError when a sibling already has the name
    int64_t Tag() const { return FTag; }
    void SetTag(int64_t tag) { FTag = tag; }

    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int index) const { return FComponents.at(static_cast<size_t>(index)); }
    // Case-insensitive, among the owned components only; nullptr when absent.
    TComponent* FindComponent(const String& name) const;

    // Another component that holds a reference to this one is told when it goes (FreeNotification).
    void FreeNotification(TComponent* other);
    void RemoveFreeNotification(TComponent* other);

    bool Destroying() const { return FDestroying; }

    // Runs before the destructor chain while the whole object still exists (a form runs OnDestroy
    // here). Free() and owners call it; a plain delete skips it.
    virtual void BeforeDestruction();
    // Runs once the constructor chain is done: ends the loading state of a layout-built component.
    virtual void AfterConstruction();
    // BeforeDestruction, then delete.
    void Free();
    // Frees the owned components, last created first.
    void DestroyComponents();

    // A component built from a layout is loading until its AfterConstruction: tab orders, alignment
    // and anchors settle then, as they do after a stored form is read.
    bool Loading() const { return FLoading; }
    // The next component constructed starts loading, and so does everything it owns while it does.
    static void LoadNextRoot();
    static void CancelLoadNextRoot();
    // Ends loading of every owned component (depth first, each then runs Loaded), then of this one.
    void EndLoading();
    // Told whenever a component gets a new name (cross-form references resolve then).
    static void SetNameChangeHook(void (*hook)(TComponent*));

protected:
    // Called on components that asked for it when a component is inserted or removed.
    virtual void Notification(TComponent* AComponent, TOperation Operation);
    // Runs when loading ends, once the constructor chain and the layout are complete.
    virtual void Loaded() { }
    void BeginDestroy() { FDestroying = true; }

private:
    friend class TComponentReferenceBase;
    void InsertComponent(TComponent* c);
    void RemoveComponent(TComponent* c);
    void ReleaseReferencesTo(TComponent* gone);

    TComponent* FOwner = nullptr;
    String FName;
    int64_t FTag = 0;
    bool FDestroying = false;
    bool FLoading = false;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
    std::vector<TComponentReferenceBase*> FReferences;  // held by this component, cleared when theirs go
};

// What a component holds of others: it asks for their free notification and drops each one that goes,
// before the holder's Notification runs; onRelease runs after that.
class TComponentReferenceBase {
public:
    TComponentReferenceBase(const TComponentReferenceBase&) = delete;
    TComponentReferenceBase& operator=(const TComponentReferenceBase&) = delete;

protected:
    TComponentReferenceBase(TComponent* holder, std::function<void()> onRelease);
    ~TComponentReferenceBase();
    const std::vector<TComponent*>& Held() const { return FHeld; }
    void Hold(TComponent* component);
    // Drops every entry of the component; the typed entries of the derived reference go by Dropped.
    void Drop(TComponent* component);
    virtual void Dropped(size_t index) = 0;

private:
    friend class TComponent;
    bool Holds(const TComponent* component) const;
    void Forget(TComponent* component);
    void Release(TComponent* gone);

    TComponent* FHolder;
    std::vector<TComponent*> FHeld;
    std::function<void()> FOnRelease;
};

// One component, or nullptr.
template <class T> class TComponentReference final : public TComponentReferenceBase {
public:
    explicit TComponentReference(TComponent* holder, std::function<void()> onRelease = {})
        : TComponentReferenceBase(holder, std::move(onRelease))
    {
    }
    TComponentReference& operator=(T* component)
    {
        if (component == FValue)
            return *this;
        if (FValue)
            Drop(FValue);
        FValue = component;
        if (component)
            Hold(component);
        return *this;
    }
    T* Get() const { return FValue; }
    operator T*() const { return FValue; }
    T* operator->() const { return FValue; }

private:
    void Dropped(size_t) override { FValue = nullptr; }

    T* FValue = nullptr;
};

// Components in the order they were added.
template <class T> class TComponentReferenceList final : public TComponentReferenceBase {
public:
    explicit TComponentReferenceList(TComponent* holder, std::function<void()> onRelease = {})
        : TComponentReferenceBase(holder, std::move(onRelease))
    {
    }
    const std::vector<T*>& Items() const { return FItems; }
    bool Contains(T* component) const { return std::find(FItems.begin(), FItems.end(), component) != FItems.end(); }
    void Add(T* component)
    {
        FItems.push_back(component);
        Hold(component);
    }
    void Remove(T* component) { Drop(component); }
    void Assign(const std::vector<T*>& components)
    {
        while (!FItems.empty())
            Remove(FItems.back());
        for (T* component : components)
            Add(component);
    }

private:
    void Dropped(size_t index) override { FItems.erase(FItems.begin() + static_cast<ptrdiff_t>(index)); }

    std::vector<T*> FItems;
};

// Checked downcast: raises EInvalidCast when obj is not a T (the class library's "as").
template <class T> T* As(TObject* obj)
{
    if (!obj)
        return nullptr;
    if (auto* t = dynamic_cast<T*>(obj))
        return t;
    throw EInvalidCast(QStringLiteral("Conversión de clase no válida"));
}

// Sets the reference to nullptr before the object goes, as the class library does.
template <class T> void FreeAndNil(T*& reference)
{
    T* object = reference;
    reference = nullptr;
    if (object)
        object->Free();
}
