/*
 * Runs the shared mini panel and its window. Connecting a target releases the former one, then
 * asks the new one to connect; the target answers with its view, and that call makes, sizes and
 * places the window. A window that closes by itself reports back through the will-close
 * notification, which clears the panel, while a close started by disconnectAndClose() clears first
 * and lets go of the window before closing it. Target and controller are held weakly, so the panel
 * does not keep them alive.
 */
#include "app/Settings/InputControllers/KRMiniPanel.h"

#include <algorithm>
#include <cmath>

#include "app/Foundation/Utilities/Dependency/KRDependencyBase.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/Application.h"
#include "platform/UI/ButtonImages.h"
#include "platform/UI/Event.h"
#include "platform/UI/Screen.h"
#include "platform/UI/TextField.h"
#include "platform/UI/TokenField.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// Returned by reference so that connectToInput() can fill it in; null until then. The panel is not
// deleted afterwards, so the `this` held by its notification observer stays valid.
KRMiniPanel*& shared() {
    static KRMiniPanel* panel = nullptr;
    return panel;
}
// One action for the whole program; while it is empty, focus changes call nothing.
std::function<void()>& colorWellsAction() {
    static std::function<void()> action;
    return action;
}

// The strip left of the shown view: the icon of the object the view belongs to.
class IconStrip : public platform::View {
public:
    void setIcon(std::optional<std::string> icon) {
        if (icon == icon_) return;
        icon_ = std::move(icon);
        setNeedsDisplay();
    }
    // The picture as wide as the strip less a point each side, in the
    // proportions of a list row's icon, 4 points below the strip's top.
    void setPicture(const std::shared_ptr<platform::View>& picture) {
        if (picture == picture_) return;
        // Its owner may have put the picture into another view meanwhile; it is taken out only if
        // it is still in this strip.
        if (picture_ && picture_->superview() == this) picture_->removeFromSuperview();
        picture_ = picture;
        if (picture_) addSubview(picture_);
        layOut();
        setNeedsDisplay();
    }
    const std::shared_ptr<platform::View>& picture() const { return picture_; }
    void layOut() {
        if (!picture_) return;
        // In the strip of 27 points the width is 25 and the height round(25 * 24 / 32) =
        // round(18.75) = 19. With y growing upwards, a strip 100 points high puts the picture's
        // lower edge at 100 - 19 - 4 = 77.
        const double w = width() - 2, h = std::round(w * kPictureHeight / kPictureWidth);
        picture_->setFrame({1, height() - h - 4, w, h});
        picture_->setNeedsDisplay();
    }
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) override {
        // A picture view takes the place of the named image, and a name unknown to ButtonImages
        // leaves the strip empty.
        if (picture_ || !icon_ || !platform::ButtonImages::knows(*icon_)) return;
        // At most 24 points, less in a narrow strip: 27 wide gives a side of 23, starting at x =
        // 2.
        const double side = std::min(width() - 4, 24.0);
        platform::ButtonImages::draw(context, *icon_, {(width() - side) / 2, height() - side - 4, side, side}, false,
                                     true);
    }

private:
    static constexpr double kPictureWidth = 32, kPictureHeight = 24;
    std::optional<std::string> icon_;
    std::shared_ptr<platform::View> picture_;
};

// The panel's content: a thin frame around it, as a panel that floats over
// a document has where no window manager draws one.
class PanelContent : public platform::View {
public:
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) override {
        using platform::Appearance;
        const platform::GraphicsRect box = bounds();
        context.setStrokeColor(Appearance::color(platform::InterfaceColor::Frame));
        context.setLineWidth(1);
        context.beginPath();
        // A stroke is centred on its path, so half a point of inset keeps the whole line of 1
        // point inside the bounds instead of clipping its outer half.
        context.addRect({box.x + 0.5, box.y + 0.5, box.width - 1, box.height - 1});
        context.strokePath();
    }
};
}  // namespace

// ---- The window ------------------------------------------------------------------

KRMiniPanelWindow::KRMiniPanelWindow(KRMiniPanel* delegate)
    : delegate_(delegate), iconView_(std::make_shared<IconStrip>()) {
    setFloatingPanel(true);
    setShowsMenuBar(false);
}

void KRMiniPanelWindow::makeContent() {
    if (contentView()) return;
    auto content = std::make_shared<PanelContent>();
    setContentView(content);
    content->addSubview(iconView_);
    // A view set before the content existed was only remembered, and gets its place here.
    if (shownView_) content->addSubview(shownView_);
    layOutContent();
}

// The lower-left corner stays, so a larger size grows the window upwards and to the right; a
// caller that wants the top edge kept has to move the origin itself, as fitToShownView() does.
void KRMiniPanelWindow::setContentSize(Size size) {
    setFrame({frame().x, frame().y, size.width, size.height});
    if (const auto& content = contentView()) content->setFrame({0, 0, size.width, size.height});
    layOutContent();
}

void KRMiniPanelWindow::setFrameOrigin(Point origin) {
    setFrame({origin.x, origin.y, frame().width, frame().height});
}

void KRMiniPanelWindow::setShownView(const std::shared_ptr<platform::View>& view) {
    if (shownView_ == view) return;
    // Taken out of whatever view holds it now, even if that is no longer this window's content.
    if (shownView_ && shownView_->superview()) shownView_->removeFromSuperview();
    shownView_ = view;
    if (!view) return;
    if (const auto& content = contentView()) content->addSubview(view);
    layOutContent();
}

void KRMiniPanelWindow::setIcon(std::optional<std::string> icon) {
    // The cast holds because the constructor makes iconView_ an IconStrip and nothing replaces it
    // later.
    static_cast<IconStrip&>(*iconView_).setIcon(std::move(icon));
}

void KRMiniPanelWindow::setIconView(const std::shared_ptr<platform::View>& view) {
    static_cast<IconStrip&>(*iconView_).setPicture(view);
}

const std::shared_ptr<platform::View>& KRMiniPanelWindow::iconView() const {
    return static_cast<const IconStrip&>(*iconView_).picture();
}

// Only the strip follows the window's height. The shown view keeps its own size and is merely
// moved, since the window is sized around it and not the reverse.
void KRMiniPanelWindow::layOutContent() {
    iconView_->setFrame({0, 0, KRMiniPanel::kIconStrip, frame().height});
    static_cast<IconStrip&>(*iconView_).layOut();
    if (shownView_) shownView_->setFrameOrigin({KRMiniPanel::kIconStrip, 0});
}

void KRMiniPanelWindow::makeKeyAndOrderFront() {
    ++orderedFront_;
    orderFront();
}

void KRMiniPanelWindow::sendEvent(const platform::Event& event) {
    if (event.type == platform::EventType::KeyDown && event.keyCode == platform::KeyCode::kEscape) {
        auto* field = dynamic_cast<platform::TextField*>(firstResponder());
        // With no field focused, or one focused but not being edited, Escape closes; otherwise the
        // event goes on to the field.
        if (!field || !field->isEditing()) {
            // Closing makes the panel drop its reference to this window, so no member is used
            // after it.
            close();
            return;
        }
    }
    platform::Window::sendEvent(event);
}

void KRMiniPanelWindow::undo() {
    // The delegate is null once the panel has let go of the window, and undo then does nothing.
    if (delegate_) delegate_->undo();
}

void KRMiniPanelWindow::redo() {
    if (delegate_) delegate_->redo();
}

bool KRMiniPanelWindow::validateMenuItem(const std::string& action) const {
    return delegate_ ? delegate_->validateMenuItem(action) : true;
}

void KRMiniPanelWindow::makeFirstResponder(platform::View* view) {
    // The wells are deactivated before the focus moves, so none is active any more when the field
    // starts to take text.
    if (dynamic_cast<platform::TextField*>(view) || dynamic_cast<platform::TokenField*>(view))
        if (const auto& action = colorWellsAction()) action();
    platform::Window::makeFirstResponder(view);
}

// Moves the focus one step through the visible key views and wraps at both ends. The list holds
// plain pointers, so whoever sets it must keep the views alive or replace the list. The order is
// worked out at each call, which lets views be hidden or shown in between.
void KRMiniPanelWindow::selectKeyViewAfter(platform::View* view, int step) {
    std::vector<KeyView> order;
    for (const KeyView& k : keyViews_)
        if (k.view && !k.view->isHidden()) order.push_back(k);
    if (order.empty()) return;
    // Reading order: rows from the top down (y grows upwards), each row from the left.
    std::stable_sort(order.begin(), order.end(), [](const KeyView& a, const KeyView& b) {
        // Rows are told apart by exact y: two fields half a point apart count as two rows. Views
        // at the same place keep the order they were given in.
        return a.origin.y != b.origin.y ? a.origin.y > b.origin.y : a.origin.x < b.origin.x;
    });
    const int n = static_cast<int>(order.size());
    // Stays -1 when the view is null, hidden or not in the list.
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (order[static_cast<size_t>(i)].view == view) at = i;
    // From an unknown view, forward starts at the first and backward at the last. The second
    // remainder handles negative values: with three views, going back from 0 gives -1 % 3 = -1,
    // then (-1 + 3) % 3 = 2.
    int next = at < 0 ? (step > 0 ? 0 : n - 1) : ((at + step) % n + n) % n;
    platform::View* chosen = order[static_cast<size_t>(next)].view;
    makeFirstResponder(chosen);
    chosen->scrollRectToVisible(chosen->bounds());
}

// ---- The shared panel ------------------------------------------------------------

KRMiniPanel::KRMiniPanel() {
    platform::NotificationCenter::defaultCenter().addObserver(
        this, platform::Window::kWillCloseNotification, nullptr,
        [this](const platform::Notification& n) { windowClosed(n); });
}

KRMiniPanel* KRMiniPanel::sharedPanel() { return shared(); }

void KRMiniPanel::setDeactivateAllColorWells(std::function<void()> action) { colorWellsAction() = std::move(action); }

bool KRMiniPanel::connectToInput(KRDependencyBase* target, const platform::PropertyList& argument) {
    // Made on first use; it stays for the rest of the run.
    if (!shared()) shared() = new KRMiniPanel;
    return shared()->connectToInputController(target, argument);
}

void KRMiniPanel::closeMiniView() {
    if (KRMiniPanel* panel = shared()) panel->disconnectAndClose();
}

// Ends the editing only: the panel stays open and connected. The target's own answer about its
// window goes first, and its document's window is asked for only when the target names none.
void KRMiniPanel::closeMiniViewForWindow(const platform::Window* window) {
    KRMiniPanel* panel = shared();
    if (!panel || !window) return;
    std::shared_ptr<KRDependencyBase> target = panel->currentTarget_.lock();
    if (!target) return;
    std::shared_ptr<platform::Window> targetWindow;
    if (auto* t = dynamic_cast<KRMiniPanelTarget*>(target.get())) targetWindow = t->miniPanelTargetWindow();
    if (!targetWindow)
        if (KRDocumentLink* doc = target->document()) targetWindow = doc->window();
    if (targetWindow.get() == window && panel->miniWindow_) panel->miniWindow_->makeFirstResponder(nullptr);
}

// The reference taken here ends with the call, so the pointer is good only while somebody else
// owns the object. Null once it is gone.
KRDependencyBase* KRMiniPanel::controller() const { return controller_.lock().get(); }
KRDependencyBase* KRMiniPanel::currentTarget() const { return currentTarget_.lock().get(); }

bool KRMiniPanel::connectToInputController(KRDependencyBase* target, const platform::PropertyList& argument) {
    // Held for the whole call, so the former target cannot go away while it is being disconnected.
    std::shared_ptr<KRDependencyBase> current = currentTarget_.lock();
    if (target && target == current.get() && miniWindow_) {
        // An argument that is none, on either side, matches anything: a target shown with none and
        // asked for again with some argument just comes to the front, and the stored argument
        // stays. Two different arguments rebuild the view.
        if (currentArgument_.isNone() || argument.isNone() || currentArgument_ == argument) {
            miniWindow_->makeKeyAndOrderFront();
            return true;
        }
    }
    auto* shownTarget = dynamic_cast<KRMiniPanelTarget*>(target);
    // Checked before anything is taken down, so a refused target leaves the present view as it
    // was. A null target is no error: it disconnects the former one and connects nothing.
    if (target && !shownTarget) {
        VQMessageCenter::seriousErrorMessage("Doesn't respond to connectToMiniView:argument:");
        return false;
    }
    // The focus is given up first, while the former target is still connected and its view still
    // in the window.
    if (miniWindow_) miniWindow_->makeFirstResponder(nullptr);
    if (auto* old = dynamic_cast<KRMiniPanelTarget*>(current.get())) old->disconnectFromMiniView();
    if (miniWindow_) miniWindow_->setShownView(nullptr);
    viewFromTarget_.reset();
    controller_.reset();

    // Set before the target connects, so that it already is the current target when it calls back
    // into the panel. The target must be owned by a shared pointer; otherwise the weak reference
    // is empty.
    currentTarget_ = target ? target->weak_from_this() : std::weak_ptr<KRDependencyBase>();
    currentArgument_ = argument;
    if (shownTarget) shownTarget->connectToMiniViewArgument(*this, argument);
    return true;
}

void KRMiniPanel::setViewForController(std::shared_ptr<platform::View> view, KRDependencyBase* controller) {
    // Comes first because the lines below use miniWindow_ without a check.
    createMiniWindowForView(view.get());
    controller_ = controller ? controller->weak_from_this() : std::weak_ptr<KRDependencyBase>();
    icon_.reset();
    iconView_.reset();
    if (auto* c = dynamic_cast<KRMiniPanelController*>(controller)) {
        iconView_ = c->miniPanelIconView();
        icon_ = c->multiResolutionImage();
        // The plain image is asked for only when the controller has no multi-resolution one.
        if (!icon_) icon_ = c->image();
    }
    miniWindow_->setIcon(icon_);
    miniWindow_->setIconView(iconView_);
    miniWindow_->setShownView(view);
    viewFromTarget_ = std::move(view);
}

void KRMiniPanel::createMiniWindowForView(const platform::View* view) {
    // Without a view the window is just as wide as the icon strip and has no height.
    const double w = view ? view->width() : 0, h = view ? view->height() : 0;
    if (!miniWindow_) {
        miniWindow_ = std::make_shared<KRMiniPanelWindow>(this);
        miniWindow_->makeContent();
        ++windowsMade_;
    }
    // Sized before it is placed, since the placing reads the window's width and height.
    miniWindow_->setContentSize({w + kIconStrip, h});
    // Centred on the pointer (half the width rounded, halves away from
    // zero), 20 points above it.
    auto [x, y] = platform::Application::mouseLocation();
    // A view 200 wide makes a window of 227; half is 113.5, rounded to 114, so with the pointer at
    // x = 500 the left edge is at 386.
    const double r = std::round(miniWindow_->contentSize().width / 2);
    // Where it would reach above the screen's top (a double click near the
    // top of the graph), it opens as far below the pointer instead: never
    // out of reach.
    const platform::GraphicsRect screen = platform::Screen::mainScreen().visibleFrame;
    const double height = miniWindow_->frame().height;
    double bottom = y + kAbovePointer;
    // On a screen from 0 to 800, a window 300 high with the pointer at y = 700 would reach 1020,
    // so it opens at 700 - 20 - 300 = 380. Where it does not fit below either, it stays above the
    // pointer.
    if (bottom + height > screen.y + screen.height && y - kAbovePointer - height >= screen.y)
        bottom = y - kAbovePointer - height;
    miniWindow_->setFrameOrigin({x - r, bottom});
}

void KRMiniPanel::fitToShownView() {
    if (!miniWindow_ || !viewFromTarget_) return;
    const KRMiniPanelWindow::Size size{viewFromTarget_->width() + kIconStrip, viewFromTarget_->height()};
    const KRMiniPanelWindow::Size was = miniWindow_->contentSize();
    if (size == was) return;
    const KRMiniPanelWindow::Point origin = miniWindow_->frameOrigin();
    miniWindow_->setContentSize(size);
    // The frame's origin is its lower-left corner (y upwards).
    miniWindow_->setFrameOrigin({origin.x, origin.y + was.height - size.height});
    // A window on the screen follows its new frame when brought to the front again.
    if (miniWindow_->isVisible()) miniWindow_->orderFront();
}

void KRMiniPanel::setTitle(std::string title) {
    // Without a window the title is dropped, not kept for later, so it has to follow
    // setViewForController().
    if (miniWindow_) miniWindow_->setTitle(std::move(title));
}

void KRMiniPanel::showViewForController(std::shared_ptr<platform::View> view, KRDependencyBase* controller,
                                        std::string title) {
    setViewForController(std::move(view), controller);
    setTitle(std::move(title));
    if (miniWindow_) miniWindow_->makeKeyAndOrderFront();
}

void KRMiniPanel::close() {
    // The notification resets miniWindow_ during close(); this reference keeps the window alive
    // until the call has returned.
    std::shared_ptr<KRMiniPanelWindow> keep = miniWindow_;
    if (keep) keep->close();  // the will-close notification clears the panel
}

// Returns the panel to showing nothing, but leaves the window itself to the caller. It also works
// without a window, for a target that connected and never gave a view.
void KRMiniPanel::clear() {
    if (miniWindow_) miniWindow_->makeFirstResponder(nullptr);
    if (auto* target = dynamic_cast<KRMiniPanelTarget*>(currentTarget_.lock().get())) target->disconnectFromMiniView();
    currentTarget_.reset();
    currentArgument_ = platform::PropertyList();
    if (miniWindow_) miniWindow_->setShownView(nullptr);
    viewFromTarget_.reset();
    controller_.reset();
    icon_.reset();
    iconView_.reset();
    if (miniWindow_) miniWindow_->setIconView(nullptr);
}

void KRMiniPanel::windowClosed(const platform::Notification& notification) {
    // The notification can come from other windows too, and also from one that
    // disconnectAndClose() has already released; only the window held now counts.
    if (!miniWindow_ || notification.object != miniWindow_.get()) return;
    // Before the reset, because clearing still needs the window to end editing and remove the
    // views.
    clear();
    miniWindow_.reset();
}

void KRMiniPanel::disconnectAndClose() {
    if (!miniWindow_) return;
    clear();
    // The move empties miniWindow_, so the panel already counts as closed while the window closes.
    std::shared_ptr<KRMiniPanelWindow> window = std::move(miniWindow_);
    // Whoever still holds the window can no longer reach the panel's undo and redo through it.
    window->setDelegate(nullptr);
    window->close();  // no longer the panel's: its notification is ignored
}

void KRMiniPanel::selectController() {
    if (auto* c = dynamic_cast<KRMiniPanelController*>(controller()); c && c->answersSelect()) c->select();
}

// The panel has no undo history of its own: its edits belong to the document of the target. Null
// when the target is gone, has no document, or the document has no undo manager.
platform::UndoManager* KRMiniPanel::targetUndoManager() const {
    std::shared_ptr<KRDependencyBase> target = currentTarget_.lock();
    KRDocumentLink* doc = target ? target->document() : nullptr;
    return doc ? doc->undoManager() : nullptr;
}

void KRMiniPanel::undo() {
    if (platform::UndoManager* undo = targetUndoManager()) undo->undo();
}

void KRMiniPanel::redo() {
    if (platform::UndoManager* undo = targetUndoManager()) undo->redo();
}

bool KRMiniPanel::validateMenuItem(const std::string& action) const {
    platform::UndoManager* undo = targetUndoManager();
    // Disabled without an undo manager; actions other than these two are always enabled here.
    if (action == "undo:") return undo && undo->canUndo();
    if (action == "redo:") return undo && undo->canRedo();
    return true;
}

void KRMiniPanel::resetForTesting() {
    if (KRMiniPanel* panel = shared()) {
        panel->disconnectAndClose();
        panel->clear();  // a target shown without a window
    }
    // The action and the pointer's place outlive a single test; the place matters because new
    // windows are positioned from it.
    colorWellsAction() = nullptr;
    platform::Application::setMouseLocation(0, 0);
}
