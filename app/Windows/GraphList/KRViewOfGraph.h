#pragma once
// One thumbnail of a document's strip of graphs: the picture of its graph
// (rendered in the background, see KRViewOfGraphThumbnailComputation), the
// graph's name, editable in place, the flag mark and, while the pointer is
// over it, the buttons close, add, clone, flag and gear. It starts drags of
// its graph and takes commands dropped on it.
//
// The picture cycle keeps at most one computation per thumbnail: a change
// that arrives while one runs is noted, and exactly one more computation
// follows when the running one hands its bitmap back.
//
// A thumbnail with a delegate serves a graph chooser: it registers no drag
// types and reports clicks to its delegate.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Windows/GraphList/KRViewOfGraphThumbnailComputation.h"
#include "app/Model/CommandBase/KRDraggedGraphSource.h"
#include "app/Foundation/Views/KRDrawingViewDelegate.h"
#include "platform/PropertyList/PropertyList.h"
#include "platform/UI/Control.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/Event.h"
#include "platform/UI/Screen.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"

class AmbrelDocument;
class DataDocumentDrawing;
class KRGraphEntry;
class KRPresentedGraph;
class KRThumbnailQueue;
class KRViewOfGraph;

class KRViewOfGraphDelegate {
public:
    virtual ~KRViewOfGraphDelegate() = default;
    virtual void clickedOnGraphView(KRViewOfGraph& view) = 0;
};

class KRViewOfGraph : public platform::View,
                      public platform::ControlTarget,
                      public platform::TextFieldDelegate,
                      public platform::DraggingSource,
                      public KRDraggedGraphSource,
                      public std::enable_shared_from_this<KRViewOfGraph> {
public:
    enum class Button { None, Close, Add, Clone, Flag, Gear };
    enum class Movement { Other, Tab, Backtab };
    // Where the buttons are drawn for the current size and name.
    struct ButtonLayout {
        platform::GraphicsRect close, add, clone, flag, gear, flagMark;
    };

    KRViewOfGraph();
    ~KRViewOfGraph() override;

    // ---- the graph ----
    // Stores the graph (none detaches) and, for a graph without a delegate,
    // registers the drag types of commands of the graph's document, file
    // names, PDF and URLs.
    void setDrawing(DataDocumentDrawing* graph);
    DataDocumentDrawing* forDrawing() const { return forDrawing_; }
    DataDocumentDrawing* draggedGraph() const override { return forDrawing_; }
    int64_t forDrawingSerialNumber() const { return serial_; }
    void setDelegate(KRViewOfGraphDelegate* delegate);
    KRViewOfGraphDelegate* delegate() const { return delegate_; }
    AmbrelDocument* document() const;
    bool documentIsReadOnly() const;

    // The bounds inset by 6 horizontally and 5 vertically, moved 2 right.
    platform::GraphicsRect pictureArea() const { return {8, 5, width() - 12, height() - 10}; }

    // ---- the picture cycle ----
    void updateGraphic();
    // Whether the picture shown (or being made) may not show the graph as it
    // is: none made yet, a change of the graph or its document since its
    // drawing began, another size. A change event that left them as they
    // were needs no new picture.
    bool pictureMayBeStale() const;
    void checkForUpdate();
    // Makes the drawing on this thread and hands it to the thumbnail queue.
    void updateContent();
    // The same once the run loop next turns: a paint shows the picture it has
    // and leaves the graph's new drawing to after the frame under way.
    void updateContentSoon();
    // The bitmap of a computation (on the main thread).
    void setBitmap(KRThumbnailResult result);
    // What a redisplay does before drawing: the pending redraw is taken.
    void displayIfNeeded();
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;
    // The graph's drawing made for a size (the graph chooser's picture).
    std::optional<VQDrawingGroup::Ptr> contentForThumbnail(KRSize size);
    bool bitmapUpToDate() const { return bitmapUpToDate_; }
    bool waitingForRedraw() const { return waitingForRedraw_; }
    bool computationIsPending() const { return computationIsPending_; }
    bool updateWhileComputing() const { return updateWhileComputing_; }
    const std::shared_ptr<VQDrawingBitmap>& currentBitmap() const { return currentBitmap_; }
    platform::GraphicsSize contentBasedOnViewSize() const { return contentBasedOnViewSize_; }
    platform::GraphicsSize contentBasedOnGraphSize() const { return contentBasedOnGraphSize_; }
    // The queue the computations go to (the process's unless set).
    void setQueueForThumbnails(std::shared_ptr<KRThumbnailQueue> queue) { queue_ = std::move(queue); }
    // 2 on a screen with double pixels: the bitmap then uses half-point pixels.
    void setBackingScaleFactor(double factor) { backingScale_ = factor; }
    double pixelSize() const { return backingScale_ == 2 ? 0.5 : 1; }

    // ---- state ----
    void setSelected(bool flag);
    bool selected() const { return selected_; }
    void stopAllDrawing() { ignoreDrawing_ = true; }
    void startDrawing();
    bool ignoreDrawing() const { return ignoreDrawing_; }
    bool redrawPendingBecauseOfChange() const { return redrawPendingBecauseOfChange_; }
    // Marks the view for redisplay, or only notes it while drawing is suspended.
    // A picture handed back from the thumbnail queue is shown in a frame of
    // its own (inBackground), never in the frame that answers an input.
    void requestRedisplay(bool inBackground = false);

    // ---- hover ----
    void updateTrackingAreas();
    const platform::GraphicsRect& trackingBasedOnViewRect() const { return trackingRect_; }
    void mouseEntered();
    void mouseExited();
    // The pointer of the window: over the tracking rectangle the card shows
    // its buttons and takes presses, as after mouseEntered().
    void mouseMoved(const platform::Event& event) override;
    void mouseExited(const platform::Event& event) override;
    bool mouseIsOverGraphic() const { return mouseIsOverGraphic_; }

    // ---- buttons and the mouse ----
    ButtonLayout buttonLayout() const;
    // What is drawn over the picture now (KRViewOfGraph+Decorations.cpp).
    bool showsNameLabel() const;
    bool showsFlagMark() const;
    std::vector<Button> buttonsShown() const;
    // The button a press at a point (view coordinates) hits; none outside every one.
    Button buttonAt(platform::GraphicsPoint point) const;
    bool highlighted(Button button) const { return highlight_ == button && button != Button::None; }
    // A press follows its events itself (platform::EventTracking) until its
    // release: a click makes the graph current or works the button pressed,
    // a move past 6 points drags the graph.
    void mouseDown(const platform::Event& event) override;
    void mouseDragged(const platform::Event& event) override;
    // The "Cloud" menu the gear shows (none for a view without graph). The
    // graph's own actions go to the graph, with this view as the item's
    // represented object; those of the document and the image window come
    // to the thumbnail.
    std::shared_ptr<platform::Menu> gearMenu();
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    // A right press on the card: its graph renamed, duplicated, deleted,
    // moved along the strip or grouped (the Graph menu's actions, on this
    // card's graph), exported or copied; none for a chooser's card.
    std::shared_ptr<platform::Menu> menuForEvent(const platform::Event& event) override;
    std::shared_ptr<platform::Menu> cardMenu();
    // The actions on one graph, by their titles, in the order the Graph
    // menu and the card's menu list them.
    struct GraphAction {
        const char* title;
        const char* action;
    };
    static const std::vector<GraphAction>& graphActions();
    static constexpr const char* kDeveloperModeSetting = "Developer Mode";

    // ---- presentations ----
    // What a presentation shows for a graph (the document window keeps one
    // stand-in per graph); without a source the thumbnail shows no screens.
    using PresentedGraphSource = std::function<KRPresentedGraph*(DataDocumentDrawing& graph)>;
    void setPresentedGraphSource(PresentedGraphSource source) { presentedSource_ = std::move(source); }
    // The screens the column showed when last drawn, by their click areas;
    // the computer's entry (the presentation window) carries no screen.
    struct ScreenClick {
        platform::GraphicsRect rect;
        std::optional<platform::Screen> screen;
    };
    const std::vector<ScreenClick>& clickRectangles() const { return clickRectangles_; }

    // ---- the name ----
    void setBoxForName();
    const platform::GraphicsRect& boxForName() const { return boxForName_; }
    double textLineAt() const { return pictureArea().y + pictureArea().height - 10; }
    std::string nameShown() const;
    // The graph's name as the document's list keeps it (empty when unnamed).
    std::string graphName() const;
    // The graph's entry in the document's list; none when it is in none.
    KRGraphEntry* entry() const;
    void startEditingName();
    // The same once the run loop next turns (after a menu has closed).
    void startEditingNameSoon();
    bool currentlyEditingName() const { return editing_; }
    platform::TextField* editingField() const { return field_.get(); }
    // The field's text becomes the graph's name (an undoable step of the document).
    void editingEnded();
    void controlTextDidEndEditing(platform::TextField& field) override;
    // Tab and Backtab move the editing to the next (previous) thumbnail of the strip.
    void editingEndedWithMovement(Movement movement);

    // ---- commands dropped on the thumbnail ----
    unsigned draggingEntered(platform::DraggingInfo& info) override;
    // The pointer moving over the thumbnail keeps the answer it had entering.
    unsigned draggingUpdated(platform::DraggingInfo& info) override { return platform::DragOperation::kEvery; }
    void draggingExited(platform::DraggingInfo& info) override;
    bool performDragOperation(platform::DraggingInfo& info) override;
    bool displayDragHighlight() const { return displayDragHighlight_; }

    // ---- as the source of a drag of the graph ----
    unsigned draggingSourceOperationMaskForLocal(bool local) override;
    // The drag types of a graph: "KRSingleGraph-%@" and "KRGraphForCommand-%@".
    std::vector<std::string> graphDragTypes() const;
    int dragsStarted() const { return dragsStarted_; }

private:
    void trackPress();
    void mouseUp(const platform::Event& event);
    void startGraphDrag(const platform::Event& event);
    void carryOutButton(Button button);
    // The gear's "Export...": a save panel as a sheet on the document's
    // window, with the document's export settings as its accessory.
    void exportThisGraph();
    void handleClick();
    void drawPicture(platform::GraphicsContext& context);
    void drawDecorations(platform::GraphicsContext& context);
    // The column of the screens a presentation can show the graph on.
    void drawPresentationColumn(platform::GraphicsContext& context);
    // A press on a screen of the column presents the graph there.
    bool presentOnClickedScreen(platform::GraphicsPoint point);
    platform::GraphicsPoint local(const platform::Event& event) const;
    platform::GraphicsPoint buttonCentre(Button button) const;

    DataDocumentDrawing* forDrawing_ = nullptr;
    int64_t serial_ = 0;
    KRViewOfGraphDelegate* delegate_ = nullptr;
    std::shared_ptr<KRThumbnailQueue> queue_;
    double backingScale_ = 1;

    bool selected_ = false;
    bool mouseIsOverGraphic_ = false;
    bool ignoreDrawing_ = false;
    bool redrawPendingBecauseOfChange_ = false;
    bool displayDragHighlight_ = false;
    Button highlight_ = Button::None;
    Button pressed_ = Button::None;
    std::optional<platform::GraphicsPoint> pressAt_;
    bool draggedAway_ = false;
    int dragsStarted_ = 0;

    bool bitmapUpToDate_ = false;
    bool waitingForRedraw_ = false;
    bool computationIsPending_ = false;
    bool contentSoon_ = false;  // updateContentSoon's turn is to come
    bool updateWhileComputing_ = false;
    std::shared_ptr<VQDrawingBitmap> currentBitmap_;
    // The counts of changes of the graph and its document a picture was begun at.
    struct PictureBasis {
        int64_t drawingChanges = -1, updateRequests = -1, updates = -1;
        bool operator==(const PictureBasis&) const = default;
    };
    PictureBasis basisNow() const;
    PictureBasis pictureBasis_;
    platform::PropertyList cache_ = platform::PropertyList::dictionary();
    platform::GraphicsSize contentBasedOnViewSize_;
    platform::GraphicsSize contentBasedOnGraphSize_;
    platform::GraphicsRect trackingRect_;

    platform::GraphicsRect boxForName_;
    bool editing_ = false;
    std::shared_ptr<platform::TextField> field_;
    std::shared_ptr<platform::TextField> retiredField_;

    PresentedGraphSource presentedSource_;
    std::vector<ScreenClick> clickRectangles_;
};
