#pragma once
// The "Suppliers" and "Clients" menus of a column, a variable or a drawing
// command: a submenu lists the objects the node reads from (or that read
// from it), grouped under "Commands:", "Columns:" and "Variables:". An entry
// with suppliers (clients) of its own opens a further submenu of the same
// kind, so the user walks the dependency graph through menus. Moving onto an
// entry points at its object with the floating arrow; choosing it selects
// the column or command. Entries carry their object's identity as their
// tag and find it again through the document, so an object gone meanwhile
// gives no arrow and selects nothing.
//
// The tracker is the delegate of the submenu it fills (filled each time it
// opens) and the target of its entries. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/Foundation/Utilities/Dependency/KRTrackedObject.h"
#include "platform/UI/Control.h"
#include "platform/UI/Menu.h"

class KRDependencyBase;
class KRDocumentLink;

class KRDependencyTracker : public platform::MenuDelegate, public platform::ControlTarget {
public:
    // Where the menu was opened.
    enum MenuType : uint64_t {
        kVariableList = 1,     // a variable's menu in the variable list
        kCommandList = 2,      // a drawing command's menu in a graph's command list
        kColumnGearButton = 3, // a column's menu from its gear button in the column list
        kColumnElsewhere = 4,  // a column's menu opened elsewhere
    };

    explicit KRDependencyTracker(KRDependencyBase& trackingFor) : trackingFor_(&trackingFor) {}
    ~KRDependencyTracker() override;
    KRDependencyBase* trackingFor() const { return trackingFor_; }
    uint64_t currentType() const { return currentType_; }

    // Gives the item a fresh submenu that this tracker fills; the base does nothing.
    virtual void connectToMenuItemTrackerType(platform::MenuItem& item, uint64_t type) {}
    // The objects listed (duplicates possible; fillMenu() sorts them out).
    virtual std::vector<KRDependencyBase*> computeList() = 0;
    // The same tracker of a listed object (its supplier or client tracker).
    virtual KRDependencyTracker& trackerOf(KRTrackedObject& object) = 0;

    void menuNeedsUpdate(platform::Menu& menu) override;
    void fillMenuBasedOn(platform::Menu& menu, const std::vector<KRDependencyBase*>& list);
    void menuWillHighlightItem(platform::Menu& menu, platform::MenuItem* item) override;
    // The submenus have no keyboard shortcuts.
    bool menuHasKeyEquivalent() const { return false; }

    void selectColumn(platform::MenuItem& item);
    void selectDrawingCommand(platform::MenuItem& item);
    void selectVariable(platform::MenuItem& item);
    void performAction(const std::string& action, platform::ActionSender& sender) override;

protected:
    void attachSubmenu(platform::MenuItem& item, const char* title, uint64_t type);

private:
    KRTrackedObject* find(KRTrackedKind kind, int64_t tag) const;
    void pointAtCommand(KRTrackedObject& command);
    void pointAtVariable(KRTrackedObject& variable);
    void pointAtColumn(KRTrackedObject& column);
    void addSection(platform::Menu& menu, const char* heading, std::vector<KRTrackedObject*> objects,
                    const char* action);

    KRDependencyBase* trackingFor_;
    uint64_t currentType_ = 0;
    std::vector<std::weak_ptr<platform::Menu>> filledMenus_;
};

class KRDependencyTrackerSuppliers : public KRDependencyTracker {
public:
    using KRDependencyTracker::KRDependencyTracker;
    void connectToMenuItemTrackerType(platform::MenuItem& item, uint64_t type) override {
        attachSubmenu(item, "Track suppliers", type);
    }
    std::vector<KRDependencyBase*> computeList() override { return computeAllSuppliers(); }
    KRDependencyTracker& trackerOf(KRTrackedObject& object) override { return object.supplierTracker(); }

    // What the node reads from: columns, commands and variables, the choice
    // of column and command settings, and what other settings read.
    std::vector<KRDependencyBase*> computeAllSuppliers();
    static void addSelectableSuppliersForToListAsked(KRDependencyBase& node, std::vector<KRDependencyBase*>& list,
                                                     std::vector<const KRDependencyBase*>& asked);
};

class KRDependencyTrackerClients : public KRDependencyTracker {
public:
    using KRDependencyTracker::KRDependencyTracker;
    void connectToMenuItemTrackerType(platform::MenuItem& item, uint64_t type) override {
        attachSubmenu(item, "Track clients", type);
    }
    std::vector<KRDependencyBase*> computeList() override { return computeAllClients(); }
    KRDependencyTracker& trackerOf(KRTrackedObject& object) override { return object.clientTracker(); }

    // What reads from the node: for each client the column, command or
    // variable it stands for.
    std::vector<KRDependencyBase*> computeAllClients();
};

// The two trackers a column, variable or drawing command makes for itself.
class KRDependencyTrackers {
public:
    explicit KRDependencyTrackers(KRDependencyBase& node) : suppliers_(node), clients_(node) {}
    KRDependencyTrackerSuppliers& suppliers() { return suppliers_; }
    KRDependencyTrackerClients& clients() { return clients_; }

private:
    KRDependencyTrackerSuppliers suppliers_;
    KRDependencyTrackerClients clients_;
};
