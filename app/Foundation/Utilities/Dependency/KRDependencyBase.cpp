/*
 * Links nodes into a graph of suppliers and clients and sends changes along it. Each link is
 * stored twice, in the client's suppliers_ and in the supplier's clients_, and the connect and
 * disconnect methods keep both halves in step. Changes and questions about editing travel down
 * through the clients, while the search for cycles climbs through the suppliers. Visited sets
 * passed along these walks stop them from repeating a node or circling. The node sets are created
 * on first use, so a null pointer means no links.
 */
#include "app/Foundation/Utilities/Dependency/KRDependencyBase.h"

#include <atomic>

#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// Shared by all nodes of the process. The thisControllerChanged without arguments raises it; the
// overload taking a visited set does not.
std::atomic<bool> gBroadcasting{false};
std::atomic<bool> gExpectingChanges{false};

// Puts the broadcast flag back when a broadcast ends, however it ends.
class BroadcastFlag {
public:
    // A nested broadcast finds true and puts back true, so the flag falls only when the outermost
    // one ends.
    BroadcastFlag() : previous_(gBroadcasting.exchange(true)) {}
    ~BroadcastFlag() { gBroadcasting.store(previous_); }

private:
    bool previous_;
};

}  // namespace

KRDependencyBase::KRDependencyBase() = default;

// Neighbours keep plain pointers to this node, so they must drop them before it is gone.
KRDependencyBase::~KRDependencyBase() { unlinkEverything(); }

void KRDependencyBase::unlinkEverything() {
    if (suppliers_) {
        // The members are copied and the own set emptied before any neighbour is called, so the
        // loop does not depend on a set that changes meanwhile. A node linked to itself needs no
        // call, as both of its sets are cleared here.
        auto members = suppliers_->members();
        suppliers_->clear();
        for (KRDependencyBase* s : members)
            if (s != this) s->removeClient(this);
    }
    if (clients_) {
        auto members = clients_->members();
        clients_->clear();
        for (KRDependencyBase* c : members)
            if (c != this) c->removeSupplier(this);
    }
}

void KRDependencyBase::setDocument(KRDocumentLink* document) {
    document_ = document;
    if (document) return;
    // A node without a document keeps no links; setting another document leaves them alone.
    unlinkEverything();
}

// Records one half of a link; connectAsSupplier adds the matching half on the other node.
void KRDependencyBase::addSupplier(KRDependencyBase* node) {
    if (!node) return;
    if (!suppliers_) suppliers_ = std::make_unique<KRNodeSet>();
    suppliers_->insert(node);
}

void KRDependencyBase::removeSupplier(KRDependencyBase* node) {
    if (node && suppliers_) suppliers_->erase(node);
}

void KRDependencyBase::addClient(KRDependencyBase* node) {
    if (!node) return;
    if (!clients_) clients_ = std::make_unique<KRNodeSet>();
    clients_->insert(node);
}

void KRDependencyBase::removeClient(KRDependencyBase* node) {
    if (node && clients_) clients_->erase(node);
}

// The argument becomes the supplier and this node its client. Cycles are not checked here.
void KRDependencyBase::connectAsSupplier(KRDependencyBase* node) {
    if (!node) return;
    addSupplier(node);
    node->addClient(this);
}

bool KRDependencyBase::connectAsSupplierRefusingCycles(KRDependencyBase* node) {
    if (!node) return false;
    // The node itself is tested separately because the search looks through the candidate's
    // suppliers, not at the candidate. If A already has supplier B, then B asking for A is
    // refused: the search from A finds B.
    if (node == this || !canAddSupplier(node)) {
        VQMessageCenter::addMessage(kCycleMessage);
        return false;
    }
    connectAsSupplier(node);
    return true;
}

void KRDependencyBase::disconnectAsSupplier(KRDependencyBase* node) {
    if (!node) return;
    // Holds the node, if a shared pointer owns it, so that it still exists for removeClient after
    // removeSupplier has run.
    auto keep = node->weak_from_this().lock();
    removeSupplier(node);
    node->removeClient(this);
}

void KRDependencyBase::presentExceptionMessage(const std::exception& exception,
                                               const std::optional<std::string>& message) {
    if (document_) document_->presentExceptionMessage(exception, message);
}

void KRDependencyBase::thisControllerChanged() {
    if (!clients_) return;
    // A handler may release the last owner of this node while the loop still reads its members.
    auto keep = weak_from_this().lock();
    BroadcastFlag flag;
    KRVisitedSet visited(5);
    // By position over the live set: a handler that changes the set (a fault
    // of the caller) may make the walk miss a member, never read a freed one.
    for (size_t i = 0; clients_ && i < clients_->size(); ++i) (*clients_)[i]->entryChangedAlreadySentFor(this, visited);
}

void KRDependencyBase::thisControllerChanged(KRVisitedSet& visited) {
    if (!clients_) return;
    auto keep = weak_from_this().lock();
    for (size_t i = 0; clients_ && i < clients_->size(); ++i) (*clients_)[i]->entryChangedAlreadySentFor(this, visited);
}

void KRDependencyBase::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // In a diamond where A supplies B and C, and both supply D, D is reached through B and the
    // second call through C ends here.
    if (!visited.insert(this)) return;
    if (!hasClients()) return;
    auto keep = weak_from_this().lock();
    // Passes itself as the supplier, so a client sees its direct supplier and not the node where
    // the change began.
    for (size_t i = 0; clients_ && i < clients_->size(); ++i) (*clients_)[i]->entryChangedAlreadySentFor(this, visited);
}

void KRDependencyBase::listOfControllersChanged(const std::vector<KRDependencyBase*>& nodes) {
    KRVisitedSet visited(20);
    // One visited set serves the whole list. If B is a client of A and the list is A, B, then A's
    // broadcast has already gone through B and B is skipped. In the order B, A, the clients of B
    // are told first and turn away the second call.
    for (KRDependencyBase* n : nodes)
        if (n && !visited.contains(n) && n->hasClients()) n->thisControllerChanged(visited);
}

bool KRDependencyBase::currentlyBroadcastingAChange() { return gBroadcasting.load(); }

void KRDependencyBase::complainIfBroadcasting() {
    if (gBroadcasting.load()) VQMessageCenter::seriousErrorMessage("Should not happen");
}

void KRDependencyBase::setShouldExpectChanges(bool flag) { gExpectingChanges.store(flag); }
bool KRDependencyBase::expectingChanges() { return gExpectingChanges.load(); }

// Asks direct and indirect clients; the first refusal ends the walk, and a node without clients
// may change.
bool KRDependencyBase::allowChangeToUI() {
    if (!clients_) return true;
    KRVisitedSet visited(5);
    for (size_t i = 0; clients_ && i < clients_->size(); ++i)
        if (!(*clients_)[i]->allowChangeToUIAlreadySentFor(this, visited)) return false;
    return true;
}

bool KRDependencyBase::allowChangeToUIAlreadySentFor(KRDependencyBase* asker, KRVisitedSet& visited) {
    // True is right for a node met again: had it refused, the walk would have ended already.
    if (!visited.insert(this)) return true;
    for (size_t i = 0; clients_ && i < clients_->size(); ++i)
        if (!(*clients_)[i]->allowChangeToUIAlreadySentFor(this, visited)) return false;
    return true;
}

bool KRDependencyBase::canAddSupplier(KRDependencyBase* candidate) {
    if (!candidate) return true;
    KRVisitedSet known(10);
    // The link would close a cycle exactly when this node is already among the candidate's direct
    // or indirect suppliers.
    return !candidate->doesObjectExistAsSupplierKnownResponsesFrom(this, known);
}

// Entries in `known` hold for one sought node and for unchanged links, so the set may be reused
// just for such searches.
bool KRDependencyBase::doesObjectExistAsSupplierKnownResponsesFrom(const KRDependencyBase* sought,
                                                                   KRVisitedSet& known) {
    KRVisitedSet onSearch(10);
    return doesObjectExistAsSupplierKnownResponsesFromHaveBeenCalled(sought, known, onSearch) == 1;
}

// Returns 1 when the sought node is found, 0 when this node is finished without finding it, and -1
// when the search has come back to a node still being searched. Callers go on after both 0 and -1.
int KRDependencyBase::doesObjectExistAsSupplierKnownResponsesFromHaveBeenCalled(const KRDependencyBase* sought,
                                                                               KRVisitedSet& known,
                                                                               KRVisitedSet& onSearch) {
    if (known.contains(this)) return 0;
    if (suppliers_ && suppliers_->contains(sought)) return 1;
    if (!onSearch.insert(this)) return -1;
    // Pending suppliers count as if they were linked already.
    if (const KRNodeSet* pending = suppliersPending()) {
        if (pending->contains(sought)) return 1;
        for (KRDependencyBase* p : pending->members())
            if (p->doesObjectExistAsSupplierKnownResponsesFromHaveBeenCalled(sought, known, onSearch) == 1) return 1;
    }
    if (suppliers_) {
        for (KRDependencyBase* s : suppliers_->members())
            if (s->doesObjectExistAsSupplierKnownResponsesFromHaveBeenCalled(sought, known, onSearch) == 1) return 1;
    }
    // Reached after all branches failed, so later paths to this node get their 0 at once.
    known.insert(this);
    return 0;
}

void KRDependencyBase::moveUIFrom(KRDependencyBase*) { VQMessageCenter::seriousErrorMessage("Should overwrite"); }

bool KRDependencyBase::commitEditing() {
    VQMessageCenter::seriousErrorMessage("Unexpected editing");
    return true;
}

void KRDependencyBase::resetForTesting() {
    // The flags are static and would otherwise carry over from one test to the next.
    gBroadcasting.store(false);
    gExpectingChanges.store(false);
}

// Does not enter itself in `visited` or forward to clients: the delegate gets each call, even
// several in one broadcast, along with the set. Without a delegate the change is dropped.
void KRDependencyNotification::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    if (delegate_) delegate_->changeNotificationAlreadySentFor(supplier, visited);
}
