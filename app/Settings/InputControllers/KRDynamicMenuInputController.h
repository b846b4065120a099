#pragma once
// A choice among names that exist only at run time (the variables of a
// data file, the properties of a command, the tables of a database): its
// value is the chosen name. The owner computes the names whenever they are
// needed; the pop-up is rebuilt from them each time it opens. A chosen name
// the owner no longer lists is kept, makes the input invalid and is shown
// in red; once it is listed again the input is valid again.
//
// Saved as the chosen name.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Settings/InputControllers/KRDynamicMenu.h"
#include "app/Settings/InputControllers/KRInputController.h"
#include "app/Foundation/Utilities/Dependency/KRNoticeFollowing.h"

class KRDynamicMenuInputController : public KRInputController {
public:
    // Names beyond this many positions are left out of the menu.
    static constexpr int kMaxPosition = 300;

    KRDynamicMenuInputController() = default;
    explicit KRDynamicMenuInputController(std::string selection) : whichEntrySelected_(std::move(selection)) {}
    ~KRDynamicMenuInputController() override;
    std::string className() const override { return "KRDynamicMenuInputController"; }

    const std::string& selectedEntry() const { return whichEntrySelected_; }
    // A program's change: no undo step, no broadcast; validity is checked
    // at the end of the next change cycle.
    void setSelectedEntry(const std::string& name);
    bool isValid() const { return isValid_ && !whichEntrySelected_.empty(); }
    // For an owner that judges the validity itself.
    void setIsValid(bool valid);
    void shouldCheckSelection() { recheckValidity_ = true; }
    // Checks the name against the owner's list now; the first broadcasts a
    // change of validity to the clients.
    void checkSelection();
    void checkSelectionDontSendChanges();
    void updateContentThatNeedsComputation() override;
    void updateSelectedMenuEntry();
    // The owner's names as the menu was last built.
    const std::vector<std::string>& entriesInMenu() const { return entriesInMenu_; }

    void updatePopUpMenu(platform::PopUpButton& popUp);
    // A user's choice (from an item or the pop-up).
    void selectedEntry(platform::ActionSender& sender);
    // The undo and redo step.
    void setWhichEntryIsSelectedForUndo(const std::string& name);

    // Controls.
    void setPopUpMenu(const std::shared_ptr<platform::PopUpButton>& popUp);
    std::shared_ptr<KRDynamicMenu> popUpMenu() const { return popUpMenu_.lock(); }
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    bool hasConnectedUI() const override { return popUpMenu_.lock() != nullptr; }
    std::shared_ptr<platform::Window> window() const;
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    // A text becomes the chosen name; anything else is ignored.
    void setFromPropertyList(const platform::PropertyList& value) override;
    void establishDependencyConnections() override { recheckValidity_ = true; }
    void setDocument(KRDocumentLink* document) override;
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

    // The red style of a name that is no longer listed.
    static platform::StyledTitle redTitle(const std::string& text);

private:
    // The owner's names; none without a list (or an owner that does not answer).
    std::optional<std::vector<std::string>> ownerNames();
    bool isListed(const std::optional<std::vector<std::string>>& names) const;
    std::shared_ptr<platform::MenuItem> selectedItem() const;

    bool recheckValidity_ = false;
    std::string whichEntrySelected_;
    bool isValid_ = true;
    std::weak_ptr<KRDynamicMenu> popUpMenu_;
    std::vector<std::string> entriesInMenu_;
    KRNoticeFollowing documentNotices_{this, {KRDocumentNotice::UpdateContentThatNeedsComputation}};
};
