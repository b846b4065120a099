#pragma once
// One named style set of a style sheet. The active set's values are the
// style sheet's live settings (its snapshot is empty); every other set
// keeps a snapshot of all of them, taken when it stopped being active.
// The set's name input is a supplier of the set, and the set a supplier of
// its style sheet, so renaming a set is a change of the style sheet.
//
// Its row in the style sheet's settings: the name field, a radio button that
// is on for the active set (pressed, it makes the set active), and "−" and
// "+" buttons that remove the set (off for the active set) and add one after it.
#include <memory>
#include <string>

#include "app/Foundation/Utilities/Dependency/KRDependencyBase.h"
#include "platform/PropertyList/PropertyList.h"
#include "platform/UI/Control.h"

namespace platform {
class Button;
class View;
}  // namespace platform
class KRStyleSettings;
class KRTextInputController;

class KRStyleSettingsSingleLine : public KRDependencyBase, public platform::ControlTarget {
public:
    KRStyleSettingsSingleLine();
    ~KRStyleSettingsSingleLine() override;
    std::string className() const override { return "KRStyleSettingsSingleLine"; }
    static std::shared_ptr<KRStyleSettingsSingleLine> createNewFor(KRStyleSettings* parent);

    KRTextInputController* text() const { return text_.get(); }
    std::string name() const;
    KRStyleSettings* parent() const { return parent_; }
    void setParent(KRStyleSettings* parent) { parent_ = parent; }
    bool isSelected() const { return isSelected_; }
    // Marks the set active or not; its row shows it (the radio, and "−" off while active).
    void setRadioSelection(bool flag);
    const platform::PropertyList& propertiesToSave() const { return propertiesToSave_; }
    void setPropertiesToSave(platform::PropertyList snapshot) { propertiesToSave_ = std::move(snapshot); }
    // Marks the set active and asks the style sheet to make it so.
    void makeThisSelected();

    // Button actions; nothing in a read-only document. A press on the active
    // set's radio changes nothing.
    void radioButtonPressed();
    void addLine();
    void removeLine();
    // "radioButtonPressed:", "addLine:" and "removeLine:" from the row's buttons.
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    // ---- the row (a model), made on first use ----
    static constexpr double kWidth = 300, kHeight = 24;
    const std::shared_ptr<platform::View>& containingView();
    bool viewExists() const { return view_ != nullptr; }
    void disconnectUI() override;
    void clearView() {
        if (view_) disconnectUI();
    }
    const std::shared_ptr<platform::Button>& radioButton() const { return radio_; }
    const std::shared_ptr<platform::Button>& plusButton() const { return plus_; }
    const std::shared_ptr<platform::Button>& minusButton() const { return minus_; }

    // {"Name", "Properties"}: with a data file the stored snapshot (empty for
    // the active set), without one the active set gives the live settings.
    platform::PropertyList propertyList(bool forDocument) const;
    void fillFromPropertyList(const platform::PropertyList& list);
    void setDocument(KRDocumentLink* document) override;
    void establishDependencyConnections();

private:
    bool readOnly();
    void showSelection();

    std::shared_ptr<KRTextInputController> text_;
    std::shared_ptr<platform::View> view_;
    std::shared_ptr<platform::Button> radio_, plus_, minus_;
    KRStyleSettings* parent_ = nullptr;
    bool isSelected_ = false;
    platform::PropertyList propertiesToSave_ = platform::PropertyList::dictionary();
};
