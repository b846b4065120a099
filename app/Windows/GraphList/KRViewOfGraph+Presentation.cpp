// The screens of presentation mode on a thumbnail: under the pointer, a
// column of the screens that show a presentation (the presentation window
// first), each a press away from showing this graph; away from the pointer,
// the screens that show this graph now.
#include <algorithm>
#include <cmath>

#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Windows/GraphList/KRViewOfGraph.h"
#include "app/Model/CommandBase/Presentation/KRPresentationController.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsPath.h"

namespace {

using platform::GraphicsColor;
using platform::GraphicsContext;
using platform::GraphicsRect;

// Entries are 15 high and follow each other every 20 points, which leaves gaps of 5. The margin is
// the white space around the column.
constexpr double kPictureHeight = 15, kStep = 20, kMargin = 7;

// Only sets the current path; the caller fills or strokes it. Either uses the path up, so the
// panel is built once for its ground and again for its border.
void roundedPanel(GraphicsContext& c, const GraphicsRect& r, double radius) {
    platform::GraphicsPath path;
    path.addRoundedRect(r, radius, radius);
    c.beginPath();
    c.addPath(path);
}

// The computer standing for the presentation window: a screen on a foot.
void computer(GraphicsContext& c, const GraphicsRect& r) {
    c.setStrokeColor({0, 0, 0, 1});
    c.setLineWidth(1);
    c.beginPath();
    c.addRect({r.x + 1, r.y + 4, r.width - 2, r.height - 5});
    c.strokePath();
    c.beginPath();
    c.moveTo(r.x + r.width / 2 - 3, r.y + 0.5);
    c.lineTo(r.x + r.width / 2 + 3, r.y + 0.5);
    c.moveTo(r.x + r.width / 2, r.y + 0.5);
    c.lineTo(r.x + r.width / 2, r.y + 4);
    c.strokePath();
}

// The screen a window lies on (by its frame's middle); the main one without a window.
int64_t screenOfWindow(const platform::Window* window) {
    if (!window) return platform::Screen::mainScreen().number;
    return platform::Screen::screenContaining(window->frame()).number;
}

}  // namespace

// Draws the column and records where its entries can be pressed. Drawing is thus what keeps
// presentOnClickedScreen() up to date.
void KRViewOfGraph::drawPresentationColumn(GraphicsContext& c) {
    // Cleared before any return, so a column that is no longer drawn leaves no areas behind that
    // would still take presses.
    clickRectangles_.clear();
    KRPresentationController* controller = KRPresentationController::shared();
    KRPresentedGraph* presented = presentedSource_ && forDrawing_ ? presentedSource_(*forDrawing_) : nullptr;
    if (!controller || !presented || !controller->presentationActive()) return;
    const bool presenting = controller->currentlyDrawing(presented);
    if (!mouseIsOverGraphic_ && !presenting) return;

    // An entry without a screen stands for the presentation window. The width is that of the
    // computer until a picture replaces it.
    struct Entry {
        std::optional<platform::Screen> screen;
        VQDrawingGroup::Ptr picture;
        double width = kPictureHeight;
    };
    std::vector<Entry> entries;
    if (mouseIsOverGraphic_) {
        if (controller->drawingInWindow()) entries.push_back({});
        // The screen this strip's own window lies on is not offered.
        const int64_t own = screenOfWindow(window().get());
        for (const platform::Screen& s : KRPresentationController::sortScreens(platform::Screen::screens()))
            if (s.number != own && controller->canDrawToScreen(s)) entries.push_back({s, nullptr});
    } else {
        for (const platform::Screen& s : controller->screensDrawing(presented)) entries.push_back({s, nullptr});
    }
    if (entries.empty()) return;
    double width = 0;
    for (Entry& e : entries) {
        if (e.screen) {
            // A screen may come without a picture; it then keeps the width of 15 and is drawn as a
            // computer as well.
            e.picture = KRPresentationController::imageForSelectedScreen(*e.screen, kPictureHeight);
            if (e.picture) e.width = e.picture->groupFrame().width;
        }
        width = std::max(width, e.width);
    }
    // The last entry needs no gap below it: three entries give 15 + 2 * 20 = 55. The list is not
    // empty here, so size() - 1 cannot wrap around.
    const double height = kPictureHeight + kStep * double(entries.size() - 1);
    // Centres the column and rounds to whole points; top is its upper edge. In bounds of 120 by
    // 100, three entries 24 wide give x = 48 and top = 78, from 77.5.
    const double x = std::round(bounds().width / 2 - width / 2), top = std::round(bounds().height / 2 + height / 2);
    const GraphicsRect panel{x - kMargin, top - height - kMargin, width + 2 * kMargin, height + 2 * kMargin};

    c.saveGState();
    c.setAlpha(mouseIsOverGraphic_ ? 1 : 0.7);
    c.setFillColor({1, 1, 1, 1});
    roundedPanel(c, panel, 3);
    c.fillPath();
    // The paler ground away from the pointer is meant for the fill alone; border and pictures are
    // drawn opaque.
    c.setAlpha(1);
    const GraphicsColor green = mouseIsOverGraphic_ ? GraphicsColor{62 / 255.0, 205 / 255.0, 65 / 255.0, 1}
                                                    : GraphicsColor{0.16, 0.8, 0.25, 1};
    c.setStrokeColor(presenting ? green : GraphicsColor{0, 0, 0, 1});
    c.setLineWidth(2);
    roundedPanel(c, panel, 3);
    c.strokePath();
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        // Counts downwards from top and centres narrower entries. With top at 78 the entries start
        // at y 63, 43 and 23.
        const GraphicsRect at{x + (width - e.width) / 2, top - kPictureHeight - kStep * double(i), e.width, kPictureHeight};
        if (e.picture) {
            // The picture draws from its own origin, so the origin is moved for it and put back
            // before the next entry.
            c.saveGState();
            c.translateCTM(at.x, at.y);
            e.picture->drawIntoGraphicsContext(c, 0, true);
            c.restoreGState();
        } else {
            computer(c, at);
        }
        // The areas exist only under the pointer. Each is 21 high at a step of 20, so neighbours
        // share one point, and there the upper entry wins as the first in the list.
        if (mouseIsOverGraphic_)
            clickRectangles_.push_back({{at.x - kMargin, at.y - 3, at.width + 2 * kMargin, at.height + 6}, e.screen});
    }
    c.restoreGState();
}

// Tells mouseDown() whether the press was used. The areas date from the last drawing, so the
// controller and the presented graph are looked up afresh.
bool KRViewOfGraph::presentOnClickedScreen(platform::GraphicsPoint p) {
    for (const ScreenClick& click : clickRectangles_) {
        const GraphicsRect& r = click.rect;
        // Entries without a screen are skipped, so a press on the computer goes on to the buttons
        // and the picture.
        if (!click.screen || p.x < r.x || p.x > r.x + r.width || p.y < r.y || p.y > r.y + r.height) continue;
        KRPresentationController* controller = KRPresentationController::shared();
        KRPresentedGraph* presented = presentedSource_ && forDrawing_ ? presentedSource_(*forDrawing_) : nullptr;
        if (!controller || !presented) return false;
        controller->addDrawingToScreen(presented, click.screen->number);
        // Ends the hover, so the next drawing shows the screens that have the graph instead of the
        // choice.
        mouseExited();
        return true;
    }
    return false;
}
