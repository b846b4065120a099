/*
 * Hands out menu descriptions whose entries pair a title with an integer tag, and it is the tag,
 * not the position, that names a choice. The fixed lists are function-local statics, built on the
 * first call and returned again afterwards, while the two marker menus are asked for on every
 * call. The two number-format menus are filtered from the label formatter's list, and the hatch
 * menu also carries a step that puts pictures on its items.
 */
#include "app/Graphs/Commands/Shared/KRCommandMenus.h"

#include <vector>

#include "app/Settings/InputControllers/KRLabelFormatter.h"
#include "app/Settings/InputControllers/KRMarkerMenus.h"
#include "app/Settings/InputControllers/KRMenuPictures.h"
#include "app/Settings/InputControllers/KRPatternInputController.h"
#include "platform/UI/Menu.h"

namespace {
const KRMenuEntry kSep = KRMenuEntry::separator();

// The label formatter's number formats whose tags pass the test, after the
// given entries; no separator leads, ends or follows another.
template <class Keep>
KRMenuDescription numberFormatsAfter(std::vector<KRMenuEntry> entries, Keep keep) {
    for (const KRMenuEntry& entry : *KRLabelFormatter::numberFormatMenu()) {
        // A separator is kept only after a real entry and is never put to the tag test. When every
        // format between two separators is rejected, the second separator finds the first at the
        // back and is dropped, so no double line appears. The loop after this one removes
        // separators left at the end, including the caller's own if no format passed.
        const bool afterSeparator = entries.empty() || entries.back().isSeparator();
        if (entry.isSeparator() ? !afterSeparator : keep(entry.tag)) entries.push_back(entry);
    }
    while (!entries.empty() && entries.back().isSeparator()) entries.pop_back();
    return KRMenuOf(std::move(entries));
}
}  // namespace

KRMenuDescription KRCommandMenus::lineStyleMenu() {
    static const auto m = KRMenuOf({{"No Line", 1}, kSep, {"", 2}, {"", 3}, {"", 4}, kSep, {"", 5}, {"", 6}, {"", 7},
                                    kSep, {"", 8}, {"", 9}, {"", 10}, kSep, {"From Style", -1}, {"", 11}, {"", 12},
                                    {"", 13}, {"", 14}});
    return m;
}

KRMenuDescription KRCommandMenus::pointStyleMenu() { return KRMarkerMenu(vqmarkers::kPlotMenu); }

KRMenuDescription KRCommandMenus::fillMenu() {
    // Tags are not positions: Gradient is 5 although it is the fourth choice, so moving an entry
    // must not renumber it.
    static const auto m =
        KRMenuOf({{"Nothing", 1}, kSep, {"Solid color", 2}, {"Pattern", 3}, {"Gradient", 5}, {"Noise", 6}});
    return m;
}

KRMenuDescription KRCommandMenus::connectionsMenu() {
    static const auto m = KRMenuOf({{"Straight", 1}, {"Steps", 3}, {"Smooth", 2}});
    return m;
}

KRMenuDescription KRCommandMenus::sharedPointStyle() { return KRMarkerMenu(vqmarkers::kPointsMenu); }

KRMenuDescription KRCommandMenus::labelFontMenu() {
    static const KRMenuDescription menu = KRMenuOf({
        {"Main", 1}, {"X/Y Title", 2}, {"Axis", 3}, {"Label", 4}, {"Local", 5}, KRMenuEntry::separator(),
        {"Specify...", 10}});
    return menu;
}

KRMenuDescription KRCommandMenus::plotLabelFontMenu() {
    static const auto m = KRMenuOf({{"Main", 1}, {"X/Y Title", 2}, {"Axis", 3}, {"Label", 4}, {"Local", 5}});
    return m;
}

KRMenuDescription KRCommandMenus::pointErrorStyleMenu() {
    // The order on screen runs by cap width while the tags do not: Tiny Caps (7) stands before
    // Small Caps (2). Tags 2 to 5 carry the same titles in the menu for bars.
    static const auto m = KRMenuOf({{"No Error", 1}, kSep, {"No Caps", 5}, {"Tiny Caps", 7}, {"Small Caps", 2},
                                {"Medium Caps", 3}, {"Wide Caps", 4}, kSep, {"Single Line", 6}, {"Diamond", 8},
                                {"Ellipse", 9}});
    return m;
}

KRMenuDescription KRCommandMenus::barErrorStyleMenu() {
    static const auto m = KRMenuOf({{"No Error", 1}, kSep, {"No Caps", 5}, {"Small Caps", 2}, {"Medium Caps", 3},
                                {"Wide Caps", 4}});
    return m;
}

KRMenuDescription KRCommandMenus::barCapsMenu() {
    // Tag 1 means "No Caps" here but "No Error" in the two error style menus, where "No Caps" is
    // 5. A tag from one of those menus therefore cannot be read with this one unchanged.
    static const auto m =
        KRMenuOf({{"No Caps", 1}, {"Tiny Caps", 7}, {"Small Caps", 2}, {"Medium Caps", 3}, {"Wide Caps", 4}});
    return m;
}

KRMenuDescription KRCommandMenus::errorTypeMenu() {
    static const auto m = KRMenuOf({{"Symmetric", 1}, {"Separate negative", 2}});
    return m;
}

KRMenuDescription KRCommandMenus::barLabelPlacementMenu() {
    static const auto m =
        KRMenuOf({{"Inside at Base", 1}, {"Centered", 2}, {"Beyond End", 3}, {"Inside at End", 4}});
    return m;
}

// The flag changes what a tag means, not just the order: tag 2 is "Rotated Left" with true and
// "Rotated Right" with false. Code that turns the text must follow the same choice as the menu
// that was shown.
KRMenuDescription KRCommandMenus::quarterTurnMenu(bool counterClockwiseFirst) {
    static const auto ccw = KRMenuOf({{"Horizontal", 1}, {"Rotated Left", 2}, {"Rotated Right", 3}});
    static const auto cw = KRMenuOf({{"Horizontal", 1}, {"Rotated Right", 2}, {"Rotated Left", 3}});
    return counterClockwiseFirst ? ccw : cw;
}

KRMenuDescription KRCommandMenus::pointLabelRotationMenu() {
    // Tags 1 to 3 agree with the counter-clockwise-first form of the quarter-turn menu; 4 and 5
    // add the half turns to it.
    static const auto m = KRMenuOf({{"Horizontal", 1}, {"Rotated Left", 2}, {"Rotated Right", 3}, {"Half Left", 4},
                                {"Half Right", 5}});
    return m;
}

KRMenuDescription KRCommandMenus::hatchMenu() {
    // The pictures are attached inside the initialiser so that this happens once, before the
    // description is shared. Done after it, each call would add the substitution to the same menu
    // again.
    static const auto m = [] {
        KRMenuDescription made = KRMenuOf({{"Falling Diagonals", 1}, {"Rising Diagonals", 2}, {"Diagonal Cross", 3},
                                           {"Horizontal Lines", 4}, {"Vertical Lines", 5}, {"Grid", 6}});
        // Each item shows its pattern beside its title: the pattern input's
        // picture of the same lines (its first row of patterns).
        KRAddMenuPictureSubstitution(made, [](platform::Menu& menu) {
            // Pictures are looked up by the item's tag, so these tags have to stay in step with
            // those of the pattern input; separators and null items are passed over.
            for (const auto& item : menu.items())
                if (item && !item->isSeparator()) item->setImageName(KRPatternInputController::iconForTag(item->tag()));
        });
        return made;
    }();
    return m;
}

KRMenuDescription KRCommandMenus::patternSizeMenu() {
    static const auto m = KRMenuOf({{"Small", 1}, {"Medium", 2}, {"Large", 3}, kSep, {"Exactly", 10}});
    return m;
}

KRMenuDescription KRCommandMenus::noiseSizeMenu() {
    static const auto m = KRMenuOf({{"Fine", 1}, {"Medium", 2}, {"Coarse", 3}});
    return m;
}

KRMenuDescription KRCommandMenus::valueLabelFormatMenu() {
    // The list already starts with its own entry for tag 1, so the test begins above 1 to keep a
    // second one out. The upper bound cuts the engineering formats and the format string: 202
    // passes, 400 and 1000 do not.
    static const auto m =
        numberFormatsAfter({{"No Numbers", 1}, kSep}, [](int32_t tag) { return tag > 1 && tag < 400; });
    return m;
}

KRMenuDescription KRCommandMenus::meshValueFormatMenu() {
    // With no entries given, a separator at the head of the formatter's list is dropped, and there
    // is no upper bound, so 400 and 1000 pass here.
    static const auto m = numberFormatsAfter({}, [](int32_t tag) { return tag > 1; });
    return m;
}
