// The column merge sheet's picture: the inputs as boxes on the left, the
// targets on the right, each indented by the groups around it with lines
// that show the groups, and the connection layer of knobs, lines and
// arrowheads. Points, y upwards; row r of N lies at y = (N - 1 - r) x 19 + 4.
#include <algorithm>
#include <cmath>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/DataTable/Paste/KRColumnMergeController.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/GraphicsContext/GraphicsPath.h"
#include "platform/UI/Application.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// An outline is 17 high, which leaves 2 points between neighbouring rows.
constexpr double kRowHeight = 19;
constexpr double kInputsLeft = 5;
constexpr double kTargetsLeft = 300;
constexpr double kIndent = 15;
// The connection lines bend between these two heights' columns.
constexpr double kCurveStart = 150;
// Lies 20 left of kTargetsLeft, which leaves a level stretch for the arrowhead before an
// unindented target.
constexpr double kCurveEnd = 280;

VQColor lineGrey() { return VQColor::grey(0.4); }

// A null shape is skipped, so callers can pass on the result of a create call unchecked.
void addShape(VQDrawingGroup& group, const VQDrawingPath::Ptr& shape, VQDrawingStyleCurve::Ptr style) {
    if (!shape) return;
    shape->setStyle(std::move(style));
    group.addObject(shape);
}

void addRect(VQDrawingGroup& group, const VQRect& rect, const VQColor& color, bool fill) {
    addShape(group, VQDrawingPathRectangle::createWithRect(rect),
             fill ? VQDrawingStyleCurve::fillWithColor(color) : VQDrawingStyleCurve::createWithColor(color, 1));
}

void addDisc(VQDrawingGroup& group, _Point2D centre, double radius, const VQColor& color) {
    addShape(group, VQDrawingPathCircle::createWithCenter(centre, radius), VQDrawingStyleCurve::fillWithColor(color));
}

void addStroke(VQDrawingGroup& group, const platform::GraphicsPath& path, const VQColor& color) {
    addShape(group, VQDrawingPathFromCGPath::createWithCGPath(path), VQDrawingStyleCurve::createWithColor(color, 1));
}

// Type 1 opens a group and type 2 closes it, as layOutSide reads them.
bool isMarker(const AmbrelColumn* c) { return c->collapserType() == 1 || c->collapserType() == 2; }

// The first `n` characters of a UTF-8 text.
std::string firstCharacters(const std::string& text, size_t n) {
    size_t at = 0, count = 0;
    // Each turn takes a lead byte and then its continuation bytes (10xxxxxx), so the cut never
    // falls inside a character. A text shorter than n comes back whole.
    while (at < text.size() && count < n) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
        ++count;
    }
    return text.substr(0, at);
}

// Counts the bytes that are not continuation bytes, which is one per character.
size_t characterCount(const std::string& text) {
    return size_t(std::count_if(text.begin(), text.end(),
                                [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// A target shows its name (one space without); an input its name, or, when
// it is an unnamed column with rows, its first cell in parentheses.
std::string labelFor(AmbrelColumn& column, bool input) {
    std::string name = column.displayName();
    if (!input) return name.empty() ? " " : name;
    if (!name.empty() || isMarker(&column) || column.howManyEntries() == 0) return name;
    std::string cell = column.stringVersionForRow(0).value_or(std::string());
    // A cell of 21 characters becomes 17 and three dots, so the shown text never exceeds 20
    // characters within the parentheses.
    if (characterCount(cell) > 20) cell = firstCharacters(cell, 17) + "...";
    return "(" + cell + ")";
}

// The group lines: a vertical line from the group's first point down to the
// height of its last, and from it a horizontal line to every later point.
void drawGroupLines(VQDrawingGroup& lines, const std::vector<_Point2D>& points) {
    if (points.size() < 2) return;
    platform::GraphicsPath path;
    const _Point2D top = points.front();
    path.moveTo(top.x, top.y);
    // Rows run downwards in list order, so the last point is the lowest. For an input group in the
    // top row of three, the line starts at (9.5, 42); two members at x 20 and heights 31.5 and
    // 12.5 take it down to 12.5, with a horizontal line to each.
    path.lineTo(top.x, points.back().y);
    for (size_t k = 1; k < points.size(); ++k) {
        path.moveTo(top.x, points[k].y);
        path.lineTo(points[k].x, points[k].y);
    }
    addStroke(lines, path, lineGrey());
}

}  // namespace

VQColor KRColumnMergeController::fillColor() {
    return platform::Application::usingDarkMode() ? VQColor::grey(0.196) : VQColor::grey(1);
}

VQColor KRColumnMergeController::controlTextColor() {
    return platform::Application::usingDarkMode() ? VQColor::grey(1, 0.85) : VQColor::grey(0);
}

// ---- the boxes -------------------------------------------------------------------------------

void KRColumnMergeController::layOutSide(const std::vector<AmbrelColumn*>& entries, bool inputs, size_t rows,
                                         double& right, std::vector<BoxRecord>& records) {
    const auto style =
        VQDrawingStyleFont::styleWithFont(platform::GraphicsFont::userFont(11), controlTextColor());
    // The two indices depend on the order in which updateBackground adds the groups, which must
    // happen before this runs.
    VQDrawingGroup& lines = static_cast<VQDrawingGroup&>(*backgroundGroup_->objectAtIndex(0));
    VQDrawingGroup& boxes = static_cast<VQDrawingGroup&>(*backgroundGroup_->objectAtIndex(1));
    // Used as a stack: the innermost group is last, and the size is the current indent level.
    std::vector<std::vector<_Point2D>> open;  // the point lists of the groups not yet ended
    size_t row = 0;
    for (AmbrelColumn* column : entries) {
        // An end marker closes the innermost group and takes no row, hence the continue before row
        // is raised. An end marker without an open group is passed over.
        if (column->collapserType() == 2) {
            if (!open.empty()) {
                drawGroupLines(lines, open.back());
                open.pop_back();
            }
            continue;
        }
        // rows is the larger count of the two sides, so both start at the same top height. It must
        // be at least the number of entries here that are not end markers, or the unsigned
        // difference would wrap.
        const double y = double(rows - 1 - row) * kRowHeight + 4;
        const double x = (inputs ? kInputsLeft : kTargetsLeft) + kIndent * double(open.size());
        ++row;
        if (column->collapserType() == 1) {
            // A nested group's box first joins the list of the group around it, and only then
            // opens its own list. The box itself is therefore indented by the outer groups only.
            if (!open.empty()) open.back().push_back({x, y + 8.5});
            open.push_back({{x + 4.5, y}});
        }
        auto label = VQDrawingExpressionText::rawStringAtPoint(labelFor(*column, inputs), {x + 23, y + 4}, style, 0, 2);
        // Rounded up so that the box edges stay on whole points. Without a label the box is just
        // wide enough for the icon.
        const double w = label ? std::ceil(label->boundingRect().width) : 0;
        // Shifted by half a point and one point larger than the fill, so the 1 point stroke runs
        // along the edge of the filled box.
        const VQRect outline{x - 0.5, y - 0.5, w + 25, 17};
        addRect(boxes, VQRect{x, y, w + 24, 16}, fillColor(), true);
        addRect(boxes, outline, lineGrey(), false);
        if (label) boxes.addObject(label);
        if (auto icon = column->imageForColumn())
            if (auto image = VQDrawingBitmap::createFromImage(icon, {x, y})) boxes.addObject(image);
        // Shared by the calls for both sides, so it ends as the right edge of the widest one.
        right = std::max(right, outline.x + outline.width);
        // For a group marker this goes to its own new list. The line it gives lies under the
        // marker's filled box, so a group without members shows none.
        if (!open.empty()) open.back().push_back({x, y + 8.5});
        // Only plain columns get a record, so the indices in the connections skip group markers
        // and are not row numbers. Inputs connect at the right edge of the outline, targets at the
        // left.
        if (column->collapserType() == 0)
            records.push_back({column, inputs ? _Point2D{x - 0.5 + w + 25, y + 8.5} : _Point2D{x - 0.5, y + 8.5},
                               outline});
    }
    // Groups that the list leaves open still show their lines.
    while (!open.empty()) {
        drawGroupLines(lines, open.back());
        open.pop_back();
    }
}

void KRColumnMergeController::updateBackground() {
    backgroundGroup_ = VQDrawingGroup::create();
    backgroundGroup_->addObject(VQDrawingGroup::create());  // the group lines, below the boxes
    backgroundGroup_->addObject(VQDrawingGroup::create());  // the boxes
    // layOutSide appends to these lists, and the records hold plain column pointers, so the old
    // ones must go before each layout.
    infoForInputColumns_.clear();
    infoForOutputColumns_.clear();
    std::vector<AmbrelColumn*> inputs;
    for (const ColumnPtr& c : inputDataAndGroupColumns_) inputs.push_back(c.get());
    const auto rowsOf = [](const std::vector<AmbrelColumn*>& side) {
        // Must leave out the same entries as the row count in layOutSide, namely the end markers.
        return size_t(std::count_if(side.begin(), side.end(), [](AmbrelColumn* c) { return c->collapserType() != 2; }));
    };
    const size_t rows = std::max(rowsOf(inputs), rowsOf(affectedDataAndGroupColumns_));
    double right = 0;
    layOutSide(inputs, true, rows, right, infoForInputColumns_);
    layOutSide(affectedDataAndGroupColumns_, false, rows, right, infoForOutputColumns_);
    // For two rows the height is 44, and the outline of the top row ends at 39.5.
    rectForBackground_ = VQRect{0, 0, right, double(rows) * kRowHeight + 6};
}

// ---- the connections -------------------------------------------------------------------------

VQDrawingBasic::Ptr KRColumnMergeController::connectionLine(_Point2D s, _Point2D e) {
    platform::GraphicsPath path;
    path.moveTo(s.x, s.y);
    // At equal heights a single straight line runs to the tip; otherwise a level piece, a curve
    // and another level piece are joined.
    if (s.y != e.y) {
        // A wide input box may end beyond kCurveStart, and the curve then starts at the knob
        // itself.
        const double m = std::max(s.x, kCurveStart);
        if (m > s.x) path.lineTo(m, s.y);
        // The control points lie at the thirds, each at the height of its nearer end, so the curve
        // leaves and arrives level. From m = 150 they are at about 193.3 and 236.7.
        path.curveTo(m + (kCurveEnd - m) / 3, s.y, m + 2 * (kCurveEnd - m) / 3, e.y, kCurveEnd, e.y);
        // Stops 2 short of the tip, inside the arrowhead, whose notch reaches back 3.75.
        path.lineTo(e.x - 2, e.y);
    } else {
        path.lineTo(e.x, e.y);
    }
    auto line = VQDrawingPathFromCGPath::createWithCGPath(path);
    if (line) line->setStyle(VQDrawingStyleCurve::createWithColor(controlTextColor(), 1));
    return line;
}

VQDrawingBasic::Ptr KRColumnMergeController::draggedLine(_Point2D k, _Point2D e) {
    platform::GraphicsPath path;
    path.moveTo(k.x, k.y);
    // The bend ends 5 before the pointer and never beyond kCurveEnd.
    const double t = std::min(e.x - 5, kCurveEnd);
    // The bend is at most 130 wide, the distance from kCurveStart to kCurveEnd, and starts at
    // least 7 right of the knob. With the knob at 100 and the pointer at 200 it runs from 107 to
    // 195.
    const double c = std::max(k.x + 7, t - 130);
    // With the pointer too close there is no room for a bend, and a straight line is drawn: knob
    // 100 and pointer 110 give t = 105 and c = 107.
    if (e.y != k.y && c < t) {
        if (c > k.x) path.lineTo(c, k.y);
        path.curveTo(c + (t - c) / 3, k.y, c + 2 * (t - c) / 3, e.y, t, e.y);
    }
    path.lineTo(e.x, e.y);
    auto line = VQDrawingPathFromCGPath::createWithCGPath(path);
    if (line) line->setStyle(VQDrawingStyleCurve::createWithColor(controlTextColor(), 1));
    return line;
}

VQDrawingBasic::Ptr KRColumnMergeController::arrowHead(_Point2D tip) {
    platform::GraphicsPath path;
    path.moveTo(tip.x, tip.y);
    path.lineTo(tip.x - 6.5, tip.y + 3.75);
    // The notch in the back edge, which makes the head an arrow rather than a plain triangle.
    path.lineTo(tip.x - 3.75, tip.y);
    path.lineTo(tip.x - 6.5, tip.y - 3.75);
    path.closeSubpath();
    auto head = VQDrawingPathFromCGPath::createWithCGPath(path);
    if (head) head->setStyle(VQDrawingStyleCurve::fillWithColor(controlTextColor()));
    return head;
}

void KRColumnMergeController::updateConnectingLines() {
    connectingLines_ = VQDrawingGroup::create();
    for (const BoxRecord& input : infoForInputColumns_) {
        // Seven right of the box edge with a radius of 4 leaves a gap of 3. The smaller disc drawn
        // on top turns the knob into a ring. Inputs without a connection get one too.
        const _Point2D knob{input.connect.x + 7, input.connect.y};
        addDisc(*connectingLines_, knob, 4, controlTextColor());
        addDisc(*connectingLines_, knob, 1.5, fillColor());
    }
    for (const auto& [i, j] : connectionInformation_) {
        // The pairs index the two record lists, which change with the layout. The first pair out
        // of range ends the loop: lines drawn before it stay, later pairs are not drawn.
        if (i >= infoForInputColumns_.size() || j >= infoForOutputColumns_.size()) {
            VQMessageCenter::addMessage("Index out of bounds, inconsistency for saved connections");
            break;
        }
        // Must use the same offset as the knobs above, or the lines would start beside them.
        const _Point2D s{infoForInputColumns_[i].connect.x + 7, infoForInputColumns_[i].connect.y};
        const _Point2D e = infoForOutputColumns_[j].connect;
        if (auto line = connectionLine(s, e)) connectingLines_->addObject(line);
        if (auto head = arrowHead(e)) connectingLines_->addObject(head);
    }
}

// ---- the view --------------------------------------------------------------------------------

void KRColumnMergeController::recreateGraphic() {
    // Only reassembles the existing groups, so a changed overlay can be shown without a new
    // layout. Later objects lie on top: boxes, then connections, then the overlay.
    auto picture = VQDrawingGroup::create();
    if (backgroundGroup_) picture->addObject(backgroundGroup_);
    if (connectingLines_) picture->addObject(connectingLines_);
    if (overlay_) picture->addObject(overlay_);
    graphicView_.setFrameSize({rectForBackground_.width, rectForBackground_.height});
    graphicView_.setGraphicRect(picture, rectForBackground_);
}

void KRColumnMergeController::recreateImage() {
    // Must come first, since the connecting lines are placed from the records it builds.
    updateBackground();
    updateConnectingLines();
    recreateGraphic();
    scrollRectToVisible(visibleRect_);  // the picture may have shrunk under the visible part
}

void KRColumnMergeController::setVisibleSize(double width, double height) {
    visibleRect_.width = width;
    visibleRect_.height = height;
    scrollRectToVisible(visibleRect_);
}

void KRColumnMergeController::scrollRectToVisible(const VQRect& rect) {
    // The callers above pass visibleRect_ itself as rect. Neither test then holds on either axis,
    // and only the clamping below acts.
    VQRect& v = visibleRect_;
    // Moves by the least amount: with 0 to 200 visible, a rectangle from 150 to 260 shifts the
    // origin to 60.
    if (rect.x < v.x) v.x = rect.x;
    else if (rect.x + rect.width > v.x + v.width) v.x = rect.x + rect.width - v.width;
    if (rect.y < v.y) v.y = rect.y;
    else if (rect.y + rect.height > v.y + v.height) v.y = rect.y + rect.height - v.height;
    // Kept inside the picture (at its origin when it is the smaller).
    v.x = std::clamp(v.x, 0.0, std::max(0.0, rectForBackground_.width - v.width));
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires: a picture 44 high in a view of 100 gives 0.
    v.y = std::clamp(v.y, 0.0, std::max(0.0, rectForBackground_.height - v.height));
}
