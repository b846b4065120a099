#pragma once
// One rule of a colour scheme: what it matches (a kind, a value, a range
// or a text pattern), the colour it gives and a title for legends. The line
// owns its inputs, passes on the changes that matter for its kind, and
// hands its inputs' undo steps to its scheme wrapped with the input's name.
#include <memory>
#include <string>
#include <vector>

#include "app/Model/Schemes/KRColorSchemeMatching.h"
#include "app/Model/Schemes/KRSchemeRuleLine.h"
#include "platform/UI/Control.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Support/Misc/Container/VQColor.h"

class KRColorScheme;
class KRColorWell;
class KRInputController;
class KRTokenInputController;

class KRColorSchemeSingleLine : public KRSchemeRuleLine, public platform::ControlTarget {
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
    KRColorScheme* owningVariable() const;
    KRVariableLink* insideVariable() override;

    KRTokenInputController& title() const { return *title_; }
    std::string titleValue() const override;
    void setTitleRecordUndo(const std::string& title, bool recordUndo) override;
    // The colour (the line's colour setting).
    const VQColor& colorValue() const { return color_; }
    void setColorRecordUndo(const VQColor& color, bool recordUndo);
    // A host's colour well for the line: it shows the colour, and a colour
    // the user picks in it becomes the line's, with an undo step.
    void connectColorWell(const std::shared_ptr<KRColorWell>& well);
    const std::shared_ptr<KRColorWell>& colorWell() const { return colorWell_; }
    // Whether any control is bound to a part of the line.
    bool hasConnectedUI() const;
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    void disconnectAsTargetFor(platform::ActionSender& control) override;
    void setAllColorsToCMYK();
    void setAllColorsToRGB();
    void setAllColorsToGrayscale();
    void drawingCommandsWereReordered();

    // Property lists: "Title", "Type", "Value", "Range", "Match", "Color".
    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    void fillFromPropertyList(const platform::PropertyList& value) override;
    using KRSchemeLine::fillFromPropertyList;

    // Undo: the inputs' steps, wrapped with the input's name, go to the scheme.
    // "Type", "Value", "Range", "Match", "Color", "Title"; "" for anything else.
    std::string nameForTarget(const KRDependencyBase& target) const override;
    KRDependencyBase* targetForName(const std::string& name) const override;
    // "setColor:" besides the line's own.
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

    // The plus and minus buttons (their model: the minus button's state).
    void addLine();
    void removeLine();
    // The 14 x 14 swatch: a rounded rectangle in the colour (none when fully transparent).
    VQDrawingGroup::Ptr swatch() const;
    // 0 value, 1 range, 2 pattern; -1 for other kinds.
    int tabForKind() const;

protected:
    std::vector<KRInputController*> lineInputs() const override;

private:
    std::shared_ptr<KRTokenInputController> title_;
    VQColor color_;
    std::shared_ptr<KRColorWell> colorWell_;
};
