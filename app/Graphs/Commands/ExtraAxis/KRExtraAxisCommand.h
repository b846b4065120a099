#pragma once
// The extra axis command ("Extra Axis"): one more axis that labels the
// graph's x (a horizontal axis) or y (a vertical axis) in converted units,
// v = a·x + b: another length unit, another temperature scale, or a shifted
// origin and unit. It lies inside the graph at a coordinate, beyond the main
// axis's titles, beside the graph box or above the plot title, computes its
// ticks with the main axis's machinery, draws its line, arrows, numbers,
// tick marks, grid lines and title through the style sheet, and tells the
// graph's layout how much room it needs.
//
//   KRExtraAxisCommand.cpp        settings, identity, changes, stored form, sliders
//   +Conversion.cpp               the conversion, crossings, tick description, room
//   +Drawing.cpp                  the drawing
//   KRExtraAxisUnits+Table.cpp    the unit names the unit-ratio numbers know
//
// "Axis Location" tags: 1 inside, 2 beyond the main axis's titles (numbers
// facing away), 3 the same line (numbers facing the graph), 4 below (left
// of) the box, 5 above (right of) the box, 6 above the plot title's line,
// 7 on it (x axes only).
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/Graphs/Commands/Base/Axes/KRAxisTickCaller.h"
#include "app/Graphs/Commands/Base/Axes/KRAxisTickChoice.h"
#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Foundation/Utilities/Dependency/KRNoticeFollowing.h"
#include "shared/Drawing/Support/VQAxis.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"

class KRAxisSettings;
class KRMiniPanel;
namespace platform {
class PopUpButton;
class TabView;
class TextField;
class View;
}  // namespace platform
class KRButtonInputController;
class KRColorSelectorController;
class KRColumnSelectorController;
class KRFontInputController;
class KRLineStyleInputController;
class KRMenuInputController;
class KRNumberInputController;
class KRNumberListInputController;
class KRRangeInputController;
class KRRotationInputController;
class KRStyleSettingsGraph;
class KRTextInputController;
class KRTokenInputController;

// The unit names "Graph Units" and "Axis Units" know, with their sizes in
// metres (the program's compiled "Constants" table).
const std::map<std::string, double>& KRExtraAxisUnits();

class KRExtraAxisCommand : public KRDrawingCommand, public KRAxisTickCaller {
public:
    enum Conversion { kNoConversion = 1, kUnitRatio = 2, kTemperature = 3, kOriginUnit = 4 };
    enum Temperature { kCelsius = 1, kFahrenheit = 2, kKelvin = 3 };
    enum AxisType { kXAxis = 1, kYAxis = 2 };
    enum Location { kInside = 1, kBeyondTitles = 2, kOnTitleLine = 3, kBelowOrLeft = 4, kAboveOrRight = 5,
                    kAbovePlotTitle = 6, kOnPlotTitle = 7 };

    // The conversion v = a·x + b from graph values x to axis values v.
    struct Scaling {
        double a = 1, b = 0;
    };

    KRExtraAxisCommand();
    ~KRExtraAxisCommand() override;
    std::string className() const override { return "KRExtraAxisCommand"; }
    std::string type() const override { return "Extra Axis"; }
    std::optional<std::string> helpDocument() const override { return std::string("Commands/ExtraAxis"); }

    // ---- settings (KRExtraAxisCommand.cpp) ----
    void createForCommandLine() override;
    void finishConnections() override;
    void setDocument(KRDocumentLink* document) override;
    // A change of the hide or exclude switch, the location, or (for a
    // standard axis) the range or position also redraws the standard axes
    // of the other direction: their zero crossing depends on this one.
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void removingDrawingCommand(KRCommandLink& command) override;
    // Older lists: no "Unit Conversion" means the unit ratio; "Draw Grid
    // Lines" becomes a "same as" major grid; "Orientation" a label rotation.
    void fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) override;
    static platform::PropertyList convertOldPropertyList(const platform::PropertyList& list);
    VQBoundingRange rangeOfSliderFor(KRNumberInputController& input) override;
    double valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange& range,
                                               double proposed) override;
    // Turns a new extra axis into a y axis (no undo step of its own).
    void switchToYAxis();
    // Added from the menus: placed on the free side of the plot (an x axis
    // above it, a y axis right of it), off the plotted points; a second
    // extra axis becomes a y axis when the graph has an x one there or
    // inside it and no such y one.
    void adaptToGraph(const DataDocumentDrawing& graph) override;
    // Takes over the controls of a twin of this class ("Wrong type - %@" for
    // another class) and shows the icon anew; disconnectUI drops them.
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    // The reciprocal scale is stored under its old misspelt key, which
    // documents keep; its line says what it is.
    std::string settingLineTitle(const std::string& name) const override;

    // Row state: the icon shown ("Extra X Axis" or "Extra Y Axis"), the
    // location tab (0 inside, 1 offset, 2 other) and the titles of the
    // location menu's items 4 and 5.
    void updateAxisIcon();
    void updateViews();

    // The small floating panel a double click on the axis opens ("Extra
    // Axis"): the units, the numbers' prefix, suffix and exclusions, what is
    // drawn, and the location's own number (the position inside, or the
    // offset) on the page the location picks (+MiniPanel.cpp).
    struct MiniViews {
        std::shared_ptr<platform::View> view;
        std::shared_ptr<platform::TextField> unitGraph, unitAxis, exclude, prefix, suffix, positionInside, titleOffset;
        std::shared_ptr<platform::PopUpButton> drawingStyle;
        std::shared_ptr<platform::TabView> location;
    };
    void connectToMiniViewArgument(KRMiniPanel& panel, const platform::PropertyList& argument) override;
    void disconnectFromMiniView() override;
    const std::optional<MiniViews>& miniViews() const { return miniViews_; }
    int32_t axisNumberDisplayed() const { return axisNumberDisplayed_; }
    int32_t locationTab() const { return locationTab_; }
    std::string imageName() const override { return axisType() == kXAxis ? "Extra X Axis" : "Extra Y Axis"; }
    std::pair<std::string, std::string> locationTitles() const;

    int32_t axisType() const;
    int32_t axisLocation() const;
    int32_t drawingStyle() const;
    int32_t tickChoice() const;

    // ---- conversion and queries (+Conversion.cpp) ----
    // None when the numbers the choice needs are missing or not finite.
    std::optional<Scaling> scaling() const;
    // The first number, range or list the axis is drawn with whose text
    // cannot be read (it stands at its default or draws nothing); none when all can.
    std::optional<std::string> unreadableSetting() const;
    static Scaling temperatureScaling(int32_t graphScale, int32_t axisScale);
    static Scaling originUnitScaling(std::optional<double> origin, std::optional<double> unit);
    bool isStandardXAxis() const { return axisLocation() == kInside && axisType() == kXAxis; }
    bool isStandardYAxis() const { return axisLocation() == kInside && axisType() == kYAxis; }
    bool axisBelow() const { return axisType() == kXAxis && axisLocation() == kBelowOrLeft; }
    bool axisAbove() const { return axisType() == kXAxis && axisLocation() == kAboveOrRight; }
    bool axisLeft() const { return axisType() == kYAxis && axisLocation() == kBelowOrLeft; }
    bool axisRight() const { return axisType() == kYAxis && axisLocation() == kAboveOrRight; }
    // The "Position Inside" number, 0 without one.
    double axisAtValue() const;
    VQBoundingRange valueRangeXLinearYLinear(bool xLinear, bool yLinear) const override;
    VQBoundingRange domainRangeXLinearYLinear(bool xLinear, bool yLinear) const override;
    // Whether another axis crossing this one at the graph coordinate v lies
    // strictly inside its drawn range (unit ratio or no conversion only).
    bool containsValueInsideRange(double v) const;
    // What the tick computation is told of the tick choice.
    platform::PropertyList locations() const;
    KRAxisTickChoice tickChoiceSettings() const { return KRAxisTickChoiceOf(*this); }
    template <class Axis>
    friend KRAxisTickChoice KRAxisTickChoiceOf(const Axis& a);
    friend struct KRAxisTickSettings;
    void setAutomaticFormatForXAxis(VQAxis& axis) const override;
    void setAutomaticFormatForYAxis(VQAxis& axis) const override;
    KRColumnLink* categoryLabelColumn(bool xAxis) const override;
    // The room the axis takes, in points; 0 while the command is drawn only
    // by the Magnify command.
    double spaceForPlotTitle() const override;
    double spaceForXAxis() const override;
    double spaceForYAxis() const override;
    std::optional<double> spaceBelowAxis() const override;
    std::optional<double> spaceAboveAxis() const override;
    std::optional<double> spaceLeftOfAxis() const override;
    std::optional<double> spaceRightOfAxis() const override;
    // What the layout reads for the sides: a left axis's ticks, offset and
    // numbers; a right axis's room.
    double spaceForYAxisTickMarksOnLeft() const override;
    double spaceToTheRight() const override { return spaceRightOfAxis().value_or(0); }
    double spaceForXNumbers(bool twoLines) const;
    double spaceForYNumbers() const;
    // The axis font's size.
    double axisFontSize() const;

    // ---- drawing (+Drawing.cpp) ----
    // An extra x axis is recomputed on every pass.
    bool ifCacheIsInvalid() const override { return axisType() == kXAxis; }
    std::shared_ptr<VQDrawingGroup> computeDrawingObjectForScale(const InfoPtr& info, KRDrawingScratch& scratch) override;
    // The box of the whole axis as drawn with the information: its numbers
    // turned and shrunk as they will be, its title, line and ticks.
    std::optional<VQRect> extentAroundThePlot(const InfoPtr& info) override;

    KRMenuInputController& unitConversion() const { return *unitConversion_; }
    KRNumberInputController& unitInGraph() const { return *unitInGraph_; }
    KRNumberInputController& unitForAxis() const { return *unitForAxis_; }
    KRMenuInputController& temperatureInGraph() const { return *temperatureInGraph_; }
    KRMenuInputController& temperatureInAxis() const { return *temperatureInAxis_; }
    KRNumberInputController& originUnitOrigin() const { return *originUnit_Origin_; }
    KRNumberInputController& originUnitUnit() const { return *originUnit_Unit_; }
    KRMenuInputController& axisTypeSetting() const { return *axisType_; }
    KRMenuInputController& axisLocationSetting() const { return *axisLocation_; }
    KRRangeInputController& axisRange() const { return *axisRange_; }
    KRNumberInputController& positionInside() const { return *positionInside_; }
    KRNumberInputController& titleOffset() const { return *titleOffset_; }
    KRNumberInputController& axisLineWidth() const { return *axisLineWidth_; }
    KRNumberInputController& labelOffset() const { return *labelOffset_; }
    KRNumberInputController& xLabelHeightExactly() const { return *xLabelHeightExactly_; }
    KRNumberInputController& yLabelWidthExactly() const { return *yLabelWidthExactly_; }
    KRMenuInputController& drawingStyleSetting() const { return *drawingStyle_; }
    KRMenuInputController& tickChoiceSetting() const { return *tickChoice_; }
    KRLineStyleInputController& majorGridLines() const { return *majorGridLines_; }
    KRLineStyleInputController& minorGridLines() const { return *minorGridLines_; }
    KRTokenInputController& axisTitle() const { return *axisTitle_; }

private:
    struct Frame;  // +Drawing.cpp: what one drawing pass computes
    KRStyleSettingsGraph* graphStyle() const;
    KRAxisSettings* mainAxis() const;
    // The "Title Offset" number, 0 without one or when not finite.
    double offset() const;
    void setAutomaticFormat(VQAxis& axis) const;
    void tellCrossingAxes(KRVisitedSet& visited);
    // The small panel's page for the location now (locationTab).
    void showMiniLocationPage();
    // +Drawing.cpp
    bool place(const VQ1DAdezDrawingInfo& info, Frame& f);
    VQAxis::Ptr tickSets(const VQ1DAdezDrawingInfo& info, Frame& f, VQAxis::Ptr& between);
    void addCrossings(Frame& f) const;
    void addEndNumbersAtBox(const VQ1DAdezDrawingInfo& copy, const VQAxis& marks, Frame& f) const;
    void addLineAndArrows(const VQ1DAdezDrawingInfo& info, Frame& f, VQDrawingGroup& group) const;
    void addTitle(const VQ1DAdezDrawingInfo& info, const VQAxis::Ptr& numbers, Frame& f, VQDrawingGroup& group,
                  KRDrawingScratch& scratch);
    // A grid line setting's style; "same as" is the style sheet's (minor) grid style.
    VQDrawingStyleCurve::Ptr gridStyle(KRLineStyleInputController& input, bool major) const;

    std::shared_ptr<KRMenuInputController> unitConversion_;
    std::shared_ptr<KRFontInputController> axisFontStyle_;
    std::shared_ptr<KRNumberInputController> unitInGraph_, unitForAxis_;
    std::shared_ptr<KRMenuInputController> temperatureInGraph_, temperatureInAxis_;
    std::shared_ptr<KRNumberInputController> originUnit_Origin_, originUnit_Unit_, reciprocalScale_;
    std::shared_ptr<KRMenuInputController> xLabelHeight_, xRoomForTicks_, yLabelWidth_, yRoomForTicks_;
    std::shared_ptr<KRNumberInputController> xLabelHeightExactly_, yLabelWidthExactly_;
    std::shared_ptr<KRMenuInputController> axisType_, axisLocation_;
    std::shared_ptr<KRRangeInputController> axisRange_;
    std::shared_ptr<KRTextInputController> prefixString_, suffixString_;
    std::shared_ptr<KRNumberInputController> positionInside_, titleOffset_;
    std::shared_ptr<KRNumberListInputController> excludeNumbers_;
    std::shared_ptr<KRTokenInputController> axisTitle_;
    std::shared_ptr<KRMenuInputController> labelPosition_;
    std::shared_ptr<KRNumberInputController> labelOffset_;
    std::shared_ptr<KRLineStyleInputController> majorGridLines_, minorGridLines_;
    std::shared_ptr<KRMenuInputController> drawingStyle_;
    std::shared_ptr<KRButtonInputController> drawBackground_;
    std::shared_ptr<KRColorSelectorController> backgroundColor_, axisColor_;
    std::shared_ptr<KRNumberInputController> axisLineWidth_;
    std::shared_ptr<KRRotationInputController> labelRotation_;
    std::shared_ptr<KRColumnSelectorController> tickLocations_, tickLabels_, categories_;
    std::shared_ptr<KRMenuInputController> tickChoice_;
    std::shared_ptr<KRNumberInputController> tickStride_;
    std::shared_ptr<KRButtonInputController> tickMarksBetween_;
    std::shared_ptr<KRNumberListInputController> tickValues_, minorTickMarksValues_;
    std::shared_ptr<KRMenuInputController> radDeg_, currencyFormat_;
    std::shared_ptr<KRButtonInputController> currencyNegativeParenthesis_, currencyNegativeRed_;
    std::shared_ptr<KRMenuInputController> automaticFormat_, automaticEngineeringUnits_, automaticThousandsOptions_;
    std::shared_ptr<KRTextInputController> automaticFormatString_;

    int32_t axisNumberDisplayed_ = 0;
    int32_t locationTab_ = 0;
    std::optional<MiniViews> miniViews_;
    // It hears of commands removed from its document (the one it crosses may
    // go) for as long as it lives.
    KRNoticeFollowing removals_{this, {KRDocumentNotice::RemovingDrawingCommand}};
};
