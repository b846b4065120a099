#pragma once
// The bracket command ("Bracket"): a square bracket or a curly brace with an
// optional label, marking a span of the graph. It lies between two points
// (running horizontally or vertically, its bar placed by a connector), or
// beside one of the plot's four edges spanning a range of the adjacent axis.
// It reads no columns: everything it draws comes from its own settings.
//
//   KRBracketCommand.cpp        settings, changes, names, ranges, margins, read-outs, sliders
//   +Shapes.cpp                 the four whole braces as path nodes
//   +Drawing.cpp                the six placements, labels, cropping
//   +Icon.cpp                   the 32 x 32 list icon
//   +Mouse.cpp                  dragging points, the whole bracket and range ends
//   +Storage.cpp                older keys and damaged stored values
//
// "Position" tags: 1 Horizontal, 2 Vertical, 3 Left, 4 Right, 5 Above, 6
// Below. "Bracket Type" 2 is a brace, any other a square bracket. "Label
// Position" 2 puts the label on the bar. Connector tags 1 to 5: beyond the
// outer point, before the inner point, from the plot's far edge, from its
// near edge, at a typed coordinate.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Model/CommandBase/KRDerivedDataGuard.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQRect.h"

namespace platform {
class View;
}  // namespace platform
class KRButtonInputController;
class KRColorSelectorController;
class KRFontInputController;
class KRNumberInputController;
class KRPointInputController;
class KRRangeInputController;
class KRTokenInputController;
class VQDrawingGroup;
class VQDrawingPathFromCGPath;

class KRBracketCommand : public KRDrawingCommand {
public:
    static constexpr int32_t kHorizontal = 1, kVertical = 2, kLeft = 3, kRight = 4, kAbove = 5, kBelow = 6;

    KRBracketCommand();
    ~KRBracketCommand() override;
    std::string className() const override { return "KRBracketCommand"; }
    std::string type() const override { return "Bracket"; }
    std::optional<std::string> helpDocument() const override { return std::string("Commands/Bracket"); }
    // The position's name ("Horizontal" … "Below"); "" for another tag.
    std::string rowTitle() const override;
    std::optional<std::string> stringForSpotLight() const override;

    // ---- the braces (+Shapes.cpp): none when nothing lies in the clip ----
    static std::shared_ptr<VQDrawingPathFromCGPath> horizontalBraceAboveStartTipEndClip(_Point2D s, _Point2D t,
                                                                                        _Point2D e, const VQRect& clip);
    static std::shared_ptr<VQDrawingPathFromCGPath> horizontalBraceBelowStartTipEndClip(_Point2D s, _Point2D t,
                                                                                        _Point2D e, const VQRect& clip);
    static std::shared_ptr<VQDrawingPathFromCGPath> horizontalBraceRightStartTipEndClip(_Point2D s, _Point2D t,
                                                                                        _Point2D e, const VQRect& clip);
    static std::shared_ptr<VQDrawingPathFromCGPath> horizontalBraceLeftStartTipEndClip(_Point2D s, _Point2D t,
                                                                                       _Point2D e, const VQRect& clip);

    // ---- settings ----
    void createForCommandLine() override;
    void finishConnections() override;
    void fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void selectText();
    void changeFontName(const std::string& family);

    KRColorSelectorController& lineColor() const { return *lineColor_; }
    KRNumberInputController& lineWidth() const { return *lineWidth_; }
    KRTokenInputController& label() const { return *label_; }
    KRFontInputController& fontStyle() const { return *fontStyle_; }
    KRFontInputController& fontStyleForLabel() const { return *fontStyle_; }
    KRMenuInputController& labelPosition() const { return *labelPosition_; }
    KRNumberInputController& labelOffset() const { return *labelOffset_; }
    KRMenuInputController& positionType() const { return *positionType_; }
    KRMenuInputController& bracketType() const { return *bracketType_; }
    KRMenuInputController& horizontalConnector() const { return *horizontalConnector_; }
    KRNumberInputController& horizontalPixelOffset() const { return *horizontalPixelOffset_; }
    KRNumberInputController& horizontalCoordinate() const { return *horizontalCoordinate_; }
    KRNumberInputController& axisOffset() const { return *axisOffset_; }
    KRNumberInputController& axisHeight() const { return *axisHeight_; }
    KRMenuInputController& verticalConnector() const { return *verticalConnector_; }
    KRNumberInputController& verticalPixelOffset() const { return *verticalPixelOffset_; }
    KRNumberInputController& verticalCoordinate() const { return *verticalCoordinate_; }
    KRPointInputController& startingPointHoriz() const { return *startingPointHoriz_; }
    KRPointInputController& endingPointHoriz() const { return *endingPointHoriz_; }
    KRPointInputController& startingPointVert() const { return *startingPointVert_; }
    KRPointInputController& endingPointVert() const { return *endingPointVert_; }
    KRRangeInputController& axisRangeHoriz() const { return *axisRangeHoriz_; }
    KRRangeInputController& axisRangeVert() const { return *axisRangeVert_; }
    KRButtonInputController& allowDragging() const { return *allowDragging_; }

    int32_t position() const;
    // |"Line Width"| when finite; 1 otherwise.
    double lineWidthValue() const;

    // ---- ranges, margins, read-outs, sliders (KRBracketCommand.cpp) ----
    void updateDataXLinearYLinear(bool xLinear, bool yLinear) override;
    VQBoundingRange domainRangeXLinearYLinear(bool xLinear, bool yLinear) const override;
    VQBoundingRange valueRangeXLinearYLinear(bool xLinear, bool yLinear) const override;
    double spaceForPlotTitle() const override;
    std::optional<double> spaceBelowAxis() const override;
    double spaceForYAxisTickMarksOnLeft() const override;
    double spaceToTheRight() const override;
    std::vector<std::string> numericalValueNames() override;
    // {"Number": value}, {} for a name or position without one, or
    // {"Circular": "YES"} while a read-out of this bracket is being computed.
    std::optional<platform::PropertyList> numericalValueFor(const std::string& name) override;
    KRDerivedDataGuard& lockForDerivedData() { return derivedDataGuard_; }
    VQBoundingRange rangeOfSliderFor(KRNumberInputController& input) override;
    double valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange& range,
                                               double proposed) override;

    // ---- drawing (+Drawing.cpp) ----
    std::shared_ptr<VQDrawingGroup> computeDrawingObjectForScale(const InfoPtr& info, KRDrawingScratch& scratch) override;
    std::shared_ptr<VQDrawingGroup> drawingFor(const VQ1DAdezDrawingInfo& info);

    // ---- icon (+Icon.cpp): redrawn only when marked changed ----
    std::shared_ptr<VQDrawingGroup> updateIcon();
    std::shared_ptr<VQDrawingGroup> rowIconDrawing() override { return updateIcon(); }
    bool iconNeedsUpdate() const { return iconChangedFlag_; }

    // ---- mouse (+Mouse.cpp) ----
    bool respondToMouseDownAt(_Point2D point, platform::PropertyList& dragRecord) override;
    // The open hand over a horizontal or vertical bracket and its ends.
    std::optional<platform::Cursor> cursorForPressAt(_Point2D point, double scale) const override;
    void mouseMovedFirstEvent(_Point2D point, bool firstEvent, platform::PropertyList& dragRecord) override;
    bool handleDoubleClickAtScale(_Point2D, double) override { return false; }

    // ---- the settings panel (+Panel.cpp) ----
    // "Bracket Command": made on first use from a fresh twin.
    void containingView();
    std::shared_ptr<platform::View> settingsPanel() override;
    // The panel once made; its row shows it while open.
    const std::shared_ptr<platform::View>& panelView() const { return panelView_; }
    bool panelExists() const { return panelView_ != nullptr; }
    // "Wrong type - %@" for a twin of another kind.
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    void clearView() override;

private:
    struct Settings;
    Settings readSettings();
    std::shared_ptr<VQDrawingGroup> betweenPoints(const Settings& s, const VQ1DAdezDrawingInfo& info);
    std::shared_ptr<VQDrawingGroup> besideYRange(const Settings& s, const VQ1DAdezDrawingInfo& info);
    std::shared_ptr<VQDrawingGroup> besideXRange(const Settings& s, const VQ1DAdezDrawingInfo& info);
    // Why a setting the bracket draws with cannot be read; none when all can.
    std::optional<std::string> unreadableSetting() const;
    // The active pair of points (by position); none when one is missing.
    std::optional<std::pair<_Point2D, _Point2D>> activePoints() const;
    double margin() const;
    // The five lengths whose sliders run around their value.
    bool isLength(const KRNumberInputController& input) const;
    bool pressOnPoints(_Point2D m, double T, const VQ1DAdezDrawingInfo& info, platform::PropertyList& drag);
    bool pressOnRange(_Point2D m, double T, const VQ1DAdezDrawingInfo& info, platform::PropertyList& drag);
    void dragRange(_Point2D d, bool x, bool start, bool firstEvent, const platform::PropertyList& drag,
                   const VQ1DAdezDrawingInfo& info);

    std::shared_ptr<KRColorSelectorController> lineColor_;
    std::shared_ptr<KRNumberInputController> lineWidth_;
    std::shared_ptr<KRTokenInputController> label_;
    std::shared_ptr<KRFontInputController> fontStyle_;
    std::shared_ptr<KRMenuInputController> labelPosition_;
    std::shared_ptr<KRNumberInputController> labelOffset_;
    std::shared_ptr<KRMenuInputController> positionType_, bracketType_, horizontalConnector_;
    std::shared_ptr<KRNumberInputController> horizontalPixelOffset_, horizontalCoordinate_, axisOffset_, axisHeight_;
    std::shared_ptr<KRMenuInputController> verticalConnector_;
    std::shared_ptr<KRNumberInputController> verticalPixelOffset_, verticalCoordinate_;
    std::shared_ptr<KRPointInputController> startingPointHoriz_, endingPointHoriz_, startingPointVert_, endingPointVert_;
    std::shared_ptr<KRRangeInputController> axisRangeHoriz_, axisRangeVert_;
    std::shared_ptr<KRButtonInputController> allowDragging_;

    KRDerivedDataGuard derivedDataGuard_;
    std::optional<std::pair<_Point2D, _Point2D>> rangePoints_;
    std::shared_ptr<VQDrawingGroup> icon_;
    std::shared_ptr<platform::View> panelView_;
    bool iconChangedFlag_ = true;
};
