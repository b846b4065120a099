#pragma once
// The text command ("Multiple Lines"): a block of token-text lines in a
// graph (an annotation, a title, a caption beside an axis, a note pinned to
// a data point), placed relative to the plot, the axis titles, the whole
// figure or a data coordinate, upright or turned a quarter turn, with an
// optional box (fill or letter outline, border).
//
// Each row (KRMultipleLinesSingleLine) holds one token text; a row may
// break into several visual lines. The rows live in a draggable list whose
// owner the command is (KRLineListOwner): added, removed, dropped, copied and
// reordered with undo, never the last one by the command's own operations.
//
//   KRMultipleLinesCommand.cpp   settings, menus, stored form, changes, sliders, preview, panel
//   +Layout.cpp                  the line-spacing rule and the layout of the lines in the box
//   +Drawing.cpp                 placement of the box, the pixel grid, the drawing, ranges, room
//   +Rows.cpp                    the rows: adding, removing, dropping text, copying, undo addressing
//   +Mouse.cpp                   drags, double clicks, the context menu and the placement menu
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Commands/Shared/KRLineSpacing.h"
#include "app/Graphs/Commands/Shared/KRMultipleLinesLink.h"
#include "app/Model/CommandBase/KRInsideEntriesCommand.h"
#include "app/Settings/InputControllers/KRLineListOwner.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Foundation/Utilities/Dependency/KRNoticeFollowing.h"
#include "platform/UI/Control.h"
#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQRect.h"

namespace platform {
class Button;
class Menu;
class TextField;
class View;
}  // namespace platform
class KRButtonInputController;
class KRColorSelectorController;
class KRFillStyleInputController;
class KRFontInputController;
class KRLineStyleInputController;
class KRMultipleLinesSingleLine;
class KRNumberInputController;
class KRPointInputController;
class VQDrawingStyleFont;
class VQViewList;

// One visual line of a text block's layout.
struct KRTextBlockLine {
    std::string string;
    int64_t controller = 0;  // the row the line comes from
    double width = 0, height = 0;
    std::optional<double> alignAt;  // the width before the alignment character
    _Point2D position{0, 0};         // the left end of its base line, in box coordinates
};

// The layout of a text block, in points, y growing upward.
struct KRTextBlockLayout {
    double fontSize = 0, capHeight = 0, lineSpace = 0;
    double xAlignment = 0;  // the column of the box that the placement puts on its anchor
    std::vector<KRTextBlockLine> lines;
    double boxWidth = 0, boxHeight = 0;
    std::optional<VQRect> drawingBox;  // the box as last drawn, in graph coordinates
};

class KRMultipleLinesCommand : public KRDrawingCommand,
                               public KRLineListOwner,
                               public KRInsideEntriesCommand,
                               public KRMultipleLinesLink {
public:
    using RowPtr = std::shared_ptr<KRMultipleLinesSingleLine>;
    static constexpr const char* kDragType = "KRMultipleLineEntry";
    static constexpr const char* kRemoveAllRefusal = "Can't delete all of the lines.  Need to leave at least one.";
    // The most lines a drop of text may bring.
    static constexpr size_t kMostDroppedLines = 300;
    // The settings view grows by this much for each row.
    static constexpr double kRowHeight = 24;
    // The line of the panel that lists the rows, each a text to type with
    // its plus and minus buttons.
    static constexpr const char* kTextLinesLine = "Text Lines";
    // The line of the panel that shows the preview of the whole text.
    static constexpr const char* kPreviewLine = "Text Preview";

    KRMultipleLinesCommand();
    ~KRMultipleLinesCommand() override;
    std::string className() const override { return "KRMultipleLinesCommand"; }
    std::string type() const override { return "Multiple Lines"; }
    std::optional<std::string> helpDocument() const override { return std::string("Commands/Text"); }
    std::optional<std::string> stringForSpotLight() const override;

    // ---- settings (KRMultipleLinesCommand.cpp) ----
    static KRMenuDescription positionMenu();
    static KRMenuDescription alignmentMenu();
    static KRMenuDescription insideAnchorMenu();
    static KRMenuDescription backgroundMenu();
    void createForCommandLine() override;
    void finishConnections() override;
    void setDocument(KRDocumentLink* document) override;
    void establishDependencyConnections() override;
    void drawingCommandsWereReordered() override;
    // "Lines": the rows' lists, first row first.
    platform::PropertyList propertyList(const platform::PropertyList& saveInformation) override;
    platform::PropertyList propertyList() { return propertyList(platform::PropertyList()); }
    // Older background and font-colour keys converted; damaged values and
    // offsets that are not finite left at their defaults (with a message).
    void fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) override;
    // A change of "Allow Dragging" goes no further; any other drops the layout.
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void entryChanged(KRDependencyBase* sender) override;
    VQBoundingRange rangeOfSliderFor(KRNumberInputController& input) override;
    double valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange& range,
                                               double proposed) override;
    // The rows' texts (tokens replaced) broken at line breaks, empty lines
    // left out, joined with " / ".
    std::string previewText();
    bool previewIsStale() const { return previewStale_; }
    // The preview is out of date: it is shown again once the change is
    // over, where the panel shows it.
    void updatePreview();
    void updateViewIfNeeded() override;
    bool validateMenuItem(const std::string& action) const;
    void setAllLabels() {}

    KRMenuInputController& position() const { return *position_; }
    KRMenuInputController& alignment() const { return *alignment_; }
    // The streamed language's "focus on font" and the font panel reach it.
    KRFontInputController& fontStyle() const { return *fontStyle_; }
    void changeFontName(const std::string& family);
    KRMenuInputController& insideAnchor() const { return *insideAnchor_; }
    KRPointInputController& insideOffset() const { return *insideOffset_; }
    KRPointInputController& insideCoordinate() const { return *insideCoordinate_; }
    KRMenuInputController& insideCoordinateAlignment() const { return *insideCoordinateAlignment_; }
    KRMenuInputController& leftRightAnchor() const { return *leftRightAnchor_; }
    KRNumberInputController& leftRightXOffset() const { return *leftRightXOffset_; }
    KRNumberInputController& leftRightYOffset() const { return *leftRightYOffset_; }
    KRMenuInputController& topBottomAnchor() const { return *topBottomAnchor_; }
    KRNumberInputController& topBottomXOffset() const { return *topBottomXOffset_; }
    KRNumberInputController& topBottomYOffset() const { return *topBottomYOffset_; }
    KRNumberInputController& xValue() const { return *xValue_; }
    KRNumberInputController& yValue() const { return *yValue_; }
    KRMenuInputController& boxWidth() const { return *boxWidth_; }
    KRNumberInputController& boxWidthExactly() const { return *boxWidthExactly_; }
    KRMenuInputController& lineSpacing() const { return *lineSpacing_; }
    KRNumberInputController& lineSpacingPixels() const { return *lineSpacingPixels_; }
    KRButtonInputController& allowDragging() const { return *allowDragging_; }
    KRColorSelectorController& offsetColor() const { return *offsetColor_; }
    KRNumberInputController& offsetWidth() const { return *offsetWidth_; }
    KRFillStyleInputController& background() const { return *background_; }
    KRLineStyleInputController& borderStyle() const { return *borderStyle_; }

    // ---- layout (+Layout.cpp; the spacing of its lines is KRLineSpacing's) ----
    using Line = KRTextBlockLine;
    using Layout = KRTextBlockLayout;
    // Built on the first request after a change and kept until the next one.
    void updateDrawingInformation();
    const std::optional<Layout>& layout() const { return layout_; }
    void dropLayout() { layout_.reset(); }

    // ---- placement and drawing (+Drawing.cpp) ----
    // The box's lower left corner (upright box; a turned box turns about it)
    // for the information, before and after the pixel grid; none when
    // nothing is drawn.
    std::optional<_Point2D> boxOriginFor(const VQ1DAdezDrawingInfo& info);
    std::optional<_Point2D> snappedToPixels(_Point2D P, const VQDrawingInfo& info);
    std::shared_ptr<VQDrawingGroup> computeDrawingObjectForScale(const InfoPtr& info, KRDrawingScratch& scratch) override;
    // Room for the position "Coordinate" only; the layout for the room the block takes.
    void updateDataXLinearYLinear(bool xLinear, bool yLinear) override;
    // Why the text cannot be placed as asked: an offset, value or coordinate it uses cannot be read.
    std::optional<std::string> whyNotPlaced() const;
    VQBoundingRange domainRangeXLinearYLinear(bool xLinear, bool yLinear) const override;
    VQBoundingRange valueRangeXLinearYLinear(bool xLinear, bool yLinear) const override;
    double spaceForXAxis() const override;
    double spaceForYAxis() const override;
    double spaceForPlotTitle() const override;
    // Whether a position is turned counter-clockwise (clockwise).
    static bool turnedCCW(int32_t position);
    static bool turnedCW(int32_t position);

    // ---- rows (+Rows.cpp) ----
    VQDraggableViewsController& lineController() const { return lineList(); }
    std::vector<RowPtr> rows() const;
    // A new row at the index (0-based), with undo; the streamed language's
    // "add line" (at the end) and "add line #".
    RowPtr addLineAtLocation(int64_t index);
    // The rows as the streamed language addresses them ("focus on line #", "add line").
    std::vector<KRInputController*> insideEntries() override;
    void addInsideEntryAtLocation(int64_t index) override { addLineAtLocation(index); }
    // The plus button: a new row after this one, which takes the focus.
    RowPtr addLineAfter(KRMultipleLinesSingleLine& row);
    // The minus button: refused with a beep for the only row.
    void removeLine(KRMultipleLinesSingleLine& row);
    void setLines(const platform::PropertyList& lines) override;
    void selectTopTextLine();
    // Text dropped on the command: one row per line (at most 300), with undo.
    std::vector<std::string> additionalDraggingTypes() const override;
    // Text dropped on the command's row: the drag pasteboard's plain text.
    bool handleCommandDrag(const KRRowDrop& drop) override;
    bool takeDroppedText(const std::string& text);
    // "Copy text lines" after the command's own entries.
    void addToContextMenu(platform::Menu& menu);
    // Every row's text and a line feed, to the general pasteboard as plain text.
    void copyTextFromLines();
    // The list's undo steps as the command's own ("sendToController:").
    void undoForDragControllerActionArgument(VQDraggableViewsController& controller, const std::string& action,
                                             const VQListUndoArgument& argument) override;
    void sendToController(const platform::PropertyList& record);
    bool answersListOperation(VQListDelegateOperation operation) const override;
    bool canRemoveEntriesFromControllerError(const std::vector<VQEntryPtr>& entries,
                                             VQDraggableViewsController& controller, std::string& message) override;
    // Undo steps of a row's text name it "%d", of a row "line %d" (1-based).
    std::optional<std::string> findKeyFor(const KRDependencyBase& object) override;
    KRDependencyBase* targetForKey(const std::string& key) override;
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

    // ---- mouse and menus (+Mouse.cpp) ----
    // The drag record: "Rect", "Starting Rect", "MouseX", "MouseY", "X", "Y" ("Coordinate"), "Actual Offset".
    bool respondToMouseDownAt(_Point2D point, platform::PropertyList& dragRecord) override;
    void mouseMovedFirstEvent(_Point2D point, bool firstEvent, platform::PropertyList& dragRecord) override;
    // The rectangle of a line of the last layout, by the turn of the position.
    std::optional<VQRect> hitRectOfLine(size_t index) const;
    bool handleDoubleClickAtScale(_Point2D point, double scale) override;
    // The placement, alignment, anchor and font choices; the lines under the
    // point to the scratch list. Nothing outside the box.
    bool addToContextMenuIfPointMatches(platform::Menu& menu, _Point2D point) override;
    const platform::PropertyList& scratchLines() const { return scratchLines_; }
    // The placement menu for the settings view's placement button (or none):
    // other axis pairs, axis titles, above the plot; else the common menu.
    // The command list's context menu asks with no button.
    std::shared_ptr<platform::Menu> gearMenuFor() override { return gearMenuFor(nullptr); }
    std::shared_ptr<platform::Menu> gearMenuFor(const platform::Button* button);
    void moveToAxis(int32_t tag);
    void moveToXAxisTitle(int32_t tag);
    void moveToYAxisTitle(int32_t tag);
    void moveAboveXAxis(int32_t tag);
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    // ---- the settings panel (KRMultipleLinesCommand.cpp) ----
    void containingView();
    std::shared_ptr<platform::View> settingsPanel() override;
    // The panel once made; its row shows it while open.
    const std::shared_ptr<platform::View>& panelView() const { return panelView_; }
    bool panelExists() const { return panelView_ != nullptr; }
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    void clearView() override;
    const std::shared_ptr<platform::Button>& placementButton() const { return placementButton_; }
    const std::shared_ptr<platform::TextField>& previewField() const { return previewField_; }
    double toggleViewHeight() const { return toggleViewHeight_; }
    // The rows' list as the row's panel shows it across its page (kTextLinesLine).
    std::optional<double> wholeLineHeight(const std::string& name) const override;
    std::shared_ptr<platform::View> buttonLineControl(const KRPanelEntry& line) override;
    std::string panelLineText(const std::string& name) const override;
    // How wide a row's view is: the row's settings area, less the list's sides.
    double rowsWidth() const;

private:
    // KRLineListOwner
    KRDependencyBase& listNode() override { return *this; }
    const KRDependencyBase& listNode() const override { return *this; }
    KRInputOwner& listInputOwner() override { return *this; }
    void clearCache() override { layout_.reset(); }
    using KRDependencyBase::clearCache;
    void announceChange() override;
    LinePtr newLine() override;
    void nameUndoAction(const std::string& name) override;
    void lineCountChanged(int64_t before, int64_t count) override;

    // +Drawing.cpp
    std::optional<_Point2D> regionOrigin(const VQ1DAdezDrawingInfo& info, int32_t position, double xa, double W,
                                         double H) const;
    std::optional<_Point2D> horizontalLineOrigin(const VQ1DAdezDrawingInfo& info, int32_t position, double xa,
                                                 double H) const;
    std::optional<_Point2D> verticalLineOrigin(const VQ1DAdezDrawingInfo& info, int32_t position, double xa, double W,
                                               double H, const KRLineSpacing& spacing) const;
    std::shared_ptr<VQDrawingGroup> buildDrawing(const VQ1DAdezDrawingInfo& info, _Point2D P,
                                                 const KRLineSpacing& spacing);
    double offsetValue(KRNumberInputController& input) const;
    KRLineSpacing currentSpacing();
    // +Storage (in KRMultipleLinesCommand.cpp)
    platform::PropertyList convertOldKeys(const platform::PropertyList& list) const;
    // +Mouse.cpp
    struct AxisChoice {
        int32_t anchor;
        double offset;
    };
    AxisChoice horizontalThirds(const VQRect& B, const VQRect& G, double xa) const;
    std::shared_ptr<VQ1DAdezDrawingInfo> infoAt(int64_t i, int64_t j) const;

    std::shared_ptr<KRMenuInputController> position_, alignment_;
    std::shared_ptr<KRFontInputController> fontStyle_;
    std::shared_ptr<KRMenuInputController> insideAnchor_;
    std::shared_ptr<KRPointInputController> insideOffset_, insideCoordinate_;
    std::shared_ptr<KRMenuInputController> insideCoordinateAlignment_, leftRightAnchor_;
    std::shared_ptr<KRNumberInputController> leftRightXOffset_, leftRightYOffset_;
    std::shared_ptr<KRMenuInputController> topBottomAnchor_;
    std::shared_ptr<KRNumberInputController> topBottomXOffset_, topBottomYOffset_, xValue_, yValue_;
    std::shared_ptr<KRMenuInputController> boxWidth_;
    std::shared_ptr<KRNumberInputController> boxWidthExactly_;
    std::shared_ptr<KRMenuInputController> lineSpacing_;
    std::shared_ptr<KRNumberInputController> lineSpacingPixels_;
    std::shared_ptr<KRButtonInputController> allowDragging_;
    std::shared_ptr<KRColorSelectorController> offsetColor_;
    std::shared_ptr<KRNumberInputController> offsetWidth_;
    std::shared_ptr<KRFillStyleInputController> background_;
    std::shared_ptr<KRLineStyleInputController> borderStyle_;

    std::optional<Layout> layout_;
    std::optional<_Point2D> rangeCoordinate_;
    bool previewStale_ = true;
    bool previewPending_ = false;
    platform::PropertyList scratchLines_ = platform::PropertyList::array();
    KRNoticeFollowing documentNotices_{this, {KRDocumentNotice::UpdateViewIfNeeded}};

    // The settings panel.
    std::shared_ptr<platform::View> panelView_, outlineView_;
    std::shared_ptr<VQViewList> viewList_;
    std::shared_ptr<platform::Button> placementButton_;
    std::shared_ptr<platform::TextField> previewField_;
    double toggleViewHeight_ = 0;
};
