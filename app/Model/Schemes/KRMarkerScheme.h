#pragma once
// A marker scheme: a document variable of type "Marker Scheme" that
// chooses a point marker for every row of a column by rules. Each line
// pairs a condition (a value, a range with open or closed ends, or a text
// pattern) with a marker style and a title; the first line that matches a
// row decides, and a row that no line matches gets none (-1). Matching is
// computed afresh on every call (no cache), with the rules shared with the
// colour scheme.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/Model/Schemes/KRColorSchemeMatching.h"
#include "app/Model/Schemes/KRSchemeRuleLine.h"
#include "app/Model/Schemes/KRSchemeVariable.h"

class KRColumnLink;
class KRMarkerScheme;
class KRMenuInputController;
class KRNumberInputController;
class KRRangeInputController;
class KRTextInputController;
class VQIntArrayContainer;

class KRMarkerSchemeSingleLine : public KRSchemeRuleLine {
public:
    using Ptr = std::shared_ptr<KRMarkerSchemeSingleLine>;
    static constexpr const char* kDragType = "KRMarkerSchemeLine";

    // Title "", kind 1, marker 2 (circle), value "1", range "0,1", pattern "*".
    static Ptr createNewFor(KRMarkerScheme* scheme);
    static Ptr createNewCommandLineFor(KRMarkerScheme* scheme) { return createNewFor(scheme); }
    KRMarkerSchemeSingleLine();
    ~KRMarkerSchemeSingleLine() override;
    std::string className() const override { return "KRMarkerSchemeSingleLine"; }
    std::string entryClassName() const override { return className(); }

    void setParent(KRMarkerScheme* scheme);
    KRMarkerScheme* owningVariable() const;
    KRVariableLink* insideVariable() override;

    KRTextInputController& title() const { return *title_; }
    KRMenuInputController& pointStyle() const { return *pointStyle_; }
    std::string titleValue() const override;
    void setTitleRecordUndo(const std::string& title, bool recordUndo) override;
    int32_t markerStyle() const;

    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    void fillFromPropertyList(const platform::PropertyList& value) override;
    using KRSchemeLine::fillFromPropertyList;

    // "Title", "Type", "Value", "Range", "Match", "Marker".
    std::string nameForTarget(const KRDependencyBase& target) const override;
    KRDependencyBase* targetForName(const std::string& name) const override;

    void addLine();
    void removeLine();

protected:
    std::vector<KRInputController*> lineInputs() const override;

private:
    std::shared_ptr<KRTextInputController> title_;
    std::shared_ptr<KRMenuInputController> pointStyle_;
};

class KRMarkerScheme : public KRSchemeVariable<KRVariable> {
public:
    using Ptr = std::shared_ptr<KRMarkerScheme>;
    using Lines = std::vector<KRMarkerSchemeSingleLine::Ptr>;
    static constexpr const char* kType = "Marker Scheme";

    static Ptr createMarkerSchemeFor(KRDocumentLink* document);
    static Ptr createFor(KRDocumentLink* document, const platform::PropertyList& propertyList);
    KRMarkerScheme() = default;
    ~KRMarkerScheme() override;
    std::string className() const override { return "KRMarkerScheme"; }
    std::string type() const override { return kType; }
    std::string returnType() const override { return kType; }

    void finishConnections() override;

    Lines allLines() const { return linesOfType<KRMarkerSchemeSingleLine>(); }
    int64_t indexOfLine(const KRMarkerSchemeSingleLine* line) const { return indexOfListLine(line); }
    // A new line after the given one, in one undo step of its own.
    KRMarkerSchemeSingleLine::Ptr addLineAfter(const KRMarkerSchemeSingleLine* line);
    // Refused (with a beep) for the only line.
    bool removeLine(const KRMarkerSchemeSingleLine::Ptr& line);

    // The marker style of each line, in order.
    std::vector<int32_t> markerList() const;
    // Whether any line's style has a fill (a border); false for no lines.
    bool containsFill() const;
    bool containsBorder() const;
    // One line index per examined row (the listed rows, or rows 0 to
    // maximum - 1); none without a column, an empty container for no rows.
    std::shared_ptr<VQIntArrayContainer> matchMarkerBasedOnWhichRowsMaxNumber(KRColumnLink* column,
                                                                             const VQIntArrayContainer* rows,
                                                                             int64_t maximum);

    // One group per line that takes points (marker style, title, scalars);
    // on any text column only pattern lines count.
    std::vector<KRSchemePointGroup> splitPointsPointScalarVariableColumn(const VQContainerPointCollection2D& points,
                                                                         const VQDoubleArrayContainer* scalars,
                                                                         KRColumnLink* column);
    // A suggestion ("Title", "Entries" of {"String", "Tag", "Title"}) applied to the lines in one undo step.
    void applySuggestion(const platform::PropertyList& suggestion);

    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    void fillFromPropertyList(const platform::PropertyList& value) override;

    // ---- the row ----
    // Two lines per rule: its marker, and its kind with its input.
    std::vector<RowLine> rowLines() override;
    // The rows' lines follow the rules.
    void adjustView() override;

protected:
    LinePtr newLine() override;

private:
    bool connectionsFinished_ = false;
};
