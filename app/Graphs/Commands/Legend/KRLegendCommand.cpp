// The automatic legend: its settings, older stored forms, and the entries
// collected from the graph's commands and spread over the columns.
#include "app/Graphs/Commands/Legend/KRLegendCommand.h"

#include <algorithm>
#include <initializer_list>
#include <map>

#include "app/Graphs/Commands/Shared/KRCommandMenus.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

using PL = platform::PropertyList;

KRMenuDescription fontMenu() {
    // Built on the first call and shared by every later one. Tag 4, "Label", is the one a new
    // legend starts with, and tag 10, "Specify...", is the one convertOlderKeys writes when an
    // older document gives a font colour of its own.
    static const auto m = KRMenuOf({
        {"Main", 1}, {"X/Y Title", 2}, {"Axis", 3}, {"Label", 4}, KRMenuEntry::separator(), {"Specify...", 10}});
    return m;
}


// The items of the legend's own menus, by the tags its placement and layout read.
void giveMenuItems(const std::vector<std::pair<KRMenuInputController*, KRMenuDescription>>& menus) {
    // A null controller is passed over, so the caller can list its controls without testing each
    // one.
    for (const auto& [menu, description] : menus)
        if (menu) menu->setSharedMenuDescription(description);
}

const KRMenuDescription kGraphPositions =
    KRMenuOf({{"Inside", 1}, {"Below the X Axis", 2}, {"At the Title", 3}, {"Right of the Plot", 4}});
const KRMenuDescription kCorners = KRMenuOf({{"Upper Right", 1}, {"Upper Left", 2}, {"Lower Left", 3}, {"Lower Right", 4}});
// The tag, not the place in the list, identifies a choice: "Center of Axes" is the fourth item but
// has tag 5, here and in the vertical menu. Reordering the items is harmless, renumbering them
// changes what a stored tag means.
const KRMenuDescription kAcross = KRMenuOf({{"Left", 1}, {"Center", 2}, {"Right", 3}, {"Center of Axes", 5}});
const KRMenuDescription kUpDown = KRMenuOf({{"Top", 1}, {"Center", 2}, {"Bottom", 3}, {"Center of Axes", 5}});
const KRMenuDescription kColumns =
    KRMenuOf({{"1 Column", 1}, {"2 Columns", 2}, {"3 Columns", 3}, {"4 Columns", 4}, {"5 Columns", 5}, {"6 Columns", 6}});
const KRMenuDescription kSampleSizes = KRMenuOf({{"Normal Samples", 1}, {"Wide Samples", 2}});
const KRMenuDescription kSpacings = KRMenuOf({{"Line Height", 1}, {"Tight", 2}, {"Loose", 3}, {"Exactly", 4}});
// controllersInLegend tests tags 2, 3 and 4 by number; tag 1 matches none of its tests, which is
// how it lets every command through.
const KRMenuDescription kIncluded =
    KRMenuOf({{"All Commands", 1}, {"Same X and Y Axis", 2}, {"Same X Axis", 3}, {"Same Y Axis", 4}});
// spreadOverColumns compares with 1 only, so any other tag fills across the columns.
const KRMenuDescription kOrders = KRMenuOf({{"Down the Columns", 1}, {"Across the Columns", 2}});

// The number of text lines of an entry's name; an empty name takes one row.
int64_t linesOf(const std::string& name) {
    // The result can be missing as well as empty; both count as one line, so an entry without text
    // still keeps its row.
    const std::optional<std::vector<std::string>> lines = VQDrawingExpressionText::breakIntoLines(name);
    return lines && !lines->empty() ? static_cast<int64_t>(lines->size()) : 1;
}

}  // namespace

KRLegendCommand::KRLegendCommand() = default;
KRLegendCommand::~KRLegendCommand() = default;

// Makes every control with its starting value. It has to run before finishConnections, which uses
// fontStyle_ directly, and before the accessors in the header, which dereference the pointers
// without a test.
void KRLegendCommand::createForCommandLine() {
    KRDrawingCommand::createForCommandLine();
    graphPosition_ = std::make_shared<KRMenuInputController>(1);
    legendSize_ = std::make_shared<KRMenuInputController>(1);
    legendTitle_ = KRTokenInputController::initWithStringUsedInside("", this);
    includePosition_ = std::make_shared<KRMenuInputController>(1);
    order_ = std::make_shared<KRMenuInputController>(1);
    reverse_ = std::make_shared<KRButtonInputController>(false);
    horizontalPosition_ = std::make_shared<KRMenuInputController>(1);
    horizontalXOffset_ = std::make_shared<KRNumberInputController>("0");
    horizontalYOffset_ = std::make_shared<KRNumberInputController>("0");
    verticalPosition_ = std::make_shared<KRMenuInputController>(1);
    verticalXOffset_ = std::make_shared<KRNumberInputController>("0");
    verticalYOffset_ = std::make_shared<KRNumberInputController>("0");
    // The same 4 is passed with the font menu in finishConnections; the two belong together.
    fontStyle_ = std::make_shared<KRFontInputController>(4);
    offset_ = std::make_shared<KRPointInputController>("10,10");
    position_ = std::make_shared<KRMenuInputController>(1);
    // No width: the columns are as wide as the widest entry.
    width_ = std::make_shared<KRNumberInputController>("");
    background_ = std::make_shared<KRFillStyleInputController>(2, VQColor::rgb(1, 1, 1));
    borderStyle_ = std::make_shared<KRLineStyleInputController>(KRLineStyleInputController::kSolid);
    layout_ = std::make_shared<KRMenuInputController>(1);
    lineSpacing_ = std::make_shared<KRMenuInputController>(1);
    lineSpacingPixels_ = std::make_shared<KRNumberInputController>("20");
    placedOffTheData_ = std::make_shared<KRButtonInputController>(false);
}

// Gives the menus their items, then ties each control to its key. The names are the document's
// keys, and convertOlderKeys writes "Border Style", "Font Style" and "Background" to match them,
// so a renamed key no longer finds its stored value.
void KRLegendCommand::finishConnections() {
    giveMenuItems({{graphPosition_.get(), kGraphPositions}, {position_.get(), kCorners},
                   {horizontalPosition_.get(), kAcross}, {verticalPosition_.get(), kUpDown},
                   {layout_.get(), kColumns}, {legendSize_.get(), kSampleSizes}, {lineSpacing_.get(), kSpacings},
                   {includePosition_.get(), kIncluded}, {order_.get(), kOrders}});
    connectWithName(graphPosition_, "Graph Position");
    connectWithName(legendSize_, "Legend Size");
    connectWithName(legendTitle_, "Legend Title");
    // A legend that does not choose its entries leaves these three unconnected, but the controls
    // exist all the same, so includePosition(), order() and reverse() stay usable.
    if (choosesEntries()) {
        connectWithName(includePosition_, "Include Position");
        connectWithName(order_, "Order");
        connectWithName(reverse_, "Reverse");
    }
    connectWithName(horizontalPosition_, "Horizontal Position");
    connectLengthMeasureWithName(horizontalXOffset_, "Horizontal X Offset");
    connectLengthMeasureWithName(horizontalYOffset_, "Horizontal Y Offset");
    connectWithName(verticalPosition_, "Vertical Position");
    connectLengthMeasureWithName(verticalXOffset_, "Vertical X Offset");
    connectLengthMeasureWithName(verticalYOffset_, "Vertical Y Offset");
    fontStyle_->setDefaultTagMenuDescription(4, fontMenu());
    connectWithName(fontStyle_, "Font Style");
    connectWithName(offset_, "Offset");
    connectWithName(position_, "Position");
    connectLengthMeasureWithName(width_, "Width");
    connectWithName(background_, "Background");
    connectWithName(borderStyle_, "Border Style");
    connectWithName(layout_, "Layout");
    connectWithName(lineSpacing_, "Line Spacing");
    connectLengthMeasureWithName(lineSpacingPixels_, "Line Spacing Pixels");
    connectWithName(placedOffTheData_, kPlacedOffTheData);
    KRDrawingCommand::finishConnections();
}

// Works on a copy and returns it; a value that is not a dictionary comes back as it is. The old
// colour, width and background keys stay in the copy beside the converted ones.
PL KRLegendCommand::convertOlderKeys(const PL& stored) {
    PL list = stored;
    if (!list.isDictionary()) return list;
    // The older form is told by its type: a bare value under "Border Style" becomes the "Type" of
    // a new dictionary, joined by the colour and width if stored. A border that is already a
    // dictionary is left alone, so converting twice does no harm.
    if (const PL* border = list.get("Border Style"); border && !border->isDictionary()) {
        PL style = PL::dictionary();
        style.set("Type", *border);
        if (const PL* color = list.get("Border Color")) style.set("Color", *color);
        if (const PL* width = list.get("Border Line Width")) style.set("Width", *width);
        list.set("Border Style", std::move(style));
    }
    // The colour moves only into a "Font Style" that is stored and is a dictionary; otherwise it
    // has nowhere to go and the list keeps its font as it was.
    if (const PL* color = list.get("Font Color"); color && list.get("Font Style")) {
        PL font = *list.get("Font Style");
        if (font.isDictionary()) {
            font.set("Color", *color);
            // 10 is the "Specify..." tag of fontMenu, so the font counts as specified by hand and
            // not as one of the graph's named fonts.
            font.set("Font", PL::integer(10));
            list.set("Font Style", std::move(font));
        }
    }
    // Here the old form has a key of its own, so its presence alone decides, and the fill built
    // from it replaces any "Background" in the same list.
    if (const PL* type = list.get("Background Style")) {
        PL fill = PL::dictionary();
        fill.set("Type", *type);
        if (const PL* color = list.get("Background Color")) fill.set("Color", *color);
        list.set("Background", std::move(fill));
    }
    return list;
}

void KRLegendCommand::fillFromPropertyListDataFile(const PL& stored, VQDataStorage* file) {
    if (!stored.isDictionary()) return;
    // Conversion comes before the base class reads the list, and the checks on the column count
    // come after, because they look at the value that reading left in layout_.
    KRDrawingCommand::fillFromPropertyListDataFile(convertOlderKeys(stored), file);
    // The column count divides the entries: a stored count below one reads
    // as one (a stored 0 too, which the menu would read as its first entry).
    if (layout_->storedTag() < 1) {
        VQMessageCenter::addMessage("The legend's \"Layout\" needs at least one column; it reads as one.");
        // The false keeps this correction out of undo: it belongs to reading the document, not to
        // an edit by the user.
        layout_->setTagRecordUndo(1, false);
    } else if (layout_->whichTagSelected() > kMostColumns) {
        // Every column is laid out, empty ones too: a damaged count would ask for billions.
        VQMessageCenter::addMessage("The legend's \"Layout\" asks for more than " + std::to_string(kMostColumns) +
                                    " columns; it reads as " + std::to_string(kMostColumns) + ".");
        layout_->setTagRecordUndo(static_cast<int32_t>(kMostColumns), false);
    }
}

PL KRLegendCommand::propertyList(const PL& saveInformation) {
    PL list = KRDrawingCommand::propertyList(saveInformation);
    // Readers that do not know the mark see only the placement it left.
    if (!placedOffTheData_->selected()) list.remove(kPlacedOffTheData);
    return list;
}

// Compares by address, not by name or value. Width, font and the mark itself are not in the list,
// so changing them leaves the automatic placement on, and clearing the mark cannot set off a
// second clearing.
bool KRLegendCommand::isPlacementSetting(const KRDependencyBase* input) const {
    for (const KRDependencyBase* placement :
         std::initializer_list<const KRDependencyBase*>{graphPosition_.get(), position_.get(), offset_.get(),
                                                        horizontalPosition_.get(), horizontalXOffset_.get(),
                                                        horizontalYOffset_.get(), verticalPosition_.get(),
                                                        verticalXOffset_.get(), verticalYOffset_.get()})
        if (input == placement) return true;
    return false;
}

void KRLegendCommand::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // A placement the user gives by hand ends the automatic one; the graph
    // places the frame without notifications, and undo and redo replay the
    // mark's own steps.
    if (placedOffTheData_->selected() && isPlacementSetting(supplier) && !isUndoing())
        placedOffTheData_->setSelectionRecordUndo(false, true);
    // The mark is cleared before the change is passed on, so whoever reacts to it already finds
    // the automatic placement off.
    KRDrawingCommand::entryChangedAlreadySentFor(supplier, visited);
    entryChanged(this);
}

// ---- the entries ----

std::vector<KRLegendCommand::Element> KRLegendCommand::controllersInLegend() const {
    std::vector<Element> result;
    DataDocumentDrawing* graph = insideDrawing();
    // A legend outside a graph has no entries.
    if (!graph) return result;
    const int64_t myX = whichXAxis(), myY = whichYAxis();
    const int32_t include = includePosition_->whichTagSelected();
    std::vector<std::shared_ptr<KRLegendItem>> items;
    for (const std::shared_ptr<DataDrawingCommand>& command : graph->commandsThatAreNotExcluded()) {
        auto drawing = std::dynamic_pointer_cast<KRDrawingCommand>(command);
        // Passed over are commands that are not drawing commands, the legend itself, those that
        // take no part in legends, and excluded ones.
        if (!drawing || drawing.get() == static_cast<const KRDrawingCommand*>(this) || !drawing->partOfLegend() || drawing->exclude()) continue;
        const bool sameX = drawing->whichXAxis() == myX, sameY = drawing->whichYAxis() == myY;
        // With the legend on x axis 0 and y axis 0, a command on x 0 and y 1 stays under tag 3
        // (same x) but drops out under tags 2 and 4.
        if ((include == 4 && !sameY) || (include == 3 && !sameX) || (include == 2 && !(sameX && sameY))) continue;
        // A command that supplies its own rows is replaced by them, and an empty set of rows adds
        // nothing; only a command that supplies none stands for itself as one item.
        if (auto rows = drawing->legendControllers())
            items.insert(items.end(), rows->begin(), rows->end());
        else
            items.push_back(drawing);
    }
    // Items with one merge key share the row where the first of them appeared.
    std::map<std::string, size_t> byKey;
    for (const std::shared_ptr<KRLegendItem>& item : items) {
        if (!item) continue;
        // An item without a key is never merged and gets a row of its own. Items with the keys a,
        // b, a give two rows: the first and third item together, then the second.
        const std::optional<std::string> key = item->legendNameWithStructure();
        if (!key) {
            result.push_back({item});
            continue;
        }
        if (auto found = byKey.find(*key); found != byKey.end()) {
            result[found->second].push_back(item);
            continue;
        }
        // The size before the push is the index of the row about to be added. An index stays valid
        // while result grows, where a pointer to a row might not.
        byKey.emplace(*key, result.size());
        result.push_back({item});
    }
    // Reversing has to wait until merging is done, since byKey holds row indexes. Only the rows
    // turn round; within a group the first item stays first and keeps giving the text.
    if (reverse_->selected()) std::reverse(result.begin(), result.end());
    return result;
}

int64_t KRLegendCommand::numberOfColumns() const {
    // Holds the range for every later change of the menu too, not only for documents just read: a
    // tag of 0 gives 1, a tag of 250 gives 100.
    return std::clamp<int64_t>(layout_->whichTagSelected(), 1, kMostColumns);
}

std::vector<KRLegendCommand::Column> KRLegendCommand::spreadOverColumns(const std::vector<Element>& elements,
                                                                        int64_t k, int32_t order) {
    std::vector<Column> columns;
    const int64_t n = static_cast<int64_t>(elements.size());
    // Keeps the division and the remainder below from ever using zero, whatever the caller passes.
    k = std::max<int64_t>(1, k);
    // Without entries the result has no columns at all, not k empty ones, so callers must not
    // index into it unchecked.
    if (n == 0) return columns;
    if (order == 1) {
        // Entries per column, rounded up. Seven entries in three columns give p = 3 and columns of
        // 3, 3 and 1. Four entries in three columns give p = 2, so two columns take everything and
        // the loop after this one adds an empty third.
        const int64_t p = (n + k - 1) / k;
        for (int64_t start = 0; start < n; start += p)
            columns.emplace_back(elements.begin() + start, elements.begin() + std::min(start + p, n));
        while (static_cast<int64_t>(columns.size()) < k) columns.emplace_back();
        return columns;
    }
    columns.resize(static_cast<size_t>(k));
    // Deals the entries out in turn: seven in three columns put 0, 3, 6 in the first, 1, 4 in the
    // second and 2, 5 in the third.
    for (int64_t i = 0; i < n; ++i) columns[static_cast<size_t>(i % k)].push_back(elements[static_cast<size_t>(i)]);
    return columns;
}

std::vector<KRLegendCommand::Column> KRLegendCommand::controllersByColumn() const {
    // Collected anew on each call, so a caller that needs the same columns several times should
    // keep the result.
    return spreadOverColumns(controllersInLegend(), numberOfColumns(), order_->whichTagSelected());
}

int64_t KRLegendCommand::rowCount(const std::vector<Column>& columns) {
    int64_t most = 0;
    for (const Column& column : columns) {
        int64_t rows = 0;
        // Only the first item of a group counts, as the group is drawn under that item's text. A
        // column with a two-line and a one-line name has 3 rows; beside a column of two one-line
        // names the answer is 3. No columns give 0.
        for (const Element& element : column)
            if (!element.empty() && element.front()) rows += linesOf(element.front()->legendName());
        most = std::max(most, rows);
    }
    return most;
}
