#pragma once
// One named style set of a style sheet. The active set's values are the
// style sheet's live settings (its snapshot is empty); every other set
// keeps a snapshot of all of them, taken when it stopped being active.
// The set's name input is a supplier of the set, and the set a supplier of
// its style sheet, so renaming a set is a change of the style sheet.
#include <memory>
#include <string>

#include "app/Foundation/Utilities/Dependency/KRDependencyBase.h"
#include "platform/PropertyList/PropertyList.h"

class KRStyleSettings;
class KRTextInputController;

class KRStyleSettingsSingleLine : public KRDependencyBase {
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
    void setRadioSelection(bool flag) { isSelected_ = flag; }
    const platform::PropertyList& propertiesToSave() const { return propertiesToSave_; }
    void setPropertiesToSave(platform::PropertyList snapshot) { propertiesToSave_ = std::move(snapshot); }
    // Marks the set active and asks the style sheet to make it so.
    void makeThisSelected();

    // {"Name", "Properties"}: with a data file the stored snapshot (empty for
    // the active set), without one the active set gives the live settings.
    platform::PropertyList propertyList(bool forDocument) const;
    void fillFromPropertyList(const platform::PropertyList& list);
    void setDocument(KRDocumentLink* document) override;
    void establishDependencyConnections();

private:
    std::shared_ptr<KRTextInputController> text_;
    KRStyleSettings* parent_ = nullptr;
    bool isSelected_ = false;
    platform::PropertyList propertiesToSave_ = platform::PropertyList::dictionary();
};
