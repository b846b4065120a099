#pragma once
// The setting that chooses one of the document's marker schemes (the
// variables of type "Marker Scheme", in list order) for a command's per-row
// marker types. It is saved as the chosen scheme's index among the marker
// schemes (-1 for none); the dictionary form that earlier builds wrote, as a
// variable selector, is still read. The chosen scheme is a supplier, so an
// edit of it reaches the owner; a scheme that leaves the list turns the
// setting to none at the next variable-list change, as an undoable step.
//
// Its pop-up reads: no scheme, separator, the schemes by name, separator,
// new scheme (the scheme at index i is item i + 2; without schemes: no
// scheme, separator, new scheme). The owner answers which column the scheme
// is matched against (columnUsedWithScheme).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/InputControllers/KRVariableSelectorController.h"

namespace platform {
class PopUpButton;
}

class KRMarkerSchemeInputController : public KRVariableSelectorController {
public:
    static constexpr const char* kSchemeType = "Marker Scheme";

    KRMarkerSchemeInputController() { setAcceptableTypes({kSchemeType}); }
    ~KRMarkerSchemeInputController() override;
    std::string className() const override { return "KRMarkerSchemeInputController"; }

    // The chosen scheme (a variable of type "Marker Scheme"), none when none.
    KRVariableLink* markerScheme() const { return variable(); }
    // The chosen scheme's index among the document's marker schemes, -1 for none.
    int32_t whichMarkerSchemeSelected();
    // Chooses the scheme (none, or one not in the list, chooses none) as one undoable, broadcast change.
    void setMarkerScheme(KRVariableLink* scheme);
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
    // The user's choice in the pop-up.
    void menuEntryChanged(platform::PopUpButton& popUp);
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

private:
    std::vector<KRVariableLink*> schemes();
    int64_t positionOf(const KRVariableLink* scheme);
    // Chooses the scheme at the index, none below 0 or at or beyond the list; no undo, no broadcast.
    void applyIndex(int64_t index);
    void selectMenuItem();
    void rebuildMenuItems(const std::vector<KRVariableLink*>& list);

    std::shared_ptr<platform::PopUpButton> menu_;
    KRDocumentLink* listeningTo_ = nullptr;
    // The index of the chosen scheme as last seen in the list (so a scheme
    // that has left the list can be chosen again by undo); -1 for none.
    int64_t index_ = -1;
    // A stored index waiting for every variable of the document to exist.
    std::optional<int64_t> indexFromFile_;
};
