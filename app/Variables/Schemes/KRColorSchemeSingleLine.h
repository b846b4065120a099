#pragma once
// One rule of a colour scheme: what it matches (a kind, a value, a range
// or a text pattern), the colour it gives and a title for legends. The line
// owns its inputs, passes on the changes that matter for its kind, and
// hands its inputs' undo steps to its scheme wrapped with the input's name.
#include <memory>
#include <string>

#include "app/InputControllers/KRInputOwner.h"
#include "app/Utilities/Dependency/KRDependencyBase.h"
#include "app/Variables/Schemes/KRColorSchemeMatching.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Support/DragSupport/VQDraggableEntry.h"
#include "shared/Support/Misc/Container/VQColor.h"

class KRColorScheme;
class KRTokenInputController;
class KRMenuInputController;
class KRNumberInputController;
class KRRangeInputController;
class KRTextInputController;

class KRColorSchemeSingleLine : public KRDependencyBase, public KRInputOwner, public VQDraggableEntry {
public:
    using Ptr = std::shared_ptr<KRColorSchemeSingleLine>;
    static constexpr const char* kDragType = "KRColorSchemeLine";

    // A line with the initial inputs: kind 1, value "1", range "0,1",
    // pattern "*", black, empty title; its parent and document set.
    static Ptr createNewFor(KRColorScheme* scheme);
    static Ptr createNewCommandLineFor(KRColorScheme* scheme) { return createNewFor(scheme); }
    KRColorSchemeSingleLine();
    ~KRColorSchemeSingleLine() override;
    std::string className() const override { return "KRColorSchemeSingleLine"; }
    std::string entryClassName() const override { return className(); }

    void setParent(KRColorScheme* scheme);
    KRColorScheme* insideVariable() const { return parent_; }
    void finishConnections();
    void setDocument(KRDocumentLink* document) override;
    KRDocumentLink* document() override;
    void establishDependencyConnections();

    // The inputs.
    KRTokenInputController& title() const { return *title_; }
    KRMenuInputController& type() const { return *type_; }
    KRNumberInputController& value() const { return *value_; }
    KRRangeInputController& range() const { return *range_; }
    KRTextInputController& match() const { return *match_; }
    int32_t kind() const;
    std::string titleValue() const;
    // The colour (the line's colour setting).
    const VQColor& colorValue() const { return color_; }
    void setColorRecordUndo(const VQColor& color, bool recordUndo);
    void setAllColorsToCMYK();
    void setAllColorsToRGB();
    void setAllColorsToGrayscale();
    void drawingCommandsWereReordered();
    // The rule the line stands for now.
    KRSchemeRule rule();

    // Property lists: "Title", "Type", "Value", "Range", "Match", "Color".
    PropertyList propertyList(const PropertyList& context);
    void fillFromPropertyList(const PropertyList& value);
    VQEntryDescription propertyListForList(const PropertyList& argument) override { return propertyList(argument); }
    void fillFromPropertyList(const VQEntryDescription& description) override {
        fillFromPropertyList(description.plist);
    }
    bool answersEntryOperation(VQEntryOperation operation) const override;
    void removeAllConnections() override { KRDependencyBase::removeAllConnections(); }

    // Changes of the inputs; what does not matter for the kind is dropped.
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void entryChanged(KRDependencyBase*) override {}

    // Undo: the inputs' steps, wrapped with the input's name, go to the scheme.
    bool answers(KROwnerQuestion question) const override;
    void recordUndoFor(KRDependencyBase& target, const std::string& operation, const PropertyList& argument) override;
    void undoForTarget(const PropertyList& record);
    bool hasStartedAnUndoStream() override;
    void startingAnUndoStream() override;
    void endingAnUndoStream() override;
    bool isUndoing() override;
    platform::UndoManager* undoManager() override;
    bool allowInteractiveChange() override;
    // "Type", "Value", "Range", "Match", "Color", "Title"; "" for anything else.
    std::string nameForTarget(const KRDependencyBase& target) const;
    KRDependencyBase* targetForName(const std::string& name) const;
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const PropertyList& argument) override;

    // The plus and minus buttons (their model: the minus button's state).
    void addLine();
    void removeLine();
    void disableMinusButton() { minusEnabled_ = false; }
    void enableMinusButton() { minusEnabled_ = true; }
    bool minusButtonEnabled() const { return minusEnabled_; }
    // The 14 x 14 swatch: a rounded rectangle in the colour (none when fully transparent).
    VQDrawingGroup::Ptr swatch() const;
    // 0 value, 1 range, 2 pattern; -1 for other kinds.
    int tabForKind() const;

private:
    KRColorScheme* parent_ = nullptr;
    std::shared_ptr<KRTokenInputController> title_;
    std::shared_ptr<KRMenuInputController> type_;
    std::shared_ptr<KRNumberInputController> value_;
    std::shared_ptr<KRRangeInputController> range_;
    std::shared_ptr<KRTextInputController> match_;
    VQColor color_;
    bool minusEnabled_ = true;
};
