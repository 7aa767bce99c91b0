/*
 * Checks who frees a component and who hears about it. Traced components append their name to a
 * shared string when destroyed, and the holder class appends its callbacks to the same string, so
 * one comparison proves the order of events. The first tests cover ownership, plain free
 * notifications and sibling names. The rest cover TComponentReference, which registers its holder
 * for the notification and clears itself when its target dies. Each trace string is declared
 * before the objects that write to it, because they keep a reference to it.
 */
#include "rtl/Component.h"
#include "tests/support/TracedComponent.h"

#include <gtest/gtest.h>

TEST(ComponentTest, OwnerFreesWhatItOwnsLastCreatedFirst)
{
    QString trace;
    auto* owner = new TTracedComponent(nullptr, "Owner", trace);
    new TTracedComponent(owner, "A", trace);
    auto* b = new TTracedComponent(owner, "B", trace);
    new TTracedComponent(b, "B1", trace);
    new TTracedComponent(owner, "C", trace);
    // The owner's children go in reverse order of creation, and B takes B1 with it before A's turn
    // comes.
    delete owner;
    // Each destructor starts before the components its object owns go.
    EXPECT_EQ(trace, "Owner;C;B;B1;A;");
}

TEST(ComponentTest, ComponentFreedAloneLeavesItsOwner)
{
    QString trace;
    TTracedComponent owner(nullptr, "Owner", trace);
    auto* a = new TTracedComponent(&owner, "A", trace);
    new TTracedComponent(&owner, "B", trace);
    FreeAndNil(a);
    EXPECT_EQ(a, nullptr);
    ASSERT_EQ(owner.ComponentCount(), 1);
    EXPECT_EQ(owner.FindComponent("a"), nullptr);
    EXPECT_EQ(owner.FindComponent("b"), owner.Components(0));
    // The owner and B are still alive here, so the trace holds nothing but A. B is freed when the
    // owner leaves the scope.
    EXPECT_EQ(trace, "A;");
}

TEST(ComponentTest, FreeNotificationClearsAReference)
{
    class THolder : public TComponent {
    public:
        using TComponent::TComponent;
        TComponent* Held = nullptr;

    protected:
        void Notification(TComponent* c, TOperation op) override
        {
            // The pointer is compared, since a component may be told about the removal of others
            // it does not refer to.
            if (op == TOperation::opRemove && c == Held)
                Held = nullptr;
        }
    };
    THolder holder(nullptr);
    auto* held = new TComponent(nullptr);
    holder.Held = held;
    // Neither object owns the other, so this registration is what brings the removal to the
    // holder. Without it Held would keep pointing at freed memory.
    held->FreeNotification(&holder);
    delete held;
    EXPECT_EQ(holder.Held, nullptr);
}

TEST(ComponentTest, SiblingNamesAreUnique)
{
    TComponent owner(nullptr);
    auto* a = new TComponent(&owner);
    a->SetName("Edit1");
    auto* b = new TComponent(&owner);
    // Names are compared without regard to case, and a refused name leaves the component with the
    // one it had, here none.
    EXPECT_THROW(b->SetName("EDIT1"), EComponentError);
    EXPECT_EQ(b->Name(), "");
}

namespace {
// Holds two references and records, for each Notification, what they held at that moment.
class TReferenceHolder : public TComponent {
public:
    explicit TReferenceHolder(QString& trace)
        : TComponent(nullptr)
        , FTrace(trace)
    {
    }
    // The callback runs when the referenced component dies, not when the reference is pointed
    // elsewhere or set to null. It captures this, so the holder must stay at its address.
    TComponentReference<TComponent> First {this, [this] { FTrace += QStringLiteral("First released;"); }};
    TComponentReference<TComponent> Second {this};

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        FTrace += QStringLiteral("Notification %1 first=%2 second=%3;")
                      .arg(AComponent->Name(), First ? First->Name() : QStringLiteral("-"),
                          Second ? Second->Name() : QStringLiteral("-"));
    }

private:
    QString& FTrace;
};
}  // namespace

TEST(ComponentReferenceTest, IsClearedWhenItsComponentGoesBeforeTheHolderIsTold)
{
    QString trace;
    TReferenceHolder holder(trace);
    auto* a = new TTracedComponent(nullptr, "A", trace);
    auto* b = new TTracedComponent(nullptr, "B", trace);
    holder.First = a;
    holder.Second = b;
    delete a;
    EXPECT_EQ(holder.First.Get(), nullptr);
    EXPECT_EQ(holder.Second.Get(), b);
    // A writes its own name first, then the reference is cleared and its callback runs, and
    // Notification comes last. The holder therefore sees no dangling First, while the name of the
    // dying component can still be read.
    EXPECT_EQ(trace, "A;First released;Notification A first=- second=B;");
    delete b;
    EXPECT_EQ(holder.Second.Get(), nullptr);
}

TEST(ComponentReferenceTest, AFormerComponentNoLongerReachesTheHolder)
{
    QString trace;
    TReferenceHolder holder(trace);
    auto* a = new TTracedComponent(nullptr, "A", trace);
    TTracedComponent b(nullptr, "B", trace);
    holder.First = a;
    // Pointing First at b has to withdraw the registration with a, otherwise deleting a would add
    // a Notification entry to the trace.
    holder.First = &b;
    delete a;
    EXPECT_EQ(holder.First.Get(), &b);
    EXPECT_EQ(trace, "A;");
}

TEST(ComponentReferenceTest, AnotherReferenceToTheSameComponentStaysWatched)
{
    QString trace;
    TReferenceHolder holder(trace);
    auto* a = new TTracedComponent(nullptr, "A", trace);
    holder.First = a;
    holder.Second = a;
    // Dropping one reference must not end the registration that Second still needs. The holder is
    // then told once, with Second already cleared.
    holder.First = nullptr;
    delete a;
    EXPECT_EQ(holder.Second.Get(), nullptr);
    EXPECT_EQ(trace, "A;Notification A first=- second=-;");
}

TEST(ComponentReferenceTest, AComponentThatOutlivesItsHolderIsFreedSafely)
{
    QString trace;
    auto* a = new TTracedComponent(nullptr, "A", trace);
    {
        TReferenceHolder holder(trace);
        holder.First = a;
    }
    // The holder is gone by now, so its reference must have removed itself from a's list, or this
    // delete would call into a destroyed object.
    delete a;
    EXPECT_EQ(trace, "A;");
}
