#pragma once
// The column merge: the values of input columns written into chosen rows of
// existing table columns. Each input connects to at most one target and
// each target takes at most one input; the merge overwrites the rows of
// every connected target with its input. When inputs and targets already
// match by position and name the merge happens at once, without the sheet.
// The last four connection choices are remembered per pair of input and
// target name lists ("Cached Merge Lists" in the document).
//
// The sheet is a headless model. Its picture (the inputs as boxes on the
// left, the targets on the right, group lines, knobs, connection lines) is a
// drawing group shown by the sheet's graphic view, and the drag gesture
// that connects an input runs on the view's mouse press over the tracking
// events, scrolling the sheet's visible part when the pointer nears its
// edge. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Foundation/Views/MBGraphicView.h"
#include "platform/PropertyList/PropertyList.h"
#include "platform/UI/Control.h"
#include "shared/Classes/VQRect.h"
#include "shared/Quartz/VQDrawingGroup.h"

class AmbrelColumn;
namespace platform {
struct Event;
class Menu;
}  // namespace platform

class KRColumnMergeController : public KRDataTableTool, public MBGraphicViewDelegate, public platform::ControlTarget {
public:
    using IndexSet = std::vector<int64_t>;
    using ColumnPtr = std::shared_ptr<AmbrelColumn>;
    static constexpr size_t kRememberedChoices = 4;
    // A merge of more rows than this clears the row selection instead of selecting them.
    static constexpr size_t kMostRowsSelected = 10000;
    // Where a box of the picture attaches its lines, and its outline.
    struct BoxRecord {
        AmbrelColumn* column = nullptr;
        _Point2D connect{0, 0};
        VQRect rectangle{0, 0, 0, 0};
    };
    static constexpr const char* kHelpTopic = "append-to-existing-columns";

    explicit KRColumnMergeController(DataDocumentTable& table) : table_(table) {}
    ~KRColumnMergeController() override;
    // The table's merge controller (made on first use; it lives as long as the table).
    static KRColumnMergeController& mergeControllerOf(DataDocumentTable& table);
    // Makes the tables' column merge (DataDocumentTable::askColumnMerge) this sheet.
    static void install();
    // The one the table has, none before its first use.
    static const KRColumnMergeController* existingMergeControllerOf(const DataDocumentTable& table);

    // Opens the sheet or merges at once; false for an empty row set.
    bool askWithInputColumnsRowNumbersInsertIntoColumns(const std::vector<ColumnPtr>& inputs, const IndexSet& rows,
                                                        const std::vector<AmbrelColumn*>& targets);
    // The targets: the shown columns; false (with an alert) when one of them is locked.
    bool askWithInputColumnsRowNumbers(const std::vector<ColumnPtr>& inputs, const IndexSet& rows);
    bool isOpen() const { return open_; }
    // The inputs kept, with their group markers.
    const std::vector<ColumnPtr>& inputDataAndGroupColumns() const { return inputDataAndGroupColumns_; }
    const std::vector<AmbrelColumn*>& affectedDataAndGroupColumns() const { return affectedDataAndGroupColumns_; }

    // ---- connections: input position → target position (ordinary columns only) ----
    const std::map<size_t, size_t>& connections() const { return connectionInformation_; }
    // False when the target already has an input.
    bool connectInputToTarget(size_t input, size_t target);
    void removeConnectionOfInput(size_t input);
    size_t inputCount() const { return inputDataColumns_.size(); }
    size_t targetCount() const { return affectedDataColumns_.size(); }
    AmbrelColumn* target(size_t j) const { return affectedDataColumns_[j]; }

    // ---- the gear menu ----
    // "Remove all connections", "Connect by column order" (enabled only for
    // as many inputs as targets), "Connect by column name", a separator,
    // "Show all columns in table", "Show displayed columns only" and, when
    // the targets lie inside a group, "Show columns in %@".
    std::shared_ptr<platform::Menu> gearMenuFor();
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    void removeAllConnections();
    bool canConnectOneToOne() const { return inputCount() == targetCount(); }
    void connectOneToOne();
    // The k-th input with a name connects to the k-th target with that name.
    void connectByName();
    void useAllColumns();
    void useDisplayedColumns();
    // The targets: the editable columns of the innermost group around the
    // first targets; the group, none when there is no such group.
    AmbrelColumn* enclosingGroup() const;
    void importIntoAncestor();

    // ---- the buttons ----
    void mergeAction();
    void cancelMergeAction() { sheetEnded(); }
    // Opens the help article about appending to existing columns.
    void helpMergeAction();

    // ---- the picture ----
    // The view that shows it (the controller is its delegate).
    MBGraphicView& graphicView() { return graphicView_; }
    const VQDrawingGroup::Ptr& backgroundGroup() const { return backgroundGroup_; }
    const VQDrawingGroup::Ptr& connectingLines() const { return connectingLines_; }
    const VQDrawingGroup::Ptr& overlay() const { return overlay_; }
    const VQRect& rectForBackground() const { return rectForBackground_; }
    const std::vector<BoxRecord>& infoForInputColumns() const { return infoForInputColumns_; }
    const std::vector<BoxRecord>& infoForOutputColumns() const { return infoForOutputColumns_; }
    void updateBackground();
    void updateConnectingLines();
    void recreateGraphic();
    void recreateImage();
    // The part of the picture the sheet's scroll view shows (picture
    // coordinates, y upwards); it scrolls as little as needed to show a rectangle.
    const VQRect& visibleRect() const { return visibleRect_; }
    void setVisibleSize(double width, double height);
    void scrollRectToVisible(const VQRect& rect);
    // The drag gesture, run on a press in the view (the event's location
    // is in the view's coordinates); it ends with the mouse up.
    void mouseDownInGraphicView(MBGraphicView& view, const platform::Event& event);
    // The same gesture in its steps, for a view that hears the drag and the
    // release itself (picture coordinates): the press (false: no knob or
    // arrow under it), each move, the release.
    bool beginConnectionDrag(_Point2D p);
    void continueConnectionDrag(_Point2D p);
    void endConnectionDrag();

    // ---- what the document saves ----
    const platform::PropertyList& cachedLists() const { return cachedLists_; }
    void setFromPropertyList(const platform::PropertyList& list);

private:
    std::vector<AmbrelColumn*> editableColumnsFrom(const std::vector<AmbrelColumn*>& columns) const;
    static std::vector<AmbrelColumn*> stripGroupEntries(const std::vector<AmbrelColumn*>& columns);
    std::vector<std::string> inputNames() const;
    std::vector<std::string> targetNames() const;
    void setTargets(const std::vector<AmbrelColumn*>& withMarkers);
    void retarget(const std::vector<AmbrelColumn*>& withMarkers);
    // The cached connections for these names; empty when none fits.
    std::map<size_t, size_t> cachedConnections() const;
    // The first input with a name takes the first target of that name; later inputs of that name take none.
    void connectByFirstName();
    void overwrite(const std::vector<AmbrelColumn*>& targets, const std::vector<ColumnPtr>& sources);
    void clearTemporary();
    void sheetEnded();
    // The connection layer and the picture again, once there is a picture.
    void redrawConnections();
    // The picture's colours: the window background in dark mode, else white; the control text colour.
    static VQColor fillColor();
    static VQColor controlTextColor();
    // One side of the picture: boxes, their records and group lines.
    void layOutSide(const std::vector<AmbrelColumn*>& entries, bool inputs, size_t rows, double& right,
                    std::vector<BoxRecord>& records);
    // A connection from an input's knob s to a target's end e.
    static VQDrawingBasic::Ptr connectionLine(_Point2D s, _Point2D e);
    // The line being dragged from the knob k to e (a free target's end, or the pointer).
    static VQDrawingBasic::Ptr draggedLine(_Point2D k, _Point2D e);
    static VQDrawingBasic::Ptr arrowHead(_Point2D tip);
    // The input whose knob, or whose connection's arrow, lies under p.
    std::optional<size_t> inputPickedAt(_Point2D p) const;
    // The free target under p for a line being dragged.
    std::optional<size_t> targetUnder(_Point2D p) const;
    // One step of the gesture: the overlay line to p; answers the target it found.
    std::optional<size_t> dragTo(size_t input, _Point2D p);
    void scrollWhileDragging(_Point2D p);

    DataDocumentTable& table_;
    bool open_ = false;
    IndexSet rowIndices_;
    std::vector<ColumnPtr> inputDataAndGroupColumns_;
    std::vector<ColumnPtr> inputDataColumns_;  // the ordinary inputs: connection keys index this list
    std::vector<AmbrelColumn*> affectedDataAndGroupColumns_;
    std::vector<AmbrelColumn*> affectedDataColumns_;
    std::vector<AmbrelColumn*> initialColumnList_;
    std::map<size_t, size_t> connectionInformation_;
    platform::PropertyList cachedLists_ = platform::PropertyList::array();
    MBGraphicView graphicView_{0, 0};
    VQDrawingGroup::Ptr backgroundGroup_, connectingLines_, overlay_;
    VQRect rectForBackground_{0, 0, 0, 0};
    std::vector<BoxRecord> infoForInputColumns_, infoForOutputColumns_;
    VQRect visibleRect_{0, 0, 480, 320};
    // The gesture under way: the input dragged, whether the line moved yet, the target last found.
    struct Drag {
        size_t input = 0;
        bool first = true;
        std::optional<size_t> target;
    };
    std::optional<Drag> drag_;
};
