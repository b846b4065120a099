/*
 * Makes and edits the ordered rule lines of a scheme and hands their colours to drawing code,
 * legends and the palette picker. Colours are read from the lines in list order, and globalAlpha()
 * is multiplied in on the way out. colorArray() keeps its result until clearCache() drops it, so
 * the methods here that recolour lines end by clearing. finishConnections() makes the line list
 * and its first line, and addLineAfter() returns null while there is no list. The picker reads the
 * scheme through the delegate methods and writes back through pickedColorSchemeFromPicker().
 */
#include "app/Model/Schemes/KRColorScheme.h"

#include <cmath>
#include <cstdio>

#include "app/Settings/InputControllers/KRColorWell.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Model/Schemes/KRColorSchemeColors.h"
#include "app/Model/Schemes/KRSchemeRowControls.h"
#include "platform/UI/PopUpButton.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"

KRColorScheme::KRColorScheme() : transparencySlider_(std::make_shared<KRNumberInputController>("1")) {}

KRColorScheme::~KRColorScheme() {
    // The picker holds a plain pointer to this scheme and may be shared, so it is detached here
    // and cannot call a scheme that is gone.
    if (colorSchemePicker_) colorSchemePicker_->setController(nullptr);
}

KRColorScheme::Ptr KRColorScheme::createColorSchemeFor(KRDocumentLink* document) {
    return createNewFor<KRColorScheme>(document);
}

KRColorScheme::Ptr KRColorScheme::createFor(KRDocumentLink* document, const platform::PropertyList& propertyList) {
    return createFilledFor<KRColorScheme>(document, propertyList);
}

std::string KRColorScheme::description() const {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    return "<0x" + std::string(address) + "> Color Scheme entry \"" + name() + "\"";
}

void KRColorScheme::finishConnections() {
    // A repeated call only reaches the base, so the opacity input is not connected twice and no
    // second first line is added.
    if (connectionsFinished_) {
        KRVariable::finishConnections();
        return;
    }
    // Set before the base call, so that a call coming back in from there takes the short branch
    // above.
    connectionsFinished_ = true;
    KRVariable::finishConnections();
    connectWithName(transparencySlider_, "Transparency");
    // The list has to exist before the first line can go into it, and the views are reset once
    // that line is there.
    makeLineList();
    addFirstLine(true);
    lineList().resetViews();
}

// ---- lines ----

KRLineListOwner::LinePtr KRColorScheme::newLine() { return KRColorSchemeSingleLine::createNewFor(this); }

KRColorSchemeSingleLine::Ptr KRColorScheme::addLineAfter(const KRColorSchemeSingleLine* after) {
    if (!hasLineList()) return nullptr;
    // The downcast relies on newLine() making KRColorSchemeSingleLine objects; a list with another
    // line type would break it.
    return std::static_pointer_cast<KRColorSchemeSingleLine>(insertNewLine(positionAfter(after)));
}

bool KRColorScheme::removeLine(const KRColorSchemeSingleLine::Ptr& line) {
    return removeListLine(line, "Remove Color Scheme Line", false);
}

void KRColorScheme::clearCache() {
    // The array must go for a change of opacity as well as of a line, because its alphas already
    // contain the opacity. Serial -1 with no result is the state a new scheme starts in.
    cachedColorResult_.reset();
    cachedSerialNumber_ = -1;
    cachedColorArray_.reset();
}

void KRColorScheme::lineCountChanged(int64_t, int64_t) {
    // Lines bring and take away input fields, so the keyboard focus order is worked out again;
    // without a document nothing happens.
    if (KRDocumentLink* d = document()) d->recalculateKeyViewLoop();
}

void KRColorScheme::linesRearranged() {
    if (KRDocumentLink* d = document()) d->recalculateKeyViewLoop();
}

// ---- opacity ----

double KRColorScheme::globalAlpha() {
    std::optional<double> n = transparencySlider_->number();
    // Tested before the clamp, because a NaN fails both of its comparisons and would come out as
    // the alpha. An input of 1.7 gives 1 and one of -0.2 gives 0.
    if (!n || !std::isfinite(*n)) return 1;
    return std::clamp(*n, 0.0, 1.0);
}

VQColor KRColorScheme::withOpacity(const VQColor& color) { return KRColorWithAlphaFactor(color, globalAlpha()); }

double KRColorScheme::valueForSliderForRangeProposedValue(KRNumberInputController&, const VQBoundingRange&,
                                                         double proposed) {
    // Slider values snap to hundredths: 0.4567 becomes 45.67, rounds to 46 and gives 0.46.
    return std::round(proposed * 100) / 100;
}

// ---- property lists ----

platform::PropertyList KRColorScheme::propertyList(const platform::PropertyList& context) {
    // The base writes "Name", "Open", "Type", "Locked", "Comment Note" and "Transparency".
    platform::PropertyList p = KRVariable::propertyList(context);
    // KRColorSchemeKinds registers this same key to recognise a saved colour scheme, so the two
    // places must keep the same spelling.
    p.set("Lines", linesPropertyList(context));
    return p;
}

void KRColorScheme::fillFromPropertyList(const platform::PropertyList& value) {
    // Anything but a dictionary leaves the scheme as it was.
    if (!value.isDictionary()) return;
    KRVariable::fillFromPropertyList(value);
    restoreLines(value.get("Lines"));
}

// ---- colour spaces ----

void KRColorScheme::setAllColorsToCMYK() {
    for (const auto& line : allLines()) line->setAllColorsToCMYK();
    // Without this, colorArray() would go on returning components read before the conversion.
    clearCache();
}
void KRColorScheme::setAllColorsToRGB() {
    for (const auto& line : allLines()) line->setAllColorsToRGB();
    clearCache();
}
void KRColorScheme::setAllColorsToGrayscale() {
    for (const auto& line : allLines()) line->setAllColorsToGrayscale();
    clearCache();
}

// ---- colours for others ----

std::vector<VQColor> KRColorScheme::lineColors(bool applyOpacity) {
    std::vector<VQColor> colors;
    // Read once for the whole loop. A factor of 1 makes KRColorWithAlphaFactor() return the colour
    // itself, so leaving the opacity out needs no second path.
    const double alpha = applyOpacity ? globalAlpha() : 1;
    for (const auto& line : allLines()) colors.push_back(KRColorWithAlphaFactor(line->colorValue(), alpha));
    return colors;
}

std::vector<VQColor> KRColorScheme::colors() { return lineColors(true); }

std::vector<VQColor> KRColorScheme::representativeColors(int64_t count) {
    std::vector<VQColor> all = colors(), result;
    if (all.empty()) return result;
    for (int64_t i = 0; i < count; ++i) result.push_back(all[size_t(i) % all.size()]);
    return result;
}

std::shared_ptr<VQFloatArrayContainer> KRColorScheme::colorArray() {
    // Callers share this one object, so writing into it would change what later callers receive.
    if (cachedColorArray_) return cachedColorArray_;
    const std::vector<VQColor> all = colors();
    auto array = VQFloatArrayContainer::createArrayOfSizeMN(4, int64_t(all.size()));
    float* p = array->mutableFloatPointer();
    for (size_t i = 0; i < all.size() && p; ++i) {
        double c[4];
        all[i].getColorComponents(c[0], c[1], c[2], c[3]);
        for (int k = 0; k < 4; ++k) p[4 * i + size_t(k)] = float(c[k]);
    }
    cachedColorArray_ = array;
    return array;
}

std::vector<KRColorSchemeColorAndTitle> KRColorScheme::colorsAndTitles() {
    std::vector<KRColorSchemeColorAndTitle> result;
    const double alpha = globalAlpha();
    for (const auto& line : allLines()) {
        std::string title = line->titleValue();
        // Untitled lines are left out, so a position in the result is not a line index. The entry
        // carries a plain pointer to its line instead, which does not keep the line alive.
        if (title.empty()) continue;
        result.push_back({KRColorWithAlphaFactor(line->colorValue(), alpha), title, line.get()});
    }
    return result;
}

// ---- preview ----

VQDrawingGroup::Ptr KRColorScheme::tileGroup(const std::vector<VQColor>& colors, const VQRect& frame) {
    auto group = VQDrawingGroup::create();
    group->setGroupFrame(frame);
    const double n = double(colors.size());
    if (colors.empty()) return group;
    // Tiles start as wide as the frame is high. Five colours in a 200 by 20 frame need 100 and
    // stay 20 wide; in a 60 by 20 frame they do not fit and become 60 / 5 = 12 wide.
    double w = frame.height;
    if (w * n > frame.width) w = std::floor(frame.width / n);
    for (size_t i = 0; i < colors.size(); ++i) {
        // A fully transparent colour draws no tile but keeps its place, since x is worked out from
        // the index.
        if (colors[i].alpha() == 0) continue;
        if (auto tile = VQDrawingPathRectangle::createWithRect(VQRect{frame.x + double(i) * w, frame.y, w, frame.height})) {
            tile->setStyle(VQDrawingStyleCurve::fillWithColor(colors[i]));
            group->addObject(tile);
        }
    }
    // Added last, so it lies over the tiles, and it surrounds only them, not the unused rest of
    // the frame. Five tiles of 12 from x = 0 give an outline from 0.5 to 59.5.
    if (auto outline = VQDrawingPathRectangle::createWithRect(
            VQRect{frame.x + 0.5, frame.y + 0.5, n * w - 1, frame.height - 1})) {
        outline->setStyle(VQDrawingStyleCurve::createWithColor(VQColor::rgb(0, 0, 0), 1));
        group->addObject(outline);
    }
    return group;
}

VQDrawingGroup::Ptr KRColorScheme::previewForSize(double width, double height) {
    // Leaves a margin of 1 at the sides and 2 above and below, so a 100 by 20 preview has 98 by 16
    // for its tiles.
    return tileGroup(colors(), VQRect{1, 2, width - 2, height - 4});
}

// ---- palette picker ----

KRColorSchemePicker& KRColorScheme::colorSchemePicker() {
    // Made on first use and then kept, so the same picker serves the row's pull-down each time the
    // row is built.
    if (!colorSchemePicker_) colorSchemePicker_ = KRColorSchemePicker::pickerWithDelegate(this);
    return *colorSchemePicker_;
}

int64_t KRColorScheme::howManyColorsToPick(KRColorSchemePicker&) { return numberOfLines(); }

void KRColorScheme::pickedColorSchemeFromPicker(const std::vector<VQColor>& picked, KRColorSchemePicker&) {
    KRDocumentLink* doc = document();
    if (doc && doc->isReadOnly()) return;
    startingAnUndoStream();
    const Lines lines = allLines();
    // The shorter list sets the limit: three picked colours for four lines leave the fourth line
    // unchanged, and surplus colours are ignored.
    for (size_t i = 0; i < std::min(lines.size(), picked.size()); ++i) lines[i]->setColorRecordUndo(picked[i], true);
    clearCache();
    // Named before the stream ends, so that the name belongs to the step that gathers all the
    // colour changes.
    setActionName("Change Color Scheme");
    endingAnUndoStream();
}

std::optional<std::pair<VQColor, VQColor>> KRColorScheme::colorPickerColorRange(KRColorSchemePicker&) {
    const Lines lines = allLines();
    // front() and back() need at least one line. With exactly one, both ends of the range are the
    // same colour, taken without the opacity.
    if (lines.empty()) return std::nullopt;
    return std::make_pair(lines.front()->colorValue(), lines.back()->colorValue());
}

std::optional<std::vector<VQColor>> KRColorScheme::currentColorList(KRColorSchemePicker&) { return colors(); }

// ---- the inputs' owner ----

bool KRColorScheme::answers(KROwnerQuestion question) const {
    // A question answered with true here is one whose method this class overrides; the others are
    // left to the base.
    switch (question) {
    case KROwnerQuestion::InsideVariable:
    case KROwnerQuestion::RangeOfSlider:
    case KROwnerQuestion::ValueForSlider: return true;
    default: return KRVariable::answers(question);
    }
}

void KRColorScheme::recordUndoFor(KRDependencyBase& target, const std::string& operation,
                                  const platform::PropertyList& argument) {
    // The opacity input's own steps are replayed on it directly.
    if (&target == transparencySlider_.get()) recordUndoOnInput(transparencySlider_, operation, argument);
    else KRVariable::recordUndoFor(target, operation, argument);
}

// ---- the line list's delegate ----

bool KRColorScheme::canRemoveEntriesFromController(const std::vector<VQEntryPtr>& entries,
                                                   VQDraggableViewsController& controller) {
    return !isLocked() && KRLineListOwner::canRemoveEntriesFromController(entries, controller);
}

// ---- the row ----

std::vector<KRVariable::RowLine> KRColorScheme::rowLines() {
    std::vector<RowLine> lines;
    int number = 0;
    for (const KRColorSchemeSingleLine::Ptr& line : allLines()) {
        auto well = std::make_shared<KRColorWell>();
        line->connectColorWell(well);
        // The line's colour and its buttons, then what it matches (as a marker scheme's lines).
        auto colour = std::make_shared<platform::View>();
        colour->setFrame({0, 0, 24, 20});
        well->setFrame({0, 0, 24, 20});
        well->setAutoresizingMask(platform::AutoresizingMask::kMaxXMargin);
        colour->addSubview(well);
        // The number goes up for each line, titled or not, so it matches the line's place in the
        // list, counted from 1.
        lines.push_back({KRSchemeRowControls::lineName(line->titleValue(), ++number),
                         KRSchemeRowControls::withLineButtons(colour, line)});
        lines.push_back({"  Matches", KRSchemeRowControls::ruleControls(*line, nullptr, 0)});
    }
    lines.push_back({"Opacity", KRSchemeRowControls::settingField(*transparencySlider_)});
    // The palettes' pull-down: its first item is its title.
    auto palettes = std::make_shared<platform::PopUpButton>();
    palettes->setPullsDown(true);
    palettes->addItemWithTitle("Palettes", 0);
    palettes->selectItemAtIndex(0);
    colorSchemePicker().setPresets(palettes);
    lines.push_back({"Palette", palettes});
    return lines;
}

void KRColorScheme::adjustView() {
    // The list adjusts itself first, and the row's lines are placed after it.
    KRLineListOwner::adjustView();
    placeRowLines();
}
