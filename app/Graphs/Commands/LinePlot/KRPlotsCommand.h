#pragma once
// The multi-column plot ("Plots"): several data columns drawn against one
// shared column ("Locations"), each a line row (KRPlotSingleController)
// with its own colour, marker, legend text and mask, all joined the same
// way (straight, steps or smooth), shifted row by row by the offsets
// (multiplied on logarithmic axes), optionally filled to their baselines.
// The transposed plot types draw the shared column along y.
//
//   KRPlotsCommand.cpp           settings, stored form (older keys converted), changes, keys, sliders
//   +Rows.cpp                    the row list: adding, removing, undo addressing
//   +Cache.cpp                   the shared x values and mask, the rows' caches, the ranges
//   +Drawing.cpp                 the rows' fills, lines and markers; legend samples
//   +Hover.cpp                   the read-out of the data point nearest to the pointer
//   +Menus.cpp                   the gear menu, colour suggestions, dropped columns
//   +Icon.cpp                    the list icon
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "app/Graphs/Commands/Shared/KRPlotsCommandLink.h"
#include "app/Model/CommandBase/KRCardList.h"
#include "app/Settings/InputControllers/KRLineListOwner.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Model/Schemes/KRColorSchemePicker.h"
#include "shared/Classes/Box2D.h"

namespace platform {
class View;
}  // namespace platform

class KRButtonInputController;
class KRColorSelectorController;
class KRColumnLink;
class KRColumnSelectorController;
class KRLineStyleInputController;
class KRMaskInputController;
class KRNumberInputController;
class KRPlotSingleController;
class VQCharacterArrayContainer;
class VQContainerPath2D;
class VQViewList;

class KRPlotsCommand : public KRDrawingCommand,
                       public KRLineListOwner,
                       public KRMarkerCaller,
                       public KRColorSchemePickerDelegate,
                       public KRPlotsCommandLink {
public:
    using RowPtr = std::shared_ptr<KRPlotSingleController>;
    using MaskPtr = std::shared_ptr<VQCharacterArrayContainer>;
    static constexpr const char* kRemoveAllRefusal = "Can't delete all of the plots.  Need to leave at least one.";
    static constexpr const char* kRowKeyPrefix = "Line-";
    static constexpr const char* kDropExplanation = "Add the columns as additional plots.";

    KRPlotsCommand();
    ~KRPlotsCommand() override;
    std::string className() const override { return "KRPlotsCommand"; }
    std::string type() const override { return "Plots"; }
    std::optional<std::string> helpDocument() const override { return std::string("Commands/Plots"); }

    // ---- settings and stored form (KRPlotsCommand.cpp) ----
    void createForCommandLine() override;
    void finishConnections() override;
    void setDocument(KRDocumentLink* document) override;
    void establishDependencyConnections() override;
    void drawingCommandsWereReordered() override;
    // The base's dictionary and "Columns", one dictionary per row.
    platform::PropertyList propertyList(const platform::PropertyList& saveInformation) override;
    platform::PropertyList propertyList() { return propertyList(platform::PropertyList()); }
    void fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) override;
    // An older stored form ("Line Width" or "Point Style" present) in the current keys.
    static platform::PropertyList convertOldPropertyList(const platform::PropertyList& list);
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    VQBoundingRange rangeOfSliderFor(KRNumberInputController& input) override;
    double valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange& range,
                                               double proposed) override;
    bool xUsesDateAxis() const override;
    bool yUsesDateAxis() const override;
    bool answers(KROwnerQuestion question) const override;
    // Not supported here: each reports a serious error and answers nothing.
    std::shared_ptr<VQDrawingStyleCurve> pointLineDrawingStyleNumber(int64_t number) override;
    std::shared_ptr<VQDrawingStyleCurve> lineDrawingStyleNumber(int64_t number) override;
    std::shared_ptr<VQDrawingGroup> computeIncremental(const platform::PropertyList& incremental,
                                                       const InfoPtr& info) override;

    // ---- the settings ----
    KRColumnSelectorController& domainColumn() const { return *locations_; }
    KRMenuInputController& plotType() const { return *plotType_; }
    KRLineStyleInputController& lineStyle() const { return *lineStyle_; }
    KRNumberInputController& xOffset() const { return *xOffset_; }
    KRNumberInputController& yOffset() const { return *yOffset_; }
    KRMenuInputController& fill() const { return *fill_; }
    KRColorSelectorController& firstColor() const { return *firstColor_; }
    KRColorSelectorController& secondColor() const { return *secondColor_; }
    KRNumberInputController& pointSize() const { return *pointSize_; }
    KRColorSelectorController& pointFillColor() const { return *pointFillColor_; }
    KRMenuInputController& pointType() const { return *pointType_; }
    KRMenuInputController& stepType() const { return *stepType_; }
    KRMenuInputController& drawingOrder() const { return *drawingOrder_; }
    KRMenuInputController& connections() const { return *connections_; }
    KRMenuInputController& splineType() const { return *splineType_; }
    KRMaskInputController& mask() const { return *mask_; }
    KRButtonInputController& includeInLegend() const { return *includeInLegend_; }

    // ---- what the rows read ----
    int32_t fillStyle() const;
    int32_t lineType() const;  // the "Connections" tag
    int32_t whichPointType() const;
    int32_t splineTypeTag() const;
    int32_t stepTypeTag() const;
    std::optional<VQColor> lineColor() const;
    std::optional<VQColor> pointColor() const;
    double theLineWidth() const;
    bool shouldDrawLines() const;
    // 5 without a number, 4 for one that is not positive and finite, at most 300.
    double thePointSize() const;
    // Plot types 1 and 3 draw the rows' values along y.
    bool yAgainstX() const;
    // The per-row offsets (0 for plot types 3 and 4 and for values that are not finite).
    double offsetDX() const;
    double offsetDY() const;

    // ---- rows (+Rows.cpp) ----
    std::vector<RowPtr> rows() const;
    int64_t numberOfRows() const { return numberOfLines(); }
    // The "Column" setting of the row at the position; none outside the list.
    KRColumnSelectorController* columnNumber(int64_t position) const;
    std::vector<KRColumnSelectorController*> rowColumnSelectors() const override;
    RowPtr addLineAfter(KRPlotSingleController& row);
    // Refused with a beep for the only row.
    void removeLine(KRPlotSingleController& row);
    bool canRemoveEntriesFromControllerError(const std::vector<VQEntryPtr>& entries,
                                             VQDraggableViewsController& controller, std::string& message) override;
    // "Line-%d" for a row (its position from 0), else the base's key.
    std::optional<std::string> findKeyFor(const KRDependencyBase& object) override;
    KRDependencyBase* targetForKey(const std::string& key) override;
    // The first column the shared column, each further number column a row.
    void setColumnSelection(const std::vector<int64_t>& columns) override;

    // ---- cache (+Cache.cpp) ----
    void updateCache();
    void updateCacheXLinearYLinear(bool xLinear, bool yLinear);
    void updateDataXLinearYLinear(bool xLinear, bool yLinear) override;
    VQBoundingRange domainRangeXLinearYLinear(bool xLinear, bool yLinear) const override;
    VQBoundingRange valueRangeXLinearYLinear(bool xLinear, bool yLinear) const override;
    // One value per entry of "Locations": its number when finite and included, +inf otherwise.
    using Values = std::shared_ptr<const std::vector<double>>;
    const Values& domainValues() const { return domainValues_; }
    const std::shared_ptr<VQCharacterArrayContainer>& cachedMask() const { return cachedMask_; }
    void clearRowCaches();

    // ---- drawing (+Drawing.cpp) ----
    std::shared_ptr<VQDrawingGroup> computeDrawingObjectForScale(const InfoPtr& info,
                                                                KRDrawingScratch& scratch) override;
    std::shared_ptr<VQDrawingGroup> drawingFor(const VQ1DAdezDrawingInfo& info);
    // The "Include in Legend" switch: the automatic legend lists the rows
    // with a legend text in the command's place.
    bool includedInLegend() const;
    bool partOfLegend() override { return includedInLegend(); }
    std::optional<std::vector<std::shared_ptr<KRLegendItem>>> legendControllers() override;
    // The rows whose legend text is not empty, in list order.
    std::vector<RowPtr> legendRows() const;
    // The legend sample of a row; none for a row that is not the command's.
    std::shared_ptr<VQDrawingGroup> drawLegendIntoForLine(const VQRect& rect, const VQ1DAdezDrawingInfo* info,
                                                          double scale, const KRPlotSingleController& row);
    int64_t howManyLegendEntriesFor(const std::string& option) const override;

    // ---- menus, colours and drops (+Menus.cpp) ----
    // "Color Suggestions" (the palettes for the rows' line colours), then the common end.
    std::shared_ptr<platform::Menu> gearMenuFor() override;
    int64_t howManyColorsToPick(KRColorSchemePicker& picker) override;
    bool answersColorPickerColorRange() const override { return true; }
    std::optional<std::pair<VQColor, VQColor>> colorPickerColorRange(KRColorSchemePicker& picker) override;
    bool answersCurrentColorList() const override { return true; }
    std::optional<std::vector<VQColor>> currentColorList(KRColorSchemePicker& picker) override;
    // Row i takes colour i, in one undo step "Color Scheme".
    void pickedColorSchemeFromPicker(const std::vector<VQColor>& colors, KRColorSchemePicker& picker) override;
    KRDocumentLink* pickerDocument() override { return document(); }
    std::vector<std::string> additionalDraggingTypes() const override;
    void bringUpDragExplanation(const KRRowDrop& drop) override;
    // Columns out of the column list become rows.
    bool handleCommandDrag(const KRRowDrop& drop) override;
    // Each number column (not the row numbers) a new row at the end; the
    // first fills a lone row without a column.
    bool addDroppedColumns(const std::vector<KRColumnLink*>& columns);

    // ---- which settings show (KRPlotsCommand.cpp) ----
    // "First Color" for fills 2 to 5, "Second Color" for fill 5 only.
    void updateFillColorVisibility();
    // "Point Fill Color" where the command's or a row's pass-through marker
    // takes a fill; the point details while any marker is chosen.
    void updatePointStyleVisibility();
    bool pointDetailsShown() const { return pointDetailsShown_; }
    // Every row's legend image is drawn again when next asked for.
    void updateAllLineImages();

    // ---- the settings panel as a model (+Panel.cpp) ----
    static constexpr double kRowHeight = 26;
    // Each row's lines: its heading "Plot 1" (the row, whose line holds its
    // minus and plus buttons), then "Values" (its column), "Color",
    // "Marker", "Marker Color" (while its marker takes a fill), "Legend" and
    // "Row Mask"; the second row's "Plot 2", "Values 2" and so on.
    std::vector<std::pair<std::string, KRInputController*>> rowSettingLines() const override;
    // A row's heading line's name, its position counted from 0.
    static std::string rowHeadingLine(size_t position) { return "Plot " + std::to_string(position + 1); }
    // The names the heading's buttons are read out by: "Remove Plot 2" and
    // "Add Plot After 2".
    static std::string removeButtonName(size_t position) { return "Remove " + rowHeadingLine(position); }
    static std::string addButtonName(size_t position) { return "Add Plot After " + std::to_string(position + 1); }
    // The heading's legend sample of the row (KRPlotRowSample): "Plot 2 Sample".
    static std::string sampleName(size_t position) { return rowHeadingLine(position) + " Sample"; }
    // A heading's line: the row's minus and plus buttons and its legend sample.
    std::shared_ptr<platform::View> settingControl(const std::string& name) override;
    // A row's lines, laid out now, brought into sight in the open command row.
    void scrollRowLinesIntoSight(const KRPlotSingleController& row);
    // The rows' lines are all the data's, each row's together.
    std::string settingGroupOf(const std::string& name) const override;
    // Made on first use from a fresh twin whose views the command takes over.
    void containingView();
    std::shared_ptr<platform::View> settingsPanel() override;
    // "Wrong type - KRPlotsCommand" for a twin of another kind.
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    void clearView() override;
    // The minus buttons (off for a lone row) and the height of the row list.
    void adjustView() override;
    const std::shared_ptr<platform::View>& panelView() const { return panelView_; }
    bool panelExists() const { return panelView_ != nullptr; }
    const std::shared_ptr<VQViewList>& viewListForEntries() const { return viewListForEntries_; }
    const std::shared_ptr<platform::View>& pointDetailView() const { return pointDetailView_; }
    double currentSizeOfView() const { return currentSizeOfView_; }

    // ---- the rows as cards in the row list (+RowCards.cpp) ----
    // The layout's line that holds the row list: one card a row, its
    // heading (with its triangle) and, while the row is open, its lines. A
    // card pressed on its heading and moved reorders the rows.
    static constexpr const char* kRowListLine = "Plots Rows";
    // The lines of the row at the position on its card: its heading, then its lines while it is open.
    std::vector<std::string> rowCardLines(size_t position) const;
    // The row's card laid out for its place and state now.
    void layOutRowCard(KRPlotSingleController& row);
    // The width of a card: the row list's, less its sides.
    double rowCardWidth() const;
    // A row opened or closed by its triangle: the cards and the lines under them follow.
    void rowOpenedOrClosed(KRPlotSingleController& row);
    // The rows' lines are on their cards, not among the command's own.
    bool settingLineKeptOut(const std::string& name) const override;
    // A row's heading is its card's section header (a whole line), open while the row is.
    bool panelSectionOpen(const std::string& section) const override;
    void setPanelSectionOpen(const std::string& section, bool open) override;
    std::optional<double> wholeLineHeight(const std::string& name) const override;
    std::shared_ptr<platform::View> buttonLineControl(const KRPanelEntry& line) override;
    // The row list's changes are refused in a read-only document; a move by
    // drag is one step of the document's undo ("Undo Move Entries") (KRCardList).
    bool answersListOperation(VQListDelegateOperation operation) const override;
    bool allowChange() override { return cards_.allowChange(); }
    platform::UndoManager* documentUndoManager() override { return cards_.undoManager(); }

    // ---- the list icon (+Icon.cpp) ----
    // The 32 x 32 icon: one zigzag per row in its colour, with its markers.
    std::shared_ptr<VQDrawingGroup> drawIcon();
    // The icon, drawn again when it was marked outdated.
    std::shared_ptr<VQDrawingGroup> updateIcon();
    std::shared_ptr<VQDrawingGroup> rowIconDrawing() override { return updateIcon(); }
    bool iconMarkedChanged() const { return iconMarkedChanged_; }
    void markIconChanged() { iconMarkedChanged_ = true; }

    // ---- hover (+Hover.cpp) ----
    // The nearest data point of any row closer than the maximum distance:
    // {"Point", "Info", "Distance", "Serial"}, or none. It answers through
    // the X form for plot types 1 and 3 and the Y form for 2 and 4, or the
    // offsets' forms for types 1 and 2 when an offset is not 0.
    platform::PropertyList hoverInfoForPoint(_Point2D point, double maximumDistance,
                                             const VQ1DAdezDrawingInfo& info) override;
    // The rows' values along y (X) or x (Y) at the shared column's entries
    // whose value lies inside the window along the other axis.
    platform::PropertyList hoverInfoForPointX(_Point2D point, double maximumDistance, const VQ1DAdezDrawingInfo& info);
    platform::PropertyList hoverInfoForPointY(_Point2D point, double maximumDistance, const VQ1DAdezDrawingInfo& info);
    // Every row's data points shifted by the row's offsets, the shared
    // column along x (X) or y (Y).
    platform::PropertyList hoverInfoForPointWithOffsetsX(_Point2D point, double maximumDistance,
                                                         const VQ1DAdezDrawingInfo& info);
    platform::PropertyList hoverInfoForPointWithOffsetsY(_Point2D point, double maximumDistance,
                                                         const VQ1DAdezDrawingInfo& info);

private:
    // KRLineListOwner
    KRDependencyBase& listNode() override { return *this; }
    const KRDependencyBase& listNode() const override { return *this; }
    KRInputOwner& listInputOwner() override { return *this; }
    void clearCache() override;
    using KRDependencyBase::clearCache;
    void announceChange() override;
    LinePtr newLine() override;
    void nameUndoAction(const std::string& name) override;
    // The rows' lines follow the rows: their cards are laid out again, also
    // for a move, which leaves the lines' names as they were; the list icon
    // draws the rows' zigzags in their new order.
    void linesRearranged() override {
        markIconChanged();
        wholeLineChangedHeight();
    }
    // The row list sized to the settings area, its cards laid out.
    VQViewList* preparedRowList();

    // +Drawing.cpp
    struct RowStyle;
    RowStyle rowStyle(KRPlotSingleController& row, const VQ1DAdezDrawingInfo& info);
    std::shared_ptr<VQDrawingBasic> cutUnderMarkers(const std::shared_ptr<VQDrawingBasic>& node, const RowStyle& s,
                                                    const VQ1DAdezDrawingInfo& info) const;
    using PathPtr = std::shared_ptr<VQContainerPath2D>;
    std::vector<PathPtr> straightPaths(const std::vector<RowPtr>& rows, const VQ1DAdezDrawingInfo& info);
    std::shared_ptr<VQDrawingGroup> straightRow(KRPlotSingleController& row, const PathPtr& path, int64_t position,
                                                const VQ1DAdezDrawingInfo& info);
    void addHigherQuality(VQDrawingGroup& group, KRPlotSingleController& row, int64_t position, const RowStyle& s,
                          const VQ1DAdezDrawingInfo& info) const;
    std::shared_ptr<VQDrawingGroup> smoothRow(KRPlotSingleController& row, const VQ1DAdezDrawingInfo& info);
    // +Hover.cpp
    struct HoverSearch;
    // The search's common start: none without "Locations" or entries.
    bool startHoverSearch(_Point2D point, double maximumDistance, const VQ1DAdezDrawingInfo& info,
                          HoverSearch& search) const;
    platform::PropertyList hoverCandidates(bool alongX, _Point2D point, double maximumDistance,
                                           const VQ1DAdezDrawingInfo& info);
    platform::PropertyList hoverShifted(bool alongX, _Point2D point, double maximumDistance,
                                        const VQ1DAdezDrawingInfo& info);
    platform::PropertyList hoverAnswer(const HoverSearch& search, bool alongX, const VQ1DAdezDrawingInfo& info) const;
    std::string hoverText(const KRPlotSingleController& row, const KRColumnLink& locations, int64_t index,
                          bool alongX, const VQ1DAdezDrawingInfo& info, const Box2D& window,
                          double distance) const;

    std::shared_ptr<KRColumnSelectorController> locations_;
    std::shared_ptr<KRMenuInputController> plotType_;
    std::shared_ptr<KRLineStyleInputController> lineStyle_;
    std::shared_ptr<KRNumberInputController> xOffset_, yOffset_;
    std::shared_ptr<KRMenuInputController> fill_;
    std::shared_ptr<KRColorSelectorController> firstColor_, secondColor_;
    std::shared_ptr<KRNumberInputController> pointSize_;
    std::shared_ptr<KRColorSelectorController> pointFillColor_;
    std::shared_ptr<KRMenuInputController> pointType_, stepType_, drawingOrder_, connections_, splineType_;
    std::shared_ptr<KRMaskInputController> mask_;
    std::shared_ptr<KRButtonInputController> includeInLegend_;

    std::shared_ptr<KRColorSchemePicker> colorSchemePicker_, panelPicker_;
    std::shared_ptr<platform::View> panelView_, lineDetailView_, pointDetailView_;
    std::shared_ptr<VQViewList> viewListForEntries_;
    // The rows' cards in the settings area.
    KRCardList cards_{*this};
    double currentSizeOfView_ = kRowHeight;
    std::shared_ptr<VQDrawingGroup> icon_;
    bool iconMarkedChanged_ = true;
    bool pointDetailsShown_ = false;

    Values domainValues_;
    std::shared_ptr<VQCharacterArrayContainer> cachedMask_;
    int64_t domainColumnCached_ = -1, maskColumnCached_ = -1;
    bool xLinearCached_ = true, yLinearCached_ = true;
    VQBoundingRange domainRange_ = VQBoundingRangeCreateInvalid(), valueRange_ = VQBoundingRangeCreateInvalid();
};
