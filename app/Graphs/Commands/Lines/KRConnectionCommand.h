#pragma once
// The connection command ("Connection"): for every kept data row one
// connection from (X1, Y1) to (X2, Y2) — a straight segment, a step line or
// an S-shaped curve — with optional bars, arrow heads or round caps, a
// per-row width and colour from columns, and a label per row or one for
// all. Each coordinate is a number column or, without one, a typed number.
//
//   KRConnectionCommand.cpp          settings, changes, the row table and its ranges
//   +Drawing.cpp                     straight lines, steps, curves, end caps, arrows and labels
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Settings/InputControllers/KRVariableSelectorOwner.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"

class KRColumnSelectorController;
class KRFontInputController;
class KRLabelFormatter;
class KRLineStyleInputController;
class KRMaskInputController;
class KRNumberInputController;
class KRTokenInputController;
class KRVariableSelectorController;
class VQDrawingPathFromObj;
class VQDrawingStyleCurve;

// The five points of a closed arrow head, tip first and last.
using KRConnectionArrowHead = std::array<_Point2D, 5>;

class KRConnectionCommand : public KRDrawingCommand, public KRVariableSelectorOwner {
public:
    static constexpr const char* kNonFiniteCoordinates = "One or more of the coordinates is non-finite";
    static constexpr const char* kNonFiniteTyped = "Using a non-finite number as one of the coordinates";
    static constexpr const char* kEmptyColumns = "One or more of the columns you specified for a coordinate is empty";
    static constexpr const char* kNoLengthMask =
        "Could not determine how many lines should be selected.  You are only using the row column, which has no length";
    static constexpr const char* kNoLength =
        "Could not determine how many lines should be selected.  You are only using the row column, which has no "
        "length.";
    static constexpr const char* kAllEmpty = "The columns are all empty, nothing is drawn";
    static constexpr int64_t kMostRows = 10'000'000;
    static constexpr size_t kMostLabels = 4001;
    static constexpr const char* kRampNeedsNumbers = "This color scheme only works for numerical columns.";
    static constexpr const char* kSchemeIgnored =
        "Since this is not a numerical columnn the color scheme will be ignored.";
    // The tabs of the mask and colour/width panels.
    static constexpr const char* kColumnTab = "Column";
    static constexpr const char* kConstantTab = "Constant";

    KRConnectionCommand();
    ~KRConnectionCommand() override;
    std::string className() const override { return "KRConnectionCommand"; }
    std::string type() const override { return "Connection"; }
    std::optional<std::string> helpDocument() const override { return std::string("Commands/Connect"); }

    // ---- settings ----
    void createForCommandLine() override;
    void finishConnections() override;
    // The base's, then what the panel shows for the columns chosen.
    void establishDependencyConnections() override;
    void fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    bool xUsesDateAxis() const override;
    bool yUsesDateAxis() const override;
    bool answers(KROwnerQuestion question) const override;
    // The colour column, which colour-scheme suggestions and a scheme made
    // from the colour setting's menu are matched against.
    KRColumnLink* columnUsedWithScheme(KRInputController& input) override;
    void variableSelectorCreated(KRVariableSelectorController& selector, KRVariableLink* variable) override;
    std::vector<std::string> labelsFor(const KRDependencyBase& asker) override;
    platform::PropertyList labelForTokenName(const std::string& label) override;
    VQBoundingRange rangeOfSliderFor(KRNumberInputController& input) override;
    double valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange& range,
                                               double proposed) override;

    // ---- the settings panel as a model (+Panel.cpp) ----
    // The line style needs no colour with a "Color From" column and no width with a width column.
    void updateLineStyleVisibility();
    // "Column" while any coordinate has a column, else "Constant".
    void updateMaskViewVisibility();
    const std::string& panelTab() const { return panelTab_; }
    void newColumnSelected(KRColumnSelectorController& selector) override;
    // Notices that a colour ramp cannot colour a text column.
    void userSelectedANewColumn(KRColumnSelectorController& selector) override;
    void userSelectedANewVariable(KRVariableSelectorController& selector) override;
    // The 32 x 32 icon in the line type, style and scheme colours.
    std::shared_ptr<VQDrawingGroup> drawIcon();
    std::shared_ptr<VQDrawingGroup> updateIcon();
    std::shared_ptr<VQDrawingGroup> rowIconDrawing() override { return updateIcon(); }
    bool iconMarkedChanged() const { return iconMarkedChanged_; }
    void markIconChanged() { iconMarkedChanged_ = true; }

    // The coordinate inputs by number: 0 X1, 1 Y1, 2 X2, 3 Y2.
    KRColumnSelectorController& coordinate(int i) const { return *columns_[size_t(i)]; }
    KRNumberInputController& typedValue(int i) const { return *typed_[size_t(i)]; }
    KRLineStyleInputController& lineStyle() const { return *lineStyle_; }
    KRMaskInputController& mask() const { return *mask_; }
    KRMenuInputController& lineType() const { return *lineType_; }
    KRMenuInputController& endCaps() const { return *endCaps_; }
    KRMenuInputController& endCapSize() const { return *endCapSize_; }
    KRMenuInputController& straightLineType() const { return *straightLineType_; }
    KRNumberInputController& middleOffset() const { return *middleOffset_; }
    KRMenuInputController& middleGapTextRotation() const { return *middleGapTextRotation_; }
    KRMenuInputController& labelRotation() const { return *labelRotation_; }
    KRMenuInputController& curvedLineType() const { return *curvedLineType_; }
    KRMenuInputController& stepLineType() const { return *stepLineType_; }
    KRColumnSelectorController& colorFrom() const { return *colorFrom_; }
    KRColumnSelectorController& lineWidthVariable() const { return *lineWidthVariable_; }
    KRNumberInputController& lineWidthScale() const { return *lineWidthScale_; }
    KRVariableSelectorController& colorScheme() const { return *colorScheme_; }
    KRColumnSelectorController& labels() const { return *labels_; }
    KRTokenInputController& singleLabel() const { return *singleLabel_; }
    KRFontInputController& labelFont() const { return *labelFont_; }

    // ---- the row table ----
    void updateCache();
    void updateCacheXLinearYLinear(bool xLinear, bool yLinear);
    void dropCache();
    void updateDataXLinearYLinear(bool xLinear, bool yLinear) override { updateCacheXLinearYLinear(xLinear, yLinear); }
    VQBoundingRange domainRangeXLinearYLinear(bool, bool) const override { return domainRange_; }
    VQBoundingRange valueRangeXLinearYLinear(bool, bool) const override { return valueRange_; }
    // One connection per entry: x1, y1, x2, y2 and, with a width column, the width.
    struct Row {
        double x1, y1, x2, y2, width;
        int64_t source;  // the data row; -1 for typed values
    };
    const std::optional<std::vector<Row>>& rowTable() const { return table_; }
    bool hasWidthRow() const { return hasWidth_; }

    // ---- drawing (+Drawing.cpp) ----
    static double capSizeFromLineWidthTag(double width, int32_t tag);
    double capSizeFromLineWidth(double width) const;
    // A closed arrow head with its tip at the point, pointing along the angle.
    static std::shared_ptr<VQDrawingPathFromObj> createArrowAtAngleSize(_Point2D tip, double angle, double size);
    std::shared_ptr<VQDrawingGroup> computeDrawingObjectForScale(const InfoPtr& info,
                                                                KRDrawingScratch& scratch) override;
    std::shared_ptr<VQDrawingGroup> drawingFor(const VQ1DAdezDrawingInfo& info);

private:
    struct Context;
    // One connection in drawing coordinates.
    struct Drawn;
    void drawStraight(Context& c, const std::vector<Drawn>& list);
    void addHeadNodes(Context& c, std::vector<KRConnectionArrowHead>& heads);
    void drawSteps(Context& c, const std::vector<Drawn>& list);
    void drawCurves(Context& c, const std::vector<Drawn>& list);
    std::optional<std::string> labelFor(const Context& c, size_t position, int64_t source) const;
    void addLabel(Context& c, const std::string& text, _Point2D at, int alignment, int vAlignment, double rotation);

    std::shared_ptr<KRColumnSelectorController> columns_[4];
    std::shared_ptr<KRNumberInputController> typed_[4];
    std::shared_ptr<KRLineStyleInputController> lineStyle_;
    std::shared_ptr<KRMaskInputController> mask_;
    std::shared_ptr<KRMenuInputController> lineType_, endCaps_, endCapSize_, straightLineType_;
    std::shared_ptr<KRNumberInputController> middleOffset_;
    std::shared_ptr<KRMenuInputController> middleGapTextRotation_, labelRotation_, curvedLineType_, stepLineType_;
    std::shared_ptr<KRColumnSelectorController> colorFrom_, lineWidthVariable_;
    std::shared_ptr<KRNumberInputController> lineWidthScale_;
    std::shared_ptr<KRVariableSelectorController> colorScheme_;
    std::shared_ptr<KRLabelFormatter> labelFormatter_;
    std::shared_ptr<KRColumnSelectorController> labels_;
    std::shared_ptr<KRTokenInputController> singleLabel_;
    std::shared_ptr<KRFontInputController> labelFont_;

    std::string panelTab_ = kConstantTab;
    std::shared_ptr<VQDrawingGroup> icon_;
    bool iconMarkedChanged_ = true;

    std::optional<std::vector<Row>> table_;
    bool hasWidth_ = false;
    VQBoundingRange domainRange_ = VQBoundingRangeCreateInvalid(), valueRange_ = VQBoundingRangeCreateInvalid();
    int64_t serials_[7] = {-1, -1, -1, -1, -1, -1, -1};
    bool xLinearCached_ = true, yLinearCached_ = true;
};
