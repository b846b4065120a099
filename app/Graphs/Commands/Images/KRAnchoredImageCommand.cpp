// The settings of the anchored image command, their defaults and menus, and
// what a change of each drops.
#include "app/Graphs/Commands/Images/KRAnchoredImageCommand.h"

#include <cmath>
#include <stdexcept>

#include "app/Settings/InputControllers/KRGraphSelectorController.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelector.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/GraphicsContext/GraphicsPDFDocument.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/UI/Button.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/0D/FileName/VQContainerFileName.h"

namespace {

// Number settings: key, default, whether a length ("pen", "point"), whether canvas units apply.
struct NumberSetting {
    // The key does three jobs: it indexes numbers_, names the connection and appears in
    // settingKeys(), so changing its text changes all three.
    const char* key;
    // Kept as text and handed to the input controller as an expression, which is how "QR Border
    // Size" can default to the word "point" instead of a figure.
    const char* value;
    bool length;
    bool units;
};
// A row added here is created, connected and listed by the loops below without further edits. A
// default that uses "pen" or "point" needs the length flag, because finishConnections() defines
// those names just for rows that have it.
constexpr NumberSetting kNumbers[] = {
    {"Scale", "1", false, false},
    {"Left/Right X Offset", "0", true, true},
    {"Left/Right Y Offset", "0", true, true},
    {"Top/Bottom X Offset", "0", true, true},
    {"Top/Bottom Y Offset", "0", true, true},
    {"Coordinate Anchor X", "0", false, false},
    {"Coordinate Anchor Y Offset", "0", true, false},
    {"Coordinate Anchor Y", "0", false, false},
    {"Coordinate Anchor X Offset", "0", true, false},
    {"X Axis X Value", "0", false, false},
    {"X Axis X Offset", "0", false, true},
    {"X Axis Y Offset", "0", false, true},
    {"Y Axis Y Value", "0", false, false},
    {"Y Axis Y Offset", "0", false, true},
    {"Y Axis X Offset", "0", false, true},
    {"X Anchor", "0", false, false},
    {"Y Anchor", "0", false, false},
    {"Transparency", "1", false, false},
    {"Which Movie Time", "0", false, false},
    {"QR Size", "64", true, true},
    {"QR Border Size", "point", true, true},
    {"3D Vertical", "20", false, false},
    {"3D Horizontal", "20", false, false},
    {"3D Distance", "20", false, false},
    {"3D Angle", "20", false, false},
    {"3D Time", "0", false, false},
};

// The tag is the entry selected at creation. It is an entry's tag, not its place in the menu:
// "Inside Anchor" starts at 9, which is "Center", the last entry.
struct MenuSetting {
    const char* key;
    int32_t tag;
};
// "Rotation" is absent because finishConnections() makes it separately. Of these menus, "Position"
// and "Inside Anchor" get their entries in this code.
constexpr MenuSetting kMenus[] = {
    {"Graphic Type", 1},     {"Position", 1},      {"Inside Anchor", 9},    {"Left/Right Anchor", 1},
    {"Top/Bottom Anchor", 1}, {"Coordinate Anchor", 1}, {"X Axis Anchor", 1}, {"Y Axis Anchor", 1},
    {"X Alignment", 1},      {"Y Alignment", 1},   {"Interpolation", 3},    {"Figure Scale", 1},
    {"QR Quality", 1},       {"QR Background", 1},
};

// Tags are independent of display order: "X axis" is shown before "Y axis" but carries 7 against
// 6, and 8 and 9 are not used. Entries can be moved freely, but a changed tag changes what a
// selection means. The description is built on the first call and reused afterwards.
KRMenuDescription positionMenu() {
    static const KRMenuDescription menu = KRMenuOf({
        {"Inside", 1}, {"Coordinate", 2}, KRMenuEntry::separator(), {"X title", 3}, {"Y title", 4},
        {"Y title (rot)", 5}, KRMenuEntry::separator(), {"X axis", 7}, {"Y axis", 6}, KRMenuEntry::separator(),
        {"Above", 10}, KRMenuEntry::separator(), {"Figure", 11}});
    return menu;
}

KRMenuDescription insideAnchorMenu() {
    static const KRMenuDescription menu = KRMenuOf({
        {"Upper Right", 1}, {"Upper Left", 2}, {"Lower Left", 3}, {"Lower Right", 4}, KRMenuEntry::separator(),
        {"Center Left", 5}, {"Center Right", 6}, {"Upper Center", 7}, {"Lower Center", 8},
        KRMenuEntry::separator(), {"Center", 9}});
    return menu;
}

// Shared lookup behind the throwing accessors. A missing key and a key holding a null pointer are
// treated alike, so the returned reference is always to a real input.
template <class T>
T& found(const std::map<std::string, std::shared_ptr<T>>& inputs, const std::string& key) {
    // find() is used because operator[] would not compile on the const map, and on a mutable one
    // would insert a null entry for a misspelt key.
    auto it = inputs.find(key);
    if (it == inputs.end() || !it->second) throw std::logic_error("no setting \"" + key + "\"");
    return *it->second;
}

}  // namespace

// The input maps start empty. Until createForCommandLine() runs, number(), menu() and their
// siblings throw, while tag() and numberValue() give their fallbacks.
KRAnchoredImageCommand::KRAnchoredImageCommand() = default;
// The flag behind alive_ is cleared before anything else, so code that reads it while the floater
// is being closed already sees false.
KRAnchoredImageCommand::~KRAnchoredImageCommand() {
    *alive_ = false;
    // The floater is expected to be closed before destruction. One still open is reported and then
    // closed, so it does not outlive the command.
    if (compressionFloater_) {
        VQMessageCenter::seriousErrorMessage("Should have been closed");
        closeCompressionFloater();
    }
}

std::shared_ptr<KRAnchoredImageCommand> KRAnchoredImageCommand::createNewFor(DataDocumentDrawing* graph) {
    return DataDrawingCommand::createNewFor<KRAnchoredImageCommand>(graph);
}

// The list is built once, in a fixed order: menus, numbers, then the rest. Keys from the two
// tables arrive by themselves, but an input made outside them has to be added to the literal list
// by hand, as "Rotation" is.
const std::vector<std::string>& KRAnchoredImageCommand::settingKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (const MenuSetting& m : kMenus) k.push_back(m.key);
        for (const NumberSetting& n : kNumbers) k.push_back(n.key);
        for (const char* key : {"Inside Offset", "Coordinate Anchor XY", "Crop X", "Crop Y", "Clip with Axis Rectangle",
                                "Allow Dragging", "Redirect Click", "QR Text", "QR Color", "QR Background Color",
                                "3D File", "3D Look At", "Which Graph", "Rotation"})
            k.push_back(key);
        return k;
    }();
    return keys;
}

// Files the input under its key and hands it back, so the caller can go on configuring it, as is
// done for the two QR colors. An input already under that key is replaced.
template <class T>
std::shared_ptr<T> KRAnchoredImageCommand::make(std::map<std::string, std::shared_ptr<T>>& into, const std::string& key,
                                                std::shared_ptr<T> input) {
    into[key] = input;
    return input;
}

// Creates the inputs with their defaults but connects nothing; finishConnections() does that.
// Running it again would swap in fresh inputs and leave the connected ones behind.
void KRAnchoredImageCommand::createForCommandLine() {
    KRDrawingCommand::createForCommandLine();
    // This input and the crop selector are plain members outside the keyed maps, so the accessors
    // by key do not reach them.
    magnificationChoice_ = std::make_shared<KRMenuInputController>(1);
    cropWithCommand_ = std::make_shared<KRDrawingCommandSelector>();
    for (const MenuSetting& m : kMenus) make(menus_, m.key, std::make_shared<KRMenuInputController>(m.tag));
    for (const NumberSetting& n : kNumbers) make(numbers_, n.key, std::make_shared<KRNumberInputController>(n.value));
    make(points_, "Inside Offset", std::make_shared<KRPointInputController>("0,0"));
    make(points_, "Coordinate Anchor XY", std::make_shared<KRPointInputController>("0,0"));
    // An unbounded range on both axes means that nothing is cropped by default.
    make(ranges_, "Crop X", std::make_shared<KRRangeInputController>("-∞,∞"));
    make(ranges_, "Crop Y", std::make_shared<KRRangeInputController>("-∞,∞"));
    make(buttons_, "Clip with Axis Rectangle", std::make_shared<KRButtonInputController>(false));
    make(buttons_, "Allow Dragging", std::make_shared<KRButtonInputController>(true));
    make(buttons_, "Redirect Click", std::make_shared<KRButtonInputController>(false));
    make(texts_, "QR Text", std::make_shared<KRTextInputController>("Hello"));
    make(texts_, "3D File", std::make_shared<KRTextInputController>(""));
    auto qrColor = make(colors_, "QR Color", std::make_shared<KRColorSelectorController>(VQColor::grey(0)));
    qrColor->setInitialColorType(KRColorSelectorController::kPen);
    auto background = make(colors_, "QR Background Color", std::make_shared<KRColorSelectorController>(VQColor::grey(1)));
    background->setInitialColorType(KRColorSelectorController::kDefaultBackground);
    lookAt_ = std::make_shared<KRNumberListInputController>("0,0,0");
    whichGraph_ = std::make_shared<KRGraphSelectorController>();
}

// Menu descriptions and parameters are put on the inputs before they are connected by name, and
// the base class finishes last, once all the keyed inputs exist and are connected.
void KRAnchoredImageCommand::finishConnections() {
    // menus_ stands for all the maps here, since createForCommandLine() fills them together. A
    // command that already has its inputs keeps them and their values.
    if (menus_.empty()) createForCommandLine();
    const auto& units = KRCanvasSettings::knownLengthConstants();
    // Null when the command is not inside a drawing. The "pen" and "point" parameters are then
    // left undefined.
    KRStyleSettings* style = insideDrawing() ? insideDrawing()->styleSettingsCommand() : nullptr;
    menus_["Position"]->setMenuDescription(positionMenu());
    menus_["Inside Anchor"]->setMenuDescription(insideAnchorMenu());
    for (const MenuSetting& m : kMenus) connectWithName(menus_[m.key], m.key);
    for (const NumberSetting& n : kNumbers) {
        const auto& input = numbers_[n.key];
        if (n.units) input->setParameters(units);
        // The names are tied to the style's own inputs rather than to copied numbers. "QR Border
        // Size", whose default is "point", thus takes its value from the marker size.
        if (n.length && style) {
            input->setParameterUsingInput("pen", style->mainLineWidth());
            input->setParameterUsingInput("point", style->markerSize());
        }
        connectWithName(input, n.key);
    }
    // Of the two points, "Inside Offset" alone accepts canvas units; "Coordinate Anchor XY" is
    // given none.
    points_["Inside Offset"]->setParameters(units);
    // These loops run over the maps themselves, so an input added to one of them in
    // createForCommandLine() is connected without a change here.
    for (auto& [key, input] : points_) connectWithName(input, key);
    for (auto& [key, input] : ranges_) connectWithName(input, key);
    for (auto& [key, input] : buttons_) connectWithName(input, key);
    for (auto& [key, input] : texts_) connectWithName(input, key);
    for (auto& [key, input] : colors_) connectWithName(input, key);
    connectWithName(lookAt_, "3D Look At");
    connectWithName(whichGraph_, "Which Graph");
    // Made here rather than with the defaults: the stored list fills it afterwards like the others.
    if (!menus_.count("Rotation")) make(menus_, "Rotation", std::make_shared<KRMenuInputController>(1));
    // The menu loop above runs over kMenus, not menus_, so "Rotation" needs its own connection.
    connectWithName(menus_["Rotation"], "Rotation");
    KRDrawingCommand::finishConnections();
}

// ---- settings by key ----

KRNumberInputController& KRAnchoredImageCommand::number(const std::string& key) const { return found(numbers_, key); }
// Asking for "Rotation" throws until finishConnections() has run, because createForCommandLine()
// does not make that menu.
KRMenuInputController& KRAnchoredImageCommand::menu(const std::string& key) const { return found(menus_, key); }
KRButtonInputController& KRAnchoredImageCommand::button(const std::string& key) const { return found(buttons_, key); }
KRPointInputController& KRAnchoredImageCommand::point(const std::string& key) const { return found(points_, key); }
KRRangeInputController& KRAnchoredImageCommand::range(const std::string& key) const { return found(ranges_, key); }
KRColorSelectorController& KRAnchoredImageCommand::color(const std::string& key) const { return found(colors_, key); }
KRTextInputController& KRAnchoredImageCommand::text(const std::string& key) const { return found(texts_, key); }

// The lenient counterpart of number(): an unknown key gives an empty result instead of an
// exception.
std::optional<double> KRAnchoredImageCommand::numberValue(const std::string& key) const {
    auto it = numbers_.find(key);
    return it == numbers_.end() || !it->second ? std::nullopt : it->second->number();
}

// Missing, infinite and NaN values all become 0, so the result can go straight into arithmetic.
// The setting's default plays no part: if "Scale" has no value this gives 0, not 1.
double KRAnchoredImageCommand::finiteOrZero(const std::string& key) const {
    const std::optional<double> v = numberValue(key);
    return v && std::isfinite(*v) ? *v : 0.0;
}

// Falls back to 1 for a missing menu, whatever the table says: "Inside Anchor" would give 1
// ("Upper Right") rather than its default 9.
int32_t KRAnchoredImageCommand::tag(const std::string& key) const {
    auto it = menus_.find(key);
    return it == menus_.end() || !it->second ? 1 : it->second->whichTagSelected();
}

// Null when there is no selector, when nothing is selected, or when the selection is not a
// DataDocumentDrawing, so callers must check.
DataDocumentDrawing* KRAnchoredImageCommand::selectedGraph() const {
    return whichGraph_ ? dynamic_cast<DataDocumentDrawing*>(whichGraph_->selectedGraph()) : nullptr;
}

// The inputs must exist already: without them menu() throws before whichGraph_ is touched. The
// false argument keeps this initial choice out of undo.
void KRAnchoredImageCommand::setGraphAtConstruction(DataDocumentDrawing* graph) {
    menu("Graphic Type").setTagRecordUndo(kGraph, false);
    whichGraph_->setGraphAtConstruction(graph);
}

// ---- changes ----

void KRAnchoredImageCommand::clearCachedDrawing() {
    scaleCache_.clear();
    KRDrawingCommand::clearCachedDrawing();
}

// Sorts a change by how far it must reach. Mouse options stop at once, some settings refresh just
// the drawing view, and the remainder also drop the cached scales and go on to the base class. The
// order of the tests matters, since each return cuts off the wider effects below it.
void KRAnchoredImageCommand::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // Matches by the address of the input object, so the same test works for maps of any input
    // type.
    auto is = [&](const std::string& key, const auto& inputs) {
        auto it = inputs.find(key);
        return it != inputs.end() && supplier == it->second.get();
    };
    // The mouse options change nothing that is drawn.
    if (is("Redirect Click", buttons_) || is("Allow Dragging", buttons_)) return;
    // The crop editor shows the crop, the alignment and the magnification.
    needToUpdateDrawingView();
    // Crop… is for image content.
    if (is("Graphic Type", menus_)) {
        // The button may not exist. There is no return after this block: a new graphic type also
        // has to clear the cache and reach the base class below.
        if (cropButton_) cropButton_->setEnabled(graphicType() == kImage && hasImageContent());
        pictureLineFollowsContent();
    }
    // Read after the change, so for a switch of "Graphic Type" this is the new kind. "Figure
    // Scale" stops at the next test for an image, but for any other kind it continues to the base
    // class.
    const int32_t kind = graphicType();
    // The crop editor's magnification is a view matter only.
    if (kind == kImage && is("Figure Scale", menus_)) return;
    // A movie time without a movie, or another graph while the image kind shows, changes nothing.
    if (is("Which Movie Time", numbers_)) return;
    if (kind == kImage && whichGraph_ && supplier == whichGraph_.get()) return;
    // Cleared before the change is passed on, so a redraw set off by the base class cannot pick up
    // scales from the old settings.
    scaleCache_.clear();
    KRDrawingCommand::entryChangedAlreadySentFor(supplier, visited);
}
