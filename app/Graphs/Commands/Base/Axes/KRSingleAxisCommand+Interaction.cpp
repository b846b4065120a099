// How the user works a split axis in the graph: the areas of its numbers
// that take clicks and drags, dragging the crop range by its numbers, and
// its context menu.
#include <charconv>
#include <cmath>
#include <limits>

#include "app/Graphs/Commands/Base/Axes/KRSingleAxisCommand.h"
#include "app/Graphs/Commands/Base/Axes/KRCropLabelBand.h"
#include "app/Graphs/Commands/KRCartesianGraphLink.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "platform/UI/Menu.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Inputs/VQNumberFormatter.h"

namespace {
// False for both infinities and for NaN as well, since a comparison with NaN fails, so only a
// finite end passes.
bool withinDoubles(double v) { return std::fabs(v) <= std::numeric_limits<double>::max(); }

// std::to_chars writes the shortest text that reads back as the same double and ignores the
// locale, so the decimal sign stays a point and cannot be mistaken for the comma between the two
// numbers.
std::string number(double v) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}
}  // namespace

// ---- label areas ----

void KRSingleAxisCommand::addLabelInfoTicksRight(const std::shared_ptr<VQ1DAdezDrawingInfo>& info, bool ticksRight,
                                                 const VQBoundingRange&, double xValue) {
    // The band is as wide as the numbers' room only, without the tick marks that
    // hitAreaTicksRight() adds. With xValue 100, a room of 40 and ticks on the left it runs from
    // 60 to 100. Without drawing info it has no height.
    const double w = spaceForYNumbers();
    VQRect r = info ? info->graphRegion() : VQRect{};
    r.x = ticksRight ? xValue : xValue - w;
    r.width = w;
    yBand_.update(isCropped(), info, r);
}

void KRSingleAxisCommand::addLabelInfoTicksAbove(const std::shared_ptr<VQ1DAdezDrawingInfo>& info, bool ticksAbove,
                                                 const VQBoundingRange&, double yValue) {
    KRStyleSettings* s = style();
    // One line of text, whatever label height the user chose: a font size of 12 gives 16.4, plus
    // the tick mark space. Without style settings mainFontSize() falls back to 12 and the tick
    // mark space to 0.
    const double h = mainFontSize() * 1.3666666666666667 + (s ? s->tickMarkSpaceX() : 0);
    VQRect r = info ? info->graphRegion() : VQRect{};
    r.y = ticksAbove ? yValue : yValue - h;
    r.height = h;
    xBand_.update(isCropped(), info, r);
}

// ---- click areas ----

KRSingleAxisCommand::ClickArea KRSingleAxisCommand::hitAreaTicksRight(bool ticksRight, double xValue,
                                                                      const VQ1DAdezDrawingInfo* info) const {
    KRStyleSettings* s = style();
    // Tick marks and numbers both take the click. When hidden labels bring the number room down to
    // 0, the strip over the tick marks still remains.
    const double w = (s ? s->tickMarkSpaceY() : 0) + spaceForYNumbers();
    const VQRect region = info ? info->graphRegion() : VQRect{};
    // addToContextMenuInfo() compares its hit type with this very text to tell y from x, so the
    // two must change together.
    return {VQRect{ticksRight ? xValue : xValue - w, region.y, w, region.height}, "Y Axis Click", "Y"};
}

KRSingleAxisCommand::ClickArea KRSingleAxisCommand::hitAreaTicksAbove(bool ticksAbove, double yValue,
                                                                      const VQ1DAdezDrawingInfo* info) const {
    KRStyleSettings* s = style();
    // Room for a single line of numbers is asked for, even where dates may take two lines.
    const double h = (s ? s->tickMarkSpaceX() : 0) + spaceForXNumbers(false);
    const VQRect region = info ? info->graphRegion() : VQRect{};
    return {VQRect{region.x, ticksAbove ? yValue : yValue - h, region.width, h}, "X Axis Click", "X"};
}

// ---- dragging the crop ----

std::string KRSingleAxisCommand::pointText(_Point2D p) { return "{" + number(p.x) + ", " + number(p.y) + "}"; }

// Reads back what pointText() writes and gives nothing for any other form. The shortest text that
// can pass has five characters, as in "{1,2}".
std::optional<_Point2D> KRSingleAxisCommand::pointFromText(const std::string& text) {
    if (text.size() < 5 || text.front() != '{' || text.back() != '}') return std::nullopt;
    const size_t comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    // std::from_chars does not skip blanks, so the one after the comma is removed by hand. The
    // number must fill the rest of its part: a trailing blank or letter makes the whole point
    // unreadable.
    auto parse = [](std::string_view s) -> std::optional<double> {
        while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
        double v = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
        return v;
    };
    const std::string_view all(text);
    const auto x = parse(all.substr(1, comma - 1));
    // The closing brace is left out of the count. In "{3, 4.5}" the comma is at 2 and the size is
    // 8, so y is read from the 4 characters starting at 3, " 4.5". For "{123,}" the count is 0 and
    // the parse fails.
    const auto y = parse(all.substr(comma + 1, all.size() - comma - 2));
    if (!x || !y) return std::nullopt;
    return _Point2D{*x, *y};
}

// The single test behind both the cursor and the start of a drag. Where the two bands overlap the
// x band wins, and hidden labels make neither band count.
std::optional<std::string> KRSingleAxisCommand::labelBandUnder(_Point2D point) const {
    std::string which;
    if (xBand_.holds(point) && shouldDrawLabels())
        which = "X";
    else if (yBand_.holds(point) && shouldDrawLabels())
        which = "Y";
    else
        return std::nullopt;
    // Both ends must be finite, as a drag computes new ends from the present ones. An axis cropped
    // to "5 and up" is cropped, yet its numbers cannot be dragged.
    const VQBoundingRange crop = currentCroppingRange();
    if (!withinDoubles(crop.minR) || !withinDoubles(crop.maxR)) return std::nullopt;
    return which;
}

// Asks labelBandUnder() just as respondToMouseDownAt() does, so the cursor and the press agree on
// where a drag can begin.
std::optional<platform::Cursor> KRSingleAxisCommand::cursorForPressAt(_Point2D point, double) const {
    return KRCropLabelBand::cursorOver(labelBandUnder(point));
}

bool KRSingleAxisCommand::respondToMouseDownAt(_Point2D point, platform::PropertyList& dragRecord) {
    return KRCropLabelBand::startDrag(*this, labelBandUnder(point), dragRecord, point);
}

void KRSingleAxisCommand::mouseMovedFirstEvent(_Point2D point, bool firstEvent, platform::PropertyList& dragRecord) {
    // The callback answers whether it set a new crop. It gives false when the axis is in no
    // drawing or when draggedCrop() finds no new ends.
    KRCropLabelBand::followDrag(xBand_, yBand_, dragRecord, point, [&](const KRCropLabelBand::Move& move) {
        if (!insideDrawing()) return false;
        // The data range is read from the commands' data: brought up to date first.
        if (auto* graph = KRCartesianGraphLink::of(insideDrawing())) graph->updateCommandData();
        // Read afresh on every call, because the previous move has already written new ends into
        // crop_.
        const VQBoundingRange crop = currentCroppingRange();
        const auto moved =
            KRCropLabelBand::draggedCrop(move.S, move.C, crop.minR, crop.maxR, dataRangeOfAxis(), linear());
        if (!moved) return false;
        // Ends snapped outward to values that read well at this resolution.
        const auto [lo, hi] = KRCropLabelBand::niceOutward(*move.info, move.x, moved->first, moved->second);
        // Dates get up to 15 significant digits against 12 for other numbers, so large date values
        // lose less detail in the text.
        const auto formatter =
            VQNumberFormatter::createWithSignificantDigitsRemoveTrailingZeros(isDateAxis() ? 15 : 12, true);
        // The crop is kept as text, lower end first. firstEvent serves as the undo flag, so later
        // moves of the same drag ask for no undo step of their own.
        crop_->setRangeStringRecordUndo(formatter->convertNumber(lo) + "," + formatter->convertNumber(hi),
                                        firstEvent);
        return true;
    });
}

// ---- context menu ----

void KRSingleAxisCommand::addCategoryColumnMenu(platform::Menu& menu) {
    KRDataTableLink* table = document() ? document()->table() : nullptr;
    if (!table) return;
    auto submenu = std::make_shared<platform::Menu>("Category Labels");
    KRColumnLink* chosen = categories_->selectedColumn();
    for (int64_t i = 0; i < table->numberOfColumns(); ++i) {
        KRColumnLink* column = table->columnNumber(i);
        // Gaps in the table, columns with a collapser and columns the categories control refuses
        // are left out. The null argument means that no reason for the refusal is wanted.
        if (!column || column->collapserType() != 0 || !categories_->allowColumnReason(*column, nullptr)) continue;
        // The tag is the column's index in the table, not its place in the submenu, and
        // performAction() looks the column up by it. If column 1 is left out, column 2 becomes the
        // second entry but still carries tag 2.
        auto item = platform::MenuItem::create(column->name(), static_cast<int>(i));
        item->setTarget(this);
        item->setAction("selectCategoryColumn:");
        item->setState(column == chosen ? platform::MenuItem::kOn : platform::MenuItem::kOff);
        submenu->addItem(item);
    }
    auto carrier = platform::MenuItem::create("Category Labels");
    carrier->setSubmenu(submenu);
    menu.addItem(carrier);
}

void KRSingleAxisCommand::addToContextMenuInfo(platform::Menu& menu, const std::string& hitType) {
    KRDocumentLink* doc = document();
    // A document that refuses interactive changes to this axis leaves the menu as it was. Without
    // a document the entries are added.
    if (doc && !doc->allowInteractiveChangeFor(this, platform::PropertyList())) return;
    const bool yClick = hitType == "Y Axis Click";
    const std::string L = yClick ? "Y" : "X";
    if (title().empty()) {
        auto item = platform::MenuItem::create("Add " + L + " title");
        item->setAction("addDoubleClickTitle:");
        item->setTarget(this);
        item->setEnabled(true);
        menu.addItem(item);
    }
    padRange_->addToContextMenuWithTitle(menu, L + " Padding");
    tickChoice_->addToContextMenuWithTitle(menu, L + " Tick Marks");
    // The width control exists on y axes only and the height control on x axes only, hence the
    // null tests next to the hit type.
    if (yClick && labelWidth_) labelWidth_->addToContextMenuWithTitle(menu, "Y Space");
    if (hitType == "X Axis Click" && labelHeight_) labelHeight_->addToContextMenuWithTitle(menu, "X Space");
    // Only tick choices with settings of their own add entries here: 8 the currency format, 6 the
    // angle unit, 5 the column that supplies the category labels.
    switch (tickChoice()) {
        case 8: {
            const std::string title = L + " Currency Settings";
            auto submenu = std::make_shared<platform::Menu>(title);
            submenu->setAutoenablesItems(false);
            currencyFormat_->addToContextMenuWithTitle(*submenu, "Number format");
            currencyNegativeParenthesis_->addToSubmenu(*submenu, "Negative numbers in ()");
            currencyNegativeRed_->addToSubmenu(*submenu, "Negative numbers red");
            auto carrier = platform::MenuItem::create(title);
            carrier->setSubmenu(submenu);
            menu.addItem(carrier);
            break;
        }
        case 6:
            radDeg_->addToContextMenuWithTitle(menu, "Angle unit");
            break;
        case 5:
            addCategoryColumnMenu(menu);
            break;
        default:
            break;
    }
    spaceBefore_->addToContextMenuWithTitle(menu, "Space Before");
    sideSelector_->addToContextMenuWithTitle(menu, "Side");
}
