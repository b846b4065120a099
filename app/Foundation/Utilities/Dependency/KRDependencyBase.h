#pragma once
// The node of the dependency graph. Every column, variable, drawing command,
// graph, table and setting of a document is one: it knows its document, the
// nodes it reads from (its suppliers) and the nodes that read from it (its
// clients). A change is broadcast to the clients, each of which drops what
// it derived and passes the change on; a visited set makes every node act
// once per broadcast. Before a user's edit the node can ask its clients
// whether the edit is allowed, and a search through the suppliers tells
// whether a new supplier link would close a cycle.
//
// Links are held on both sides as plain references, not ownership: whoever
// discards a node first gives it no document (which removes every link),
// and a node destroyed with links left removes itself from its partners.
// Nodes live on the main thread; nothing is locked.
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Foundation/Utilities/Dependency/KRNodeSet.h"
#include "platform/PropertyList/PropertyList.h"

class KRDependencyBase : public std::enable_shared_from_this<KRDependencyBase>, public KRDocumentListener {
public:
    KRDependencyBase();
    ~KRDependencyBase() override;
    KRDependencyBase(const KRDependencyBase&) = delete;
    KRDependencyBase& operator=(const KRDependencyBase&) = delete;

    // The class name used in messages.
    virtual std::string className() const { return "KRDependencyBase"; }
    // Whether the node is a drawing command of a graph (lists of who uses
    // what tell commands apart without knowing their classes).
    virtual bool isDrawingCommand() const { return false; }

    // Document. Setting none removes every link of the node.
    virtual void setDocument(KRDocumentLink* document);
    virtual KRDocumentLink* document() { return document_; }
    // The document as set, for const questions; a kind that answers
    // document() from elsewhere (an input asks its owner) is asked through
    // the form above.
    KRDocumentLink* document() const { return document_; }
    bool documentIsSet() const { return document_ != nullptr; }
    void removeAllConnections() { setDocument(nullptr); }

    // One side of a link each; none, a member added again or a non-member
    // removed are ignored without a report.
    virtual void addSupplier(KRDependencyBase* node);
    virtual void removeSupplier(KRDependencyBase* node);
    virtual void addClient(KRDependencyBase* node);
    virtual void removeClient(KRDependencyBase* node);
    // Both sides. No cycle check: callers that link on a user's choice ask
    // canAddSupplier() first.
    void connectAsSupplier(KRDependencyBase* node);
    // The link a user's choice asks for: refused, with a message, when it
    // would close a cycle (the node itself included). Answers whether linked.
    bool connectAsSupplierRefusingCycles(KRDependencyBase* node);
    static constexpr const char* kCycleMessage =
        "This link was not made: it would make a value depend on itself (a circular reference).";
    void disconnectAsSupplier(KRDependencyBase* node);
    // None before the first member was added.
    const KRNodeSet* suppliers() const { return suppliers_.get(); }
    const KRNodeSet* clients() const { return clients_.get(); }
    bool hasClients() const { return clients_ && !clients_->empty(); }
    bool hasSuppliers() const { return suppliers_ && !suppliers_->empty(); }
    // Suppliers about to be linked; the cycle search treats them as suppliers.
    virtual const KRNodeSet* suppliersPending() const { return nullptr; }
    void presentExceptionMessage(const std::exception& exception, const std::optional<std::string>& message);

    // Change broadcast.
    void thisControllerChanged();
    void thisControllerChanged(KRVisitedSet& visited);
    virtual void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited);
    virtual void entryChanged(KRDependencyBase* supplier) {}
    static void listOfControllersChanged(const std::vector<KRDependencyBase*>& nodes);
    static bool currentlyBroadcastingAChange();
    // Reports "Should not happen" while a broadcast runs.
    static void complainIfBroadcasting();
    static void setShouldExpectChanges(bool flag);
    static bool expectingChanges();

    // Permission and cycles.
    virtual bool allowChangeToUI();
    virtual bool allowChangeToUIAlreadySentFor(KRDependencyBase* asker, KRVisitedSet& visited);
    bool canAddSupplier(KRDependencyBase* candidate);
    bool doesObjectExistAsSupplierKnownResponsesFrom(const KRDependencyBase* sought, KRVisitedSet& known);
    // 1 found, 0 not below this node, -1 this node is already on the search.
    int doesObjectExistAsSupplierKnownResponsesFromHaveBeenCalled(const KRDependencyBase* sought, KRVisitedSet& known,
                                                                 KRVisitedSet& onSearch);

    // Hooks.
    virtual void disconnectUI() {}
    // Takes over the user interface built for another object of the class.
    virtual void moveUIFrom(KRDependencyBase* other);
    virtual bool commitEditing();

    // Undo and redo name operations: each class answers those of its own
    // table of operation names and passes the rest to its base class.
    virtual bool answersOperation(const std::string& operation) const { return false; }
    virtual bool performOperation(const std::string& operation, const platform::PropertyList& argument) { return false; }

    // Tests only: both process-wide flags cleared.
    static void resetForTesting();

protected:
    // Stores the document without the other effects of setDocument().
    void storeDocument(KRDocumentLink* document) { document_ = document; }

private:
    void unlinkEverything();

    KRDocumentLink* document_ = nullptr;
    std::unique_ptr<KRNodeSet> clients_;
    std::unique_ptr<KRNodeSet> suppliers_;
};

// A relay: hands every change it is told of to its delegate, which thereby
// hears of a node's changes without being that node's client.
class KRDependencyNotificationDelegate {
public:
    virtual ~KRDependencyNotificationDelegate() = default;
    virtual void changeNotificationAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) = 0;
};

class KRDependencyNotification : public KRDependencyBase, public KRDependencyNotificationDelegate {
public:
    std::string className() const override { return "KRDependencyNotification"; }

    // Accepts only an object that answers changeNotificationAlreadySentFor;
    // anything else leaves the delegate as it was.
    template <class T>
    void setDelegate(T* object) {
        if constexpr (std::is_polymorphic_v<T>) acceptDelegate(dynamic_cast<KRDependencyNotificationDelegate*>(object));
    }
    // The delegate is not owned: it clears itself before it goes.
    void clearDelegate() { delegate_ = nullptr; }
    KRDependencyNotificationDelegate* delegate() const { return delegate_; }

    // Forwards to the delegate only: the relay neither marks itself visited
    // nor tells clients of its own.
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void changeNotificationAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override {}

private:
    void acceptDelegate(KRDependencyNotificationDelegate* delegate) {
        if (delegate) delegate_ = delegate;
    }
    KRDependencyNotificationDelegate* delegate_ = nullptr;
};
