#pragma once
// The mini panel: one small floating panel, shared by the whole program,
// that shows the settings of one object (its target) where the user works:
// a setting or a drawing command double-clicked in a graph shows a compact
// view of its settings in the panel, which opens centred 20 points above
// the mouse pointer. The target builds that view in connectToMiniView...,
// hands it to the panel with setViewForController(), and takes its
// controls back in disconnectFromMiniView().
//
// Window layout: the content is the shown view's size widened by a strip
// of 27 points on the left that holds the icon of the controller (the
// object the view belongs to); the view sits at (27, 0).
//
// The window is a model window like any other: a presenter shows it as a
// floating panel at the place it gives it. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/PropertyList/PropertyList.h"
#include "platform/UI/View.h"

namespace platform {
struct Event;
struct Notification;
class UndoManager;
}  // namespace platform
class KRDependencyBase;
class KRDocumentLink;
class KRMiniPanel;

// What the panel asks of the object it shows.
class KRMiniPanelTarget {
public:
    virtual ~KRMiniPanelTarget() = default;
    // Builds the compact view, connects the inputs' mini controls and gives
    // the view to the panel (setViewForController); may set the title.
    virtual void connectToMiniViewArgument(KRMiniPanel& panel, const platform::PropertyList& argument) = 0;
    // Takes the mini controls back and forgets the panel.
    virtual void disconnectFromMiniView() = 0;
    // The window the target is shown in; none to let its document answer.
    virtual std::shared_ptr<platform::Window> miniPanelTargetWindow() { return nullptr; }
};

// What the panel asks of the object whose icon it shows.
class KRMiniPanelController {
public:
    virtual ~KRMiniPanelController() = default;
    // A view that draws the icon (the picture the object's row in its list
    // shows); none: the first of the image names below that is present.
    virtual std::shared_ptr<platform::View> miniPanelIconView() { return nullptr; }
    // Image names; the first one present is shown.
    virtual std::optional<std::string> multiResolutionImage() { return std::nullopt; }
    virtual std::optional<std::string> image() { return std::nullopt; }
    virtual bool answersSelect() const { return false; }
    virtual void select() {}
};

// The panel's window: a floating panel without a menu bar of its own whose
// content is the icon strip and, right of it, the shown view. It forwards
// undo and redo to the panel, moves the keyboard focus in reading order,
// keeps colour wells from taking the colours meant for text typed in the
// panel, and closes on Escape when no field is being edited.
class KRMiniPanelWindow : public platform::Window {
public:
    struct Size {
        double width = 0, height = 0;
        bool operator==(const Size&) const = default;
    };
    struct Point {
        double x = 0, y = 0;
        bool operator==(const Point&) const = default;
    };
    // A view that takes the keyboard focus, with its place in the window (y upwards).
    struct KeyView {
        platform::View* view = nullptr;
        Point origin;
    };

    explicit KRMiniPanelWindow(KRMiniPanel* delegate);

    // The content view holding the icon strip; made once the window is held
    // by a shared pointer.
    void makeContent();
    // The content area's size: the window's frame is as large (y upwards on the screen).
    Size contentSize() const { return {frame().width, frame().height}; }
    void setContentSize(Size size);
    Point frameOrigin() const { return {frame().x, frame().y}; }
    void setFrameOrigin(Point origin);
    // The view in the content area right of the icon strip; none removes it.
    void setShownView(const std::shared_ptr<platform::View>& view);
    // The image name the icon strip shows; none shows no icon.
    void setIcon(std::optional<std::string> icon);
    // A view drawing the icon at the strip's top, over the named image; none removes it.
    void setIconView(const std::shared_ptr<platform::View>& view);
    const std::shared_ptr<platform::View>& iconView() const;
    KRMiniPanel* delegate() const { return delegate_; }
    void setDelegate(KRMiniPanel* delegate) { delegate_ = delegate; }
    // Brought to the front as the key window.
    void makeKeyAndOrderFront();
    int orderedFrontCount() const { return orderedFront_; }

    // The editable views of the window in reading order: left to right, top to bottom.
    void setKeyViews(std::vector<KeyView> views) { keyViews_ = std::move(views); }
    void selectKeyViewFollowingView(platform::View* view) override { selectKeyViewAfter(view, +1); }
    void selectKeyViewPrecedingView(platform::View* view) override { selectKeyViewAfter(view, -1); }

    void undo();
    void redo();
    // For "undo:" and "redo:": the panel's answer; other items are enabled.
    bool validateMenuItem(const std::string& action) const;
    // Colour wells are deactivated when a text or token field gets the focus.
    void makeFirstResponder(platform::View* view) override;
    // Escape closes the panel, unless a field being edited takes it.
    void sendEvent(const platform::Event& event) override;

private:
    void selectKeyViewAfter(platform::View* view, int step);
    void layOutContent();

    KRMiniPanel* delegate_;
    std::shared_ptr<platform::View> iconView_;
    std::shared_ptr<platform::View> shownView_;
    std::vector<KeyView> keyViews_;
    int orderedFront_ = 0;
};

class KRMiniPanel {
public:
    static constexpr double kIconStrip = 27;
    static constexpr double kAbovePointer = 20;

    // Shows the target with the argument (the shared panel is made on first
    // use); false when the target cannot be shown in the panel.
    static bool connectToInput(KRDependencyBase* target, const platform::PropertyList& argument);
    static void closeMiniView();
    // A window of a document closes: editing in the panel ends when it shows
    // an object of that window.
    static void closeMiniViewForWindow(const platform::Window* window);
    // The shared panel, none before the first use.
    static KRMiniPanel* sharedPanel();
    // What the application does to deactivate the colour wells of every
    // document (none: it does not answer).
    static void setDeactivateAllColorWells(std::function<void()> action);

    bool connectToInputController(KRDependencyBase* target, const platform::PropertyList& argument);
    // Called by the target: makes, sizes and places the window around the view.
    void setViewForController(std::shared_ptr<platform::View> view, KRDependencyBase* controller);
    void createMiniWindowForView(const platform::View* view);
    // The shown view changed its size: the window takes it, its top edge
    // and its left kept where they are.
    void fitToShownView();
    void setTitle(std::string title);
    // What a command's mini view does once its views are connected: the
    // window made around the view, titled, and brought to the front as the
    // key window.
    void showViewForController(std::shared_ptr<platform::View> view, KRDependencyBase* controller, std::string title);
    void close();
    void windowClosed(const platform::Notification& notification);
    void disconnectAndClose();

    bool isOpen() const { return miniWindow_ != nullptr; }
    const std::shared_ptr<KRMiniPanelWindow>& miniWindow() const { return miniWindow_; }
    KRDependencyBase* controller() const;
    KRDependencyBase* currentTarget() const;
    const platform::PropertyList& currentArgument() const { return currentArgument_; }
    const std::shared_ptr<platform::View>& shownView() const { return viewFromTarget_; }
    // Where the shown view sits in the content area.
    KRMiniPanelWindow::Point shownViewOrigin() const { return {kIconStrip, 0}; }
    const std::optional<std::string>& icon() const { return icon_; }
    // The view that draws the controller's icon in the strip; none without one.
    const std::shared_ptr<platform::View>& iconView() const { return iconView_; }
    // How often the window was made ("loaded").
    int windowsMade() const { return windowsMade_; }

    void selectController();
    void undo();
    void redo();
    bool validateMenuItem(const std::string& action) const;
    // The panel belongs to no document.
    KRDocumentLink* document() const { return nullptr; }

    // Tests: closes the panel and forgets the colour-well action.
    static void resetForTesting();

private:
    KRMiniPanel();
    void clear();
    platform::UndoManager* targetUndoManager() const;

    std::shared_ptr<KRMiniPanelWindow> miniWindow_;
    std::shared_ptr<platform::View> viewFromTarget_;
    std::weak_ptr<KRDependencyBase> controller_;
    std::weak_ptr<KRDependencyBase> currentTarget_;
    platform::PropertyList currentArgument_;
    std::optional<std::string> icon_;
    std::shared_ptr<platform::View> iconView_;
    int windowsMade_ = 0;
};
