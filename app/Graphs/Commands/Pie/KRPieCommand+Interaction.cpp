// How the pie answers the graph and the legends: the slice under a point,
// one legend entry per named slice, and the ranges and snapping of its
// sliders.
#include <cmath>
#include <numbers>

#include "app/Graphs/Commands/Shared/KRSchemeFromColumn.h"
#include "app/Graphs/Commands/Shared/KRClickOverwrite.h"
#include "app/Graphs/Commands/Shared/KRLegendTiles.h"
#include "app/Graphs/Commands/Shared/KRPaletteColors.h"
#include "app/Graphs/Commands/Pie/KRPieCommand.h"
#include "platform/Undo/UndoManager.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "shared/Variables/2D/Containers/VQContainerPoint2D.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Counts the closing row for the left-out slices too, so a long legend never grows past 100 rows.
constexpr int64_t kMostLegendEntries = 100;

}  // namespace

// Draws from the rectangle and the entry's own colour alone; the drawing info, the scale and the
// property list are ignored.
std::shared_ptr<VQDrawingGroup> KRPieCommandLegendEntry::drawLegendInto(const VQRect& r, const VQDrawingInfo*, double,
                                                                       const platform::PropertyList&) {
    auto group = VQDrawingGroup::createWithCapacity(2);
    // A transparent or missing colour leaves the group empty.
    if (auto tile = KRLegendTiles::solidColorTile(r, color_)) group->addObject(tile);
    return group;
}

// ---- the slice under a point ----

std::optional<int64_t> KRPieCommand::sliceAt(_Point2D P) {
    // The test runs in the same geometry the slices are described with: it walks the rows in
    // order, asks sliceGeometry for each wedge and compares the point's distance and angle with
    // it. The first wedge that holds the point wins, and its zero-based row is returned.
    const InfoPtr& info = lastInfo();
    const Cache* cache = updateCache();
    // updateCache gives null while no value column is chosen, and a sum of 0 leaves no shares to
    // turn into angles.
    if (!info || !cache || cache->sum == 0) return std::nullopt;
    const size_t n = cache->values.size();
    // The walk is linear in the rows, so a pie with more than kMostClickable rows answers no
    // clicks at all.
    if (n == 0 || static_cast<int64_t>(n) > kMostClickable) return std::nullopt;
    const _Point2D centre = centerOfPie(info.get());
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y)) return std::nullopt;
    const bool clockwise = clockwise_->selected();
    // Running total of the values before the current row. It is handed to sliceGeometry first and
    // increased afterwards: values 3, 0, 5 give 0, 3, 3. Skipping a row here would turn all later
    // wedges.
    double c = 0;
    // Every row takes part, so the empty wedge of a masked row can be hit too.
    for (size_t i = 0; i < n; ++i) {
        SliceGeometry g = sliceGeometry(i, c, centre);
        c += cache->values[i];
        // Moves both angles by the same number of full turns so that the larger one lands in 0 up
        // to 2π. A wedge from 350 to 370 degrees becomes -10 to 10, keeping its width, and the
        // candidates below can then reach it.
        const double t = std::max(g.a, g.b), shift = kTwoPi * std::floor(t / kTwoPi);
        g.a -= shift, g.b -= shift;
        // Measured from the slice's own centre, which need not be the pie's centre.
        const double delta = std::hypot(P.x - g.centre.x, P.y - g.centre.y);
        // Written as a negated test so that a radius that is not a number fails it and the row is
        // skipped.
        if (!(g.r < delta && delta < g.R)) continue;
        const double theta = std::fmod(std::atan2(P.y - g.centre.y, P.x - g.centre.x), kTwoPi);
        // atan2 answers between -π and π, while the wedge may lie a turn away. For a wedge from
        // 200 to 260 degrees, a point at 230 arrives as -130 and only matches after a full turn is
        // added; for one from -200 to 10, a point at 170 matches as -190.
        for (double candidate : {theta, theta + kTwoPi, theta - kTwoPi}) {
            // Clockwise slices run from the larger angle down to the smaller, so the bounds trade
            // places. Both comparisons are strict: a wedge of zero width can't be hit, nor can the
            // exact border between two slices.
            const bool inside = clockwise ? (g.b < candidate && candidate < g.a) : (g.a < candidate && candidate < g.b);
            if (inside) return static_cast<int64_t>(i);
        }
    }
    return std::nullopt;
}

// ---- legends ----

bool KRPieCommand::partOfLegend() {
    KRColumnLink* names = nameColumn_->selectedColumn();
    return includeInLegend_->selected() && names && names->howManyEntries() > 0;
}

// Built anew on each call. No value means that there is no legend to make (no names, no data),
// while an empty list means that no slice has a name to show.
std::optional<std::vector<std::shared_ptr<KRLegendItem>>> KRPieCommand::legendControllers() {
    const Cache* cache = updateCache();
    KRColumnLink* names = nameColumn_->selectedColumn();
    if (!names || names->howManyEntries() == 0 || !cache || cache->indices.empty()) return std::nullopt;
    std::vector<std::shared_ptr<KRLegendItem>> entries;
    // Past the most entries, the last row counts the slices not listed.
    const int64_t slices = static_cast<int64_t>(cache->indices.size());
    // One row is kept back for the remainder when the slices don't fit: 100 slices are all listed,
    // but 150 give 99 slices and a last row standing for the other 51.
    const int64_t shown = slices > kMostLegendEntries ? kMostLegendEntries - 1 : slices;
    for (int64_t i = 0; i < shown; ++i) {
        // The position i picks both the row, through indices, and the fill colour, so an unnamed
        // slice is left out without shifting the colours of those after it.
        const std::string name = names->stringVersionForRow(cache->indices[static_cast<size_t>(i)]).value_or("");
        // The legend typesets its entries; a slice's name is drawn as typed.
        if (!name.empty())
            entries.push_back(std::make_shared<KRPieCommandLegendEntry>(VQDrawingExpressionText::escapeMarkup(name),
                                                                        fillColorForNumber(i)));
    }
    if (shown < slices) entries.push_back(std::make_shared<KRLegendEntriesLeftOut>(slices - shown));
    return entries;
}

// The list is static because a reference to it is returned. Its one name is the one
// imageForLegendTypeLocationRectScaleInformationEntry checks for.
const std::vector<std::string>& KRPieCommand::customLegendOptions() const {
    static const std::vector<std::string> options{"Default"};
    return options;
}

int64_t KRPieCommand::howManyLegendEntriesFor(const std::string&) const {
    // The entries are made from the cache, which a const question cannot bring up to date.
    return cache_ ? std::min<int64_t>(static_cast<int64_t>(cache_->indices.size()), kMostLegendEntries) : 0;
}

std::string KRPieCommand::nameForLegendTypeLocation(const std::string&, int64_t k, KRInputController** responsible) {
    // Cleared before the early return, so the caller never reads a stale pointer. The position
    // counts the entries of legendControllers, as it does when their tiles are drawn, which keeps
    // name and tile in step.
    if (responsible) *responsible = nullptr;
    const auto entries = legendControllers();
    if (!entries || k < 0 || k >= static_cast<int64_t>(entries->size())) return {};
    return (*entries)[static_cast<size_t>(k)]->legendName();
}

// ---- sliders ----

bool KRPieCommand::answers(KROwnerQuestion question) const {
    // Claims the two slider questions that the overrides below handle, and leaves the others to
    // the base class.
    return question == KROwnerQuestion::RangeOfSlider || question == KROwnerQuestion::ValueForSlider ||
           KRDrawingCommand::answers(question);
}

VQBoundingRange KRPieCommand::rangeOfSliderFor(KRNumberInputController& input) {
    // The top of the range follows the current value so that there is room to drag further, held
    // between 50 and 500: 15 gives 50, 100 gives 220 and 300 gives 500. An unreadable number gives
    // 50.
    auto upper = [&] {
        const double v = input.number().value_or(std::numeric_limits<double>::quiet_NaN());
        return std::isfinite(v) ? std::min(500.0, std::max(50.0, 2 * v + 20)) : 50.0;
    };
    if (&input == defaultFrom_.get()) return VQBoundingRangeCreate(0, upper());
    if (&input == defaultWidth_.get()) return VQBoundingRangeCreate(2, upper());
    if (&input == startAtDegreeValue_.get()) return VQBoundingRangeCreate(-180, 180);
    if (&input == labelOffset_.get()) return VQBoundingRangeCreate(-50, 50);
    return KRDrawingCommand::rangeOfSliderFor(input);
}

double KRPieCommand::valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange& range,
                                                         double proposed) {
    const bool mine = &input == defaultFrom_.get() || &input == defaultWidth_.get() ||
                      &input == startAtDegreeValue_.get() || &input == labelOffset_.get();
    if (!mine) return KRDrawingCommand::valueForSliderForRangeProposedValue(input, range, proposed);
    // Rounding comes before snapping, so the snap distances are judged in whole degrees. The two
    // lengths and the label offset stop here with a whole number.
    double v = std::round(proposed);
    if (&input != startAtDegreeValue_.get()) return v;
    // The start angle sticks to 0, to 90 either way and to both ends of its range when less than 4
    // away: 87.2 rounds to 87 and becomes 90, while 86 is exactly 4 away and stays.
    if (std::fabs(v) < 4) return 0;
    for (double snap : {90.0, -90.0, -180.0, 180.0})
        if (std::fabs(v - snap) < 4) return snap;
    return v;
}

// ---- dragging the pie ----

bool KRPieCommand::respondToMouseDownAt(_Point2D p, platform::PropertyList& d) {
    const std::optional<int64_t> slice = sliceAt(p);
    if (!slice) return false;
    // The record has to be a dictionary before a key can be set in it.
    if (!d.isDictionary()) d = platform::PropertyList::dictionary();
    d.set("Drag", platform::PropertyList::string("Center"));
    clickOnSlice(*slice, d);
    // A click that overwrote a variable is finished here: without the start data below it isn't
    // prepared as a move of the pie.
    if (d.get("Handled click")) return true;
    const _Point2D centre = centerOfPie(lastInfo().get());
    // mouseMovedFirstEvent works from these start values, so the pointer and the centre must both
    // be stored as they were at the press.
    d.set("MouseX", platform::PropertyList::real(p.x));
    d.set("MouseY", platform::PropertyList::real(p.y));
    d.set("X Center", platform::PropertyList::real(centre.x));
    d.set("Y Center", platform::PropertyList::real(centre.y));
    d.set("Anchor", platform::PropertyList::integer(anchorOption_->whichTagSelected()));
    d.set("Anchor From", platform::PropertyList::integer(anchorOffsetFrom_->whichTagSelected()));
    return true;
}

void KRPieCommand::clickOnSlice(int64_t row, platform::PropertyList& d) {
    using PL = platform::PropertyList;
    // Each option that is switched on gets its turn, since the results are gathered with |= and an
    // earlier success doesn't skip a later one. An option whose column isn't chosen does nothing
    // and doesn't count as handled.
    KRDocumentLink* doc = document();
    bool handled = false;
    if (includeClickAction() && overwriteWithRowNumber_->selected())
        handled |= KRClickOverwrite(doc, overwriteRowNumberVariable_->variable(), "setNumber:recordUndo:",
                                    PL::real(static_cast<double>(row + 1)));
    if (includeClickAction() && overwriteWithName_->selected())
        if (KRColumnLink* names = nameColumn_->selectedColumn())
            handled |= KRClickOverwrite(doc, overwriteNameVariable_->variable(), "setString:recordUndo:",
                                        PL::string(names->stringVersionForRow(row).value_or(std::string())));
    if (includeClickAction() && overwriteWithLabel_->selected())
        if (KRColumnLink* labels = labelColumn_->selectedColumn())
            handled |= KRClickOverwrite(doc, overwriteLabelVariable_->variable(), "setString:recordUndo:",
                                        PL::string(labels->stringVersionForRow(row).value_or(std::string())));
    if (handled) d.set("Handled click", PL::string("YES"));
}

KRColumnLink* KRPieCommand::columnUsedWithScheme(KRInputController& input) {
    return &input == fillScheme_.get() ? fillVariable_->selectedColumn() : nullptr;
}

void KRPieCommand::variableSelectorCreated(KRVariableSelectorController& selector, KRVariableLink* variable) {
    if (&selector != fillScheme_.get() || !variable) return;
    KRStartSchemeFromColumn(*variable, fillVariable_->selectedColumn(), "pie command");
}

bool KRPieCommand::clickOptionIsActive() const {
    return overwriteWithRowNumber_->selected() || overwriteWithName_->selected() || overwriteWithLabel_->selected();
}

void KRPieCommand::mouseMovedFirstEvent(_Point2D p, bool, platform::PropertyList& d) {
    auto number = [&d](const char* key) {
        const platform::PropertyList* v = d.get(key);
        return v && v->isNumber() ? v->asReal() : 0.0;
    };
    // The centre is the starting centre plus the whole travel of the pointer, not the last
    // position plus a step, so the rounding below can't add up during a drag. Pressed at 210 with
    // the centre at 200, a pointer at 250 puts it at 240.
    const _Point2D q{number("X Center") + p.x - number("MouseX"), number("Y Center") + p.y - number("MouseY")};
    // The first step records the undo; the rest of the drag joins it.
    const bool recordUndo = !d.get("Two steps");
    // Must come after recordUndo is read, otherwise no step of the drag would record an undo.
    d.set("Two steps", platform::PropertyList::string("YES"));
    const InfoPtr& info = lastInfo();
    const int64_t anchor = static_cast<int64_t>(number("Anchor"));
    if (anchor == 1 || anchor == 2) {
        const VQRect r = info ? (anchor == 1 ? info->graphRegion() : info->drawRegion()) : VQRect{};
        double ox = 0, oy = 0;
        // Turns the centre back into an offset from the chosen corner, counted inward, with r.y +
        // r.height as the top. With a region at 50, 20 of size 400 by 300 and the centre at 150,
        // 220, top left gives 100, 100, bottom right gives 300, 200 and the middle gives -100, 50.
        switch (anchorOffsetFrom_->whichTagSelected()) {
            case 2: ox = q.x - r.x, oy = r.y + r.height - q.y; break;
            case 3: ox = r.x + r.width - q.x, oy = r.y + r.height - q.y; break;
            case 4: ox = q.x - r.x, oy = q.y - r.y; break;
            case 5: ox = r.x + r.width - q.x, oy = q.y - r.y; break;
            default: ox = q.x - r.x - r.width / 2, oy = q.y - r.y - r.height / 2; break;
        }
        anchorOffsetCoordinate_->setPointStringRecordUndo(
            std::to_string(static_cast<int64_t>(std::round(ox))) + "," + std::to_string(static_cast<int64_t>(std::round(oy))),
            recordUndo);
    } else if (anchor == 3 && info) {
        // A pie anchored at a coordinate needs the graph's info to convert the pixel point, so
        // without it the drag changes nothing.
        anchorCoordinate_->setPointStringRecordUndo(stringFromPixelPoint(q, *info), recordUndo);
    }
    if (KRDocumentLink* doc = document()) doc->updateGraphicNowIfNeeded();
}

void KRPieCommand::startingADrag() {
    const std::shared_ptr<VQContainerPoint2D> p = anchorCoordinate_->point();
    ptAtStartOfDrag_ = p ? std::optional<_Point2D>(p->point2d()) : std::nullopt;
    KRDrawingCommand::startingADrag();
}

void KRPieCommand::mouseUpWithData(platform::PropertyList& dragRecord) {
    // The base class finishes the drag while the starting point is still set; it is forgotten only
    // afterwards.
    KRDrawingCommand::mouseUpWithData(dragRecord);
    ptAtStartOfDrag_.reset();
}

// ---- the palette menu ----

int64_t KRPieCommand::howManyColorsToPick(KRColorSchemePicker&) {
    const Cache* cache = updateCache();
    // The picker gets one colour per row but at least three: 2 rows ask for 3 and 8 rows for 8.
    // The current list and the colour range both use this count.
    return cache ? std::max<int64_t>(3, static_cast<int64_t>(cache->values.size())) : 3;
}

std::optional<std::vector<VQColor>> KRPieCommand::currentColorList(KRColorSchemePicker& picker) {
    return KRPaletteColors::current(howManyColorsToPick(picker), [this](int64_t i) { return fillColorForNumber(i); });
}

std::optional<std::pair<VQColor, VQColor>> KRPieCommand::colorPickerColorRange(KRColorSchemePicker& picker) {
    return KRPaletteColors::range(howManyColorsToPick(picker), [this](int64_t i) { return fillColorForNumber(i); });
}

void KRPieCommand::pickedColorSchemeFromPicker(const std::vector<VQColor>& colors, KRColorSchemePicker&) {
    KRDocumentLink* doc = document();
    // Checked before the undo stream opens, because each stream opened here must be ended below.
    if (!doc || doc->isReadOnly()) return;
    doc->startingAnUndoStream();
    // Borrowed pointers, good for this call only: solidColors_ keeps the ownership.
    std::vector<KRColorSelectorController*> settings;
    for (const auto& c : solidColors_) settings.push_back(c.get());
    KRPaletteColors::applyKeepingAlpha(colors, settings);
    if (platform::UndoManager* undo = undoManager()) undo->setActionName("Color Scheme");
    DataDrawingCommand::entryChanged(this);
    thisControllerChanged();
    doc->endingAnUndoStream();
}

std::shared_ptr<VQDrawingBasic> KRPieCommand::imageForLegendTypeLocationRectScaleInformationEntry(
    const std::string& option, int64_t i, const VQRect& rect, double scale, platform::PropertyList* information,
    KRCustomLegendCommandEntry*) {
    // The rows of its own legend, one per slice.
    if (option != "Default") return nullptr;
    const auto entries = legendControllers();
    if (!entries || i < 0 || i >= static_cast<int64_t>(entries->size())) return nullptr;
    // The caller may pass no information, in which case the entry gets an empty list.
    return (*entries)[size_t(i)]->drawLegendInto(rect, nullptr, scale, information ? *information : platform::PropertyList());
}
