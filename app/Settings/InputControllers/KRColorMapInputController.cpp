/*
 * Keeps three things in agreement: the tag that is saved, the chosen map as a supplier, and the
 * items of the pop-up. A choice in the pop-up, an undo or a call in code sets the tag, lets choose
 * swap the supplier and then reports the change. updateMenu is where they are brought together: it
 * lists the maps anew, renumbers the chosen one by its position or falls back to grey when it is
 * gone, and repairs the items. A tag read from a file names a map only by position, so
 * establishDependencyConnections turns it into a map once the maps exist.
 */
#include "app/Settings/InputControllers/KRColorMapInputController.h"

#include <algorithm>
#include <set>

#include "app/Settings/InputControllers/KRVariableLink.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Settings/InputControllers/KRMenuPictures.h"
#include "platform/UI/Menu.h"
#include "platform/UI/PopUpButton.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// Undo records carry this name, and performOperation compares against the same constant, so
// recording and replaying cannot drift apart.
constexpr const char* kSetTag = "setWhichColorRampTag:";
constexpr const char* kMenuEntryChanged = "menuEntryChanged:";
constexpr const char* kUndoName = "Color Ramp Change";

// A static inside the function is built at the first call, so a maker can be installed by start-up
// code of another source file whatever order the files initialise in.
KRColorMapInputController::RampMaker& rampMaker() {
    static KRColorMapInputController::RampMaker maker;
    return maker;
}

KRColorMapInputController::RampPictureMaker& rampPictureMaker() {
    static KRColorMapInputController::RampPictureMaker maker;
    return maker;
}

bool isColorMap(const KRVariableLink& v) { return v.returnType().starts_with("Color Map"); }
}  // namespace

void KRColorMapInputController::setRampMaker(RampMaker maker) { rampMaker() = std::move(maker); }

void KRColorMapInputController::setRampPictureMaker(RampPictureMaker maker) { rampPictureMaker() = std::move(maker); }

KRColorMapInputController::KRColorMapInputController()
    : variables_(this, {KRDocumentNotice::ParameterVariablesMightHaveChanged}) {
    // Counted up rather than taken from the address: an address can be used again after an input
    // dies, and the picture names registered under it would then stand for the wrong input.
    static uint64_t made = 0;
    serial_ = ++made;
}

KRColorMapInputController::~KRColorMapInputController() {
    // The pop-up is shared and may outlive this input. Its target is cleared only while it still
    // points here, since moveUIFrom may have handed the pop-up to another input.
    if (menu_ && menu_->target() == this) menu_->setTarget(nullptr);
}

// The position in this list is the map's number in the tags, so whatever turns a tag from 100 on
// into a map, or back, must use this same filter and order.
std::vector<KRVariableLink*> KRColorMapInputController::listOfColorMaps() {
    std::vector<KRVariableLink*> out;
    KRDocumentLink* doc = document();
    if (!doc) return out;
    for (KRVariableLink* v : doc->definedObjects())
        if (v && v->collapserType() == 0 && isColorMap(*v)) out.push_back(v);
    return out;
}

// A map tag needs its link as well: one read from a file gives no ramp until the map has been
// chosen. The add item, 99, fails both tests and gives none.
std::shared_ptr<KRColorRamp> KRColorMapInputController::currentRamp(const VQBoundingRange& range) {
    const bool builtIn = tag_ >= kGray && tag_ <= kRainbowReversed;
    if (!rampMaker() || (!builtIn && !(tag_ >= kFirstMap && selectedRamp_))) return nullptr;
    return rampMaker()(tag_, builtIn ? nullptr : selectedRamp_, range);
}

VQDrawingGroup::Ptr KRColorMapInputController::rampDrawing(int32_t tag, const VQRect& frame) {
    if (!rampMaker() || !rampPictureMaker()) return nullptr;
    std::shared_ptr<KRColorRamp> ramp;
    if (tag >= kGray && tag <= kRainbowReversed) {
        ramp = rampMaker()(tag, nullptr, VQBoundingRange{0, 1, false, true});
    } else if (tag >= kFirstMap) {
        const auto maps = listOfColorMaps();
        if (tag - kFirstMap < int32_t(maps.size())) ramp = rampMaker()(tag, maps[size_t(tag - kFirstMap)], VQBoundingRange{0, 1, false, true});
    }
    return ramp ? rampPictureMaker()(*ramp, frame) : nullptr;
}

std::string KRColorMapInputController::rampPictureName(int32_t tag) const {
    return "KRColorMapRamp-" + std::to_string(serial_) + "-" + std::to_string(tag);
}

void KRColorMapInputController::showRampPicture(platform::MenuItem& item) {
    const auto tag = int32_t(item.tag());
    if (!(tag >= kGray && tag <= kRainbowReversed) && tag < kFirstMap) return;
    // Shared by all inputs, so each name is registered once however often updateMenu runs. The tag
    // in the name is a position, and the drawing looks up the map there each time, so a name stays
    // good when maps move.
    static std::set<std::string> made;
    const std::string name = rampPictureName(tag);
    if (made.insert(name).second) {
        // The registered picture can outlast the input, so it holds a weak reference and draws
        // nothing once the input is gone. The input must already be held by a shared_ptr here, or
        // the reference is empty from the start.
        std::weak_ptr<KRDependencyBase> self = weak_from_this();
        KRAddLiveMenuPicture(name, kPictureWidth, kPictureHeight, [self, tag]() -> std::shared_ptr<const VQDrawingGroup> {
            auto input = std::dynamic_pointer_cast<KRColorMapInputController>(self.lock());
            return input ? input->rampDrawing(tag, {0, 0, kPictureWidth, kPictureHeight}) : nullptr;
        });
    }
    item.setImageName(name);
}

std::shared_ptr<VQContainer> KRColorMapInputController::containerToDraw() {
    KRInputOwner* owner = ownerAnswering(KROwnerQuestion::ContainerToDraw);
    return owner ? owner->containerToDraw() : nullptr;
}

// Leaves tag_ alone and tells nobody: the caller sets the matching tag and reports the change.
// Choosing the same map again returns early, so the supplier link is not dropped and remade.
void KRColorMapInputController::choose(KRVariableLink* map) {
    if (selectedRamp_ == map) return;
    if (selectedRamp_) disconnectAsSupplier(selectedRamp_);
    selectedRamp_ = map;
    if (selectedRamp_) connectAsSupplier(selectedRamp_);
}

void KRColorMapInputController::setColorMap(KRVariableLink* map) {
    const auto maps = listOfColorMaps();
    auto it = map ? std::find(maps.begin(), maps.end(), map) : maps.end();
    setWhichColorRampTag(it == maps.end() ? kGray : kFirstMap + int64_t(it - maps.begin()));
}

void KRColorMapInputController::setWhichColorRampTag(int64_t tag) {
    // Recorded first, while tag_ still holds the old value. Undo runs this same method, so the
    // record made then serves as the redo.
    recordUndoWithMethodArgument(kSetTag, platform::PropertyList::integer(tag_));
    const auto maps = listOfColorMaps();
    if (tag >= kFirstMap && tag - kFirstMap < int64_t(maps.size())) {
        tag_ = int32_t(tag);
        choose(maps[size_t(tag - kFirstMap)]);
    } else {
        // With two maps, 102 lies past the list and becomes grey, as does a number that int32_t
        // cannot hold. 99 or an unknown 7 is kept as it stands and gives no ramp.
        tag_ = tag >= kFirstMap || tag < INT32_MIN || tag > INT32_MAX ? kGray : int32_t(tag);
        choose(nullptr);
    }
    selectTagInMenu();
    thisControllerChanged();
}

// ---- The pop-up ---------------------------------------------------------------------

void KRColorMapInputController::setMenu(const std::shared_ptr<platform::PopUpButton>& popUp) {
    if (menu_ && menu_ != popUp && menu_->target() == this) menu_->setTarget(nullptr);
    menu_ = popUp;
    if (!menu_) return;
    menu_->setTarget(this);
    menu_->setAction(kMenuEntryChanged);
    tag_ = kGray;
    // Counted before map items exist, when only the add item follows the fixed ones: five items
    // give 4. An empty pop-up would give -1, hence the max.
    howManyFixed_ = std::max(0, menu_->numberOfItems() - 1);
    updateMenu();
}

void KRColorMapInputController::moveUIFrom(KRDependencyBase* other) {
    if (!other) {
        VQMessageCenter::seriousErrorMessage("Nil object");
        return;
    }
    auto* from = dynamic_cast<KRColorMapInputController*>(other);
    if (!from) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + className());
        return;
    }
    if (from == this) return;
    auto popUp = from->menu_;
    // Taken over, not counted again: the moved pop-up may already hold map items, which a new
    // count would take for fixed ones.
    const int32_t fixed = from->howManyFixed_;
    from->disconnectUI();
    if (menu_ && menu_->target() == this) menu_->setTarget(nullptr);
    menu_ = popUp;
    howManyFixed_ = fixed;
    if (!menu_) return;
    menu_->setTarget(this);
    menu_->setAction(kMenuEntryChanged);
    updateMenu();
}

void KRColorMapInputController::disconnectUI() {
    if (menu_ && menu_->target() == this) menu_->setTarget(nullptr);
    menu_ = nullptr;
}

void KRColorMapInputController::selectTagInMenu() {
    if (menu_ && menu_->selectedTag() != tag_) menu_->selectItemWithTag(tag_);
}

void KRColorMapInputController::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action != kMenuEntryChanged) return;
    if (auto* popUp = dynamic_cast<platform::PopUpButton*>(&sender)) menuEntryChanged(*popUp);
}

void KRColorMapInputController::menuEntryChanged(platform::PopUpButton& popUp) {
    const int32_t chosen = popUp.selectedTag();
    // The pop-up already shows the clicked item, so a refused choice has to be put back on screen.
    if (documentIsReadOnly() || chosen == tag_) {
        selectTagInMenu();
        return;
    }
    const int32_t before = tag_;
    tag_ = chosen;
    startingAnUndoStream();
    if (chosen == kAddDiscreteMap) {
        addNewDiscreteMap();
    } else if (chosen >= kFirstMap) {
        const auto maps = listOfColorMaps();
        choose(chosen - kFirstMap < int32_t(maps.size()) ? maps[size_t(chosen - kFirstMap)] : nullptr);
    } else {
        choose(nullptr);
    }
    thisControllerChanged();
    // Uses the tag kept from before the choice, as addNewDiscreteMap sets tag_ a second time.
    // Being inside the stream, it is grouped with the adding of the map.
    recordUndoWithMethodArgument(kSetTag, platform::PropertyList::integer(before));
    if (platform::UndoManager* undo = undoManager()) undo->setActionName(kUndoName);
    endingAnUndoStream();
}

void KRColorMapInputController::addNewDiscreteMap() {
    KRDocumentLink* doc = document();
    if (doc) doc->openParameterDrawer();
    KRVariableLink* made = doc ? doc->addNewSchemeOfTypeToEnd(kDiscreteMapType) : nullptr;
    choose(made);
    const auto maps = listOfColorMaps();
    auto it = made ? std::find(maps.begin(), maps.end(), made) : maps.end();
    // A document that cannot make the map leaves grey.
    tag_ = it == maps.end() ? kGray : kFirstMap + int32_t(it - maps.begin());
    updateMenu();
}

bool KRColorMapInputController::updateMenu() {
    const auto maps = listOfColorMaps();
    bool dropped = false;
    if (selectedRamp_ && std::find(maps.begin(), maps.end(), selectedRamp_) == maps.end()) {
        // Must come before tag_ turns grey. The recorded tag is a position, so undoing it picks
        // whatever map then stands there.
        recordUndoWithMethodArgument(kSetTag, platform::PropertyList::integer(tag_));
        tag_ = kGray;
        choose(nullptr);
        dropped = true;
    }
    // The link is to the map itself, so only its number follows the list: a map chosen as 100
    // becomes 101 when another is put before it.
    if (selectedRamp_) tag_ = kFirstMap + int32_t(std::find(maps.begin(), maps.end(), selectedRamp_) - maps.begin());
    if (!menu_) return dropped;
    platform::Menu& m = *menu_->menu();
    const int fixed = howManyFixed_;
    // The map items lie between the fixed items and the separator before the last item.
    const bool hasSeparator = m.numberOfItems() > fixed + 1;
    if (!hasSeparator && !maps.empty()) m.insertItemAtIndex(platform::MenuItem::separatorItem(), fixed);
    if (hasSeparator || !maps.empty()) {
        // With 4 fixed items and two maps, the maps take places 4 and 5, the separator 6 and the
        // add item 7. If one map goes, place 4 is retitled for the map that is left and the loop
        // below removes place 5, leaving 7 items. The separator stays even when no map is left.
        for (size_t i = 0; i < maps.size(); ++i) {
            const int at = fixed + int(i);
            const int tag = kFirstMap + int(i);
            auto item = m.itemAtIndex(at);
            if (item && !item->isSeparator()) {
                if (item->title() != maps[i]->name()) item->setTitle(maps[i]->name());
                if (item->tag() != tag) item->setTag(tag);
            } else {
                item = platform::MenuItem::create(maps[i]->name(), tag);
                m.insertItemAtIndex(item, at);
            }
            showRampPicture(*item);
        }
        // Items of maps that are gone: everything between the last map and the separator.
        const int separatorAt = fixed + int(maps.size());
        while (m.numberOfItems() > separatorAt + 2) m.removeItemAtIndex(separatorAt);
    }
    selectTagInMenu();
    return dropped;
}

void KRColorMapInputController::parameterVariablesMightHaveChanged() {
    if (updateMenu()) thisControllerChanged();
}

void KRColorMapInputController::setDocument(KRDocumentLink* document) {
    variables_.follow(document);
    KRInputController::setDocument(document);
}

void KRColorMapInputController::setUsedInside(KRDependencyBase* owner) {
    // Releases the supplier but keeps tag_, so establishDependencyConnections can find the map
    // again by its number.
    if (!owner) choose(nullptr);
    KRInputController::setUsedInside(owner);
    updateMenu();
}

// ---- Stored form --------------------------------------------------------------------

platform::PropertyList KRColorMapInputController::propertyList(const platform::PropertyList&) {
    return platform::PropertyList::integer(tag_);
}

void KRColorMapInputController::setFromPropertyList(const platform::PropertyList& value) {
    if (!value.isNumber()) return;
    const int64_t tag = value.asInteger();
    tag_ = tag == 0 || tag < INT32_MIN || tag > INT32_MAX ? kGray : int32_t(tag);
    // Outside a file read every map exists already.
    if (KRDocumentLink* doc = document(); doc && !doc->beingRead()) establishDependencyConnections();
}

void KRColorMapInputController::establishDependencyConnections() {
    KRInputController::establishDependencyConnections();
    const auto maps = listOfColorMaps();
    KRVariableLink* map = nullptr;
    if (tag_ >= kAddDiscreteMap) {
        // A tag beyond the list (and the add item) chooses the last map.
        if (tag_ < kFirstMap || tag_ - kFirstMap >= int32_t(maps.size())) tag_ = int32_t(maps.size()) + kAddDiscreteMap;
        // With two maps, 99 and 105 have both become 101 by now, the second map. With no maps they
        // become 99, and this test keeps the empty list from being indexed.
        if (tag_ >= kFirstMap) map = maps[size_t(tag_ - kFirstMap)];
    }
    choose(map);
    updateMenu();
    // When the pop-up has no item for the tag, the tag follows the selected item, so that the
    // setting and the screen agree.
    if (menu_ && menu_->indexOfItemWithTag(tag_) < 0 && menu_->selectedItem()) tag_ = menu_->selectedTag();
}

bool KRColorMapInputController::answersOperation(const std::string& operation) const {
    return operation == kSetTag || KRInputController::answersOperation(operation);
}

bool KRColorMapInputController::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    if (operation != kSetTag) return KRInputController::performOperation(operation, argument);
    setWhichColorRampTag(argument.asInteger(kGray));
    return true;
}
