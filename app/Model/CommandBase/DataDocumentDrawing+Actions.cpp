// What a graph does for the user's actions on its commands: clicks in the
// drawing, hiding, excluding and folding the selection, fonts and colour
// spaces, the clipboard, the "Copy" menu, menu validation, the search text
// and the memory report.
#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <set>

#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Foundation/Utilities/Dependency/KRUndoStreamScope.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "platform/UI/Event.h"
#include "platform/UI/EventQueue.h"
#include "platform/UI/Menu.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Quartz/VQDrawingGroup.h"

namespace {

// Guards contextPoint(). A static inside a function is built on first use, once even when several
// threads arrive together.
std::mutex& contextLock() {
    static std::mutex m;
    return m;
}

// One point for all graphs, not one per graph; it is read and written under contextLock().
_Point2D& contextPoint() {
    static _Point2D p{0, 0};
    return p;
}

// Does nothing without a document or when the document has no undo manager.
void nameStep(KRDocumentLink* doc, const std::string& name) {
    if (platform::UndoManager* undo = doc ? doc->undoManager() : nullptr) undo->setActionName(name);
}

bool readOnly(KRDocumentLink* doc) { return doc && doc->isReadOnly(); }

}  // namespace

// Joins the graph's own selection with the rows selected in the command list. Walking commands_ at
// the end restores list order, drops duplicates and leaves out pointers that are no longer
// commands of this graph. With commands A, B, C, D, a selection of C and A and list rows A and B,
// the result is A, B, C.
std::vector<DataDrawingCommand*> DataDocumentDrawing::selectedCommandsInListOrder() const {
    std::set<const DataDrawingCommand*> chosen(selection_.begin(), selection_.end());
    for (const auto& entry : commandController_.selectedControllersListOrder())
        if (auto* c = dynamic_cast<DataDrawingCommand*>(entry.get())) chosen.insert(c);
    std::vector<DataDrawingCommand*> out;
    for (const auto& c : commands_)
        if (chosen.count(c.get())) out.push_back(c.get());
    return out;
}

// Counts the joined selection, so a command selected in both places counts once.
int64_t DataDocumentDrawing::howManyCommandsSelected() const {
    return static_cast<int64_t>(selectedCommandsInListOrder().size());
}

// ---- clicks ----

void DataDocumentDrawing::mouseClickedAtEventExtraData(_Point2D point, const platform::Event& event,
                                                       platform::PropertyList* extra) {
    KRDocumentLink* doc = document();
    // A document run from the command line takes no clicks; not even the last click position
    // changes.
    if (doc && doc->commandLine()) return;
    lastMouseClick_ = point;
    platform::PropertyList none = platform::PropertyList::dictionary();
    // A reference to the caller's dictionary, so that "Handled click" set below reaches the
    // caller. The local one only stands in when none was given.
    platform::PropertyList& data = extra && extra->isDictionary() ? *extra : none;
    auto hitInfo = platform::PropertyList::dictionary();
    hitInfo.set("Hit Rects", platform::PropertyList::array());
    hitInfo.set("Double Click", platform::PropertyList::array());
    // The last command is asked first, so where two overlap the later one gets the click, and the
    // first hit ends the search.
    for (auto it = commands_.rbegin(); it != commands_.rend(); ++it) {
        DataDrawingCommand& c = **it;
        // The same hitInfo goes to every command asked, so what one of them notes there stays
        // visible to the tests after it and after the loop.
        if (!c.shouldDrawInStandardView() || !c.hitTestWithEvent(point, event, data, hitInfo)) continue;
        if (hitInfo.get("Handled click"))
            data.set("Handled click", platform::PropertyList::string("YES"));
        else
            selectCommandWithEvent(&c);
        return;
    }
    // A command may mark the click as handled without reporting a hit. The click then counts as
    // used, and the selection stays as it is.
    if (hitInfo.get("Handled click")) {
        data.set("Handled click", platform::PropertyList::string("YES"));
        return;
    }
    // A click on empty space clears the selection, except with Shift held, when the user is adding
    // to it.
    if (!event.has(platform::ModifierFlags::kShift)) deselectAllCommands();
}

// ---- visibility and folding ----

void DataDocumentDrawing::hideSelection() {
    KRDocumentLink* doc = document();
    // The stream is opened at the first command that really changes and lasts until the method
    // returns, so all changes share it. When nothing changes, no stream is opened and no step is
    // named.
    std::optional<KRUndoStreamScope> stream;
    for (DataDrawingCommand* c : selectedCommandsInListOrder()) {
        if (!c->canHide() || c->hide()) continue;
        if (!stream) stream.emplace(doc);
        // The flag is the new hidden state, not whether undo is recorded; unHideSelection() passes
        // false to the same method.
        c->setHiddenRecordUndo(true);
    }
    if (stream) nameStep(doc, "Hide Selection");
}

void DataDocumentDrawing::unExcludeSelection() {
    KRDocumentLink* doc = document();
    // Opened lazily as in hideSelection(), so a selection without excluded commands leaves the
    // undo history alone.
    std::optional<KRUndoStreamScope> stream;
    for (DataDrawingCommand* c : selectedCommandsInListOrder()) {
        if (!c->canExclude() || !c->exclude()) continue;
        if (!stream) stream.emplace(doc);
        c->setExcludeRecordUndo(false);
    }
    if (stream) nameStep(doc, "Un-Exclude Selection");
}

// Commands that are already visible are skipped, so a mixed selection changes only where it has
// to.
void DataDocumentDrawing::unHideSelection() {
    for (DataDrawingCommand* c : selectedCommandsInListOrder())
        if (c->canHide() && c->hide()) c->setHiddenRecordUndo(false);
}

// Commands that can't be excluded, or already are, stay untouched.
void DataDocumentDrawing::excludeSelection() {
    for (DataDrawingCommand* c : selectedCommandsInListOrder())
        if (c->canExclude() && !c->exclude()) c->setExcludeRecordUndo(true);
}

// Folds only the open commands; calling it twice changes nothing the second time.
void DataDocumentDrawing::hideAdditionalSettings() {
    for (DataDrawingCommand* c : selectedCommandsInListOrder())
        if (c->isOpen()) c->setOpen(false);
}

void DataDocumentDrawing::showAdditionalSettings() {
    for (DataDrawingCommand* c : selectedCommandsInListOrder())
        if (!c->isOpen()) c->setOpen(true);
}

// ---- fonts and colour spaces ----

void DataDocumentDrawing::changeFont(const std::string& fontName) {
    // The takers are collected before the stream is opened, so a selection in which no command
    // takes fonts returns without touching undo.
    std::vector<DataDrawingCommand*> takers;
    for (DataDrawingCommand* c : selectedCommandsInListOrder())
        if (c->takesFontChanges()) takers.push_back(c);
    if (takers.empty()) return;
    KRUndoStreamScope stream(document());
    for (DataDrawingCommand* c : takers) c->changeFont(fontName);
    nameStep(document(), "Change Font");
}

// The menu item's tag is the index into the families: 0 is Helvetica, 1 Times and 2 Courier, and
// other tags are ignored. This goes to all commands of the graph, selected or not.
void DataDocumentDrawing::changeAllFonts(int tag) {
    static const char* const families[] = {"Helvetica", "Times", "Courier"};
    if (tag < 0 || tag > 2) return;
    for (const auto& c : commands_) c->changeAllFontNames(families[tag]);
}

// Like the two methods below, this converts the whole graph and not just the selection. A graph
// without a document counts as writable, because readOnly() is false for none.
void DataDocumentDrawing::setAllCMYK() {
    if (readOnly(document())) return;
    for (const auto& c : commands_) c->setAllColorsToCMYK();
}

void DataDocumentDrawing::setAllRGB() {
    if (readOnly(document())) return;
    for (const auto& c : commands_) c->setAllColorsToRGB();
}

void DataDocumentDrawing::setAllGrayscale() {
    if (readOnly(document())) return;
    for (const auto& c : commands_) c->setAllColorsToGrayscale();
}

// ---- the clipboard ----

void DataDocumentDrawing::copySelection() {
    // An empty selection leaves the clipboard's content alone instead of replacing it with
    // nothing.
    if (howManyCommandsSelected() > 0) putSelectedControllersOntoClipboard();
}

void DataDocumentDrawing::cutSelection() {
    KRDocumentLink* doc = document();
    if (readOnly(doc)) return;
    KRUndoStreamScope stream(doc);
    // Taken once and passed on to the deletion, so what is deleted doesn't depend on selection
    // changes made while copying.
    const std::vector<DataDrawingCommand*> selection = selectedCommandsInListOrder();
    if (!selection.empty()) {
        // Copying comes first, as the commands must still exist when they are put on the
        // clipboard.
        putSelectedControllersOntoClipboard();
        deleteSelection(selection);
    }
    nameStep(doc, "Cut");
}

void DataDocumentDrawing::pasteGraphic() {
    KRDocumentLink* doc = document();
    KRUndoStreamScope stream(doc);
    const std::vector<DataDrawingCommand*> selection = selectedCommandsInListOrder();
    // Only a single selected command that accepts pictures has its graphic replaced. With none or
    // several selected, or one that takes no picture, a new command is made from the clipboard.
    if (selection.size() == 1 && selection.front()->takesGraphicFromClipboard())
        selection.front()->setGraphicFromClipboardRecordUndo(true);
    else
        createGraphicFromClipboard();
    nameStep(doc, "Paste Graphic");
}

// ---- menus ----

bool DataDocumentDrawing::performGraphAction(const std::string& action, platform::ActionSender& sender) {
    // Actions that need nothing from their sender. A new one takes an entry here and, to be
    // enabled by validateMenuAction(), a test there.
    static const std::map<std::string, void (DataDocumentDrawing::*)()> plain = {
        {"hideSelection:", &DataDocumentDrawing::hideSelection},
        {"unHideSelection:", &DataDocumentDrawing::unHideSelection},
        {"excludeSelection:", &DataDocumentDrawing::excludeSelection},
        {"unExcludeSelection:", &DataDocumentDrawing::unExcludeSelection},
        {"hideAdditionalSettings:", &DataDocumentDrawing::hideAdditionalSettings},
        {"showAdditionalSettings:", &DataDocumentDrawing::showAdditionalSettings},
        {"setAllCMYK:", &DataDocumentDrawing::setAllCMYK},
        {"setAllRGB:", &DataDocumentDrawing::setAllRGB},
        {"setAllGrayscale:", &DataDocumentDrawing::setAllGrayscale},
        {"copy:", &DataDocumentDrawing::copySelection},
        {"cut:", &DataDocumentDrawing::cutSelection},
        {"pasteGraphic:", &DataDocumentDrawing::pasteGraphic},
        {"copyURLForCloud:", &DataDocumentDrawing::copyURLForCloud},
        {"disconnectFromCloud:", &DataDocumentDrawing::disconnectFromCloud},
    };
    // Actions that are also given the view carried by the menu item that sent them.
    static const std::map<std::string, void (DataDocumentDrawing::*)(const platform::View*)> nextToView = {
        {"exportToCloud:", &DataDocumentDrawing::exportToCloud},
        {"exportAgainToCloud:", &DataDocumentDrawing::exportAgainToCloud},
        {"removeFromCloud:", &DataDocumentDrawing::removeFromCloud},
    };
    // True means the action is known here, not that something changed: "cut:" in a read-only
    // document still returns true.
    if (auto it = plain.find(action); it != plain.end()) {
        (this->*it->second)();
        return true;
    }
    // The Copy submenu's pictures of the whole graph, as its drawing view makes them.
    if (action == "copyPDFOnly:" || action == "copyTIFFOnly:" || action == "copyOpaqueTIFFOnly:") {
        // The pictures come from the drawing view, so without one the action is reported as not
        // performed; otherwise the view's own result is passed on.
        const KRDrawingView* view = drawingViewOfGraph();
        if (!view) return false;
        if (action == "copyPDFOnly:") return view->copyPDFOnly();
        return action == "copyTIFFOnly:" ? view->copyTIFFOnly() : view->copyOpaqueTIFFOnly();
    }
    if (auto it = nextToView.find(action); it != nextToView.end()) {
        // Stays null when the sender is no menu item or carries something else. The pointer form
        // of any_cast gives null on another type instead of throwing, and the type must match
        // exactly: an object stored as a non-const View pointer would not be found.
        const platform::View* view = nullptr;
        if (auto* item = dynamic_cast<platform::MenuItem*>(&sender))
            if (auto* v = std::any_cast<const platform::View*>(&item->representedObject())) view = *v;
        (this->*it->second)(view);
        return true;
    }
    if (action == "changeAllFonts:") {
        changeAllFonts(sender.tag());
        return true;
    }
    return false;
}

// Selection actions are enabled when at least one selected command would change, using the same
// tests as the methods that carry them out. Excluding also asks for a collapserType() of 0. With
// nothing selected, any() is false for every test.
bool DataDocumentDrawing::validateMenuAction(const std::string& action) const {
    const std::vector<DataDrawingCommand*> selection = selectedCommandsInListOrder();
    auto any = [&](auto test) { return std::any_of(selection.begin(), selection.end(), test); };
    if (action == "hideSelection:") return any([](auto* c) { return c->canHide() && !c->hide(); });
    if (action == "unHideSelection:") return any([](auto* c) { return c->canHide() && c->hide(); });
    if (action == "excludeSelection:")
        return any([](auto* c) { return c->collapserType() == 0 && c->canExclude() && !c->exclude(); });
    if (action == "unExcludeSelection:") return any([](auto* c) { return c->canExclude() && c->exclude(); });
    if (action == "hideAdditionalSettings:") return any([](auto* c) { return c->isOpen(); });
    if (action == "showAdditionalSettings:") return any([](auto* c) { return !c->isOpen(); });
    // These need a drawing view that already has a graphic, whatever is selected.
    if (action == "copyFigure:" || action == "exportGraphic:" || action == "copyPDFOnly:" ||
        action == "copyTIFFOnly:" || action == "copyOpaqueTIFFOnly:") {
        const KRDrawingView* view = drawingViewOfGraph();
        return view && view->graphic();
    }
    // Allowed without a look at the selection; actions not named in this method get false.
    return action == "doNotCrop:" || action == "addTextLabelAtPoint:" || action == "copySingleContent:";
}

void DataDocumentDrawing::setContextPointClicked(_Point2D point) {
    std::lock_guard<std::mutex> guard(contextLock());
    contextPoint() = point;
}

// Returns a copy made under the lock, so the caller can use it after the lock is released.
_Point2D DataDocumentDrawing::contextPointClicked() {
    std::lock_guard<std::mutex> guard(contextLock());
    return contextPoint();
}

// Refills the menu on each call: everything after the first item is removed from the end, so that
// earlier entries don't pile up. Menus with another title are left alone.
void DataDocumentDrawing::fillCopyMenu(platform::Menu& menu) {
    if (menu.title() != "Copy") return;
    while (menu.numberOfItems() > 1) menu.removeItemAtIndex(menu.numberOfItems() - 1);
    // Null if the graph's actual class is no ControlTarget; the items are then made without a
    // target.
    auto* target = dynamic_cast<platform::ControlTarget*>(this);
    menu.addItem(platform::MenuItem::createWithAction("Copy Figure", nullptr, "copy:"));
    menu.addItem(platform::MenuItem::createWithAction("Copy PDF only", target, "copyPDFOnly:"));
    menu.addItem(platform::MenuItem::createWithAction("Copy bitmap", target, "copyTIFFOnly:"));
    menu.addItem(platform::MenuItem::createWithAction("Copy bitmap (no transparency)", target, "copyOpaqueTIFFOnly:"));

    const _Point2D p = contextPointClicked();
    const KRDrawingView* view = drawingViewOfGraph();
    const double scale = view ? view->drawingScale() : 1;
    std::vector<std::pair<int64_t, std::shared_ptr<VQDrawingGroup>>> hits;
    // Runs from the last command to the first, so the picture of the later of two overlapping
    // commands comes first. The index is kept because the menu item needs it as its tag.
    for (int64_t i = int64_t(commands_.size()) - 1; i >= 0; --i) {
        DataDrawingCommand& c = *commands_[size_t(i)];
        if (c.hide() || c.exclude()) continue;
        auto extra = platform::PropertyList::dictionary({{"Scale", platform::PropertyList::real(scale)}});
        auto hitInfo = platform::PropertyList::dictionary();
        // There is no real click to pass on when the menu is filled, so the hit test gets an empty
        // event and the stored context point.
        const platform::Event event;
        const auto& drawing = c.cachedFinalDrawing();
        // Either test is enough: the command's own, or that of its cached drawing at the view's
        // scale.
        if (c.hitTestWithEvent(p, event, extra, hitInfo) || (drawing && drawing->hitTestForPointScale(p, scale)))
            hits.emplace_back(i, drawing);
    }
    bool separated = false;
    for (const auto& [index, drawing] : hits) {
        if (!drawing) continue;
        VQRect frame = drawing->groupFrame();
        // A drawing whose group frame has no width is measured by its bounding rectangle; if that
        // is empty too, the next line skips it, which also keeps the divisions below from dividing
        // by zero.
        if (frame.width == 0) frame = drawing->boundingRectangleBeforeTransformation();
        if (frame.width <= 0 || frame.height <= 0) continue;
        // Fits the drawing into 100 by 30 without enlarging it. A frame of 200 by 50 at (10, 20)
        // gives min(0.5, 0.6, 1) = 0.5, so it becomes 100 by 25, and the shift of (-5, -7.5)
        // centres it with 2.5 free above and below.
        const double s = std::min({100 / frame.width, 30 / frame.height, 1.0});
        auto shifted = VQDrawingGroup::createWithDrawingObject(drawing);
        shifted->shiftByAndScale(_Point2D{(100 - frame.width * s) / 2 - s * frame.x, (30 - frame.height * s) / 2 - s * frame.y}, s);
        // The outer group carries the fixed frame, so all pictures in the menu have the same size
        // whatever their drawing measures.
        auto picture = VQDrawingGroup::createWithDrawingObject(shifted);
        picture->setGroupFrame(VQRect{0, 0, 100, 30});
        // The separator is added with the first picture, so a menu without pictures doesn't end in
        // one.
        if (!separated) {
            menu.addItem(platform::MenuItem::separatorItem());
            separated = true;
        }
        // The tag tells "copySingleContent:" which command was chosen. The title is empty because
        // the item is represented by its picture.
        auto item = platform::MenuItem::createWithAction("", target, "copySingleContent:", int(index));
        item->setRepresentedObject(picture);
        menu.addItem(item);
    }
}

// ---- texts and reports ----

std::string DataDocumentDrawing::textForSpotlight() const {
    // One line per command; commands without a text, or with an empty one, add no blank line.
    std::string text;
    for (const auto& c : commands_)
        if (auto s = c->stringVersion(); s && !s->empty()) text += *s + "\n";
    return text;
}

// Built like textForSpotlight(), but from each command's stringForSpotLight() instead of its
// stringVersion().
std::string DataDocumentDrawing::stringForSpotLight() const {
    std::string text;
    for (const auto& c : commands_)
        if (auto s = c->stringForSpotLight(); s && !s->empty()) text += *s + "\n";
    return text;
}

// The prefix goes in front of every line, so a caller can indent the report inside a larger one.
// Commands that report no memory are left out.
std::string DataDocumentDrawing::memoryReport(const std::string& prefix) const {
    std::string report = prefix + "Commands:\n";
    int64_t total = 0;
    for (const auto& c : commands_) {
        const int64_t used = c->memoryUsed();
        if (used == 0) continue;
        total += used;
        report += prefix + "  " + c->type() + " : " + VQNumberFormatter::sizeString(used) + "\n";
    }
    if (const KRDrawingView* view = drawingViewOfGraph())
        report += prefix + "  Draw view : " + VQNumberFormatter::sizeString(view->memoryUsed()) + "\n";
    report += prefix + "Combined : " + VQNumberFormatter::sizeString(total) + "\n";
    return report;
}
