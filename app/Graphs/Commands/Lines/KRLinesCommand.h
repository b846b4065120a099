#pragma once
// The straight-lines command ("Lines"): vertical lines at x values or
// horizontal lines at y values, taken from a column or a typed list, each
// across the graph region, across the whole axis region of stacked graphs,
// or between a From and a To end (constants or columns, either end may be
// infinite). Lines may carry labels, take their colours from a colour
// scheme applied to a column, be thinned by a row mask and appear in the
// legend.
//
//   KRLinesCommand.cpp           settings, stored form (older keys converted), changes, the value cache, ranges
//   +Drawing.cpp                 the lines (one colour or coloured), labels, legend sample, hits and snapping
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Settings/InputControllers/KRVariableSelectorOwner.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"

namespace platform {
class PopUpButton;
class TextField;
class View;
}  // namespace platform

class KRButtonInputController;
class KRColumnSelectorController;
class KRMiniPanel;
class KRFontInputController;
class KRLabelFormatter;
class KRLineStyleInputController;
class KRMaskInputController;
class KRNumberInputController;
class KRNumberListInputController;
class KRPointInputController;
class KRTokenInputController;
class KRVariableSelectorController;
class VQDrawingPath;

class KRLinesCommand : public KRDrawingCommand, public KRVariableSelectorOwner {
public:
    static constexpr const char* kTooManyLines = "Too many lines (%@)";
    static constexpr const char* kRowNumbersCountNoRows =
        "The row numbers place lines only beside a \"From\" or \"To\" column, which counts the rows: choose a "
        "column of places, or one of these";
    static constexpr const char* kTooManyLabels = "Too many labels in the same figure";
    // One-colour lines are one path of at most this many columns (three per line).
    static constexpr int64_t kMaxPathColumns = 50000;
    static constexpr size_t kMaxLabels = 1000;

    KRLinesCommand();
    ~KRLinesCommand() override;
    std::string className() const override { return "KRLinesCommand"; }
    std::string type() const override { return "Lines"; }
    std::optional<std::string> helpDocument() const override { return std::string("Commands/Lines"); }

    // ---- settings and stored form ----
    void createForCommandLine() override;
    void finishConnections() override;
    void setValueColumnSelection(int64_t index);
    // Older "Line Style" numbers and the missing "Extent" converted.
    static platform::PropertyList convertOldPropertyList(const platform::PropertyList& list);
    void fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    bool xUsesDateAxis() const override;
    bool yUsesDateAxis() const override;
    bool requiresXFloatAxis() const override { return !positions_.empty(); }
    bool requiresYFloatAxis() const override { return !positions_.empty(); }
    bool answers(KROwnerQuestion question) const override;
    // The colour column, which colour-scheme suggestions and a scheme made
    // from the colour setting's menu are matched against.
    KRColumnLink* columnUsedWithScheme(KRInputController& input) override;
    void newColumnSelected(KRColumnSelectorController& selector) override;
    // The base's, then the colour-well visibility and the axis selector.
    void establishDependencyConnections() override;
    // The line style's colour is not needed while a scheme colours the lines.
    void updateLineStyleVisibility();
    // Under "Extent" 2 the command covers every stacked graph along its lines.
    void updateAxisSelector();
    // The font panel's changes go to "Font Style".
    void changeFont(const std::string& fontName) override;
    void changeAllFontNames(const std::string& family) override;
    void variableSelectorCreated(KRVariableSelectorController& selector, KRVariableLink* variable) override;
    std::vector<std::string> labelsFor(const KRDependencyBase& asker) override;
    platform::PropertyList labelForTokenName(const std::string& label) override;
    bool partOfLegend() override;
    std::string legendName() const override;
    std::optional<std::string> stringForSpotLight() const override { return legendName(); }
    int64_t howManyLegendEntriesFor(const std::string& option) const override;

    KRColumnSelectorController& values() const { return *values_; }
    KRNumberListInputController& numberList() const { return *numberList_; }
    KRMenuInputController& lineType() const { return *lineType_; }
    KRMenuInputController& extent() const { return *extent_; }
    KRColumnSelectorController& from() const { return *from_; }
    KRColumnSelectorController& to() const { return *to_; }
    KRNumberInputController& fromValue() const { return *fromValue_; }
    KRNumberInputController& toValue() const { return *toValue_; }
    KRLineStyleInputController& lineStyle() const { return *lineStyle_; }
    KRColumnSelectorController& lineColor() const { return *lineColor_; }
    KRVariableSelectorController& lineColorMethod() const { return *lineColorMethod_; }
    KRColumnSelectorController& label() const { return *label_; }
    KRTokenInputController& singleLabel() const { return *singleLabel_; }
    KRMenuInputController& labelPosition() const { return *labelPosition_; }
    KRPointInputController& labelOffset() const { return *labelOffset_; }
    KRFontInputController& fontStyle() const { return *fontStyle_; }
    KRTokenInputController& legend() const { return *legend_; }
    KRMaskInputController& mask() const { return *mask_; }
    KRButtonInputController& excludeFromRangeInput() const { return *excludeFromRange_; }
    bool vertical() const { return lineType_->whichTagSelected() != 2; }
    bool betweenEnds() const { return extent_->whichTagSelected() == 3; }

    // ---- the value cache ----
    void updateCache();
    void updateCacheXLinearYLinear(bool xLinear, bool yLinear);
    void dropCache();
    void updateDataXLinearYLinear(bool xLinear, bool yLinear) override { updateCacheXLinearYLinear(xLinear, yLinear); }
    VQBoundingRange domainRangeXLinearYLinear(bool xLinear, bool yLinear) const override;
    VQBoundingRange valueRangeXLinearYLinear(bool xLinear, bool yLinear) const override;
    const std::vector<double>& positions() const { return positions_; }
    const std::vector<double>& cachedFrom() const { return cachedFrom_; }
    const std::vector<double>& cachedTo() const { return cachedTo_; }
    const std::vector<int64_t>& cachedIndex() const { return cachedIndex_; }

    // ---- drawing (+Drawing.cpp) ----
    std::shared_ptr<VQDrawingGroup> computeDrawingObjectForScale(const InfoPtr& info,
                                                                KRDrawingScratch& scratch) override;
    std::shared_ptr<VQDrawingGroup> drawingFor(const VQ1DAdezDrawingInfo& info);
    // One path node of all visible lines in the line style; none when the
    // colour is transparent, nothing is visible or there are too many lines.
    std::shared_ptr<VQDrawingBasic> constantColorLinesForScale(const VQ1DAdezDrawingInfo& info);
    // One node per visible line, coloured by the scheme for its source row;
    // the one-colour lines when the colouring cannot be made.
    std::shared_ptr<VQDrawingBasic> coloredPathForScale(const VQ1DAdezDrawingInfo& info);
    // The label texts with their magnification redraw; none without labels.
    std::shared_ptr<VQDrawingGroup> computeLabelGroup(const VQ1DAdezDrawingInfo& info);
    std::shared_ptr<VQDrawingGroup> drawLegendInto(const VQRect& rect, const VQDrawingInfo* info, double scale,
                                                   const platform::PropertyList& information) override;
    // The number of lines under a point (drawing coordinates) of the last drawing.
    int64_t hitsPoint(_Point2D point) const;
    // The lines within 4 points of a point of the last drawing, by cache
    // position (only inside the graph region when asked).
    std::vector<size_t> linesAround(_Point2D point, bool insideRegionOnly) const;

    // ---- the mouse and the list icon (+Mouse.cpp) ----
    bool addToContextMenuIfPointMatches(platform::Menu& menu, _Point2D point) override;
    bool validateMenuItem(const std::string& action) const;
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    // The table rows of the lines around a point (drawing coordinates).
    std::vector<int64_t> rowsOfLinesAround(_Point2D point) const;
    // Selects the rows of the lines at the graph's last click in the table.
    void selectedClickedLine(bool extend);
    bool handleDoubleClickAtScale(_Point2D point, double scale) override;
    void connectToMiniViewArgument(KRMiniPanel& panel, const platform::PropertyList& argument) override;
    void disconnectFromMiniView() override;
    struct MiniViews {
        std::shared_ptr<platform::View> view;
        std::shared_ptr<platform::PopUpButton> lineStyle;
        std::shared_ptr<platform::TextField> list;
    };
    const std::optional<MiniViews>& miniViews() const { return miniViews_; }
    // The 32 x 32 icon: the line style, five lines from a column (one
    // without), the ends from columns, the scheme's colours.
    std::shared_ptr<VQDrawingGroup> drawIcon();
    std::shared_ptr<VQDrawingGroup> updateIcon();
    std::shared_ptr<VQDrawingGroup> rowIconDrawing() override { return updateIcon(); }
    bool iconMarkedChanged() const { return iconMarkedChanged_; }
    void markIconChanged() { iconMarkedChanged_ = true; }
    void pointCloseBy(_Point2D point, const VQ1DAdezDrawingInfo& info, _Point2D& snapTo,
                      const platform::PropertyList& extraData) const override;

private:
    // The drawing span [start, end] along the line of line k; none when it is not drawn.
    struct Span {
        double position, start, end;
    };
    std::optional<Span> spanOf(size_t k, const VQ1DAdezDrawingInfo& info, bool forLabel) const;
    double endValue(KRNumberInputController& input, double fallback) const;
    // Why an end written as a number cannot be read; none for a number or an infinity.
    std::optional<std::string> endProblem(KRNumberInputController& input, const char* what) const;
    // A setting the lines use that cannot be read: an end (it stands at its
    // side's infinity) or the offset of labels that are drawn (they take the default).
    std::optional<std::string> unreadableSetting() const;

    std::shared_ptr<KRColumnSelectorController> values_;
    std::shared_ptr<KRNumberListInputController> numberList_;
    std::shared_ptr<KRMenuInputController> lineType_, extent_;
    std::shared_ptr<KRColumnSelectorController> from_, to_;
    std::shared_ptr<KRNumberInputController> fromValue_, toValue_;
    std::shared_ptr<KRLineStyleInputController> lineStyle_;
    std::shared_ptr<KRColumnSelectorController> lineColor_;
    std::shared_ptr<KRVariableSelectorController> lineColorMethod_;
    std::shared_ptr<KRColumnSelectorController> label_;
    std::shared_ptr<KRTokenInputController> singleLabel_;
    std::shared_ptr<KRLabelFormatter> labelFormatter_;
    std::shared_ptr<KRMenuInputController> labelPosition_;
    std::shared_ptr<KRPointInputController> labelOffset_;
    std::shared_ptr<KRFontInputController> fontStyle_;
    std::shared_ptr<KRTokenInputController> legend_;
    std::shared_ptr<KRMaskInputController> mask_;
    std::shared_ptr<KRButtonInputController> excludeFromRange_;

    std::optional<MiniViews> miniViews_;
    std::shared_ptr<VQDrawingGroup> icon_;
    bool iconMarkedChanged_ = true;

    bool cacheBuilt_ = false;
    std::vector<double> positions_, cachedFrom_, cachedTo_;
    std::vector<int64_t> cachedIndex_;
    VQBoundingRange valueRange_ = VQBoundingRangeCreateInvalid(), valueRangePositive_ = VQBoundingRangeCreateInvalid(),
                    fromToRange_ = VQBoundingRangeCreateInvalid();
    int64_t serialValue_ = -1, serialFrom_ = -1, serialTo_ = -1, serialM_ = -1;
    bool xIsLinear_ = false, yIsLinear_ = false;
};
