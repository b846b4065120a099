#pragma once
// The setting that chooses one of the document's schemes of one kind (the
// variables of one type, such as "Marker Scheme" or "Color Scheme", in list
// order). It is saved as the chosen scheme's index among the schemes of that
// type (-1 for none); the dictionary form that earlier builds wrote, as a
// variable selector, is still read. The chosen scheme is a supplier, so an
// edit of it reaches the owner; a scheme that leaves the list turns the
// setting to none at the next variable-list change, as an undoable step.
//
// Its pop-up reads: no scheme, separator, the schemes by name, separator,
// new scheme (the scheme at index i is item i + 2; without schemes: no
// scheme, separator, new scheme); the last item asks the document for a new
// scheme of the type and chooses it. The owner answers which column the
// scheme is matched against (columnUsedWithScheme). A preview of the chosen
// scheme is drawn by the drawer the scheme's module installs for the type.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Foundation/Utilities/Dependency/KRNoticeFollowing.h"
#include "shared/Classes/VQRect.h"
#include "shared/Quartz/VQDrawingGroup.h"

namespace platform {
class PopUpButton;
}

class KRSchemeInputController : public KRVariableSelectorController {
public:
    // What a preview of a scheme of one type draws into a rectangle.
    using PreviewDrawer = std::function<VQDrawingGroup::Ptr(KRVariableLink& scheme, const VQRect& frame)>;

    // The type of the schemes, the title of the new-scheme item and the name of the undo action.
    KRSchemeInputController(std::string schemeType, std::string newSchemeTitle, std::string undoActionName);
    ~KRSchemeInputController() override;
    // How long the arrow at a new scheme's name stays.
    static constexpr double kArrowSeconds = 3;

    const std::string& schemeType() const { return schemeType_; }
    // The chosen scheme, none when none.
    KRVariableLink* chosenScheme() const { return variable(); }
    // The chosen scheme's index among the document's schemes of the type, -1 for none.
    int32_t whichSchemeSelected();
    // Chooses the scheme (none, or one not in the list, chooses none) as one undoable, broadcast change.
    void setScheme(KRVariableLink* scheme);
    // Records undo, applies the index (one beyond the list chooses none) and broadcasts.
    void setEntryNumber(int64_t index);
    // The column the owner matches against the scheme; none when it cannot say.
    KRColumnLink* columnThatWillBeUsed();

    // ---- the pop-up ----
    // Takes the pop-up (its missing fixed items are added) and keeps it in
    // line with the document.
    void setMenu(const std::shared_ptr<platform::PopUpButton>& popUp);
    const std::shared_ptr<platform::PopUpButton>& menu() const { return menu_; }
    // Brings the pop-up in line with the list; true when the chosen scheme had left it.
    bool updateMenu();
    // The user's choice in the pop-up. In a read-only document the pop-up
    // goes back to the current item.
    void menuEntryChanged(platform::PopUpButton& popUp);

    // ---- the preview ----
    // Installed once at start-up by the module that draws schemes of the type.
    static void setPreviewDrawer(const std::string& schemeType, PreviewDrawer drawer);
    // The chosen scheme drawn into the rectangle; an empty group without a
    // scheme or a drawer. Its change number moves with every change that
    // reaches the input, so a view knows when to ask again.
    VQDrawingGroup::Ptr previewDrawing(const VQRect& frame);
    // The scheme at the index among the document's schemes of the type drawn
    // into the rectangle, as the pop-up's item of it shows it beside its
    // name (a picture of kPictureWidth x kPictureHeight named by
    // schemePictureName, drawn as the scheme is when it shows); none for an
    // index off the list.
    static constexpr double kPictureWidth = 40, kPictureHeight = 12;
    VQDrawingGroup::Ptr schemeDrawing(int64_t index, const VQRect& frame);
    std::string schemePictureName(int64_t index) const;
    uint64_t previewChangeNumber() const { return previewChangeNumber_; }
    // A click on the preview: the chosen scheme shown where it is edited
    // (the variables panel opened, its row scrolled into sight, an arrow at
    // its name); false, and nothing done, without a chosen scheme.
    bool showChosenScheme();
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    bool hasConnectedUI() const override { return menu_ != nullptr; }

    void parameterVariablesMightHaveChanged() override;
    void setDocument(KRDocumentLink* document) override;

    // ---- stored form ----
    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    void setFromPropertyList(const platform::PropertyList& value) override;
    void establishDependencyConnections() override;
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

protected:
    // A new scheme made from the pop-up gets a floating arrow at its name.
    void setPointsAtNewScheme(bool flag) { pointsAtNewScheme_ = flag; }
    // A choice in the pop-up first ends any editing in the document's window,
    // so a half-typed value elsewhere is taken before the scheme changes.
    void setEndsEditingOnChoice(bool flag) { endsEditingOnChoice_ = flag; }

private:
    std::vector<KRVariableLink*> schemes();
    int64_t positionOf(const KRVariableLink* scheme);
    // Chooses the scheme at the index, none below 0 or at or beyond the list; no undo, no broadcast.
    void applyIndex(int64_t index);
    void selectMenuItem();
    void rebuildMenuItems(const std::vector<KRVariableLink*>& list);

    // The new-scheme item: the document opens its variables panel and makes
    // the scheme, which is then chosen.
    void chooseNewScheme();
    // Scrolls the new scheme's row into sight and points a floating arrow at its name.
    void pointAt(KRVariableLink& scheme);

    std::string schemeType_;
    std::string newSchemeTitle_;
    std::string undoActionName_;
    bool pointsAtNewScheme_ = false;
    bool endsEditingOnChoice_ = false;
    uint64_t previewChangeNumber_ = 0;
    // Names this input's item pictures apart from another's; the pictures made so far.
    uint64_t serial_ = 0;
    int64_t picturesMade_ = 0;
    std::shared_ptr<platform::PopUpButton> menu_;
    KRNoticeFollowing variables_;
    // The index of the chosen scheme as last seen in the list (so a scheme
    // that has left the list can be chosen again by undo); -1 for none.
    int64_t index_ = -1;
    // A stored index waiting for every variable of the document to exist.
    std::optional<int64_t> indexFromFile_;
};
