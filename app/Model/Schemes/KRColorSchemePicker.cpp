/*
 * Fills a pop-up menu with colour choices and turns the picked item back into a list of colours
 * for the delegate. menuNeedsUpdate asks the delegate for a count, looks up the palette group,
 * draws its tiles if needed and adds the sections in order. Palette items carry an index into
 * group_ as their tag, while ramp and reversed items carry their data as represented object;
 * performAction routes each to the method that reads that form back. Palette groups and their
 * tiles are shared by all pickers, hence the lock around the tiles.
 */
#include "app/Model/Schemes/KRColorSchemePicker.h"

#include <algorithm>

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Model/Schemes/KRColorSchemePalettes.h"
#include "app/Model/Variables/KRVariable.h"
#include "app/Settings/InputControllers/KRMenuPictures.h"
#include "platform/UI/PopUpButton.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"

namespace {

// The toolkit's control text colour.
VQColor controlTextColor() { return VQColor::rgb(0, 0, 0); }

void addRect(VQDrawingGroup& group, const VQRect& rect, const VQColor& color, bool fill) {
    auto leaf = VQDrawingPathRectangle::createWithRect(rect);
    if (!leaf) return;
    leaf->setStyle(fill ? VQDrawingStyleCurve::fillWithColor(color) : VQDrawingStyleCurve::createWithColor(color, 1));
    group.addObject(leaf);
}

// Tiles 13 wide and 14 high at steps of w, an outline over them.
VQDrawingGroup::Ptr tiles(const std::vector<VQColor>& colors, double w) {
    // Tiles stay 13 wide even at a smaller step, so a later tile covers the right part of the one
    // before it. The outline is added last so that no tile hides it, and its half-unit inset keeps
    // it inside the frame: 5 colours at step 13 give a frame 65 wide and an outline from 0.5 to
    // 64.5.
    auto group = VQDrawingGroup::create();
    const double n = double(colors.size());
    for (size_t k = 0; k < colors.size(); ++k) addRect(*group, VQRect{w * double(k), 0, 13, 14}, colors[k], true);
    addRect(*group, VQRect{0.5, 0.5, w * n - 1, 13}, controlTextColor(), false);
    group->setGroupFrame(VQRect{0, 0, w * n, 14});
    return group;
}

// 13 points per tile while n tiles fit in 360, else 360 / n (at least 2).
double tileStep(int64_t n) {
    // 27 tiles take 351 and keep the full step. 28 would take 364, so the whole-number division
    // gives 12; 200 tiles give 1, which is raised to 2, and the row then grows to 400.
    if (13 * n <= 360) return 13;
    const int64_t q = n > 0 ? 360 / n : 0;
    return q > 1 ? double(q) : 2;
}

std::shared_ptr<platform::MenuItem> item(const std::string& title, const char* action,
                                         KRColorSchemePicker* target) {
    auto i = platform::MenuItem::create(title);
    i->setTarget(target);
    i->setAction(action);
    return i;
}

// The item shows the tiles as its picture beside its title, under a name
// of its own (a later picture of that name replaces the earlier one).
void showTiles(platform::MenuItem& item, const std::string& name, const VQDrawingGroup::Ptr& tiles) {
    if (!tiles) return;
    const VQRect frame = tiles->groupFrame();
    KRAddMenuPicture(name, frame.width, frame.height, tiles, nullptr);
    item.setImageName(name);
}

} // namespace

// The picker keeps a bare pointer to the delegate, so the delegate must outlive it or be cleared
// with setController(nullptr), which the menu and pick methods check for.
std::shared_ptr<KRColorSchemePicker> KRColorSchemePicker::pickerWithDelegate(KRColorSchemePickerDelegate* delegate) {
    auto picker = std::make_shared<KRColorSchemePicker>();
    picker->setController(delegate);
    return picker;
}

KRColorSchemePicker::~KRColorSchemePicker() {
    // The menu holds a plain pointer to this picker, so it is cleared here if the button still
    // exists. The comparison leaves the menu alone when another delegate has taken it over.
    if (auto button = presets_.lock()) {
        if (button->menu() && button->menu()->delegate() == this) button->menu()->setDelegate(nullptr);
    }
}

void KRColorSchemePicker::setPresets(const std::shared_ptr<platform::PopUpButton>& presets) {
    presets_ = presets;
    if (!presets) return;
    presets->menu()->setDelegate(this);
    // With automatic enabling off, the disabled state that menuNeedsUpdate gives its note item
    // stays as set.
    presets->setAutoenablesItems(false);
}

VQDrawingGroup::Ptr KRColorSchemePicker::paletteTile(const std::vector<VQColor>& colors) { return tiles(colors, 13); }

VQDrawingGroup::Ptr KRColorSchemePicker::colorTilesForList(const std::vector<VQColor>& colors) {
    return tiles(colors, tileStep(int64_t(colors.size())));
}

// Both ends are included: n = 6 from 0.25 to 1 samples 0.25, 0.4, 0.55, 0.7, 0.85 and 1. A count
// of zero or less gives an empty list. The menu picture and the picked colours both come from
// here, so they show the same samples.
std::vector<VQColor> KRColorSchemePicker::rampColors(const KRColorRamp& ramp, int64_t n, double minV, double maxV) {
    std::vector<VQColor> colors;
    for (int64_t k = 0; k < n; ++k) {
        // One colour is the start of the range (no division by n - 1 = 0).
        const double v = n > 1 ? minV + double(k) * (maxV - minV) / double(n - 1) : minV;
        colors.push_back(ramp.colorForValue(v));
    }
    return colors;
}

VQDrawingGroup::Ptr KRColorSchemePicker::tileGroupForRampHowManyMinMax(const KRColorRamp& ramp, int64_t n,
                                                                     double minV, double maxV) {
    return tiles(rampColors(ramp, n, minV, maxV), tileStep(n));
}

void KRColorSchemePicker::addSeparatorIfUseful(platform::Menu& menu) {
    const int count = menu.numberOfItems();
    // The first item survives every rebuild, so a count below 2 means nothing has been added yet
    // and a separator would divide nothing. Checking the last item keeps an empty section from
    // leaving two separators in a row.
    if (count >= 2 && !menu.itemAtIndex(count - 1)->isSeparator()) menu.addItem(platform::MenuItem::separatorItem());
}

void KRColorSchemePicker::addPaletteItems(platform::Menu& menu, const char* type) {
    if (!group_) return;
    for (size_t i = 0; i < group_->names.size(); ++i) {
        if (group_->types[i] != type) continue;
        auto entry = item(group_->names[i], "pickedEntry:", this);
        // The tag is the index within the whole group, not within this type or the menu, because
        // pickedEntry uses it directly on group_->strings.
        entry->setTag(int(i));
        {
            std::lock_guard<std::mutex> hold(group_->tilesLock);
            if (i < group_->tiles.size()) {
                entry->setRepresentedObject(group_->tiles[i]);
                // Named by its colours: one name for one palette of one size.
                showTiles(*entry, "Palette " + group_->strings[i], group_->tiles[i]);
            }
        }
        menu.addItem(entry);
    }
}

void KRColorSchemePicker::addRampItems(platform::Menu& menu, int64_t n) {
    // The list is collected first and turned into items in one loop at the end, so built-in,
    // document and current ramps are sampled and drawn alike.
    std::vector<std::optional<KRPickerRampEntry>> list;  // none: a separator mark
    list.push_back(KRPickerRampEntry{KRColorRampHot::createMinMax(0, 1), "Rainbow", 0, 1});
    list.push_back(KRPickerRampEntry{KRColorMapTurbo::createMinMax(0, 1), "Turbo", 0, 1});
    list.push_back(KRPickerRampEntry{KRColorMapViridis::createMinMax(0, 1), "Viridis", 0, 1});
    list.push_back(KRPickerRampEntry{KRColorMapInferno::createMinMax(0, 1), "Inferno", 0, 1});
    list.push_back(KRPickerRampEntry{KRColorMapPlasma::createMinMax(0, 1), "Plasma", 0, 1});
    list.push_back(KRPickerRampEntry{KRColorMapMagma::createMinMax(0, 1), "Magma", 0, 1});
    list.push_back(KRPickerRampEntry{KRColorMapCividis::createMinMax(0, 1), "Cividis", 0, 1});
    // The lightest quarter of the grey ramp, white included, is left out.
    list.push_back(KRPickerRampEntry{KRColorRampGray::createMinMax(0, 1), "Gray", 0.25, 1});
    list.push_back(std::nullopt);
    if (KRDocumentLink* document = controller_->pickerDocument()) {
        for (KRVariableLink* variable : document->definedObjects()) {
            auto* source = dynamic_cast<KRColorRampSource*>(variable);
            // Only variables that implement KRColorRampSource count, and those without a name or
            // without a ramp are passed over.
            if (!source || source->colorRampName().empty()) continue;
            if (KRColorRamp::Ptr ramp = source->colorRamp())
                list.push_back(KRPickerRampEntry{ramp, source->colorRampName(), ramp->minV(), ramp->maxV()});
        }
    }
    if (controller_->answersColorPickerColorRange()) {
        if (auto range = controller_->colorPickerColorRange(*this)) {
            // If the document offered no ramps, this mark directly follows the one after the
            // built-in ramps; addSeparatorIfUseful turns the two into one separator.
            list.push_back(std::nullopt);
            list.push_back(KRPickerRampEntry{KRColorRamp::fromTo(range->first, range->second), "Current Range", 0, 1});
        }
    }
    for (const auto& entry : list) {
        if (!entry) {
            addSeparatorIfUseful(menu);
            continue;
        }
        if (!entry->ramp) continue;
        auto i = item(entry->name, "pickedRamp:", this);
        VQDrawingGroup::Ptr shown = tileGroupForRampHowManyMinMax(*entry->ramp, n, entry->minV, entry->maxV);
        // The stored pair must have exactly the type that pickedRamp casts to, since any_cast does
        // not convert between types. The range travels with the ramp so that the pick samples the
        // same stretch as the picture.
        i->setRepresentedObject(std::make_pair(*entry, shown));
        showTiles(*i, "Palette ramp " + entry->name, shown);
        menu.addItem(i);
    }
}

void KRColorSchemePicker::menuNeedsUpdate(platform::Menu& menu) {
    if (!controller_) return;
    const int64_t n = controller_->howManyColorsToPick(*this);
    // Kept in a member because the tags set below are resolved against this group when the user
    // picks. It is null when no palette has n colours, and addPaletteItems then adds nothing.
    group_ = KRColorSchemePalettes::colorsForCount(n);
    while (menu.numberOfItems() > 1) menu.removeItemAtIndex(menu.numberOfItems() - 1);
    if (group_) {
        // The lock ends with this block, which it must: addPaletteItems takes the same mutex for
        // each item, and std::mutex cannot be locked twice by one thread.
        std::lock_guard<std::mutex> hold(group_->tilesLock);
        // Tiles are drawn once per group and in the order of strings, so index i means the same
        // palette in both lists.
        if (group_->tiles.empty()) {
            for (const std::string& text : group_->strings)
                group_->tiles.push_back(paletteTile(KRColorSchemePalettes::colorsOfString(text)));
        }
    }
    // No palette has that many colours: the menu says why it offers none.
    if (!group_) {
        // For n = 13 this reads "No palette has 13 colors (palettes have 3 to 12)"; only n = 1
        // takes the singular.
        auto note = platform::MenuItem::create("No palette has " + std::to_string(n) + (n == 1 ? " color" : " colors") +
                                               " (palettes have 3 to 12)");
        note->setEnabled(false);
        menu.addItem(note);
        menu.addItem(platform::MenuItem::separatorItem());
    }
    addPaletteItems(menu, "qual");
    if (menu.numberOfItems() >= 2) addSeparatorIfUseful(menu);
    addPaletteItems(menu, "seq");
    addSeparatorIfUseful(menu);
    addPaletteItems(menu, "div");
    addSeparatorIfUseful(menu);
    if (n > 5) addRampItems(menu, n);
    if (controller_->answersCurrentColorList()) {
        auto current = controller_->currentColorList(*this);
        if (current && !current->empty()) {
            // The list is reversed now and stored in the item, so a pick delivers what the picture
            // shows even if the delegate's colours have changed since.
            std::vector<VQColor> reversed(current->rbegin(), current->rend());
            auto i = item("Reverse Colors", "pickedColorList:", this);
            VQDrawingGroup::Ptr shown = colorTilesForList(reversed);
            i->setRepresentedObject(std::make_pair(reversed, shown));
            showTiles(*i, "Palette reversed", shown);
            menu.addItem(i);
        }
    }
    // The last section may have added nothing, which leaves its separator at the end. The count
    // check protects the menu's first item.
    const int count = menu.numberOfItems();
    if (count >= 2 && menu.itemAtIndex(count - 1)->isSeparator()) menu.removeItemAtIndex(count - 1);
}

void KRColorSchemePicker::performAction(const std::string& action, platform::ActionSender& sender) {
    auto* item = dynamic_cast<platform::MenuItem*>(&sender);
    if (!item) return;
    if (action == "pickedEntry:") pickedEntry(*item);
    else if (action == "pickedRamp:") pickedRamp(*item);
    else if (action == "pickedColorList:") pickedColorList(*item);
}

void KRColorSchemePicker::pickedEntry(const platform::MenuItem& item) {
    if (!group_ || !controller_) return;
    // The index is checked against the current group_, as an item may carry a tag that this group
    // does not have.
    if (item.tag() < 0 || size_t(item.tag()) >= group_->strings.size()) return;
    controller_->pickedColorSchemeFromPicker(KRColorSchemePalettes::colorsOfString(group_->strings[size_t(item.tag())]),
                                             *this);
}

void KRColorSchemePicker::pickedRamp(const platform::MenuItem& item) {
    if (!controller_) return;
    using Entry = std::pair<KRPickerRampEntry, VQDrawingGroup::Ptr>;
    // The pointer form of any_cast gives null for an item that holds something else, instead of
    // throwing.
    const auto* entry = std::any_cast<Entry>(&item.representedObject());
    if (!entry || !entry->first.ramp) return;
    // The count is asked for again, so the delegate gets as many colours as it wants at the time
    // of the pick, even if that differs from the count the menu was built for.
    const int64_t n = controller_->howManyColorsToPick(*this);
    controller_->pickedColorSchemeFromPicker(rampColors(*entry->first.ramp, n, entry->first.minV, entry->first.maxV),
                                             *this);
}

void KRColorSchemePicker::pickedColorList(const platform::MenuItem& item) {
    if (!controller_) return;
    using Entry = std::pair<std::vector<VQColor>, VQDrawingGroup::Ptr>;
    if (const auto* entry = std::any_cast<Entry>(&item.representedObject()))
        controller_->pickedColorSchemeFromPicker(entry->first, *this);
}
