#pragma once
// The automatic legend ("Legend"): a framed box listing, for every command
// of its graph that takes part in the legend, a sample of how it is drawn
// and its legend text. It keeps no list of its own: each drawing collects
// the entries afresh from the graph's commands, so it follows every change
// without being their client.
//
//   KRLegendCommand.cpp           settings, older stored forms, collecting and spreading the entries
//   KRLegendCommand+Drawing.cpp   the frame, its place, samples, texts and title, the room it takes
//   KRLegendCommand+Mouse.cpp     moving and widening the frame with the mouse, sliders
//   KRLegendCommand+Panel.cpp     the settings view (its model), the context menu
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Commands/Legend/KRLegendFrameLayout.h"

class KRButtonInputController;
class KRFillStyleInputController;
class KRFontInputController;
class KRLineStyleInputController;
class KRNumberInputController;
class KRPointInputController;
class KRTokenInputController;
class VQDrawingStyleCurve;

class KRLegendCommand : public KRDrawingCommand {
public:
    // One legend row: an item, or a group of two or more items whose samples
    // are drawn on top of each other under the first item's text.
    using Element = std::vector<std::shared_ptr<KRLegendItem>>;
    using Column = std::vector<Element>;

    KRLegendCommand();
    ~KRLegendCommand() override;
    // Whether the legend picks its entries from the graph ("Include
    // Position", "Order" and "Reverse"); a legend built by hand does not.
    virtual bool choosesEntries() const { return true; }
    std::string className() const override { return "KRLegendCommand"; }
    std::string type() const override { return "Legend"; }
    std::optional<std::string> helpDocument() const override { return std::string("Commands/Legend"); }

    void createForCommandLine() override;
    void finishConnections() override;
    // Older "Border Style", "Font Color" and "Background Style" keys are
    // converted; a "Layout" below one column reads as one column.
    void fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) override;
    static platform::PropertyList convertOlderKeys(const platform::PropertyList& stored);
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    // The mark of a legend the graph places itself: while it is on, every
    // layout moves the frame to the place where it covers the least of the
    // data. The menus set it; moving the frame by hand (a drag, or a
    // placement setting changed in the panel) clears it, with undo. Stored
    // under its key only when on, so a document without the key keeps the
    // placement it stores.
    static constexpr const char* kPlacedOffTheData = "Placed Off The Data";
    using KRDrawingCommand::propertyList;
    platform::PropertyList propertyList(const platform::PropertyList& saveInformation) override;

    // ---- the entries ----
    // The commands that take part, merged by their structure key, in order
    // (reversed when "Reverse" is on).
    std::vector<Element> controllersInLegend() const;
    // Spread over "Layout" columns: down each column ("Order" 1) or across.
    virtual std::vector<Column> controllersByColumn() const;
    static std::vector<Column> spreadOverColumns(const std::vector<Element>& elements, int64_t columns,
                                                 int32_t order);
    // The columns' largest count of text lines (an empty text counts one).
    static int64_t rowCount(const std::vector<Column>& columns);
    // The "Layout" tag, held within [1, kMostColumns].
    static constexpr int64_t kMostColumns = 100;
    int64_t numberOfColumns() const;

    // ---- the frame (+Drawing.cpp) ----
    KRLegendSpacing spacingInformation() const;
    KRLegendFrameLayout::Size sizeOfIcon(double s) const;
    KRLegendFrameLayout::Size sizeOfFrame(double s) const;
    KRLegendFrameLayout::Size sizeOfFrameFor(const std::vector<Column>& columns, double s) const;
    // The width of a column: the "Width" setting (4 at least) when it is
    // given, else that of the widest entry (sample and text) or title, so a
    // new legend is no wider than what it lists. None for a "Width" that
    // cannot be read.
    std::optional<double> columnWidthFor(const std::vector<Column>& columns, double s) const;
    // The entries whose frame is no taller than the height; the entries left
    // out are counted by a last row "and n more". All of them when they fit.
    std::vector<Column> entriesWithin(std::vector<Column> columns, double height, double s) const;
    // The frame for the drawing information: a legend sized to its entries
    // narrows to the room it has (inside the plot, or between the plot and
    // the page's right side), a width the document gives is kept.
    KRLegendFrameLayout::Size frameWithin(const VQ1DAdezDrawingInfo& info, KRLegendFrameLayout::Size frame) const;
    // The frame's lower-left corner for the drawing information; none when
    // no frame can be placed.
    std::optional<_Point2D> frameOrigin(const VQ1DAdezDrawingInfo& info, KRLegendFrameLayout::Size frame) const;
    // Room kept below the x axis, at the plot title, right of the plot.
    double spaceForXAxis() const override;
    double spaceForPlotTitle() const override;
    double spaceToTheRight() const override;
    VQBoundingRange valueRangeXLinearYLinear(bool, bool) const override { return VQBoundingRangeCreateInvalid(); }
    VQBoundingRange domainRangeXLinearYLinear(bool, bool) const override { return VQBoundingRangeCreateInvalid(); }
    // Computed on every request: the entries follow the other commands.
    bool ifCacheIsInvalid() const override { return true; }
    std::shared_ptr<VQDrawingGroup> computeDrawingObjectForScale(const InfoPtr& info,
                                                                KRDrawingScratch& scratch) override;

    // ---- the mouse, sliders and context menu (+Mouse.cpp) ----
    // YES when the point is on the frame: "Place" in the record is "Left" or
    // "Right" near a side (within 5 points), else "Middle".
    bool respondToMouseDownAt(_Point2D point, platform::PropertyList& dragRecord) override;
    // The resize arrows near a side, the open hand inside the frame.
    std::optional<platform::Cursor> cursorForPressAt(_Point2D point, double scale) const override;
    // Moves the frame ("Middle") or widens it from the dragged side.
    void mouseMovedFirstEvent(_Point2D point, bool firstEvent, platform::PropertyList& dragRecord) override;
    bool answers(KROwnerQuestion question) const override;
    VQBoundingRange rangeOfSliderFor(KRNumberInputController& input) override;
    double valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange& range,
                                               double proposed) override;

    // ---- the settings view and the context menu (+Panel.cpp) ----
    void containingView();
    std::shared_ptr<platform::View> settingsPanel() override;
    const std::shared_ptr<platform::View>& legendPanelView() const { return legendPanel_; }
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    void clearView() override;
    // Over the frame: the font's entries under "Legend Font".
    bool addToContextMenuIfPointMatches(platform::Menu& menu, _Point2D point) override;

    KRMenuInputController& includePosition() const { return *includePosition_; }
    KRMenuInputController& order() const { return *order_; }
    KRButtonInputController& reverse() const { return *reverse_; }
    KRMenuInputController& layout() const { return *layout_; }
    KRMenuInputController& graphPosition() const { return *graphPosition_; }
    KRMenuInputController& position() const { return *position_; }
    KRPointInputController& offset() const { return *offset_; }
    KRMenuInputController& horizontalPosition() const { return *horizontalPosition_; }
    KRNumberInputController& horizontalXOffset() const { return *horizontalXOffset_; }
    KRNumberInputController& horizontalYOffset() const { return *horizontalYOffset_; }
    KRMenuInputController& verticalPosition() const { return *verticalPosition_; }
    KRNumberInputController& verticalXOffset() const { return *verticalXOffset_; }
    KRNumberInputController& verticalYOffset() const { return *verticalYOffset_; }
    KRMenuInputController& legendSize() const { return *legendSize_; }
    KRNumberInputController& lineSpacingPixels() const { return *lineSpacingPixels_; }
    KRNumberInputController& width() const { return *width_; }
    KRTokenInputController& legendTitle() const { return *legendTitle_; }
    KRFontInputController& fontStyle() const { return *fontStyle_; }
    KRMenuInputController& lineSpacing() const { return *lineSpacing_; }
    KRLineStyleInputController& borderStyle() const { return *borderStyle_; }
    KRFillStyleInputController& background() const { return *background_; }

private:
    // The frame's corner and size for the stored drawing information; none without a frame.
    std::optional<VQRect> frameForLastInfo() const;
    // Whether the input is one of those that say where the frame sits.
    bool isPlacementSetting(const KRDependencyBase* input) const;
    // One rectangle for a solid border; with dashes, the top and bottom and the two sides apart.
    static void addBorder(VQDrawingGroup& into, const VQRect& box, const std::shared_ptr<VQDrawingStyleCurve>& style);
    static double finiteOr0(const std::optional<double>& v);
    std::shared_ptr<VQDrawingGroup> drawEntries(const std::vector<Column>& columns, const InfoPtr& info,
                                                _Point2D origin, const KRLegendSpacing& spacing,
                                                KRLegendFrameLayout::Size icon, int64_t rows, double columnWidth, double s,
                                                KRDrawingScratch& scratch);

    std::shared_ptr<KRMenuInputController> graphPosition_, legendSize_, includePosition_, order_;
    std::shared_ptr<KRTokenInputController> legendTitle_;
    std::shared_ptr<KRButtonInputController> reverse_;
    std::shared_ptr<KRMenuInputController> horizontalPosition_;
    std::shared_ptr<KRNumberInputController> horizontalXOffset_, horizontalYOffset_;
    std::shared_ptr<KRMenuInputController> verticalPosition_;
    std::shared_ptr<KRNumberInputController> verticalXOffset_, verticalYOffset_;
    std::shared_ptr<KRFontInputController> fontStyle_;
    std::shared_ptr<KRPointInputController> offset_;
    std::shared_ptr<KRMenuInputController> position_;
    std::shared_ptr<KRNumberInputController> width_;
    std::shared_ptr<KRFillStyleInputController> background_;
    std::shared_ptr<KRLineStyleInputController> borderStyle_;
    std::shared_ptr<KRMenuInputController> layout_, lineSpacing_;
    std::shared_ptr<KRNumberInputController> lineSpacingPixels_;
    std::shared_ptr<KRButtonInputController> placedOffTheData_;
    std::shared_ptr<platform::View> legendPanel_;
};
