#pragma once
// One model window on the display: a GTK window holding the menu bar and,
// below it, the canvas that shows the window's content view hierarchy. The
// canvas keeps an image of the whole content at the display's scale; a
// paint draws into it only the rectangles asked for since the last one
// (the whole content after a change of size, scale or the hierarchy) and
// shows the image, handed to the display in tiles of which only those the
// rectangles touched are made again (ScreenImageTiles.h). The canvas's size is the content view's. Over the canvas
// lie the window's field editor (ScreenFieldEditor.h), the widgets of its
// standard controls (ScreenControlWidgets.h) and its web views
// (ScreenWebViews.h), and above them all the picture of a drag under way
// (ScreenDragImage.h). Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Screen/ScreenEvents.h"
#include "platform/UI/Geometry.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _GdkSnapshot GtkSnapshot;
typedef struct _GdkEvent GdkEvent;
typedef struct _GMenuModel GMenuModel;
typedef struct _GdkFrameClock GdkFrameClock;
typedef struct _GActionGroup GActionGroup;
typedef struct _GListModel GListModel;

namespace platform {

class GraphicsContext;
class ScreenControlWidgets;
class ScreenDragImage;
class ScreenFieldEditor;
class ScreenFrameLog;
class ScreenImageTiles;
class ScreenWebViews;
class Window;
class GtkScreenPresenter;

class ScreenWindow {
public:
    // The menus and shortcuts are the presenter's, shared by every window.
    // The bar shows `menuTitles` (the menus' titles alone, when given) until
    // the window's first frame is painted, and `menuBar` from then on.
    ScreenWindow(GtkScreenPresenter& presenter, const std::shared_ptr<Window>& model, GMenuModel* menuBar,
                 GMenuModel* menuTitles, GActionGroup* actions, GListModel* shortcuts);
    ~ScreenWindow();
    ScreenWindow(const ScreenWindow&) = delete;
    ScreenWindow& operator=(const ScreenWindow&) = delete;

    std::shared_ptr<Window> model() const { return model_.lock(); }
    GtkWidget* gtkWindow() const { return window_; }
    // The widget that shows the content (the place of pop-overs over it).
    GtkWidget* canvas() const { return canvas_; }
    ScreenFieldEditor& fieldEditor() const { return *fieldEditor_; }
    // Whether the window shows the menu bar.
    bool hasMenuBar() const { return menuBar_ != nullptr; }
    // The field or text view the user typed in before a menu of the bar took
    // the keys (none when the keys are elsewhere now): Edit's Copy and Paste
    // work on its text (ScreenWindow+MenuFocus.cpp).
    GtkWidget* textBeforeMenus() const;
    // The bar's entries kept alive with it before its titles change (ScreenMenuBarModel.h).
    void keepMenuBarEntries() const;
    void present();
    // A borderless window (a label floating over its parent window): shown
    // without a frame above its parent, at its model's place and alpha, and
    // not made the active window.
    void showFloating(ScreenWindow* parent);
    // The window takes its model's alpha.
    void followAlpha();
    void updateTitle();
    // Covering the screen or back in its place (ScreenWindow+FullScreen.cpp).
    void setFullScreen(bool on);
    // A floating panel at the place its model gives it, where no window manager places it.
    void placeFloatingPanel();
    // A floating panel the program gave another size since it was shown
    // (the mini panel fitting a view that grew) takes that size.
    void followFloatingPanelSize();
    // The pointer's shape and the tool tip at a point of the canvas (y down),
    // as the window's views ask (ScreenWindow+Pointer.cpp).
    void followCursor(GraphicsPoint inCanvas);
    std::optional<std::string> toolTipAt(GraphicsPoint inCanvas) const;
    // GTK's zoom gesture on the canvas, its steps sent to the model window.
    void followPinches();
    // The name of the shape last set on the canvas.
    const std::string& cursorShown() const { return cursorShown_; }
    // Where the pointer was last seen over the canvas (y down).
    GraphicsPoint pointer() const { return pointer_; }
    // The canvas's place on the screen (y down), where the display tells
    // it (X); none elsewhere or while the window is not shown.
    std::optional<GraphicsRect> canvasOnScreen() const;
    // The model window's frame takes the canvas's place on the screen (y
    // upward from the main screen's bottom, as the models count), where the
    // display tells it, so that the models' screen points are the display's.
    void followPlaceOnScreen();
    // A rectangle of the window (window coordinates, y upward) to draw again.
    void invalidate(const GraphicsRect& rect);
    void invalidateAll();
    // A rectangle to draw again that shows work finished off the input (a
    // picture made in the background): when another redraw already waits
    // for the next frame, it waits for the frame after that one, so that it
    // never lengthens an input's frame; during a press it waits for the
    // press's end, so that no frame of its own keeps the frame clock from
    // answering the press's next move (it runs a frame a refresh interval).
    void invalidateInBackground(const GraphicsRect& rect);
    // The background redraws held are asked for once the run loop turns
    // (after a paint, at a press's end).
    void releaseHeldBackground();
    // Whether a background redraw waits now (another redraw is pending, a press is under way).
    bool holdsBackground() const;
    // What is held, asked for in one frame unless it must wait still.
    void showHeldBackground();
    // The field editor follows the focus, and the web views and the
    // controls' widgets their models, once the run loop next turns (after a
    // change of the views).
    void followFocusSoon();
    // The controls' widgets follow their models once the run loop next turns
    // (after a part of the window asked to be drawn again).
    void followControlsSoon();
    // How many paints drew something into the kept image, and how many of
    // them the whole content.
    int paintCount() const { return paints_; }

    // The canvas's parts (ScreenWindow.cpp's widget calls them).
    void paint(GtkSnapshot* snapshot);
    void canvasResized(int width, int height);
    bool canvasEvent(GdkEvent* event);
    // A wheel turned over a control's widget on the canvas, heard before the
    // widget: the views under the pointer hear it as on the canvas.
    bool wheelOverControl(GdkEvent* event);
    // Whether the wheel over the widget picked under the pointer goes to the views under it.
    bool wheelLeftToCanvas(GtkWidget* picked) const;

    // The height the menu bar of a window takes above its canvas on this
    // display: a bar of one title laid out as every window's is, measured
    // in a window never shown.
    static double menuBarHeight();

private:
    // The menu bar's titles as every window shows them.
    static GtkWidget* menuBarOf(GMenuModel* menuBar, GtkWidget** titles);
    // The steps of making the window: the menu bar's titles; the canvas in
    // the overlay (returned) that holds the field editor, the controls'
    // widgets, the web views and the drag image over it; the menus' key
    // equivalents; the canvas's input and tips; the window's close and activation.
    GtkWidget* makeMenuBar(GMenuModel* menuBar, GMenuModel* menuTitles);
    // The bar's menus, given once the window's first frame is painted.
    void fillMenuBarAfterFirstFrame(GMenuModel* menuBar);
    GtkWidget* makeCanvas();
    void makeOverlays(GtkWidget* overlay, const std::shared_ptr<Window>& model);
    void takeShortcuts(GListModel* shortcuts);
    void takeCanvasInput();
    void followWindowState();
    // Where no window manager keeps the window's least size (a bare X
    // server), a window made smaller than it (by another program) is sized
    // back to it in place, so that nothing of its content lies outside it.
    void keepLeastSizeOnX(int width, int height);
    // Where a widget over the canvas lies in the overlay; false for none of ours.
    bool placeOverlay(GtkWidget* child, int& x, int& y, int& width, int& height) const;
    // The focus given back once the menu bar's menus close (ScreenWindow+MenuFocus.cpp).
    void watchMenuBarFocus(GtkWidget* bar);
    void focusMoved();
    void rememberFocus(GtkWidget* widget);
    void forgetMenuBarFocus();
    void drawInto(GraphicsContext& context, const std::vector<GraphicsRect>& parts);
    // Once, after the first frame: one more frame of the whole window from
    // the same pixels, no view drawn (see ScreenWindow.cpp).
    void warmUpSoon();

    GtkScreenPresenter& presenter_;
    std::weak_ptr<Window> model_;
    GtkWidget* window_ = nullptr;
    GtkWidget* canvas_ = nullptr;
    GtkWidget* menuBar_ = nullptr;
    GMenuModel* menusToFill_ = nullptr;  // held until the bar takes them
    char leastSizeKept_ = 0;  // names the pending call that sizes the window back to its least
    GdkFrameClock* menuFillClock_ = nullptr;  // held while it is watched for the first frame
    GtkWidget* focusBeforeMenus_ = nullptr;  // weak: GTK clears it when the widget goes
    std::unique_ptr<ScreenFieldEditor> fieldEditor_;
    std::unique_ptr<ScreenFrameLog> frameLog_;  // AMBREL_FRAME_LOG's, or none
    bool followPending_ = false;
    std::unique_ptr<ScreenControlWidgets> controlWidgets_;
    bool controlsPending_ = false;
    std::unique_ptr<ScreenWebViews> webViews_;
    std::unique_ptr<ScreenDragImage> dragImage_;
    std::unique_ptr<GraphicsContext> image_;
    std::unique_ptr<ScreenImageTiles> tiles_;  // the image as the display takes it
    int imageWidth_ = 0, imageHeight_ = 0, imageScale_ = 0;
    std::vector<GraphicsRect> dirty_;
    bool wholeDirty_ = true;
    std::vector<GraphicsRect> heldBackground_;  // background redraws waiting for the next frame to be painted
    // Where the pointer was last over the canvas (its coordinates, y down).
    GraphicsPoint pointer_;
    // The last wheel event the canvas heard, which its overlay then sees again.
    GdkEvent* canvasWheel_ = nullptr;
    PinchSteps pinch_;
    int paints_ = 0;
    bool warmedUp_ = false;
    // Where the window was before it covered the screen by itself.
    std::optional<GraphicsRect> windowedPlace_;
    std::string cursorShown_ = "default";
};

}  // namespace platform
