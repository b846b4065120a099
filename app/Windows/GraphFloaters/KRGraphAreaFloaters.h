#pragma once
// What floats over a document window's graph on this desktop: the loupe and
// the cropping window of a cropped axis. Without transparent panels over
// other windows, the window stands for their screen: the loupe is drawn by a
// view over the window's content that the pointer goes through, the
// cropping window by the graph area itself, above the graph, and the area
// hands the cropping window the presses and the wheel that fall on it.
// The models keep all their behaviour; this follows their state and asks
// the area to be drawn again when what they show changed.
#include <memory>
#include <optional>

#include "platform/UI/Cursor.h"
#include "platform/UI/Geometry.h"
#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQRect.h"

class DataDocument;
class KRDrawingView;
class KRFloatingCroppingWindow;
class KRLoupeOverlayView;
namespace platform {
class GraphicsContext;
class View;
struct Event;
}  // namespace platform

class KRGraphAreaFloaters {
public:
    explicit KRGraphAreaFloaters(KRDrawingView& drawing);
    ~KRGraphAreaFloaters();
    KRGraphAreaFloaters(const KRGraphAreaFloaters&) = delete;
    KRGraphAreaFloaters& operator=(const KRGraphAreaFloaters&) = delete;

    // Where the loupe and the cropping window lie: the area's place in its
    // window and the window's frame, in the models' screen coordinates.
    static void placeOnScreen(const platform::View& area, KRDrawingView& drawing);

    // The pointer's place and the models' state: true when the area must be
    // drawn again (the loupe moved or turned, the cropping window opened,
    // changed or closed).
    bool follow(DataDocument& shown, const platform::View& area);
    // The cropping window over the graph (the area's coordinates). A drawing
    // of all the area that shows draws its state: follow asks for no redraw
    // of it until that changes.
    void draw(platform::GraphicsContext& context, DataDocument& shown, const platform::View& area);
    // A press on the cropping window: true when it took it.
    bool mouseDown(const platform::Event& event, const platform::View& area);
    // Over the cropping window (a point of the area) the pointer shows the
    // arrows along its axis, which a drag there pans; none elsewhere.
    std::optional<platform::Cursor> cursorAt(platform::GraphicsPoint inArea, const platform::View& area) const;
    // The wheel over the cropping window: it changes the crop (and follows
    // the scrolls after it as one gesture); true when it took it.
    bool scrollWheel(const platform::Event& event, const platform::View& area);

private:
    // The cropping window under the event, told where its origin lies in the
    // event's window; none when the event falls beside it. `p` is the
    // event's place in the cropping window.
    KRFloatingCroppingWindow* croppingWindowUnder(const platform::Event& event, const platform::View& area, _Point2D* p);
    // The cropping window over this area, with its frame in the area.
    KRFloatingCroppingWindow* croppingWindowIn(const platform::View& area, VQRect* inArea) const;

    struct LoupeState {
        const void* loupe = nullptr;
        double focusX = 0, focusY = 0, centerX = 0, centerY = 0, small = 0, large = 0;
        bool operator==(const LoupeState&) const = default;
    };
    struct CropState {
        const void* window = nullptr;
        int redraws = 0;
        VQRect filled;
        bool operator==(const CropState& o) const {
            return window == o.window && redraws == o.redraws && filled.x == o.filled.x && filled.y == o.filled.y &&
                   filled.width == o.filled.width && filled.height == o.filled.height;
        }
    };
    // The cropping window's state as the area would draw it now.
    CropState cropState(const platform::View& area) const;

    KRDrawingView& drawing_;
    std::shared_ptr<KRLoupeOverlayView> overlay_;
    LoupeState seenLoupe_;
    CropState seenCrop_;
};
