// The window a document gets when the application opens it: sized from what
// the document stored, switched by the application's pointer tools, with the
// loupe over the graph view of whatever graph is current when it opens.
#include <algorithm>
#include <memory>
#include <variant>

#include "app/Document/AmbrelDocument.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Windows/DocumentWindow/DataDocument.h"
#include "app/Settings/InputControllers/KRGeometryText.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "platform/Settings/Settings.h"
#include "platform/UI/Screen.h"
#include "shared/Drawing/Support/VQMagnificationWindowDefaults.h"

namespace {

// The stored "{w, h}"; none for anything else or for sides below the window's least size.
std::optional<platform::GraphicsSize> storedWindowSize(const platform::PropertyList* value) {
    if (!value || !value->isString()) return std::nullopt;
    const std::optional<_Point2D> size = KRGeometryText::sizeFromText(value->asString());
    if (!size || !(size->x >= DataDocument::kMinimumWindowWidth) || !(size->y >= DataDocument::kMinimumWindowHeight) ||
        size->x > 1e5 || size->y > 1e5)
        return std::nullopt;
    return platform::GraphicsSize{size->x, size->y};
}

// The application's hover switch as it keeps it in the settings (on until switched off).
bool hoverOn() {
    const auto on = platform::Settings::value("Hover On");
    return !on || !std::holds_alternative<bool>(*on) || std::get<bool>(*on);
}

// The most of the screen a window's content may take: the screen's visible
// frame less the window's own menu bar and frame.
platform::GraphicsSize roomOnScreen() {
    constexpr double kWindowChrome = 60;
    const platform::GraphicsRect visible = platform::Screen::mainScreen().visibleFrame;
    return {std::max(DataDocument::kMinimumWindowWidth, visible.width),
            std::max(DataDocument::kMinimumWindowHeight, visible.height - kWindowChrome)};
}

platform::GraphicsSize within(platform::GraphicsSize size, platform::GraphicsSize room) {
    return {std::min(size.width, room.width), std::min(size.height, room.height)};
}

// The room for the whole window: its content's and the menu bar the display
// shows above the content, inside the window.
platform::GraphicsSize windowRoomOnScreen() {
    const platform::GraphicsSize room = roomOnScreen();
    return {room.width, room.height + platform::Screen::mainScreen().windowMenuBarHeight};
}

// The size a window is made at, its menu bar included: a stored size is its
// content's (what "Window Size" keeps), so the window is made taller by its
// menu bar and its content comes back as it was kept; none: the least size,
// which the window then grows from as a new window does.
platform::GraphicsSize madeWindowSize(const std::optional<platform::GraphicsSize>& stored) {
    if (!stored) return within({DataDocument::kMinimumWindowWidth, DataDocument::kMinimumWindowHeight}, windowRoomOnScreen());
    const platform::GraphicsSize content = within(*stored, roomOnScreen());
    return {content.width, content.height + platform::Screen::mainScreen().windowMenuBarHeight};
}

// A window larger than the screen it comes back on takes the screen's room.
void fitOnScreen(DataDocument& window) {
    const platform::GraphicsSize now = window.contentSize(), fitted = within(now, windowRoomOnScreen());
    if (fitted.width == now.width && fitted.height == now.height) return;
    const platform::GraphicsRect frame = window.mainWindow().frame();
    window.mainWindow().setFrame({frame.x, frame.y, fitted.width, fitted.height});
    window.contentView().setFrame({0, 0, fitted.width, fitted.height});
    window.adjustViewsInContentView();
}

}  // namespace

DataDocument& DataDocument::openFor(AmbrelDocument& document, bool newWindow) {
    const std::optional<platform::GraphicsSize> stored = storedWindowSize(document.layoutValue("Window Size"));
    auto model = std::make_unique<DataDocument>(document, madeWindowSize(stored));
    DataDocument& window = *model;
    window.keepPanesUsable();
    // The graph, not the table, grows and shrinks with the window.
    window.setGraphFollowsWindow(true);
    window.setPointerTools([] {
        return PointerTools{.magnificationOn = VQMagnificationWindowDefaults::sharedDefaults().magnificationOn(),
                            .hoverInformationOn = hoverOn()};
    });
    AmbrelDocument* doc = &document;
    // The graph view belongs to its graph; the loupe holds it only while the
    // pointer is over it and is let go when it leaves or the window closes.
    window.setMagnifiedViewSource([doc]() -> std::shared_ptr<VQMagnifiedView> {
        DataDocumentDrawing* graph = doc->currentGraph();
        KRDrawingView* view = graph ? graph->drawingViewOfGraph() : nullptr;
        if (!view) return nullptr;
        return std::shared_ptr<VQMagnifiedView>(std::shared_ptr<void>(), view);
    });
    window.setHoverViewSource([doc]() -> KRDrawingView* {
        DataDocumentDrawing* graph = doc->currentGraph();
        return graph ? graph->drawingViewOfGraph() : nullptr;
    });
    window.setDeselectAll([doc] { doc->deselectAll(); });
    window.setNumberOfScreens(int(platform::Screen::screens().size()));
    window.placeGraphStrip();
    window.placeGraphView();
    window.placeSpreadsheet();
    const double screenWidth = platform::Screen::mainScreen().frame.width;
    window.windowControllerDidLoadNib(newWindow && !stored, screenWidth);
    // A document that stored no size (a template, an example, one the batch
    // mode wrote) opens as large as a new window, its table taking the room.
    if (!newWindow && !stored) window.growToNewWindowSize(screenWidth);
    fitOnScreen(window);
    document.setWindowModel(std::move(model));
    return window;
}
