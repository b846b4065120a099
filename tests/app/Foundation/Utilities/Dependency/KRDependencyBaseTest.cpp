/*
 * Builds small graphs of linked nodes and checks how changes, questions and link edits travel
 * through them. A call x->connectAsSupplier(y) makes y a supplier of x, so y's
 * thisControllerChanged() reaches x and then x's own clients, with one visited set passed along
 * the way. The test nodes override single hooks to count arrivals, nest a broadcast, refuse a UI
 * change or offer unlinked suppliers. The broadcast flag and the received messages are shared by
 * all nodes, so the fixture resets them before each test.
 */
#include "app/Foundation/Utilities/Dependency/KRDependencyBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/app/AppTestSupport.h"

using app_test::received;

namespace {

// A node that counts how often the base behaviour of a broadcast ran in it
// and notes the broadcast flag while it ran.
class CountingNode : public KRDependencyBase {
public:
    // The visited set is read before the base method runs, because the base gets the same set by
    // reference and may add this node to it. The flag and the supplier are overwritten on every
    // arrival, repeated ones included.
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override {
        if (!visited.contains(this)) ++handled;
        flagSeen = currentlyBroadcastingAChange();
        lastSupplier = supplier;
        KRDependencyBase::entryChangedAlreadySentFor(supplier, visited);
    }
    int handled = 0;
    bool flagSeen = false;
    KRDependencyBase* lastSupplier = nullptr;
};

// A node that starts a broadcast of another node while it is told of one.
class NestingNode : public KRDependencyBase {
public:
    // The flag is read between the end of the inner broadcast and the base call, so it shows
    // whether the inner broadcast cleared it too early. Without an inner node this only notes the
    // flag.
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override {
        if (inner) inner->thisControllerChanged();
        flagAfterInner = currentlyBroadcastingAChange();
        KRDependencyBase::entryChangedAlreadySentFor(supplier, visited);
    }
    KRDependencyBase* inner = nullptr;
    bool flagAfterInner = false;
};

// Answers by itself without calling the base, so the question is not passed on to this node's
// clients. It refuses until a test unlocks it.
class LockedNode : public KRDependencyBase {
public:
    bool allowChangeToUIAlreadySentFor(KRDependencyBase*, KRVisitedSet&) override { return !locked; }
    bool locked = true;
};

// Offers suppliers it wants but is not linked to, so that the cycle check can follow them too. The
// returned pointer is to the member itself, so nodes inserted later are seen by the next check.
class PendingNode : public KRDependencyBase {
public:
    const KRNodeSet* suppliersPending() const override { return &pending; }
    KRNodeSet pending;
};

// Links are made from raw pointers, so the returned shared_ptr is what keeps a node alive; tests
// hold it as long as the node must exist.
template <class T = CountingNode>
std::shared_ptr<T> node() {
    return std::make_shared<T>();
}

// Keeps repeats and their order, so the size of the list tells how many times the relay forwarded.
class Recorder : public KRDependencyNotificationDelegate {
public:
    void changeNotificationAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet&) override { seen.push_back(supplier); }
    std::vector<KRDependencyBase*> seen;
};

// Does not derive from the delegate interface. The virtual destructor makes it polymorphic, which
// a dynamic_cast from a pointer to it requires.
class NotADelegate {
public:
    virtual ~NotADelegate() = default;
};

// Messages outlive a test, so without the clearing one left by an earlier test could satisfy or
// break a received() check.
struct DependencyTest : ::testing::Test {
    void SetUp() override {
        app_test::clearMessages();
        KRDependencyBase::resetForTesting();
    }
};

}  // namespace

TEST_F(DependencyTest, ADiamondTellsItsLastNodeOnce) {
    // D reads B and C, which both read A; E reads D.
    auto a = node(), b = node(), c = node(), d = node(), e = node();
    b->connectAsSupplier(a.get());
    c->connectAsSupplier(a.get());
    d->connectAsSupplier(b.get());
    d->connectAsSupplier(c.get());
    e->connectAsSupplier(d.get());
    a->thisControllerChanged();
    EXPECT_EQ(b->handled, 1);
    EXPECT_EQ(c->handled, 1);
    EXPECT_EQ(d->handled, 1);
    EXPECT_EQ(e->handled, 1);
    EXPECT_EQ(e->lastSupplier, d.get());  // each node passes itself on, not the original
    EXPECT_TRUE(d->flagSeen);
    EXPECT_FALSE(KRDependencyBase::currentlyBroadcastingAChange());
    EXPECT_EQ(a->handled, 0);  // the broadcasting node is not told of its own change
}

// A node has no client set until its first client links to it, and the set stays, empty, after the
// last one leaves. Both states are covered here.
TEST_F(DependencyTest, BroadcastFlagWithoutClientSetAndWithEmptyOne) {
    auto lone = node();
    KRDependencyBase::setShouldExpectChanges(false);
    lone->thisControllerChanged();  // no set: nothing happens
    EXPECT_FALSE(lone->clients());
    auto a = node(), b = node();
    b->connectAsSupplier(a.get());
    b->disconnectAsSupplier(a.get());
    ASSERT_TRUE(a->clients());
    EXPECT_FALSE(a->hasClients());
    a->thisControllerChanged();  // an empty set sets and restores the flag
    EXPECT_FALSE(KRDependencyBase::currentlyBroadcastingAChange());
}

// The outer broadcast reaches the nesting node, which broadcasts the inner node before it returns.
// An inner broadcast that simply set the flag to false at its end would fail the check of
// flagAfterInner.
TEST_F(DependencyTest, NestedBroadcastsKeepTheFlagUntilTheOuterEnds) {
    auto outer = node(), inner = node();
    auto nesting = node<NestingNode>();
    auto innerClient = node();
    nesting->connectAsSupplier(outer.get());
    innerClient->connectAsSupplier(inner.get());
    nesting->inner = inner.get();
    outer->thisControllerChanged();
    EXPECT_EQ(innerClient->handled, 1);
    EXPECT_TRUE(innerClient->flagSeen);
    EXPECT_TRUE(nesting->flagAfterInner);  // still set after the inner broadcast
    EXPECT_FALSE(KRDependencyBase::currentlyBroadcastingAChange());
}

TEST_F(DependencyTest, ComplainIfBroadcastingOnlyDuringABroadcast) {
    KRDependencyBase::complainIfBroadcasting();
    EXPECT_FALSE(received("Should not happen"));
    // The override is private here but is still reached, since the broadcast calls it virtually
    // through the base class.
    class Complainer : public KRDependencyBase {
        void entryChangedAlreadySentFor(KRDependencyBase*, KRVisitedSet&) override { complainIfBroadcasting(); }
    };
    auto a = node();
    auto c = std::make_shared<Complainer>();
    c->connectAsSupplier(a.get());
    a->thisControllerChanged();
    EXPECT_TRUE(received("Should not happen"));
}

// One visited set has to serve the whole list: with a fresh one for each entry, B's own turn would
// reach C again and C would count 2.
TEST_F(DependencyTest, ListBroadcastSkipsNodesAlreadyReached) {
    auto a = node(), b = node(), c = node(), lone = node();
    b->connectAsSupplier(a.get());
    c->connectAsSupplier(b.get());
    KRDependencyBase::listOfControllersChanged({a.get(), b.get(), lone.get()});
    EXPECT_EQ(b->handled, 1);
    EXPECT_EQ(c->handled, 1);  // B was reached through A and not broadcast again
    EXPECT_FALSE(KRDependencyBase::currentlyBroadcastingAChange());
}

// A repeated link, a null supplier and the removal of a supplier that was never linked all leave
// the sets as they were.
TEST_F(DependencyTest, LinkEditsAreIdempotentAndTwoSided) {
    auto a = node(), b = node();
    b->connectAsSupplier(a.get());
    b->connectAsSupplier(a.get());
    b->connectAsSupplier(nullptr);
    EXPECT_EQ(b->suppliers()->size(), 1u);
    EXPECT_EQ(a->clients()->size(), 1u);
    auto other = node();
    b->disconnectAsSupplier(other.get());
    EXPECT_EQ(b->suppliers()->size(), 1u);
    b->disconnectAsSupplier(a.get());
    EXPECT_FALSE(b->hasSuppliers());
    EXPECT_FALSE(a->hasClients());
}

// B sits in the middle so that it has a partner on each side; clearing its document must also
// remove it from A's clients and C's suppliers.
TEST_F(DependencyTest, NoDocumentUnlinksEveryPartnerBothWays) {
    app_test::TestDocument doc;
    auto a = node(), b = node(), c = node();
    b->connectAsSupplier(a.get());
    c->connectAsSupplier(b.get());
    b->setDocument(&doc);
    EXPECT_TRUE(b->documentIsSet());
    EXPECT_TRUE(b->hasSuppliers() && b->hasClients());
    b->setDocument(nullptr);
    EXPECT_FALSE(b->hasSuppliers() || b->hasClients());
    EXPECT_FALSE(a->hasClients());
    EXPECT_FALSE(c->hasSuppliers());
}

TEST_F(DependencyTest, ANodeDestroyedWithLinksLeavesNoDanglingPartner) {
    auto a = node(), c = node();
    {
        // This is the only owner of B, as links do not keep a node alive, so B is destroyed at the
        // end of the block with both links still in place.
        auto b = node();
        b->connectAsSupplier(a.get());
        c->connectAsSupplier(b.get());
    }
    EXPECT_FALSE(a->hasClients());
    EXPECT_FALSE(c->hasSuppliers());
    a->thisControllerChanged();  // would read a freed node otherwise (ASan)
}

TEST_F(DependencyTest, ManyClientsStayConsistentThroughRemovals) {
    auto hub = node();
    std::vector<std::shared_ptr<CountingNode>> clients;
    for (int i = 0; i < 100; ++i) {
        clients.push_back(node());
        clients.back()->connectAsSupplier(hub.get());
    }
    // Unlinks the even indices, leaving the 50 odd ones, so the expected count for client i is i %
    // 2: 0 for client 4, 1 for client 5.
    for (int i = 0; i < 100; i += 2) clients[static_cast<size_t>(i)]->disconnectAsSupplier(hub.get());
    EXPECT_EQ(hub->clients()->size(), 50u);
    hub->thisControllerChanged();
    for (int i = 0; i < 100; ++i) EXPECT_EQ(clients[static_cast<size_t>(i)]->handled, i % 2) << i;
}

TEST_F(DependencyTest, AllowChangeToUIAsksClientsUntilOneRefuses) {
    auto input = node();
    auto owner = node<LockedNode>();
    EXPECT_TRUE(input->allowChangeToUI());  // no clients
    owner->connectAsSupplier(input.get());
    EXPECT_FALSE(input->allowChangeToUI());
    owner->locked = false;
    EXPECT_TRUE(input->allowChangeToUI());
    // Through an intermediate node and a diamond.
    auto mid1 = node(), mid2 = node();
    // Starts locked while the owner above is now unlocked, so the refusal can only come from here,
    // two links from the input and passed back by the base behaviour of the middle nodes.
    auto top = node<LockedNode>();
    mid1->connectAsSupplier(input.get());
    mid2->connectAsSupplier(input.get());
    top->connectAsSupplier(mid1.get());
    top->connectAsSupplier(mid2.get());
    EXPECT_FALSE(input->allowChangeToUI());
}

TEST_F(DependencyTest, CycleCheckThroughSuppliersAndPendingSuppliers) {
    auto a = node(), b = node();
    a->connectAsSupplier(b.get());            // B is a supplier of A
    EXPECT_FALSE(b->canAddSupplier(a.get()));  // A as supplier of B would close a loop
    EXPECT_TRUE(a->canAddSupplier(b.get()));
    EXPECT_TRUE(a->canAddSupplier(a.get()));  // self: callers test it themselves

    // A column that wants D (not linked yet), where D reads E.
    auto column = node<PendingNode>();
    auto d = node(), e = node();
    d->connectAsSupplier(e.get());
    // The walk from the column goes over its pending D to D's supplier E, the node that asks, so
    // the link is refused although the column and D are not linked yet.
    column->pending.insert(d.get());
    EXPECT_FALSE(e->canAddSupplier(column.get()));

    // A longer chain: x <- y <- z; linking z as a client of x is fine, the reverse not.
    auto x = node(), y = node(), z = node();
    y->connectAsSupplier(x.get());
    z->connectAsSupplier(y.get());
    EXPECT_FALSE(x->canAddSupplier(z.get()));
    EXPECT_TRUE(z->canAddSupplier(x.get()));
}

TEST_F(DependencyTest, AUserLinkThatWouldCloseACycleIsRefusedWithAMessage) {
    auto a = node(), b = node(), c = node();
    EXPECT_TRUE(b->connectAsSupplierRefusingCycles(a.get()));
    EXPECT_TRUE(c->connectAsSupplierRefusingCycles(b.get()));
    EXPECT_FALSE(received(KRDependencyBase::kCycleMessage));
    EXPECT_FALSE(a->connectAsSupplierRefusingCycles(c.get()));
    EXPECT_TRUE(received(KRDependencyBase::kCycleMessage));
    EXPECT_FALSE(a->hasSuppliers());
    EXPECT_FALSE(c->hasClients());
    // Without this the message of the first refusal would satisfy the next check as well.
    app_test::clearMessages();
    // canAddSupplier() accepts a node as its own supplier, so the refusal of a self link has to
    // come from this method.
    EXPECT_FALSE(a->connectAsSupplierRefusingCycles(a.get()));
    EXPECT_TRUE(received(KRDependencyBase::kCycleMessage));
    a->thisControllerChanged();  // still no loop: the broadcast ends
    EXPECT_EQ(c->handled, 1);
}

// connectAsSupplier() does not check for cycles, which lets the test build the loop. From P the
// walk passes Q and R and comes back to P without meeting the outside node, so it must remember
// where it has been to end. P asking about Q finds itself through R and is refused, even though
// that link already exists.
TEST_F(DependencyTest, CycleCheckEndsOnAGraphThatAlreadyHasALoop) {
    auto p = node(), q = node(), r = node(), outside = node();
    p->connectAsSupplier(q.get());
    q->connectAsSupplier(r.get());
    r->connectAsSupplier(p.get());
    EXPECT_TRUE(outside->canAddSupplier(p.get()));
    EXPECT_FALSE(p->canAddSupplier(q.get()));
}

// Both base hooks only report that they were reached; commitEditing() still answers true, so its
// caller is not held up.
TEST_F(DependencyTest, BaseHooksReport) {
    auto a = node();
    a->moveUIFrom(nullptr);
    EXPECT_TRUE(received("Should overwrite"));
    EXPECT_TRUE(a->commitEditing());
    EXPECT_TRUE(received("Unexpected editing"));
}

TEST_F(DependencyTest, RelayForwardsToAnAcceptedDelegateOnly) {
    auto watched = node(), other = node();
    auto relay = std::make_shared<KRDependencyNotification>();
    Recorder recorder;
    NotADelegate stranger;
    relay->setDelegate(&stranger);
    EXPECT_EQ(relay->delegate(), nullptr);
    relay->connectAsSupplier(watched.get());
    watched->thisControllerChanged();  // refused delegate: forwards to no one, nothing breaks

    // Set only after the first broadcast, so the single entry expected below comes from the second
    // one alone.
    relay->setDelegate(&recorder);
    relay->setDelegate(&stranger);  // refused: the delegate stays
    EXPECT_EQ(relay->delegate(), &recorder);
    other->connectAsSupplier(relay.get());
    watched->thisControllerChanged();
    ASSERT_EQ(recorder.seen.size(), 1u);
    EXPECT_EQ(recorder.seen[0], watched.get());
    EXPECT_EQ(other->handled, 0);  // the relay tells no clients of its own
    // Once unlinked, the relay gets no more changes even though its delegate is still set, so the
    // recorded count stays at 1.
    relay->disconnectAsSupplier(watched.get());
    watched->thisControllerChanged();
    EXPECT_EQ(recorder.seen.size(), 1u);
}
