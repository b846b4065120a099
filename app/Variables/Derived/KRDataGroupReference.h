#pragma once
// The group of the table a data-group or data-file variable reads: the
// position of the group's start in the table's column list (-2 for none)
// and the group start found there, held as the setting's supplier so that
// the group's changes (a new object, another time, a reloaded file) reach
// the variable. It follows moves and removals of columns. Saved as the bare
// position.
#include <cstdint>
#include <set>

#include "app/InputControllers/KRInputController.h"

class KRColumnLink;

class KRDataGroupReference : public KRInputController {
public:
    static constexpr int64_t kNothing = -2;

    ~KRDataGroupReference() override;
    std::string className() const override { return "KRDataGroupReference"; }

    KRColumnLink* selectedGroup() const { return group_; }
    // Holds the group start without undo or broadcast; anything that is no
    // group start of the table leaves nothing selected.
    void setSelectedGroup(KRColumnLink* group);
    // The position of the held group now (-2 without one).
    int64_t whichColumnSelected();

    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    void setFromPropertyList(const platform::PropertyList& value) override;
    void establishDependencyConnections() override;
    void setDocument(KRDocumentLink* document) override;
    void removeSupplier(KRDependencyBase* node) override;
    void columnsWillBeRemoved(const std::set<int64_t>& positions) override;

private:
    KRDataTableLink* table();
    void hold(KRColumnLink* group);
    void drop();

    int64_t position_ = kNothing;
    KRColumnLink* group_ = nullptr;
    KRDocumentLink* listeningTo_ = nullptr;
};
