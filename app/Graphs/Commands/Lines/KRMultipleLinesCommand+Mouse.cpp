// A text block under the mouse: a drag changes the offset or value that
// places the block (one undo step per drag), a double click opens the line
// under it in the mini panel, the context menu offers the placement,
// alignment, anchor and font choices and the lines under the point to the
// scratch pad, and the placement menu moves the block to another axis pair,
// to an axis title or above the plot while it stays where it is on the page.
// Everything reads the layout as last drawn; without one nothing happens.
#include <cmath>

#include "app/Graphs/Commands/Base/Axes/KRCanvasSettingsGraph.h"
#include "app/Graphs/Commands/KRCartesianGraphLink.h"
#include "app/Graphs/Commands/Lines/KRMultipleLinesCommand.h"
#include "app/Graphs/Commands/Lines/KRMultipleLinesSingleLine.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRMiniPanel.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "platform/UI/Button.h"
#include "platform/UI/Menu.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Variables/2D/Containers/VQContainerPoint2D.h"

namespace {

using PL = platform::PropertyList;

// A missing key and a value of another type both give the fallback, so a drag record that lacks an
// entry can still be read.
double numberIn(const PL& record, const char* key, double fallback = 0) {
    const PL* v = record.get(key);
    return v && v->isNumber() ? v->asReal() : fallback;
}

// A whole number as text ("0" for a negative zero).
std::string whole(double v) {
    const double r = std::round(v);
    return VQDrawingNumber(r == 0 ? 0.0 : r);
}

// Rectangles that merely share an edge do not count, as their intersection has no area.
bool overlapsWithArea(const VQRect& a, const VQRect& b) {
    const VQRect i = VQDrawingRectIntersection(a, b);
    return i.width > 0 && i.height > 0;
}

PL changeInfo(const char* change) {
    PL info = PL::dictionary();
    info.set("Change", PL::string(change));
    return info;
}

// The arguments are cast to int to match %d, and a pattern with a single %d ignores the second
// one. Text beyond 119 characters is cut off.
std::string format(const char* pattern, int64_t a, int64_t b = 0) {
    char text[120];
    std::snprintf(text, sizeof text, pattern, static_cast<int>(a), static_cast<int>(b));
    return text;
}

}  // namespace

// ---- drags ----

bool KRMultipleLinesCommand::respondToMouseDownAt(_Point2D point, PL& drag) {
    // Nothing can be dragged before the block has been drawn, since the drawing box is set by
    // buildDrawing.
    if (!layout_ || !layout_->drawingBox || !allowDragging_->selected()) return false;
    const VQRect B = *layout_->drawingBox;
    if (B.width == 0 || B.height == 0 || !VQDrawingRectContainsPoint(B, point)) return false;
    KRDocumentLink* doc = document();
    // The document may refuse the change; a command without a document may always be dragged.
    if (doc && !doc->allowInteractiveChangeFor(this, changeInfo("Position"))) return false;
    if (!drag.isDictionary()) drag = PL::dictionary();
    // The record carries the drag's state from one event to the next. "Rect" is moved along by
    // mouseMovedFirstEvent, while "Starting Rect" keeps the box as it was at the press.
    drag.set("Rect", PL::string(VQDrawingRectText(B)));
    drag.set("Starting Rect", PL::string(VQDrawingRectText(B)));
    drag.set("MouseX", PL::real(point.x));
    drag.set("MouseY", PL::real(point.y));
    // For a data coordinate the point's place on the page is kept as well, because its drag is
    // worked out from the start and not from the previous event.
    if (position_->whichTagSelected() == 30 && lastInfo())
        if (const auto c = insideCoordinate_->point()) {
            drag.set("X", PL::real(lastInfo()->transformX(c->x())));
            drag.set("Y", PL::real(lastInfo()->transformY(c->y())));
        }
    return true;
}

// Works out the mouse's step, picks the setting that holds the block in its present position and
// anchor, writes the new text there and asks the document to redraw. The flag first is passed on
// to the setters that record the undo step.
void KRMultipleLinesCommand::mouseMovedFirstEvent(_Point2D point, bool first, PL& drag) {
    const InfoPtr& info = lastInfo();
    // Steps since the previous event, as "MouseX" and "MouseY" are renewed at the end of the
    // method, except for position 30.
    const double dx = point.x - numberIn(drag, "MouseX"), dy = point.y - numberIn(drag, "MouseY");
    const int32_t position = position_->whichTagSelected();
    const PL* rectText = drag.get("Rect");
    VQRect rect = rectText && rectText->isString() ? VQDrawingRectFromText(rectText->asString()).value_or(VQRect{})
                                                   : VQRect{};
    // The offset before rounding, as a number for the line positions and as a point's text for the
    // regions. It is missing on the first event, and the setting itself is then the start.
    const PL* actual = drag.get("Actual Offset");
    auto moveRect = [&](double byX, double byY) {
        rect.x += byX;
        rect.y += byY;
        drag.set("Rect", PL::string(VQDrawingRectText(rect)));
    };
    // The offset that places the block along one direction: grows with the
    // mouse for the anchors that measure from the left (bottom).
    auto dragOffset = [&](KRNumberInputController& offset, double by, bool grows) {
        // The setting gets a whole number, but the sum continues from the exact one. From 10, two
        // steps of 0.4 give 10.4 and 10.8, written as 10 and 11; continuing from the written 10
        // would leave a slow drag stuck.
        const double start = actual && actual->isNumber() ? actual->asReal() : offsetValue(offset);
        // An offset measured from the right or upper side shrinks as the mouse moves toward that
        // side: 5 to the right turns 20 into 15.
        const double moved = grows ? start + by : start - by;
        drag.set("Actual Offset", PL::real(moved));
        offset.setNumberStringRecordUndo(whole(moved), first);
    };
    // A value on a data axis, from its drawing position moved by `by`.
    auto dragValue = [&](KRNumberInputController& value, bool x, double by) {
        // Without the transforms of the last drawing a distance on the page cannot be turned into
        // a data value, so the setting stays as it is.
        if (!info) return;
        const double v = value.number().value_or(0);
        const double moved = (x ? info->transformX(v) : info->transformY(v)) + by;
        std::string text;
        // On a date axis the value is snapped to a nice date for the axis's scale and shift and
        // written as a date. Other axes take a nicely rounded number.
        if (axisIsDateAxis(x)) {
            const double data = x ? info->inverseTransformX(moved) : info->inverseTransformY(moved);
            text = VQNumberFormatter::convertFromDate(VQNumberFormatter::snapToNiceDateValueScaleShift(
                data, x ? info->scaleX() : info->scaleY(), x ? info->shiftX() : info->shiftY()));
        } else {
            // The conversion needs a whole point, so the mouse's own coordinate fills the other
            // direction, and that half of the result is not used.
            const _Point2D nice = info->fromScreenToNiceCoordinates(x ? _Point2D{moved, point.y} : _Point2D{point.x, moved});
            text = VQDrawingNumber(x ? nice.x : nice.y);
        }
        value.setNumberStringRecordUndo(text, first);
    };

    if (position == 1 || (position >= 21 && position <= 25)) {
        const auto o = insideOffset_->point();
        if (!o) return;
        const std::optional<_Point2D> held =
            actual && actual->isString() ? VQDrawingPointFromText(actual->asString()) : std::nullopt;
        _Point2D w = held ? *held : o->point2d();
        const int32_t anchor = insideAnchor_->whichTagSelected();
        // These anchors must agree with sidesOf, where the same tags have a right or an upper
        // side. From there the offset counts inward, so the step is subtracted: at anchor 1 with
        // offset 10,10, a move of 3 right and 2 up gives 7,8.
        const bool right = anchor == 1 || anchor == 4 || anchor == 6, upper = anchor == 1 || anchor == 2 || anchor == 7;
        w.x = right ? w.x - dx : w.x + dx;
        w.y = upper ? w.y - dy : w.y + dy;
        drag.set("Actual Offset", PL::string(VQDrawingPointText(w)));
        insideOffset_->setPointStringRecordUndo(whole(w.x) + "," + whole(w.y), first);
        moveRect(dx, dy);
    } else if (position == 3 || (position >= 10 && position <= 12)) {
        // Along a horizontal line only the sideways step counts; the distance from the line is not
        // changed by a drag.
        const int32_t anchor = leftRightAnchor_->whichTagSelected();
        if (anchor == 4) dragValue(*xValue_, true, dx);
        else {
            // Anchors 1, 2 and 5 add the x offset in horizontalLineOrigin and so grow with the
            // mouse; anchor 3 subtracts it.
            dragOffset(*leftRightXOffset_, dx, anchor == 1 || anchor == 2 || anchor == 5);
            moveRect(dx, 0);
        }
    } else if (position == 30) {
        if (info) {
            // The full way from the press is added to the starting place. Since the text written
            // may be snapped, starting again from it at each event would let the differences add
            // up.
            const _Point2D moved{numberIn(drag, "X") + point.x - numberIn(drag, "MouseX"),
                                 numberIn(drag, "Y") + point.y - numberIn(drag, "MouseY")};
            insideCoordinate_->setPointStringRecordUndo(stringFromPixelPointInfoAllowSnapping(moved, *info, false, drag),
                                                        first);
        }
    } else {
        // The vertical counterpart: the block slides up or down along its line, and the sideways
        // step is ignored. Tags not named above also end up here.
        const int32_t anchor = topBottomAnchor_->whichTagSelected();
        if (anchor == 4) dragValue(*yValue_, false, dy);
        else {
            dragOffset(*topBottomYOffset_, dy, anchor == 1 || anchor == 2 || anchor == 5);
            moveRect(0, dy);
        }
    }
    if (position != 30) {
        drag.set("MouseX", PL::real(point.x));
        drag.set("MouseY", PL::real(point.y));
    }
    // Asked for on every event, so that the block follows the mouse while the button is down.
    if (KRDocumentLink* doc = document()) doc->flushGraphicsChangesAndUpdate();
}

// ---- double clicks and the context menu ----

std::optional<VQRect> KRMultipleLinesCommand::hitRectOfLine(size_t index) const {
    // The index may be too large and the block undrawn; both give no rectangle. The result is on
    // the page, while the line's own position is relative to the upright box.
    if (!layout_ || !layout_->drawingBox || index >= layout_->lines.size()) return std::nullopt;
    const VQRect& B = *layout_->drawingBox;
    const Line& line = layout_->lines[index];
    const double px = line.position.x, py = line.position.y, w = line.width, h = line.height;
    const int32_t position = position_->whichTagSelected();
    // Must match the turn in buildDrawing: height above the box's bottom becomes distance from its
    // right edge, and the way along the line becomes height. For a box at (170, 50), 30 by 80, a
    // line at (5, 4) of 60 by 12 is hit in x 184, y 55, 12 wide and 60 high.
    if (turnedCCW(position)) return VQRect{B.x + B.width - py - h, B.y + px, h, w};
    // The mirrored case: lines stack from the left edge and run downward. The same line in the
    // same box is hit at x 174, y 65.
    if (turnedCW(position)) return VQRect{B.x + py, B.y + B.height - px - w, h, w};
    return VQRect{B.x + px, B.y + py, w, h};
}

bool KRMultipleLinesCommand::handleDoubleClickAtScale(_Point2D point, double) {
    if (!layout_ || !layout_->drawingBox || !VQDrawingRectContainsPoint(*layout_->drawingBox, point)) return false;
    const std::vector<RowPtr> all = rows();
    KRDocumentLink* doc = document();
    for (size_t k = 0; k < layout_->lines.size(); ++k) {
        const std::optional<VQRect> r = hitRectOfLine(k);
        if (!r || !VQDrawingRectContainsPoint(*r, point)) continue;
        PL info = changeInfo("Line");
        info.set("Line Number", PL::integer(static_cast<int64_t>(k)));
        // A refusal concerns this line alone, so the search goes on in case another line's
        // rectangle also holds the point.
        if (doc && !doc->allowInteractiveChangeFor(this, info)) continue;
        // Several visual lines can come from one row, so the layout's row index is used and not k.
        // The document, by contrast, was asked with the visual line's number.
        const auto row = static_cast<size_t>(layout_->lines[k].controller);
        // The row list is fetched anew, so an index from the kept layout is checked against it
        // before use.
        if (row >= all.size()) continue;
        KRMiniPanel::connectToInput(&all[row]->text(), PL());
        return true;
    }
    return false;
}

bool KRMultipleLinesCommand::addToContextMenuIfPointMatches(platform::Menu& menu, _Point2D point) {
    // Emptied before the hit test, so that a click beside the block leaves no lines from an
    // earlier menu.
    scratchLines_ = PL::array();
    if (!layout_ || !layout_->drawingBox || !VQDrawingRectContainsPoint(*layout_->drawingBox, point)) return false;
    KRDocumentLink* doc = document();
    const bool allowed = !doc || doc->allowInteractiveChangeFor(this, PL());
    // Separates these entries from those already in the menu, without a leading or a doubled
    // separator.
    if (menu.numberOfItems() > 0 && !menu.items().back()->isSeparator())
        menu.addItem(platform::MenuItem::separatorItem());
    auto entry = [](const std::string& line, const std::string& description) {
        PL e = PL::dictionary();
        e.set("Line", PL::string(line));
        e.set("Description", PL::string(description));
        return e;
    };
    std::string all;
    for (size_t k = 0; k < layout_->lines.size(); ++k) {
        const std::string& text = layout_->lines[k].string;
        if (text.empty()) continue;
        // Empty lines are skipped and the others joined by line breaks. Every line adds to this
        // text, but only those under the point get an entry of their own.
        all += (all.empty() ? "" : "\n") + text;
        const std::optional<VQRect> r = hitRectOfLine(k);
        if (r && VQDrawingRectContainsPoint(*r, point)) scratchLines_.push(entry(text, text));
    }
    // For a single line the joined text would merely repeat the line's own entry.
    if (layout_->lines.size() >= 2)
        scratchLines_.push(entry(all, format("All %d lines", static_cast<int64_t>(layout_->lines.size()))));
    if (allowed) {
        position_->addToContextMenuWithTitle(menu, "Where");
        alignment_->addToContextMenuWithTitle(menu, "Alignment");
        const int32_t position = position_->whichTagSelected();
        // Offers the anchor that the present position reads, as the three anchor settings belong
        // to different families.
        if (position == 1 || position == 21) insideAnchor_->addToContextMenuWithTitle(menu, "Anchor");
        else if (position == 3 || position == 10 || position == 11) leftRightAnchor_->addToContextMenuWithTitle(menu, "Anchor");
        else if (position >= 4 && position <= 6) topBottomAnchor_->addToContextMenuWithTitle(menu, "Anchor");
    }
    if (KRMenuInputController* font = fontStyle_->fontStyle()) font->addToContextMenuWithTitle(menu, "Font");
    return true;
}

// ---- the placement menu ----

std::shared_ptr<VQ1DAdezDrawingInfo> KRMultipleLinesCommand::infoAt(int64_t i, int64_t j) const {
    // The first index is the x axis, the second the y axis, both from 0. Pairs out of range give
    // null, as does a graph that has not been drawn, so callers need to test only the result.
    const KRCartesianGraphLink* graph = KRCartesianGraphLink::of(insideDrawing());
    const auto matrix = graph ? graph->lastDrawingInfos() : nullptr;
    if (!matrix || i < 0 || j < 0 || i >= matrix->m() || j >= matrix->n()) return nullptr;
    return matrix->objectAtIJ(i, j);
}

std::shared_ptr<platform::Menu> KRMultipleLinesCommand::gearMenuFor(const platform::Button* button) {
    auto menu = std::make_shared<platform::Menu>("");
    menu->setAutoenablesItems(false);
    // Another button asks for the commands' common menu, which this one does not add to.
    if (button != placementButton_.get()) {
        commonEndToContextMenu(*menu);
        return menu;
    }
    const KRCartesianGraphLink* graph = KRCartesianGraphLink::of(insideDrawing());
    const auto matrix = graph ? graph->lastDrawingInfos() : nullptr;
    // Before the first drawing there is nothing to compare with the plots, and the menu stays
    // empty.
    if (!layout_ || !layout_->drawingBox || !matrix) return menu;
    const VQRect B = *layout_->drawingBox;
    // Here m counts the x axes and k the y axes.
    const int64_t m = matrix->m(), k = matrix->n();
    auto add = [&](const std::string& title, const char* action, int64_t tag) {
        auto item = platform::MenuItem::create(title, static_cast<int>(tag));
        item->setTarget(this);
        item->setAction(action);
        menu->addItem(std::move(item));
    };
    for (int64_t i = 0; i < k; ++i)
        for (int64_t j = 0; j < m; ++j) {
            // The pair that the block already belongs to is no choice.
            if (j == whichXAxis() && i == whichYAxis()) continue;
            const auto info = infoAt(j, i);
            if (!info || !overlapsWithArea(info->graphRegion(), B)) continue;
            // The titles count axes from 1, the indices from 0, and with a single axis in one
            // direction only the other is named.
            const std::string title = m == 1 ? format("Move to y axis %d", i + 1)
                                      : k == 1 ? format("Move to x axis %d", j + 1)
                                               : format("Move to axis (%d,%d)", j + 1, i + 1);
            // The pair is packed into one tag that moveToAxis takes apart again. With m 3, x axis
            // 2 and y axis 1 give 5, and 5 % 3 = 2, 5 / 3 = 1.
            add(title, "moveToAxis:", i * m + j);
        }
    const KRCanvasSettingsGraph* canvas = graph->canvasSettingsCommandForGraph();
    const bool stackX = canvas && canvas->stackX(), stackY = canvas && canvas->stackY();
    for (int64_t j = 0; j < m; ++j) {
        const auto info = infoAt(j, 0);
        if (!info) continue;
        const VQRect G = info->graphRegion();
        const double t = info->startOfXTitles();
        const bool across = B.x + B.width > G.x && G.x + G.width > B.x;
        // Here below is true when the x axes are not stacked and their titles start higher than
        // the plot's lower edge. The block must then reach past t; otherwise it must extend under
        // the plot's lower edge.
        const bool below = !stackX && t > G.y;
        if (!across || !(below ? B.y + B.height > t : G.y > B.y)) continue;
        std::string title = m == 1 ? "Move to x axis title" : format("Move to x axis %d title", j + 1);
        if (!below && j == 0 && !stackX && m > 1) title = "Move to main x axis title";
        // The tag is the x axis alone. As it is smaller than m, moveToXAxisTitle reads it as that
        // axis with y axis 0.
        add(title, "moveToXAxisTitle:", j);
    }
    for (int64_t i = 0; i < k; ++i) {
        const auto info = infoAt(0, i);
        if (!info) continue;
        const VQRect G = info->graphRegion();
        const double t = info->startOfYTitles();
        const bool along = B.y + B.height > G.y && G.y + G.height > B.y;
        // The same test turned by a quarter: with titles starting to the right of the plot's left
        // edge the block must reach past t, otherwise it must stick out to the left of the plot.
        const bool right = !stackY && t > G.x;
        if (!along || !(right ? B.x + B.width > t : G.x > B.x)) continue;
        std::string title = k == 1 ? "Move to y axis title" : format("Move to y axis title %d", i + 1);
        if (!right && i == 0 && !stackY && k > 1) title = "Move to main y axis title";
        add(title, "moveToYAxisTitle:", i);
    }
    for (int64_t j = 0; j < m; ++j) {
        // The last y axis is the one whose plot is compared, and moveAboveXAxis looks up the same
        // pair.
        const auto info = infoAt(j, k - 1);
        if (!info) continue;
        const VQRect G = info->graphRegion();
        if (B.y + B.height > G.y + G.height) add(m == 1 ? "Move above" : format("Move above %d axis", j + 1), "moveAboveXAxis:", j);
    }
    return menu;
}

// The block's centre chooses the anchor: the first quarter of the plot gives the left, the middle
// half the centre, the last quarter the right. With G.x 100 and a width of 400 the limits are 200
// and 400. The offset reverses horizontalLineOrigin: B.x 120 and xa 30 give 50, which puts the
// block back at 100 + 50 - 30 = 120.
KRMultipleLinesCommand::AxisChoice KRMultipleLinesCommand::horizontalThirds(const VQRect& B, const VQRect& G,
                                                                            double xa) const {
    const double c = B.x + B.width / 2;
    if (c < G.x + G.width / 4) return {1, std::round(B.x + xa - G.x)};
    if (c < G.x + 3 * G.width / 4) return {2, std::round(B.x + xa - (G.x + G.width / 2))};
    return {3, std::round(G.x + G.width - (B.x + xa))};
}

void KRMultipleLinesCommand::moveToAxis(int32_t tag) {
    const KRCartesianGraphLink* graph = KRCartesianGraphLink::of(insideDrawing());
    const auto matrix = graph ? graph->lastDrawingInfos() : nullptr;
    // The test for zero x axes must come before the tag is divided by m.
    if (!layout_ || !layout_->drawingBox || !matrix || matrix->m() == 0) return;
    const int64_t m = matrix->m(), x = tag % m, y = tag / m;
    const auto info = infoAt(x, y);
    if (!info) return;
    const VQRect B = *layout_->drawingBox, G = info->graphRegion();
    const double xa = layout_->xAlignment;
    // Compares each edge of the block with the same edge of the plot to find the nearest corner.
    // For a plot at (100, 100), 400 by 300, and a block at (420, 130), 60 by 40, the gaps are 320
    // left, 20 right, 30 below and 230 above, so the lower right corner wins with anchor 4.
    const double dl = std::fabs(B.x - G.x), dr = std::fabs(B.x + B.width - G.x - G.width);
    const double db = std::fabs(B.y - G.y), dt = std::fabs(B.y + B.height - G.y - G.height);
    const bool left = dr > dl, lower = dt > db;
    const int32_t anchor = left ? (lower ? 3 : 2) : (lower ? 4 : 1);
    // Solves regionOrigin for the offset: across it is measured to the alignment point, upward to
    // the block's edge. In the example with xa 60 this gives 500 - 480 = 20 and 130 - 100 = 30.
    const double ox = left ? B.x + xa - G.x : G.x + G.width - (B.x + xa);
    const double oy = lower ? B.y - G.y : G.y + G.height - (B.y + B.height);
    // The changes up to the end of the stream belong together for undo. All early returns come
    // before this line, so a started stream is always ended.
    startingAnUndoStream();
    insideOffset_->setPointStringRecordUndo(whole(ox) + "," + whole(oy), true);
    insideAnchor_->setTagRecordUndo(anchor, true);
    moveToXAxisYAxisRecordUndo(x, y, true);
    endingAnUndoStream();
}

void KRMultipleLinesCommand::moveToXAxisTitle(int32_t tag) {
    const KRCartesianGraphLink* graph = KRCartesianGraphLink::of(insideDrawing());
    const auto matrix = graph ? graph->lastDrawingInfos() : nullptr;
    if (!layout_ || !layout_->drawingBox || !matrix || matrix->m() == 0) return;
    const int64_t x = tag % matrix->m();
    const auto info = infoAt(x, tag / matrix->m());
    if (!info) return;
    const VQRect B = *layout_->drawingBox, G = info->graphRegion();
    const AxisChoice choice = horizontalThirds(B, G, layout_->xAlignment);
    const double t = info->startOfXTitles(), n = static_cast<double>(layout_->lines.size());
    const double oy = t > G.y ? B.y - t : t - 1.2 * layout_->fontSize - (n - 1) * layout_->lineSpace - B.y;
    startingAnUndoStream();
    position_->setTagRecordUndo(3, true);
    leftRightAnchor_->setTagRecordUndo(choice.anchor, true);
    leftRightXOffset_->setNumberStringRecordUndo(VQDrawingNumber(choice.offset), true);
    leftRightYOffset_->setNumberStringRecordUndo(VQDrawingNumber(oy), true);
    // Only the x axis changes; the block keeps its y axis, and nothing is recorded if it is
    // already on the right one.
    if (whichXAxis() != x) moveToXAxisYAxisRecordUndo(x, whichYAxis(), true);
    endingAnUndoStream();
}

void KRMultipleLinesCommand::moveToYAxisTitle(int32_t tag) {
    const auto info = infoAt(0, tag);
    if (!layout_ || !layout_->drawingBox || !info) return;
    const VQRect B = *layout_->drawingBox, G = info->graphRegion();
    const double c = B.y + B.height / 2, xa = layout_->xAlignment;
    // Starts with the upper anchor and changes it if the centre lies in the lowest quarter or the
    // middle half. Each offset is measured as verticalLineOrigin uses it: edge to edge for 1 and
    // 3, middle to middle for 2. With G.y 100, a height of 400 and a block 40 high at 120, the
    // centre 140 gives anchor 1 and offset 20.
    AxisChoice choice{3, std::round(G.y + G.height - B.height - B.y)};
    if (c < G.y + G.height / 4) choice = {1, std::round(B.y - G.y)};
    else if (c < G.y + 3 * G.height / 4) choice = {2, std::round(c - (G.y + G.height / 2))};
    const double t = info->startOfYTitles();
    // The distance from the title line to the alignment point, counted away from the plot on
    // whichever side the titles lie.
    const double ox = G.x < t ? B.x + xa - t : t - B.x - xa;
    startingAnUndoStream();
    // Position 4 is the upright one of the y title positions, so a block that was turned becomes
    // upright here.
    position_->setTagRecordUndo(4, true);
    topBottomAnchor_->setTagRecordUndo(choice.anchor, true);
    topBottomXOffset_->setNumberStringRecordUndo(VQDrawingNumber(ox), true);
    topBottomYOffset_->setNumberStringRecordUndo(VQDrawingNumber(choice.offset), true);
    if (whichYAxis() != tag) moveToXAxisYAxisRecordUndo(whichXAxis(), tag, true);
    endingAnUndoStream();
}

void KRMultipleLinesCommand::moveAboveXAxis(int32_t tag) {
    const KRCartesianGraphLink* graph = KRCartesianGraphLink::of(insideDrawing());
    const auto matrix = graph ? graph->lastDrawingInfos() : nullptr;
    // The last y axis, as in the menu. With no y axes the index would be -1, for which infoAt
    // gives null.
    const auto info = matrix ? infoAt(tag, matrix->n() - 1) : nullptr;
    if (!layout_ || !layout_->drawingBox || !info) return;
    const VQRect B = *layout_->drawingBox, G = info->graphRegion();
    const AxisChoice choice = horizontalThirds(B, G, layout_->xAlignment);
    // Counted from 0.6 of the font size above the overall title's height: B.y 420, font size 10
    // and a title height of 400 give 14.
    const double oy = B.y - (0.6 * layout_->fontSize + info->yValueForOverallTitle());
    startingAnUndoStream();
    position_->setTagRecordUndo(10, true);
    leftRightAnchor_->setTagRecordUndo(choice.anchor, true);
    leftRightXOffset_->setNumberStringRecordUndo(VQDrawingNumber(choice.offset), true);
    leftRightYOffset_->setNumberStringRecordUndo(VQDrawingNumber(oy), true);
    if (whichXAxis() != tag) moveToXAxisYAxisRecordUndo(tag, whichYAxis(), true);
    endingAnUndoStream();
}

// The names must match those that gearMenuFor gives its items. What the tag means depends on the
// action: a packed axis pair for moveToAxis, an x axis or a y axis for the others. Names not known
// here go to the base class.
void KRMultipleLinesCommand::performAction(const std::string& action, platform::ActionSender& sender) {
    const int32_t tag = sender.tag();
    if (action == "moveToAxis:") moveToAxis(tag);
    else if (action == "moveToXAxisTitle:") moveToXAxisTitle(tag);
    else if (action == "moveToYAxisTitle:") moveToYAxisTitle(tag);
    else if (action == "moveAboveXAxis:") moveAboveXAxis(tag);
    else if (action == "copyTextFromLines:") copyTextFromLines();
    else KRDrawingCommand::performAction(action, sender);
}
