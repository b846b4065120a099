#pragma once
// A discrete colour map: a document variable of type "Color Map - Discrete"
// that splits the number line into bands with one colour each. The first
// line gives the colour of the lowest band; every further line (an entry)
// gives a separating value, the colour of the band above it and a title.
// It provides a discrete-colours ramp, rebuilt after any change, and
// proposes sets of separating values for a value range.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/Schemes/KRColorMap.h"
#include "app/Model/Schemes/KRColorRamp.h"
#include "app/Model/Schemes/KRSchemeLine.h"
#include "app/Model/Schemes/KRSchemeVariable.h"
#include "shared/Classes/VQBoundingRange.h"
#include "shared/Quartz/VQDrawingGroup.h"

class KRColorMapDiscrete;
class KRInputController;
class KRNumberInputController;
class KRTokenInputController;

class KRColorMapDiscreteSingleLine : public KRSchemeLine {
public:
    using Ptr = std::shared_ptr<KRColorMapDiscreteSingleLine>;
    static constexpr const char* kDragType = "KRColorMapDiscreteLine";

    // Title "", value "1", red; the first line is made without a value.
    static Ptr createNewFor(KRColorMapDiscrete* map, bool withValue = true);
    explicit KRColorMapDiscreteSingleLine(bool withValue);
    ~KRColorMapDiscreteSingleLine() override;
    std::string className() const override { return "KRColorMapDiscreteSingleLine"; }
    std::string entryClassName() const override { return className(); }

    void setParent(KRColorMapDiscrete* map);
    KRColorMapDiscrete* owningVariable() const;
    KRVariableLink* insideVariable() override;

    KRTokenInputController& title() const { return *title_; }
    // None for the first line.
    KRNumberInputController* value() const { return value_.get(); }
    std::string titleValue() const;
    const VQColor& colorValue() const { return color_; }
    void setColorRecordUndo(const VQColor& color, bool recordUndo);

    // "Title", "Color" and, for lines with a value, "Value".
    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    void fillFromPropertyList(const platform::PropertyList& value) override;
    using KRSchemeLine::fillFromPropertyList;

    // "Value", "Color", "Title"; "" for anything else.
    std::string nameForTarget(const KRDependencyBase& target) const override;
    KRDependencyBase* targetForName(const std::string& name) const override;
    // "setColor:" besides the line's own.
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

    // The plus and minus buttons (they do not check the map's lock).
    void addLine();
    void removeLine();

    // The line's controls on the map's row: the value (a caption on the
    // first line), the title, the colour, the minus button (none on the
    // first line) and the plus button.
    std::shared_ptr<platform::View> rowControls();

protected:
    std::vector<KRInputController*> lineInputs() const override;

private:
    std::shared_ptr<KRTokenInputController> title_;
    std::shared_ptr<KRNumberInputController> value_;
    VQColor color_ = VQColor::rgb(1, 0, 0);
};

class KRColorMapDiscrete : public KRSchemeVariable<KRColorMap> {
public:
    using Ptr = std::shared_ptr<KRColorMapDiscrete>;
    using Lines = std::vector<KRColorMapDiscreteSingleLine::Ptr>;
    static constexpr const char* kType = "Color Map - Discrete";

    static Ptr createColorMapDiscreteFor(KRDocumentLink* document);
    static Ptr createFor(KRDocumentLink* document, const platform::PropertyList& propertyList);
    KRColorMapDiscrete() = default;
    ~KRColorMapDiscrete() override;
    std::string className() const override { return "KRColorMapDiscrete"; }
    std::string type() const override { return kType; }
    std::string returnType() const override { return kType; }
    // An empty range that was found.
    VQBoundingRange valueRange() const { return VQBoundingRange{0, 0, true, true}; }

    void finishConnections() override;
    void setDocument(KRDocumentLink* document) override;
    void establishDependencyConnections() override;

    // The first line stands outside the list of entries.
    const KRColorMapDiscreteSingleLine::Ptr& firstLine() const { return firstLine_; }
    Lines allLines() const { return linesOfType<KRColorMapDiscreteSingleLine>(); }
    // -1 for the first line, -2 for a line that is not the map's.
    int64_t indexOfLine(const KRColorMapDiscreteSingleLine* line) const;
    // A new entry after the given one (the first line's goes to the top), in one undo step.
    KRColorMapDiscreteSingleLine::Ptr addLineAfter(const KRColorMapDiscreteSingleLine* line);
    // Refused (with a beep and a report) for the only entry.
    bool removeLine(const KRColorMapDiscreteSingleLine::Ptr& line);

    // The ramp of the bands, cached until the next change.
    KRColorRamp::Ptr colorRamp() override;
    std::vector<VQColor> colors() const;
    using KRDocumentListener::clearCache;
    // The preview shows the colours again.
    void clearCache() override;
    // The colours as tiles in the size, inset by 1 and 2 points.
    VQDrawingGroup::Ptr previewForSize(double width, double height) const;

    // Suggestions of separating values for a range; none for a range not
    // found or with an end that is not finite.
    static std::optional<std::vector<platform::PropertyList>> suggestionsBasedOnRange(const VQBoundingRange& range);
    // The suggestion's values and titles go to the entry lines in one undo step.
    void selectMarkerScheme(const platform::PropertyList& suggestion);
    // The range of the values this map will colour: the union of what the
    // owners of its colour-map settings will draw (empty when none can say).
    VQBoundingRange rangeOfClientValues() const;
    // The suggestions for that range (an item each, tagged by its place),
    // then the client and supplier menus.
    std::shared_ptr<platform::Menu> gearMenuFor() override;
    const std::vector<platform::PropertyList>& menuSuggestions() const { return menuSuggestions_; }
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    void fillFromPropertyList(const platform::PropertyList& value) override;

    // The entries may all go (the first line stays): no refusal, and their
    // minus buttons stay on.
    bool answersListOperation(VQListDelegateOperation operation) const override;
    // The row follows the lines (their minus buttons stay as they are).
    void adjustView() override { placeRowLines(); }
    // The first line's controls, each entry's, then the preview.
    std::vector<RowLine> rowLines() override;

protected:
    LinePtr newLine() override;
    // The first line is addressed as line -1; a step for a line that is gone is reported.
    LinePtr lineForUndo(int64_t index) const override;
    std::optional<int64_t> placeForUndo(const KRListLine& line) const override;

private:
    KRColorMapDiscreteSingleLine::Ptr firstLine_;
    KRColorRamp::Ptr cachedResult_;
    // The suggestions of the gear menu last made.
    std::vector<platform::PropertyList> menuSuggestions_;
    bool connectionsFinished_ = false;
};
