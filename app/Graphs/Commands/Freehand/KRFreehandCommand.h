#pragma once
// The Freehand command ("Freehand"): a curve entered point by point, held
// as a table of texts per point ("XY", and the tangent handles "Before" and
// "After" as offsets from the point), drawn over the graph with straight
// segments, or cubic Bézier segments where both handles of a segment exist.
// A point whose text does not give two numbers breaks the curve into
// pieces; a piece whose last point repeats its first is closed. The texts
// are kept exactly as typed, even when they cannot be read.
//
//   KRFreehandCommand.cpp       settings, stored form, entries, row operations with undo, the table
//   +Drawing.cpp                the curve in the graph and splitting a segment in two
//   +Editor.cpp                 the editor's mapping, its curve with markers and its composed drawing
//   +Mouse.cpp                  editing in the editor with the mouse and the keys
//   +Backdrop.cpp               the graph's other commands drawn under the editor
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Graphs/Commands/KRCallerCache.h"
#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "platform/GraphicsContext/GraphicsPath.h"

class KRFillStyleInputController;
class KRLineStyleInputController;
class KRMenuInputController;
class KRRangeInputController;
class KRSegmentedInputController;
class KRFreehandEditorView;
class KRFreehandPanelLinks;
class KRDataTableView;
class KRScrollForTableView;
class MBGraphicView;
namespace platform {
class Button;
class TableView;
class TextField;
class View;
}  // namespace platform

// One point row read into numbers; NaN where a text is missing or unreadable.
struct KRFreehandEntry {
    double x, y;    // the point
    double bx, by;  // "Before": offset to the control point that enters it
    double ax, ay;  // "After": offset to the control point that leaves it
    int64_t row;    // its row in the table
};

// A cubic segment S, C1, C2, E split at t (de Casteljau): the new point, its
// handles as offsets, and the shortened handles of the two ends.
struct KRBezierSplit {
    _Point2D point, before, after;
    _Point2D startAfter, endBefore;
};

class KRFreehandCommand : public KRDrawingCommand {
public:
    static constexpr const char* kTableKeys[3] = {"XY", "Before", "After"};

    KRFreehandCommand();
    ~KRFreehandCommand() override;
    static std::shared_ptr<KRFreehandCommand> createNewFor(DataDocumentDrawing* graph);
    std::string className() const override { return "KRFreehandCommand"; }
    std::string type() const override { return "Freehand"; }
    std::optional<std::string> helpDocument() const override { return std::string("Commands/Freehand"); }

    void createForCommandLine() override;
    void finishConnections() override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;

    KRLineStyleInputController& lineStyle() const { return *lineStyle_; }
    KRFillStyleInputController& fillStyle() const { return *fillStyle_; }
    KRRangeInputController& xRange() const { return *xRange_; }
    KRRangeInputController& yRange() const { return *yRange_; }
    KRMenuInputController& backgroundOption() const { return *backgroundOption_; }

    // ---- stored form ----
    // The base's list plus "Entries": per row the texts it has.
    platform::PropertyList propertyList(const platform::PropertyList& saveInformation) override;
    platform::PropertyList propertyList() { return propertyList(platform::PropertyList()); }
    // "Entries" replaces the rows when it is an array; only text values of
    // the three keys are kept and elements that are not dictionaries skipped.
    void fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) override;

    // ---- rows and entries ----
    // Each row a dictionary of "XY", "Before", "After" and their "_Invalid" marks.
    const std::vector<platform::PropertyList>& tableContent() const { return tableContent_; }
    const std::vector<KRFreehandEntry>& tableEntries() const { return tableEntries_; }
    void recomputeTableEntries();
    int64_t selectedPoint() const { return selectedPoint_; }
    void setSelectedPoint(int64_t index);

    // The row operations; each records its inverse for undo, recomputes the
    // entries and reports the change unless the command is excluded.
    void addAMapLine(const platform::PropertyList& argument);      // {"Object": row, "Number": index}
    void removeAPointLine(const platform::PropertyList& index);    // index as a number
    void replaceMapLine(const platform::PropertyList& argument);   // {"Object": row, "Number": index}
    void resetPointInfo(const platform::PropertyList& argument);   // the row's keys and "Which"
    void setMapList(const platform::PropertyList& rows);           // an array of rows
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

    // ---- the point table (one extra empty row for a new point) ----
    int64_t numberOfRowsInTableView() const { return static_cast<int64_t>(tableContent_.size()) + 1; }
    std::string objectValueForColumnRow(const std::string& column, int64_t row) const;
    // A typed cell: a new row on the extra row, else the key set (an empty text removes it).
    void setObjectValueForColumnRow(const std::string& text, const std::string& column, int64_t row);
    // Whether the cell shows in red.
    bool cellIsInvalid(const std::string& column, int64_t row) const;
    // The rows removed as one undo step ("Remove From Map Table").
    void deleteTableRows(const std::vector<int64_t>& rows);

    // ---- drawing and editing (+Drawing.cpp) ----
    std::shared_ptr<VQDrawingGroup> computeDrawingObjectForScale(const InfoPtr& info, KRDrawingScratch& scratch) override;
    static KRBezierSplit splitBezier(_Point2D S, _Point2D C1, _Point2D C2, _Point2D E, double t);
    // A new point in the segment that ends at entry `end` (its index) at the
    // fraction t, keeping the curve's shape; one undo step. NO for a Bézier
    // segment with t within 0.01 of an end, or no such segment.
    bool insertPointInSegment(int64_t end, double t);

    // ---- the editor (+Editor.cpp) ----
    // The editor maps data to view points: view = data·scale + shift; all 1
    // without a view, with a range that is not finite or of zero width.
    struct EditorMapping {
        double xscale = 1, xshift = 1, yscale = 1, yshift = 1;
    };
    // A drawn segment between two points, and an end of a piece (kind 1 first, 2 last).
    struct Segment {
        int64_t from, to;
        bool bezier;
    };
    struct End {
        int64_t index;
        int kind;
    };
    void setEditorViewSize(double width, double height);
    void setScaling();
    const EditorMapping& editorMapping() const { return mapping_; }
    _Point2D toView(double x, double y) const;
    _Point2D toData(_Point2D view) const;
    // The curve in view coordinates with its markers and tables, when out of date.
    void makeBackground();
    const std::vector<Segment>& segments() const { return segments_; }
    const std::vector<End>& ends() const { return ends_; }
    // The veil, the curve, the selected point's handles and the snap marks.
    std::shared_ptr<VQDrawingGroup> editorDrawing();
    void markEditorOutOfDate();
    // ---- the backdrop (+Backdrop.cpp), shown for every "Background" tag but 1 ----
    // The graph's drawn commands on the same axes, for the graph's last layout
    // moved to the origin; each command's drawing kept until it changes.
    void updateBackground();
    const std::shared_ptr<VQDrawingGroup>& backdrop() const { return backdrop_; }
    // How many command drawings the backdrop has computed so far.
    int64_t backdropComputations() const { return backdropComputations_; }
    // The suggest button: the editor's ranges set to the graph's data area of
    // the last layout, padded to the editor's aspect ratio, with undo.
    void suggestRanges();

    // ---- editing with the mouse and the keys (+Mouse.cpp) ----
    // A press in the editor (view points): YES when it starts a gesture or
    // changed the curve. `data` carries the gesture to the moves and the release.
    bool mouseDownAtExtraData(_Point2D press, platform::PropertyList& data);
    void mouseMovedExtraData(_Point2D mouse, bool first, platform::PropertyList& data);
    void mouseUpWithData(platform::PropertyList& data) override;
    // The dragged point (data) snapped onto the other end of its piece, with
    // its text; the marks of the snap kept when asked.
    _Point2D snapPointForIndex(_Point2D point, int64_t index, std::string& text, bool marks);
    const std::shared_ptr<VQDrawingGroup>& snapMarks() const { return snapMarks_; }
    // Delete (51, 117) and the arrows (123, 124); every key is taken.
    bool keyDown(int keyCode);

    // ---- the settings panel "Freehand Command" (+Panel.cpp) ----
    // Its settings' controls, the point table, the editor view and the
    // suggest button, made once from a fresh twin whose controls this
    // command takes over.
    void containingView();
    std::shared_ptr<platform::View> settingsPanel() override;
    const std::shared_ptr<platform::View>& panelView() const { return panel_.view; }
    void setPanelView(std::shared_ptr<platform::View> view);
    bool panelExists() const { return panel_.view != nullptr; }
    struct Panel {
        std::shared_ptr<platform::View> view;
        // "XY", "Before", "After"; on a display the points are listed in it, under the settings.
        std::shared_ptr<KRDataTableView> table;
        std::shared_ptr<KRScrollForTableView> tableScroll;
        std::shared_ptr<MBGraphicView> editor;
        std::shared_ptr<platform::Button> suggest;
        // On a display: the editor's square.
        std::shared_ptr<KRFreehandEditorView> editorView;
        // Under the table, the texts of the row chosen in it ("XY", "Before",
        // "After"), each typed in as that cell of the table; with no row
        // chosen, or the table's last (empty) row, a new point.
        std::array<std::shared_ptr<platform::TextField>, 3> cells;
    };
    const Panel& panel() const { return panel_; }
    // Only from another freehand command ("Wrong type - KRFreehandCommand" otherwise).
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    void clearView() override;
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    static constexpr double kPanelHeight = 420;
    static constexpr double kEditorSide = 260;
    // The point table shows this many rows of this height.
    static constexpr int kListedPoints = 8;
    static constexpr double kPointRowHeight = 20;

private:
    friend class KRFreehandPanelLinks;
    void makePanelLinks();
    // The editor's square, the suggest button, the settings' lines and the
    // point table placed in the panel, from its top down.
    void layOutPanel();
    // The editor's square and the point table show the rows again.
    void redrawEditor();
    // A row was added or removed: the table shows the new count, the editor redraws.
    void panelFollowsRows();
    // The point table as tall as its rows (at least its scroll view), with the new count.
    void fitTableToRows();
    // The point table's chosen row, alone (none: no row); the same choice changes nothing.
    void choosePointRow(std::optional<int64_t> row);
    // The user chose rows in the point table: the editor selects that point and the cells show it.
    void pointRowChosen();
    // The row whose texts the cells under the list show and take.
    int64_t editedRow() const;
    // A cell being typed in keeps its text unless asked.
    void showCells(bool whileTyped = false);
    void cellTyped(size_t key);
    std::vector<KRDrawingCommand*> backdropCommands() const;
    std::vector<std::pair<int64_t, int32_t>> backdropSignature() const;
    std::shared_ptr<VQDrawingGroup> placedBackdrop() const;
    bool startNewEnd(const End& end, _Point2D press, platform::PropertyList& data);
    void recordRowOnce(int64_t row, platform::PropertyList& data);
    void setRowKey(int64_t row, const char* key, const std::string& text);
    void dragNewEnd(_Point2D mouse, int64_t row, bool start, int64_t index);
    void dragHandle(_Point2D m, int64_t row, bool after, bool first, platform::PropertyList& data);
    void changedRows();
    // Unless excluded: its cached drawing dropped and the graph told.
    void reportChanged();
    void removeEmptyTail();
    platform::PropertyList rowsAsList() const;
    std::shared_ptr<VQDrawingPath> curvePath(const VQ1DAdezDrawingInfo& info, double grow) const;

    std::shared_ptr<KRLineStyleInputController> lineStyle_;
    std::shared_ptr<KRFillStyleInputController> fillStyle_;
    std::shared_ptr<KRRangeInputController> xRange_, yRange_;
    std::shared_ptr<KRSegmentedInputController> whatAClickDoes_;
    std::shared_ptr<KRMenuInputController> backgroundOption_;
    std::vector<platform::PropertyList> tableContent_;
    std::vector<KRFreehandEntry> tableEntries_;
    int64_t selectedPoint_ = -1;
    // The editor.
    std::optional<_Point2D> editorSize_;
    EditorMapping mapping_;
    bool curveUpToDate_ = false, graphUpToDate_ = false;
    platform::GraphicsPath curvePathInView_;
    std::vector<Segment> segments_;
    std::vector<End> ends_;
    std::shared_ptr<VQDrawingGroup> curveGraphic_, editorGraphic_, snapMarks_;
    // The backdrop, the information it was drawn for, what it was drawn from and its per-command cache.
    std::shared_ptr<VQDrawingGroup> backdrop_;
    InfoPtr backdropInfo_;
    std::vector<std::pair<int64_t, int32_t>> backdropUsed_;
    KRCallerCache backdropCache_;
    int64_t backdropComputations_ = 0;
    Panel panel_;
    std::shared_ptr<KRFreehandPanelLinks> panelLinks_;
};
