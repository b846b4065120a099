#pragma once
// The setting through which a variable names a group of the data table:
// the position of the group's start in the table's column list (-2, and
// any negative position, for nothing) and the group found there, which is
// its supplier. It follows moves and removals of columns and offers the
// table's groups in a pop-up. Stored as the bare position, or, in lists
// that stay in the running document, as {"Number", "Name"}.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/Settings/InputControllers/KRInputController.h"
#include "app/Foundation/Utilities/Dependency/KRNoticeFollowing.h"
#include "platform/UI/PopUpButton.h"

class KRColumnLink;

// The pop-up of a group setting: pressing it builds the group menu first.
class KRGroupSelectorMenu : public platform::PopUpButton {
public:
    void press();
};

class KRGroupSelectorController : public KRInputController {
public:
    static constexpr int64_t kNothing = -2;

    ~KRGroupSelectorController() override;
    std::string className() const override { return "KRGroupSelectorController"; }

    int64_t whichColumnSelected() const { return whichColumnSelected_; }
    KRColumnLink* selectedGroup() const { return selectedGroup_; }
    // Chooses a group of the table without undo or broadcast (a variable made
    // for a given group); a group the table does not hold changes nothing.
    void setSelectedGroup(KRColumnLink* group);
    // Sets the position with an undo step (also when it does not change) and broadcasts.
    void setSelection(int64_t position);
    // The user's choice of the menu item with the tag (the opener's position).
    void groupSelected(int64_t tag);

    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    // A stored form that is no position (a text, a negative or broken
    // number, a dictionary without one) holds no group and is said.
    void setFromPropertyList(const platform::PropertyList& value) override;
    void establishDependencyConnections() override;
    // Why the group a stored setting named is not held, as the end of a
    // sentence about the setting ("names entry 9 of the table, which is not
    // the start of a group"), or what it could not read; none when it named
    // a group, nothing, or a choice was made since.
    std::optional<std::string> storedReferenceProblem() override { return storedProblem_; }
    void setDocument(KRDocumentLink* document) override;
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

    // A group that goes away by other means than a column removal (the document closing) is let go.
    void removeSupplier(KRDependencyBase* node) override;
    void columnsWereReordered() override;
    void columnsWillBeRemoved(const std::set<int64_t>& positions) override;
    void updateAllColumnMenus() override;

    // The closed pop-up is refreshed once on the next turn (through the document).
    void updateMenu();
    void forceMenuUpdate();
    void updateMenuContent() override;
    bool menuNeedsToBeUpdated() const { return menuNeedsToBeUpdated_; }
    // Builds the full menu: item 0 (nothing), a separator, each group
    // indented by its depth; the item position of the held group, 0 without one.
    int updateMenuReturnSelection(platform::Menu& menu);
    void updatePopUpMenu();

    void setPopUpMenu(const std::shared_ptr<platform::PopUpButton>& popUp);
    const std::shared_ptr<KRGroupSelectorMenu>& popUpMenu() const { return popUpMenu_; }
    bool hasConnectedUI() const override { return popUpMenu_ != nullptr; }
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    void performAction(const std::string& action, platform::ActionSender& sender) override;

private:
    KRDataTableLink* table();
    std::optional<int64_t> positionOf(KRColumnLink* column);
    // The group at the position (or none) becomes the held group and supplier.
    void takeGroupFromPosition();
    void dropGroup();
    int depthOf(int64_t position);
    void listenTo(KRDocumentLink* document);

    std::shared_ptr<KRGroupSelectorMenu> popUpMenu_;
    int64_t whichColumnSelected_ = kNothing;
    KRColumnLink* selectedGroup_ = nullptr;
    std::optional<std::string> storedProblem_;
    // A stored position waits to be checked once the table is read.
    bool storedPositionPending_ = false;
    bool menuNeedsToBeUpdated_ = false;
    KRNoticeFollowing notices_{this, {KRDocumentNotice::ColumnsWereReordered, KRDocumentNotice::UpdateAllColumnMenus,
                                      KRDocumentNotice::ColumnsWillBeRemoved}};
};
