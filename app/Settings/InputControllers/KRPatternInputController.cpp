/*
 * Joins two colour inputs, a width input and a menu input into one hatch pattern, and draws the
 * menu's pictures with that same pattern code. pattern() reads the four inputs on each call and
 * keeps no result, so nothing here has to be marked out of date. The static menu functions share
 * one description and one record of drawn pictures for the whole process. The width can follow the
 * graph's main line width through mainLineWidth_, a plain pointer that is bound when dependencies
 * are established and cleared when that supplier or the document goes.
 */
#include "app/Settings/InputControllers/KRPatternInputController.h"

#include <cmath>
#include <set>

#include "app/Settings/InputControllers/KRGraphLink.h"
#include "app/Settings/InputControllers/KRMenuPictures.h"
#include "app/Settings/InputControllers/KRPattern.h"
#include "app/Settings/InputControllers/KRStyleInputSource.h"
#include "platform/UI/Menu.h"
#include "platform/UI/PopUpButton.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// The offset of each menu row. A tag is its row's offset plus a direction from 1 to 6, so 13 is
// direction 3 of the second row.
constexpr int64_t kRows[3] = {0, 10, 20};

bool isPatternTag(int64_t tag) {
    for (int64_t row : kRows)
        if (tag >= row + 1 && tag <= row + 6) return true;
    return false;
}

}  // namespace

KRPatternInputController::KRPatternInputController()
    : background_(std::make_shared<KRColorSelectorController>(VQColor::grey(1))),
      foreground_(std::make_shared<KRColorSelectorController>(VQColor::grey(0))),
      lineWidth_(std::make_shared<KRNumberInputController>("pen")),
      patternType_(std::make_shared<KRMenuInputController>(1)) {}

// Built on the first call and shared from then on. Three rows of six entries and two separators
// make the 20 items that overwriteMenuContent counts on; changing the rows means changing that
// count and its index arithmetic too.
KRMenuDescription KRPatternInputController::sharedMenuDescription() {
    static const KRMenuDescription description = [] {
        std::vector<KRMenuEntry> entries;
        for (int64_t row : kRows) {
            // A separator goes before every row but the first, which puts the separators at
            // indexes 6 and 13.
            if (row > 0) entries.push_back(KRMenuEntry::separator());
            for (int64_t d = 1; d <= 6; ++d) entries.push_back({std::string(), static_cast<int32_t>(row + d)});
        }
        KRMenuDescription made = KRMenuOf(std::move(entries));
        // A menu filled from it shows the patterns.
        KRAddMenuPictureSubstitution(made, [](platform::Menu& menu) {
            // The title goes only where a picture takes its place, so an item with any other tag
            // keeps its text.
            for (const auto& item : menu.items())
                if (item && !item->isSeparator() && !iconForTag(item->tag()).empty()) {
                    item->setTitle(std::string());
                    item->setImageName(iconForTag(item->tag()));
                }
        });
        return made;
    }();
    return description;
}

// The names given to connectWithName are the keys of the saved form, so renaming one changes what
// is written and looked up. The menu description is set before the pop-up, if there is one, gets
// its pictures.
void KRPatternInputController::finishConnections() {
    background_->initialColorPicker(VQColor::rgb(1, 1, 1));
    background_->shouldAllowNoColor();
    background_->setInitialColorType(KRColorSelectorController::kPoint);
    connectWithName(background_, std::string("Background"));
    foreground_->initialColorPicker(VQColor::rgb(0, 0, 0));
    foreground_->setInitialColorType(KRColorSelectorController::kPen);
    connectWithName(foreground_, std::string("Foreground"));
    connectWithName(lineWidth_, std::string("Line Width"));
    patternType_->setSharedMenuDescription(sharedMenuDescription());
    connectWithName(patternType_, std::string("Pattern"));
    overwriteMenuContent(patternType_->popUpMenu().get());
}

// ---- Values -------------------------------------------------------------------------

KRPattern::Ptr KRPatternInputController::pattern() {
    std::optional<double> width = lineWidth_->number();
    // A width text that gives no number is passed on as NaN, not replaced by a default width.
    return KRPattern::createPattern(background_->color(), foreground_->color(), width ? *width : std::nan(""),
                                    patternType_->whichTagSelected());
}

std::optional<std::string> KRPatternInputController::directionSymbol(int64_t tag) {
    // 4 draws horizontal lines and 5 vertical ones: the symbols say so.
    static const char* const symbols[] = {"\\", "/", "X", "-", "|", "+"};
    // Only the last digit counts: 14 gives 4 and so "-", while 20 gives 0 and no symbol. A
    // negative tag leaves a remainder of 0 or less and is turned away by the same test, which also
    // keeps the array index between 0 and 5.
    const int64_t d = tag % 10;
    if (d < 1 || d > 6) return std::nullopt;
    return std::string(symbols[d - 1]);
}

// Built from the width's text as typed, not from its value, so a width of "pen" shows as "pen".
// The background's colour is asked for only when one is selected.
std::optional<std::string> KRPatternInputController::patternDescription() {
    std::optional<std::string> symbol = directionSymbol(patternType_->whichTagSelected());
    if (!symbol) return std::nullopt;
    std::string text = *symbol + " (fine), lw = " + lineWidth_->currentString();
    text += background_->noColorSelected() ? ", bg = none" : ", bg = " + background_->colorDescription();
    text += ", fg = " + foreground_->colorDescription();
    return text;
}

// ---- The menu -----------------------------------------------------------------------

namespace {
constexpr double kIconWidth = 24, kIconHeight = 14;

// The tag's pattern drawn by the pattern itself, black lines of width 1 on
// white (white on black in the dark look), in a framed box.
VQDrawingGroup::Ptr patternIcon(int64_t tag, bool dark) {
    // Set in by half a point on each side, so that the frame's line of width 1 just fills the
    // outermost point: around the right edge at 23.5 it covers 23 to 24, the full icon width.
    const VQRect inside{0.5, 0.5, kIconWidth - 1, kIconHeight - 1};
    KRPattern::Ptr pattern = KRPattern::createPattern(VQColor::grey(dark ? 0 : 1), VQColor::grey(dark ? 1 : 0), 1, tag);
    VQDrawingGroup::Ptr lines = pattern ? pattern->patternGraphicForRect(inside) : nullptr;
    auto frame = VQDrawingPathRectangle::createWithRect(inside);
    if (!lines || !frame) return nullptr;
    // The hatch lines run past the rectangle they are made for, so they are cropped here or they
    // would cross the frame.
    lines->setCrop(VQDrawingPathRectangle::createWithRect(inside));
    frame->setCurveStyle(VQDrawingStyleCurve::createWithColor(VQColor::grey(dark ? 0.9 : 0), 1));
    auto icon = VQDrawingGroup::createWithCapacity(2);
    // The frame is added after the lines, to lie on top of their cropped ends.
    icon->addObject(lines);
    icon->addObject(frame);
    icon->setGroupFrame(VQRect{0, 0, kIconWidth, kIconHeight});
    return icon;
}
}  // namespace

// Gives the picture's name and makes sure that the picture has been handed over under it. Tag 13
// gives "Pattern13"; tag 7 gives an empty string and draws nothing.
std::string KRPatternInputController::iconForTag(int64_t tag) {
    if (!isPatternTag(tag)) return std::string();
    std::string name = "Pattern" + std::to_string(tag);
    // Drawn once for the process, the first time a menu names it.
    static std::set<int64_t> drawn;
    // insert reports true only for a tag not yet in the set, so later calls skip the drawing and
    // just return the name. The light and the dark picture are handed over together.
    if (drawn.insert(tag).second) KRAddMenuPicture(name, kIconWidth, kIconHeight, patternIcon(tag, false), patternIcon(tag, true));
    return name;
}

// Works on the items the button already has and goes by their tags, whatever their number or
// order. Neither adds nor removes items.
void KRPatternInputController::createIconsFor(platform::PopUpButton* button) {
    if (!button) return;
    for (const auto& item : button->menu()->items()) {
        if (!item || item->isSeparator()) continue;
        if (!item->title().empty()) item->setTitle(std::string());
        item->setImageName(iconForTag(item->tag()));
    }
}

// A menu of exactly 20 items is taken to be the pattern menu already and only gets its pictures.
// Any other count is reported as an error and the menu is rebuilt from the shared description. No
// button means nothing to do.
void KRPatternInputController::overwriteMenuContent(platform::PopUpButton* button) {
    if (!button) return;
    platform::Menu& menu = *button->menu();
    // Each row takes seven places, six patterns and a separator, so row 1 with d = 1 is index 7
    // and gets the picture of tag 11. The items' own tags are neither read nor set on this path.
    if (menu.numberOfItems() == 20) {
        // The template's menu: its items get the pictures by position.
        for (int row = 0; row < 3; ++row)
            for (int d = 1; d <= 6; ++d)
                if (auto item = menu.itemAtIndex(row * 7 + d - 1))
                    item->setImageName(iconForTag(kRows[row] + d));
        return;
    }
    // Items are removed from the end until one is left. That one, or a new one if the menu was
    // empty, is reused as the item of tag 1.
    VQMessageCenter::seriousErrorMessage("Should not be called (pattern input)");
    while (menu.numberOfItems() > 1) menu.removeItemAtIndex(menu.numberOfItems() - 1);
    if (menu.numberOfItems() == 0) menu.addItem(platform::MenuItem::create(std::string(), 1));
    auto first = menu.itemAtIndex(0);
    first->setTitle(std::string());
    first->setTag(1);
    first->setImageName(iconForTag(1));
    for (const KRMenuEntry& entry : *sharedMenuDescription()) {
        // Tag 1 is already in place as the first item; adding it again would make 21 items, and
        // the next call would take the menu for a wrong one.
        if (entry.tag == 1) continue;
        std::shared_ptr<platform::MenuItem> item;
        if (entry.isSeparator()) {
            item = platform::MenuItem::separatorItem();
            item->setTag(-1);
        } else {
            item = platform::MenuItem::create(std::string(), entry.tag);
            item->setImageName(iconForTag(entry.tag));
        }
        menu.addItem(item);
    }
}

// ---- The "pen" width ----------------------------------------------------------------

void KRPatternInputController::bindPenWidth() {
    // Once bound, the link stays until removeSupplier or setDocument clears it, so repeated calls
    // do not connect twice. If the graph, its style or the width input is not there yet, the
    // pointer stays null and the next call tries again.
    if (mainLineWidth_) return;
    KRGraphLink* graph = insideDrawing();
    KRStyleInputSource* style = graph ? graph->styleInputSource() : nullptr;
    mainLineWidth_ = style ? style->mainLineWidth() : nullptr;
    if (!mainLineWidth_) return;
    // Two links are made: the name "pen" is tied to the main width input, and this controller
    // becomes its dependent, so that its changes arrive in entryChangedAlreadySentFor.
    lineWidth_->setParameterUsingInput("pen", mainLineWidth_);
    connectAsSupplier(mainLineWidth_);
}

void KRPatternInputController::establishDependencyConnections() {
    // Bound before the base class sets up its connections, so that "pen" already has its source by
    // then.
    bindPenWidth();
    KRInputController::establishDependencyConnections();
}

void KRPatternInputController::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // Acts only on news from the main line width, and not if this controller has already been
    // visited in the same round. The new "pen" value is handed to the width input before the base
    // class deals with the change. A main width without a number hands over an empty set of
    // parameters.
    if (supplier && supplier == mainLineWidth_ && !visited.contains(this)) {
        if (std::optional<double> n = mainLineWidth_->number())
            lineWidth_->setParameters({{"pen", *n}});
        else
            lineWidth_->setParameters({});
    }
    KRInputController::entryChangedAlreadySentFor(supplier, visited);
}

void KRPatternInputController::removeSupplier(KRDependencyBase* node) {
    // The pointer does not own its target, so it is dropped as soon as the supplier is removed;
    // afterwards bindPenWidth can look for a new one.
    if (node && node == mainLineWidth_) mainLineWidth_ = nullptr;
    KRInputController::removeSupplier(node);
}

void KRPatternInputController::setDocument(KRDocumentLink* document) {
    // Leaving the document also ends the link to its graph's width input. Moving to another
    // document without passing null keeps the pointer.
    if (!document) mainLineWidth_ = nullptr;
    KRInputController::setDocument(document);
}

// ---- Slider and colours -------------------------------------------------------------

bool KRPatternInputController::answers(KROwnerQuestion question) const {
    // Claims the two slider questions for this controller, which answers them with
    // rangeOfSliderFor and valueForSliderForRangeProposedValue; the rest is left to the base
    // class.
    return question == KROwnerQuestion::RangeOfSlider || question == KROwnerQuestion::ValueForSlider ||
           KRInputController::answers(question);
}

double KRPatternInputController::valueForSliderForRangeProposedValue(KRNumberInputController&,
                                                                    const VQBoundingRange&, double v) {
    // Snaps to 0.25, 0.5 and then to half points: 0.3 gives 0.25, 0.6 gives 0.5, 0.75 gives 1 and
    // 1.3 gives 1.5. The two tests come first because rounding alone would turn 0.2 into 0 and
    // could not give 0.25.
    if (v < 0.35) return 0.25;
    if (v < 0.75) return 0.5;
    return std::round(v * 2) / 2;
}

void KRPatternInputController::setAllColorsToCMYK() {
    background_->setAllColorsToCMYK();
    foreground_->setAllColorsToCMYK();
}

void KRPatternInputController::setAllColorsToRGB() {
    background_->setAllColorsToRGB();
    foreground_->setAllColorsToRGB();
}

void KRPatternInputController::setAllColorsToGrayscale() {
    background_->setAllColorsToGrayscale();
    foreground_->setAllColorsToGrayscale();
}

// ---- User interface -----------------------------------------------------------------

void KRPatternInputController::connectMenuForegroundBackgroundLineWidth(
    const std::shared_ptr<platform::PopUpButton>& button, const std::shared_ptr<KRColorWell>& foreground,
    const std::shared_ptr<KRColorWell>& background, const std::shared_ptr<platform::TextField>& field) {
    // A control that is not given is skipped and leaves its input's connection as it was, unlike
    // in the mini panel's version, which passes null on.
    if (background) background_->connectColorWell(background);
    if (foreground) foreground_->connectColorWell(foreground);
    if (field) lineWidth_->connectField(field);
    if (button) {
        patternType_->connectPopUpMenu(button);
        overwriteMenuContent(button.get());
        // Selected last, since the menu may just have been rebuilt and the item of this tag may
        // not have existed before.
        button->selectItemWithTag(patternType_->whichTagSelected());
    }
}

void KRPatternInputController::moveUIFrom(KRDependencyBase* other) {
    // The other side must be a pattern input too, because its four inputs are matched one by one
    // with those here. Anything else, null included, is reported and nothing moves.
    auto* from = dynamic_cast<KRPatternInputController*>(other);
    if (!from) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + className());
        return;
    }
    // Done while the pop-up still belongs to the other controller, so that it arrives with its
    // pictures.
    overwriteMenuContent(from->patternType_->popUpMenu().get());
    background_->moveUIFrom(from->background_.get());
    foreground_->moveUIFrom(from->foreground_.get());
    lineWidth_->moveUIFrom(from->lineWidth_.get());
    patternType_->moveUIFrom(from->patternType_.get());
}

void KRPatternInputController::disconnectUI() {
    for (const auto& input : allObjects()) input->disconnectUI();
}

bool KRPatternInputController::hasConnectedUI() const {
    // Both colours must be connected, but either the width or the menu is enough beside them.
    return background_->hasConnectedUI() && foreground_->hasConnectedUI() &&
           (lineWidth_->hasConnectedUI() || patternType_->hasConnectedUI());
}

// ---- The mini panel -----------------------------------------------------------------

void KRPatternInputController::connectMiniBackgroundForegroundLineWidthPatternType(
    const std::shared_ptr<KRColorSelectorView>& background, const std::shared_ptr<KRColorSelectorView>& foreground,
    const std::shared_ptr<platform::TextField>& lineWidth, const std::shared_ptr<platform::PopUpButton>& patternType) {
    background_->connectToMini(background);
    foreground_->connectToMini(foreground);
    lineWidth_->connectToMiniField(lineWidth);
    if (patternType) {
        // An empty pop-up gets the items first; otherwise overwriteMenuContent would find a count
        // other than 20 and report an error.
        if (patternType->numberOfItems() == 0) patternType_->copyMenuItemsInto(*patternType->menu());
        overwriteMenuContent(patternType.get());
    }
    patternType_->connectToMini(patternType);
}
