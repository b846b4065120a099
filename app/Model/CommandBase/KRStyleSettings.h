#pragma once
// The style sheet of a graph, always the first entry of its command list
// (type "Style Settings"). It holds the graph-wide defaults other commands
// follow by role: fonts, line, point and axis colours, fourteen numbered
// colours, four dash definitions, the main line width and marker size, the
// grid line styles, tick size and placement, the axis line width, the
// separators and the language of date labels. Followers connect to the
// setting itself as a supplier, so a change reaches them through the
// ordinary change broadcast.
//
// It keeps named style sets of which one is active: the active set's values
// are the live settings, every other set keeps a snapshot of all of them.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Model/CommandBase/KRStyleSettingsInputSource.h"
#include "app/Model/CommandBase/KRStyleDashPreviews.h"
#include "app/Foundation/Utilities/Dependency/KRSelectionFollower.h"

class KRButtonInputController;
class KRColorSelectorController;
class KRFontInputController;
class KRMenuInputController;
class KRNumberInputController;
class KRNumberListInputController;
class KRStyleSettingsSingleLine;
class VQNumberFormatter;
class VQNumberFormatterBase;
class VQDrawingStyleCurve;
class VQDrawingStyleFont;

class KRStyleSettings : public DataDrawingCommand {
public:
    KRStyleSettings();
    ~KRStyleSettings() override;
    std::string className() const override { return "KRStyleSettings"; }
    std::string type() const override { return "Style Settings"; }
    std::string imageName() const override { return "Style Icon"; }
    std::string titleWithoutListPosition() const override { return "Style"; }
    std::string rowTitle() const override { return "Style"; }
    std::optional<std::string> helpDocument() const override { return std::string("Settings/Styles"); }
    bool canBeDragged() const override { return false; }
    int64_t memoryUsed() const override { return 0; }

    void createForCommandLine() override;
    void finishConnections() override;
    platform::PropertyList propertyList(const platform::PropertyList& saveInformation) override;
    void fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void setDocument(KRDocumentLink* document) override;

    // ---- role queries: the settings themselves ----
    KRFontInputController* mainFont() const { return fonts_[0].get(); }
    KRFontInputController* titleFont() const { return fonts_[1].get(); }
    KRFontInputController* axisFont() const { return fonts_[2].get(); }
    KRFontInputController* labelFont() const { return fonts_[3].get(); }
    KRFontInputController* userFont() const { return fonts_[4].get(); }
    KRColorSelectorController* penColor() const { return lineColor_.get(); }
    KRColorSelectorController* pointColor() const { return pointColor_.get(); }
    KRColorSelectorController* axisColor() const { return axisColor_.get(); }
    KRColorSelectorController* gridColor() const { return gridColor_.get(); }
    KRColorSelectorController* minorGridColor() const { return minorGridColor_.get(); }
    KRColorSelectorController* errorColor() const { return colorNumber(7); }
    // "Color n" for n from 1 to 14, none otherwise.
    KRColorSelectorController* colorNumber(int64_t n) const;
    KRNumberInputController* mainLineWidth() const { return lineWidth_.get(); }
    KRNumberInputController* markerSize() const { return markerSize_.get(); }
    KRNumberInputController* axisLineWidth() const { return axisLineWidth_.get(); }
    // "Line n" for n from 1 to 4, none otherwise.
    KRNumberListInputController* definitionForLineType(int64_t n) const;
    KRMenuInputController* tickPlacementSelector() const { return tickPlacement_.get(); }
    KRMenuInputController* decimalSeparatorSelector() const { return decimalSeparator_.get(); }
    KRMenuInputController* languageSelector() const { return localization_.get(); }
    // What the commands' colour, line and font settings read of this sheet.
    virtual KRStyleInputSource* inputSource() { return &inputSource_; }

    // ---- values ----
    // Grid line widths: 0.5 without a finite number, held in [0, 300].
    double gridLineWidth() const;
    double minorGridLineWidth() const;
    bool shouldDrawGrid() const;
    bool shouldDrawMinorGrid() const;
    // The axis line width: 0.5 without a finite positive number, at most 300.
    double boxLineWidth() const;
    double majorTickLength() const;
    double minorTickLength() const;
    // Tick lengths of a size tag, an axis font size and an axis line width
    // (none: no axis line), the minor one 0 when minor ticks are off.
    static double tickLength(bool major, int32_t sizeTag, double fontSize, std::optional<double> axisLineWidth,
                             bool minorTicksOn);
    bool ticksAreInside() const;
    bool mirrorTickMarks() const;
    bool drawNoTicksIfGridLineIsDrawn() const;
    double tickMarkSpaceOnLeft() const;
    double tickMarkSpaceX() const;
    double tickMarkSpaceY() const { return tickMarkSpaceX(); }
    // Point sizes of the axis and title fonts.
    double numberFontSize() const;
    double titleFontSize() const;
    // The dash pattern of "Line n": at most 20 values, negative, infinite and
    // NaN entries left out; none when nothing is left or n is not 1 to 4
    // ("Invalid index").
    std::optional<std::vector<double>> dashPatternForLine(int64_t n) const;
    // The previews of the four dash definitions in the settings row.
    KRStyleDashPreviews& dashPreviews() { return dashPreviews_; }
    static std::vector<double> usableDashes(const std::vector<double>& values);

    // ---- drawing styles of the settings (KRStyleSettings+DrawingStyles.cpp) ----
    // The axis line: the axis colour at boxLineWidth; none when that colour is invisible.
    std::shared_ptr<VQDrawingStyleCurve> lineStyleForBox() const;
    // The grid lines: colour, width and the dash pattern of the line type;
    // none when no line type is chosen.
    std::shared_ptr<VQDrawingStyleCurve> gridStyle() const;
    std::shared_ptr<VQDrawingStyleCurve> minorGridStyle() const;
    // The drawing style of the axis font (its name, size and colour).
    std::shared_ptr<VQDrawingStyleFont> axisFontStyle() const;
    bool drawMinorTickMarks() const;

    // ---- separators, language, labels ----
    std::string decimalSeparator() const;
    std::string thousandsSeparator() const;
    bool decimalSeparatorIsAComma() const { return decimalTag() == 2; }
    int32_t decimalTag() const;
    void setDecimalTag(int32_t tag);
    int32_t thousandsTag() const;
    void setThousandsTag(int32_t tag);
    // The tag of "Language" (100: the formatter's own locale).
    int64_t language() const;
    virtual void setLanguage(int64_t tag);
    // A date label: the pattern by whole minutes and days and by a span of
    // at least 367 days; "" after "Invalid date - %g.  Formatter = %@".
    std::string formatDate(double t, double min, double max) const;
    static std::string datePatternFor(double t, double min, double max);
    std::string formatNumber(double value);
    // Readies a formatter for texts shown beside the drawing: typeset
    // exponents, the Unicode minus and this sheet's separators.
    void styleNumberFormatter(VQNumberFormatterBase& formatter) const;

    // ---- the settings row's own lines (KRStyleSettings+SettingLines.cpp) ----
    // The button line of the colours' page that pops up the colour presets.
    static constexpr const char* kColorPresetsLine = "Color Presets";
    // The widths by quarters of a point, the marker size by points, within their sliders' limits.
    std::optional<StepperSteps> stepperStepsFor(const std::string& name) const override;
    std::shared_ptr<platform::View> settingControl(const std::string& name) override;
    std::shared_ptr<platform::View> buttonLineControl(const KRPanelEntry& line) override;
    // A colour preset chosen (by its place in KRStyleColorPresets::list()):
    // each numbered colour its pieces name takes the piece's colour, the
    // lot one undo step; false, and nothing changed, in a read-only
    // document or for a preset off the list.
    bool pickedEntry(size_t preset);

    // ---- sliders ----
    VQBoundingRange rangeOfSliderFor(KRNumberInputController& input) override;
    double valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange& range,
                                               double proposed) override;

    // ---- style sets ----
    const std::vector<std::shared_ptr<KRStyleSettingsSingleLine>>& styleLines() const { return lines_; }
    int64_t whichIsSelected() const { return whichIsSelected_; }
    // The live settings as a snapshot (the base property list).
    platform::PropertyList propertyListForSelectedStyle();
    // Makes a set active (the caller marked it): the active set keeps the
    // live values, the live values come from the set's snapshot. With undo.
    void selectStyleLine(KRStyleSettingsSingleLine* line);
    void selectionUndo(const platform::PropertyList& argument);
    // A new set after the given one, made active (a copy of the live values).
    void addLineAfter(KRStyleSettingsSingleLine* line);
    // Refused (bare report) for the only set and the active set.
    void removeLine(KRStyleSettingsSingleLine* line);
    // The rows selected in the sets' list, in the order selected. Selecting
    // rows (Shift extends) is a selection of this sheet: every other list of
    // the document lets its selection go, and another list's selection
    // clears these rows. Sets the sheet does not hold are passed over.
    const std::vector<const KRStyleSettingsSingleLine*>& selectedStyleLines() const { return selectedLines_; }
    void selectStyleLineRows(const std::vector<const KRStyleSettingsSingleLine*>& rows, bool extend);
    void deselectStyleLineRows() { selectedLines_.clear(); }
    KRDependencyBase* targetForKey(const std::string& key) override;
    std::optional<std::string> findKeyFor(const KRDependencyBase& object) override;
    // ---- the sets' rows, above the settings' lines while the row is open ----
    std::shared_ptr<platform::View> insideToggleView() override;
    void disconnectInsideView() override;
    // The view holding the sets' rows while the row is open (none otherwise).
    const std::shared_ptr<platform::View>& styleLinesView() const { return setsView_; }
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

protected:
    double settingsAreaHeight() override;
    // "Axis Line Color" holds the axis line's width (the key files have it under).
    std::string settingLineTitle(const std::string& name) const override;

private:
    void makeSettings();
    // The sets were added, removed or read: their rows laid out again, the
    // command's row grown or shrunk by a row per set of difference.
    void styleLinesChanged();
    void layOutStyleLines();
    void readStyleSets(const platform::PropertyList& list);
    void announceStyleChange(bool withNumberedColours);
    std::shared_ptr<KRStyleSettingsSingleLine> newLine();
    void insertLine(const std::shared_ptr<KRStyleSettingsSingleLine>& line, int64_t index);
    void eraseLine(int64_t index);

    std::shared_ptr<KRFontInputController> fonts_[5];
    std::shared_ptr<KRNumberListInputController> dashLines_[4];
    std::shared_ptr<KRColorSelectorController> lineColor_, pointColor_, axisColor_;
    std::shared_ptr<KRNumberInputController> lineWidth_, markerSize_, axisLineWidth_;
    std::shared_ptr<KRColorSelectorController> gridColor_, minorGridColor_;
    std::shared_ptr<KRMenuInputController> gridStyle_, minorGridStyle_;
    std::shared_ptr<KRNumberInputController> gridWidth_, minorGridWidth_;
    std::shared_ptr<KRMenuInputController> tickSize_, tickPlacement_;
    std::shared_ptr<KRButtonInputController> drawMinorTicks_, drawMirroredTicks_, drawIfNoGrids_;
    std::shared_ptr<KRMenuInputController> decimalSeparator_, thousandSeparator_, localization_;
    std::shared_ptr<KRColorSelectorController> colors_[14];
    std::shared_ptr<VQNumberFormatter> cachedNumberFormatter_;

    std::vector<std::shared_ptr<KRStyleSettingsSingleLine>> lines_;
    int64_t whichIsSelected_ = 0;
    std::vector<const KRStyleSettingsSingleLine*> selectedLines_;  // members of lines_ only
    // The sets' rows over the settings' lines (the base's area) while open,
    // and the number of sets the command's row is sized for.
    std::shared_ptr<platform::View> setsView_, linesView_, insideView_;
    size_t howManyLinesInView_ = 1;
    KRSelectionFollower selection_{this, [this] { selectedLines_.clear(); }};
    KRStyleDashPreviews dashPreviews_{*this};
    KRStyleSettingsInputSource inputSource_{*this};
};
