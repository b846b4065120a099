#include "platform/UI/Dragging.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/Event.h"
#include "platform/UI/Presenter.h"
#include "platform/UI/View.h"

namespace platform {
namespace {

struct HeldDrag;

struct Session {
    std::vector<DragStep> path;
    DragEnding ending = DragEnding::Cancel;
    std::shared_ptr<BitmapImage> image;
    GraphicsPoint origin;
    int count = 0;
    bool scripted = false;
    bool followsPointer = false;
    DragSession::OutsideDrag outside;
    DragSession::WindowFinder finder;
    // The picture of the drag under way, and once the pointer was seen in
    // the drag, the picture's origin less the pointer's place.
    std::optional<DragPicture> picture;
    std::optional<GraphicsPoint> pictureFromPointer;
    DragSession::PictureWatcher watcher;
    // The held drag under way, and whether the next drag is held.
    std::shared_ptr<HeldDrag> held;
    bool holdNext = false;
};

Session& session() {
    static Session s;
    return s;
}

// A view takes part only when it registered one of the pasteboard's types.
bool accepts(const View* view, const Pasteboard* pasteboard) {
    if (!view || !pasteboard) return false;
    const std::vector<std::string> offered = pasteboard->types();
    for (const std::string& type : view->registeredDraggedTypes())
        if (std::find(offered.begin(), offered.end(), type) != offered.end()) return true;
    return false;
}

void tellPicture() {
    if (session().watcher) session().watcher();
}

// The drag's picture shown from its start to its end, however it ends.
class ShownPicture {
public:
    ShownPicture(View& view, const std::shared_ptr<BitmapImage>& image, GraphicsPoint at) {
        Session& s = session();
        s.pictureFromPointer.reset();
        if (!image) return;
        const std::shared_ptr<Window> window = view.window();
        s.picture = DragPicture{window.get(), image, view.convertPointToView(at, nullptr)};
        tellPicture();
    }
    ~ShownPicture() {
        Session& s = session();
        s.pictureFromPointer.reset();
        if (!s.picture) return;
        s.picture.reset();
        tellPicture();
    }
    ShownPicture(const ShownPicture&) = delete;
    ShownPicture& operator=(const ShownPicture&) = delete;
};

// The pointer of the drag at a point of a window (none: over no window of
// the program): the picture keeps its distance to it.
void pictureFollows(Window* window, GraphicsPoint pointer) {
    Session& s = session();
    if (!s.picture) return;
    if (!s.pictureFromPointer)
        s.pictureFromPointer = GraphicsPoint{s.picture->origin.x - pointer.x, s.picture->origin.y - pointer.y};
    const DragPicture before = *s.picture;
    s.picture->window = window;
    s.picture->origin = {pointer.x + s.pictureFromPointer->x, pointer.y + s.pictureFromPointer->y};
    if (before.window != s.picture->window || before.origin != s.picture->origin) tellPicture();
}

unsigned maskOf(DraggingSource* source, DraggingContext context) {
    return source ? source->draggingSessionSourceOperationMaskForDraggingContext(context) : DragOperation::kEvery;
}

// Whether the view is the root or one of the views under it.
bool holds(const View& root, const View* view) {
    if (&root == view) return true;
    for (const auto& sub : root.subviews())
        if (sub && holds(*sub, view)) return true;
    return false;
}

// One drag played step by step: the targets it enters, moves over and
// leaves, and how it ends.
class Playback {
public:
    Playback(DraggingInfo info, DraggingSource* source) : info_(std::move(info)), source_(source) {
        info_.sourceOperationMask = maskOf(source, DraggingContext::WithinApplication);
    }

    unsigned step(const DragStep& step) {
        const bool resting = started_ && previous_.target == step.target &&
                             previous_.locationInWindow == step.locationInWindow;
        started_ = true;
        previous_ = step;
        info_.locationInWindow = step.locationInWindow;
        info_.modifierFlags = step.modifierFlags;
        View* target = accepts(step.target, info_.pasteboard.get()) ? step.target : nullptr;
        if (target != current_) {
            if (current_) current_->draggingExited(info_);
            current_ = target;
            if (current_) current_->updateDraggingItemsForDrag(info_);
            operation_ = current_ ? current_->draggingEntered(info_) : DragOperation::kNone;
        } else if (current_) {
            // A pointer at rest reaches only targets that want periodic updates.
            if (resting && !current_->wantsPeriodicDraggingUpdates()) return operation_;
            operation_ = current_->draggingUpdated(info_);
        }
        operation_ &= info_.sourceOperationMask;
        return operation_;
    }

    // Whether the target under the drag is none or still one of the window's views.
    bool stillIn(const std::shared_ptr<Window>& window) const {
        return !current_ || (window && window->contentView() && holds(*window->contentView(), current_));
    }

    // The target under the drag hears that it left (the drag went on
    // outside the program); the source hears nothing yet.
    void leave() {
        if (current_) {
            current_->draggingExited(info_);
            current_->draggingEnded(info_);
        }
        current_ = nullptr;
    }

    unsigned end(DragEnding ending) {
        unsigned result = DragOperation::kNone;
        if (ending == DragEnding::Drop && current_ && operation_ != DragOperation::kNone) {
            if (current_->prepareForDragOperation(info_) && current_->performDragOperation(info_)) {
                result = operation_;
                current_->concludeDragOperation(info_);
            }
        } else {
            if (current_) current_->draggingExited(info_);
            if (ending == DragEnding::Trash)
                result = maskOf(source_, DraggingContext::OutsideApplication) & DragOperation::kDelete;
        }
        if (current_) current_->draggingEnded(info_);
        if (source_) source_->draggedImageEndedAtOperation(result);
        return result;
    }

private:
    DraggingInfo info_;
    DraggingSource* source_;
    View* current_ = nullptr;
    unsigned operation_ = DragOperation::kNone;
    DragStep previous_;
    bool started_ = false;
};

unsigned play(const DraggingInfo& info, DraggingSource* source, const std::vector<DragStep>& path, DragEnding ending) {
    Playback playback(info, source);
    for (const DragStep& step : path) {
        // A step over no view keeps the picture in the window it was in.
        const std::shared_ptr<Window> window = step.target ? step.target->window() : nullptr;
        pictureFollows(window ? window.get() : (session().picture ? session().picture->window : nullptr),
                       step.locationInWindow);
        playback.step(step);
    }
    return playback.end(ending);
}

// A drag of another program over a window between the display's steps,
// and the window: a target that went from the window's views is not told.
struct ForeignHover {
    std::unique_ptr<Playback> playback;
    std::weak_ptr<Window> window;
};

ForeignHover& foreignHover() {
    static ForeignHover hover;
    return hover;
}

constexpr auto kPointerWait = std::chrono::milliseconds(20);

// The window of the program under a point of the drag's own window, and the
// point in it: the own window where its views lie, else the one the finder
// finds; none over no window of the program.
std::optional<WindowPoint> windowUnder(Window& window, GraphicsPoint at, const DragSession::WindowFinder& finder) {
    if (window.contentView()->hitTest(at)) return WindowPoint{&window, at};
    if (!finder) return std::nullopt;
    std::optional<WindowPoint> found = finder(window, at);
    if (!found || !found->window || !found->window->contentView() ||
        !found->window->contentView()->hitTest(found->locationInWindow))
        return std::nullopt;
    return found;
}

// A drag that follows the pointer's events over the program's windows
// until the button is let go (a drop), Escape is pressed (no drop) or the
// pointer is over none of them, where the display takes it over for other
// programs. A release before the pointer moved in the drag (a drag begun by
// a click, or after the button was let go) drops nothing.
class PointerDrag {
public:
    PointerDrag(View& view, Window& window, DraggingInfo info, DraggingSource* source)
        : view_(view), window_(window), info_(info), source_(source), playback_(info, source),
          last_{nullptr, info.locationInWindow, info.modifierFlags} {}

    // The pointer at rest: the target under it hears of it again.
    void rest() { playback_.step(last_); }

    // One event; the operation once the drag has ended.
    std::optional<unsigned> take(const Event& next) {
        const Session& s = session();
        if (next.type == EventType::KeyDown && next.keyCode == KeyCode::kEscape) return playback_.end(DragEnding::Cancel);
        if (next.type != EventType::LeftMouseDragged && next.type != EventType::LeftMouseUp) return std::nullopt;
        if (next.type == EventType::LeftMouseUp && !moved_) return playback_.end(DragEnding::Cancel);
        moved_ = true;
        const GraphicsPoint at = next.locationInWindow;
        const std::optional<WindowPoint> over = windowUnder(window_, at, s.finder);
        if (over) pictureFollows(over->window, over->locationInWindow);
        else pictureFollows(nullptr, at);
        if (!over) {
            playback_.leave();
            if (s.outside && info_.pasteboard && s.outside(view_, info_.pasteboard)) {
                if (source_) source_->draggedImageEndedAtOperation(DragOperation::kNone);
                return DragOperation::kNone;
            }
            last_ = {nullptr, at, next.modifierFlags};
            if (next.type == EventType::LeftMouseUp) return playback_.end(DragEnding::Cancel);
            return std::nullopt;
        }
        View& content = *over->window->contentView();
        last_ = {info_.pasteboard ? DragSession::targetAt(content, over->locationInWindow, *info_.pasteboard) : nullptr,
                 over->locationInWindow, next.modifierFlags};
        playback_.step(last_);
        if (next.type == EventType::LeftMouseUp) return playback_.end(DragEnding::Drop);
        return std::nullopt;
    }

    const View& source() const { return view_; }
    unsigned cancel() { return playback_.end(DragEnding::Cancel); }

private:
    View& view_;
    Window& window_;
    DraggingInfo info_;
    DraggingSource* source_;
    Playback playback_;
    DragStep last_;
    bool moved_ = false;
};

// The drag follows the tracked events of the press under way.
unsigned followPointer(View& view, Window& window, DraggingInfo info, DraggingSource* source) {
    PointerDrag drag(view, window, std::move(info), source);
    for (;;) {
        const std::optional<Event> next = EventTracking::nextEvent(kPointerWait);
        if (!next) {
            drag.rest();
            continue;
        }
        if (std::optional<unsigned> done = drag.take(*next)) return *done;
    }
}

// A drag followed event by event as a widget of the display hands them on,
// its picture shown until it ends.
struct HeldDrag {
    std::shared_ptr<Window> window;  // the source's, kept while the drag lasts
    std::unique_ptr<ShownPicture> picture;
    std::unique_ptr<PointerDrag> drag;
};

}  // namespace

void DragSession::scriptNextDrag(std::vector<DragStep> path, DragEnding ending) {
    session().path = std::move(path);
    session().ending = ending;
    session().scripted = true;
}

unsigned DragSession::playForeignDrag(const std::shared_ptr<Pasteboard>& pasteboard, const std::vector<DragStep>& path,
                                      DragEnding ending) {
    foreignDragLeft();
    DraggingInfo info;
    info.pasteboard = pasteboard;
    return play(info, nullptr, path, ending);
}

unsigned DragSession::foreignDragOver(const std::shared_ptr<Pasteboard>& pasteboard, const DragStep& step) {
    ForeignHover& hover = foreignHover();
    std::shared_ptr<Window> window = step.target ? step.target->window() : nullptr;
    if (hover.playback && (hover.window.lock() != window || !hover.playback->stillIn(window))) hover.playback.reset();
    if (!hover.playback) {
        DraggingInfo info;
        info.pasteboard = pasteboard;
        hover.playback = std::make_unique<Playback>(std::move(info), nullptr);
        hover.window = window;
    }
    return hover.playback->step(step);
}

void DragSession::foreignDragLeft() {
    ForeignHover& hover = foreignHover();
    const std::shared_ptr<Window> window = hover.window.lock();
    if (hover.playback && hover.playback->stillIn(window)) hover.playback->leave();
    hover.playback.reset();
}

unsigned DragSession::run(View& view, DraggingSource* source, const std::shared_ptr<BitmapImage>& image,
                          GraphicsPoint imageOrigin, const std::shared_ptr<Pasteboard>& pasteboard) {
    Session& s = session();
    s.image = image;
    s.origin = imageOrigin;
    ++s.count;
    std::vector<DragStep> path = std::move(s.path);
    DragEnding ending = s.ending;
    s.path.clear();
    s.ending = DragEnding::Cancel;
    const bool scripted = std::exchange(s.scripted, false);
    const bool held = std::exchange(s.holdNext, false);
    std::shared_ptr<Window> window = view.window();
    if (!scripted && held && window && window->contentView()) {
        cancelHeldDrag();
        DraggingInfo info;
        info.source = &view;
        info.pasteboard = pasteboard;
        auto drag = std::make_shared<HeldDrag>();
        drag->window = window;
        drag->picture = std::make_unique<ShownPicture>(view, image, imageOrigin);
        drag->drag = std::make_unique<PointerDrag>(view, *window, info, source);
        session().held = std::move(drag);
        return DragOperation::kNone;
    }
    const ShownPicture shown(view, image, imageOrigin);
    if (!scripted && s.followsPointer && window && window->contentView()) {
        DraggingInfo info;
        info.source = &view;
        info.pasteboard = pasteboard;
        return followPointer(view, *window, info, source);
    }
    if (!scripted && s.outside && pasteboard) {
        // The display carries the drag on after this returns: the source
        // hears of no operation, as of a drag that left the program.
        OutsideDrag outside = s.outside;
        outside(view, pasteboard);
        if (source) source->draggedImageEndedAtOperation(DragOperation::kNone);
        return DragOperation::kNone;
    }
    DraggingInfo info;
    info.source = &view;
    info.pasteboard = pasteboard;
    return play(info, source, path, ending);
}

View* DragSession::targetAt(View& content, GraphicsPoint pointInWindow, const Pasteboard& pasteboard) {
    View* view = content.hitTest(pointInWindow);
    while (view && !accepts(view, &pasteboard)) view = view->superview();
    return view;
}

std::unique_ptr<GraphicsContext> DragSession::pictureContext(const View& view, double width, double height) {
    if (!(width > 0) || !(height > 0)) return nullptr;
    const std::shared_ptr<Window> window = view.window();
    const Presenter* presenter = Presenter::current();
    const double scale = window && presenter ? std::max(1.0, presenter->backingScaleFactor(*window)) : 1.0;
    return GraphicsContext::createBitmap(int(std::ceil(width * scale)), int(std::ceil(height * scale)), width, height);
}

std::shared_ptr<BitmapImage> DragSession::lastImage() { return session().image; }
GraphicsPoint DragSession::lastImageOrigin() { return session().origin; }
int DragSession::dragCount() { return session().count; }
std::optional<DragPicture> DragSession::picture() { return session().picture; }
void DragSession::setPictureWatcher(PictureWatcher watcher) { session().watcher = std::move(watcher); }
void DragSession::holdNextDrag() { session().holdNext = true; }

bool DragSession::heldDragEvent(const Event& event) {
    const std::shared_ptr<HeldDrag> held = session().held;
    if (!held) return false;
    if (!held->drag->take(event)) return true;
    if (session().held == held) session().held.reset();
    return false;
}

const View* DragSession::heldDragSource() { return session().held ? &session().held->drag->source() : nullptr; }

void DragSession::cancelHeldDrag() {
    session().holdNext = false;
    const std::shared_ptr<HeldDrag> held = std::move(session().held);
    if (held) held->drag->cancel();
}

void DragSession::setOutsideDrag(OutsideDrag outside) { session().outside = std::move(outside); }
void DragSession::setFollowsPointer(bool follows) { session().followsPointer = follows; }
void DragSession::setWindowFinder(WindowFinder finder) { session().finder = std::move(finder); }
void DragSession::resetForTesting() {
    // What a display set stays for it.
    OutsideDrag outside = std::move(session().outside);
    WindowFinder finder = std::move(session().finder);
    PictureWatcher watcher = std::move(session().watcher);
    const bool follows = session().followsPointer;
    cancelHeldDrag();
    foreignHover().playback.reset();
    session() = Session();
    session().outside = std::move(outside);
    session().finder = std::move(finder);
    session().watcher = std::move(watcher);
    session().followsPointer = follows;
}

}  // namespace platform
