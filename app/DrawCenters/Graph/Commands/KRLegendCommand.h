#pragma once
// The automatic legend ("Legend"): a framed box listing, for every command
// of its graph that takes part in the legend, a sample of how it is drawn
// and its legend text. It keeps no list of its own: each drawing collects
// the entries afresh from the graph's commands, so it follows every change
// without being their client.
//
//   KRLegendCommand.cpp           settings, older stored forms, collecting and spreading the entries
//   KRLegendCommand+Drawing.cpp   the frame, its samples, texts and title, the room it takes
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/DrawCenters/Graph/Commands/KRDrawingCommand.h"
#include "app/DrawCenters/Graph/Commands/KRLegendFrameLayout.h"

class KRButtonInputController;
class KRFillStyleInputController;
class KRFontInputController;
class KRLineStyleInputController;
class KRNumberInputController;
class KRPointInputController;
class KRTokenInputController;

class KRLegendCommand : public KRDrawingCommand {
public:
    // One legend row: an item, or a group of two or more items whose samples
    // are drawn on top of each other under the first item's text.
    using Element = std::vector<std::shared_ptr<KRLegendItem>>;
    using Column = std::vector<Element>;

    KRLegendCommand();
    ~KRLegendCommand() override;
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

    // ---- the entries ----
    // The commands that take part, merged by their structure key, in order
    // (reversed when "Reverse" is on).
    std::vector<Element> controllersInLegend();
    // Spread over "Layout" columns: down each column ("Order" 1) or across.
    std::vector<Column> controllersByColumn();
    static std::vector<Column> spreadOverColumns(const std::vector<Element>& elements, int64_t columns,
                                                 int32_t order);
    // The columns' largest count of text lines (an empty text counts one).
    static int64_t rowCount(const std::vector<Column>& columns);
    int64_t numberOfColumns() const;

    // ---- the frame (+Drawing.cpp) ----
    KRLegendSpacing spacingInformation();
    KRLegendFrameLayout::Size sizeOfIcon(double s);
    KRLegendFrameLayout::Size sizeOfFrame(double s);
    double spaceForXAxis() const override { return 0; }
    double spaceForPlotTitle() const override { return 0; }
    double spaceToTheRight() const override;
    VQBoundingRange valueRangeXLinearYLinear(bool, bool) const override { return VQBoundingRangeCreateInvalid(); }
    VQBoundingRange domainRangeXLinearYLinear(bool, bool) const override { return VQBoundingRangeCreateInvalid(); }
    // Computed on every request: the entries follow the other commands.
    bool ifCacheIsInvalid() const override { return true; }
    std::shared_ptr<VQDrawingGroup> computeDrawingObjectForScale(const InfoPtr& info,
                                                                KRDrawingScratch& scratch) override;

    KRMenuInputController& includePosition() const { return *includePosition_; }
    KRMenuInputController& order() const { return *order_; }
    KRButtonInputController& reverse() const { return *reverse_; }
    KRMenuInputController& layout() const { return *layout_; }
    KRMenuInputController& graphPosition() const { return *graphPosition_; }
    KRMenuInputController& position() const { return *position_; }
    KRPointInputController& offset() const { return *offset_; }
    KRNumberInputController& width() const { return *width_; }
    KRTokenInputController& legendTitle() const { return *legendTitle_; }
    KRFontInputController& fontStyle() const { return *fontStyle_; }
    KRMenuInputController& lineSpacing() const { return *lineSpacing_; }
    KRLineStyleInputController& borderStyle() const { return *borderStyle_; }
    KRFillStyleInputController& background() const { return *background_; }

private:
    std::optional<std::pair<_Point2D, KRLegendFrameLayout::Size>> placeFrame(const VQDrawingInfo& info, double s);
    std::shared_ptr<VQDrawingGroup> drawEntries(const std::vector<Column>& columns, const InfoPtr& info,
                                                _Point2D origin, const KRLegendSpacing& spacing,
                                                KRLegendFrameLayout::Size icon, int64_t rows, double s,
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
};
