#pragma once
// Drag and drop between the view models. A view that starts a drag hands the
// image and a pasteboard to the session; a view registered for the
// pasteboard's types is told as the drag enters it, moves over it, leaves it
// and is dropped on it, and the source learns how the drag ended.
//
// Headless, the path the user's hand takes is scripted before the drag
// starts: the views it passes over, where, with which modifier keys, and how
// it ends (dropped where it is, on the trash, or let go over nothing). A drag
// started without a script ends over nothing, unless a display shows the
// program: there, a drag without a script follows the pointer over the
// views of its window and of the program's other windows the display finds
// under the pointer, and once it is over none of them it is handed to the
// display, which carries what other programs read of its pasteboard to
// them. A drag whose press a widget of the display holds (the display
// gives that widget the pointer's events, not the window) is held: it is
// followed in the same way, event by event as the widget hands them on.
// Drops of other programs (files, data) are played with
// playForeignDrag. While a drag lasts it shows its image, the drag's
// picture, in the window the pointer is over, keeping the distance to the
// pointer it had when the drag began. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/GraphicsContext/GraphicsGeometry.h"

namespace platform {

class BitmapImage;
class GraphicsContext;
struct Event;
class Pasteboard;
class View;
class Window;

struct DragOperation {
    static constexpr unsigned kNone = 0;
    static constexpr unsigned kCopy = 1;
    static constexpr unsigned kLink = 2;
    static constexpr unsigned kGeneric = 4;
    static constexpr unsigned kPrivate = 8;
    static constexpr unsigned kMove = 16;
    static constexpr unsigned kDelete = 32;
    static constexpr unsigned kEvery = 63;
};

// What a drop target is told of the drag over it.
struct DraggingInfo {
    View* source = nullptr;  // none for a drag from another program
    std::shared_ptr<Pasteboard> pasteboard;
    GraphicsPoint locationInWindow;  // in the target's window (y up)
    unsigned modifierFlags = 0;      // of the current event
    unsigned sourceOperationMask = DragOperation::kEvery;
};

// Where the target of a drag lies.
enum class DraggingContext { OutsideApplication, WithinApplication };

class DraggingSource {
public:
    virtual ~DraggingSource() = default;
    // The operations the source allows in the context; the standard answer
    // asks the older question below.
    virtual unsigned draggingSessionSourceOperationMaskForDraggingContext(DraggingContext context) {
        return draggingSourceOperationMaskForLocal(context == DraggingContext::WithinApplication);
    }
    // The operations the source allows inside the program (local) or outside
    // it; a source that answers neither question allows none.
    virtual unsigned draggingSourceOperationMaskForLocal(bool local) { return DragOperation::kNone; }
    virtual void draggedImageEndedAtOperation(unsigned operation) {}
};

struct DragStep {
    View* target = nullptr;  // none: over no view of the program
    GraphicsPoint locationInWindow;
    unsigned modifierFlags = 0;
};

enum class DragEnding { Drop, Trash, Cancel };

// The picture of the drag under way: its image and, in the window it lies
// over, where the image's lower-left corner is (y up).
struct DragPicture {
    Window* window = nullptr;
    std::shared_ptr<BitmapImage> image;
    GraphicsPoint origin;
};

// A point of one of the program's windows (y up).
struct WindowPoint {
    Window* window = nullptr;
    GraphicsPoint locationInWindow;
};

class DragSession {
public:
    // What the next drag started in the program does.
    static void scriptNextDrag(std::vector<DragStep> path, DragEnding ending);
    // A drag of another program (no source) over the path; answers the
    // operation it ended with.
    static unsigned playForeignDrag(const std::shared_ptr<Pasteboard>& pasteboard, const std::vector<DragStep>& path,
                                    DragEnding ending = DragEnding::Drop);
    // A drag of another program moving over a window, step by step as the
    // display follows it (the pasteboard declares the types offered, their
    // data not read yet): the target under it hears that it entered, moved
    // over it or left, as in a drag played; answers the operation the
    // target takes. foreignDragLeft(): the drag left the window or ended
    // (playForeignDrag() ends it too, the targets then hearing the drop).
    static unsigned foreignDragOver(const std::shared_ptr<Pasteboard>& pasteboard, const DragStep& step);
    static void foreignDragLeft();
    // Started by View::dragImage: plays the script; answers the operation.
    static unsigned run(View& view, DraggingSource* source, const std::shared_ptr<BitmapImage>& image,
                        GraphicsPoint imageOrigin, const std::shared_ptr<Pasteboard>& pasteboard);

    // Takes a drag started without a script (a display's drag to other
    // programs); true when it began one. None restores the headless answer.
    using OutsideDrag = std::function<bool(View& source, const std::shared_ptr<Pasteboard>& pasteboard)>;
    static void setOutsideDrag(OutsideDrag outside);
    // A display's pointer: a drag without a script, from a view in a window,
    // follows the tracked pointer events over that window's views (entered,
    // updated, left, dropped on at the release; Escape drops nothing) and is
    // handed to the outside drag once the pointer leaves the window.
    static void setFollowsPointer(bool follows);
    // The next drag started without a script is held: it starts, and
    // View::dragImage answers kNone at once; it then follows the events
    // handed to heldDragEvent() as a drag that follows the pointer follows
    // the tracked ones, and the source hears how it ended when it ends.
    static void holdNextDrag();
    // An event of the held drag under way: a left-button drag moves it, the
    // release drops it on the target under it, Escape ends it dropping
    // nothing, other events are passed over. Answers whether the drag goes
    // on; false when none is under way.
    static bool heldDragEvent(const Event& event);
    // The source view of the held drag under way; none when none is.
    static const View* heldDragSource();
    // Ends the held drag under way dropping nothing (its source is going),
    // and the next drag is not held.
    static void cancelHeldDrag();

    // Which of the program's windows lies under a point given in the
    // coordinates of another (the window of a press keeps the pointer's
    // events while the button is held, wherever the pointer goes), and where
    // in it; none over no window of the program. A drag that follows the
    // pointer out of its window goes on over the window found, and is handed
    // to the outside drag only where none is. None: no other window is found.
    using WindowFinder = std::function<std::optional<WindowPoint>(const Window& from, GraphicsPoint locationInWindow)>;
    static void setWindowFinder(WindowFinder finder);

    // The view under a point of the window (its content view's coordinates)
    // that registered one of the pasteboard's types, or the nearest around
    // it that did; none where no view takes them.
    static View* targetAt(View& content, GraphicsPoint pointInWindow, const Pasteboard& pasteboard);

    // A transparent bitmap of width x height points for the picture of a
    // drag from the view, with as many pixels a point as the display shows
    // the view's window with (one headless): the picture is then as sharp
    // as the window. None for an empty size.
    static std::unique_ptr<GraphicsContext> pictureContext(const View& view, double width, double height);

    // The picture of the drag under way; none between drags.
    static std::optional<DragPicture> picture();
    // Told whenever the picture appears, moves or goes (picture() says
    // where it is then); a display shows it. None: nobody is told.
    using PictureWatcher = std::function<void()>;
    static void setPictureWatcher(PictureWatcher watcher);

    // What the last drag showed, and how many were started.
    static std::shared_ptr<BitmapImage> lastImage();
    static GraphicsPoint lastImageOrigin();
    static int dragCount();
    static void resetForTesting();
};

}  // namespace platform
