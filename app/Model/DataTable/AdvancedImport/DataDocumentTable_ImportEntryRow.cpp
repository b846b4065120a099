/*
 * Shows one item of the Import Special list as a row of controls and carries edits back to the
 * importer. The view is built on demand from the item's layout; showSettings then copies settings
 * to controls, and settingChanged, the mapping table and the date format view send edits the other
 * way through parent_.setEntrySetting, which may replace the item and this row with it. Controls
 * have the row as their target, so clearView detaches them before the row goes. The mapping and
 * date views change the row's height, and mapGrown_ and dateGrown_ remember what has been added.
 */
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportEntryRow.h"

#include <algorithm>
#include <iterator>
#include <set>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Import.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportDateFormatOwner.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportEntry.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportItem.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportItemRegistry.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportMask.h"
#include "app/Model/DataTable/TableViews/KRDataTableViewLight.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportSections.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_UIBlocks.h"
#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/UI/Button.h"
#include "platform/UI/Menu.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TextField.h"
#include "shared/Support/DragSupport/VQDragViewWithToggle.h"
#include "shared/VQExpression/Expression/VQExpression.h"

namespace {

using RowLayout = DataDocumentTable_ImportEntryLayout;
using RowValue = platform::PropertyList;

constexpr const char* kRowSettingChanged = "settingChanged:";
constexpr const char* kRowSelectFormat = "selectFormatThatWasFound:";
constexpr const char* kRowAddMapping = "addMappingPair:";
constexpr const char* kRowRemoveMapping = "removeMappingPairs:";
// The mapping view's height; the row grows by it less one line of 24 points.
constexpr double kRowMappingHeight = 104;
// The blocks' buttons that add an entry of a kind at the end of their section.
const std::pair<const char*, const char*> kRowAddActions[] = {
    {"addHeaderSkip:", "Header Skip"}, {"addHeaderSearch:", "Header Search"}, {"addSearch:", "Search"},
    {"addSkip:", "Skip"},              {"addNumber:", "Number"},              {"addText:", "Text"},
    {"addDate:", "Date"},              {"addMaskEntry:", "Mask"}};
// gearMenu pairs these with its titles by index, so both lists must keep the same order.
const std::pair<const char*, const char*> kRowConvertActions[] = {
    {"convertColumnToNumber:", "Number"}, {"convertColumnToText:", "Text"}, {"convertColumnToDate:", "Date"}};

// A number field is a plain text field because the setting may be a formula, kept as typed. A
// column menu starts without items here; fillColumnMenu supplies them, since they depend on the
// list's present entries.
std::shared_ptr<platform::Control> makeRowControl(const RowLayout::Control& spec) {
    switch (spec.kind) {
        case RowLayout::Kind::Text:
        case RowLayout::Kind::Number: return std::make_shared<platform::TextField>();
        case RowLayout::Kind::CheckBox: {
            auto box = std::make_shared<platform::Button>();
            box->setTitle(spec.title);
            box->setImageName("Check Box");
            box->setBordered(false);
            return box;
        }
        case RowLayout::Kind::Menu:
        case RowLayout::Kind::ColumnMenu: {
            auto menu = std::make_shared<platform::PopUpButton>();
            for (const auto& [tag, title] : spec.items) menu->addItemWithTitle(title, tag);
            return menu;
        }
    }
    return nullptr;
}

// The control of a setting key when it is of that kind.
template <class Control, class Controls>
std::shared_ptr<Control> controlOfKind(const Controls& controls, const std::string& key) {
    auto it = controls.find(key);
    return it == controls.end() ? nullptr : std::dynamic_pointer_cast<Control>(it->second);
}

// One line of a row: a control with the label left of it, or buttons side by side.
struct RowLine {
    std::shared_ptr<platform::View> label;
    std::vector<std::shared_ptr<platform::View>> views;
};

// The width of a button for its title, as the sheet's small font sets it.
double rowButtonWidth(const platform::View& view) {
    // Some 7 points per byte of the title plus 16, at least 28: "Skip" gets 44, while "+" would
    // get 23 and so gets 28. A view that is no button gets 80.
    const auto* b = dynamic_cast<const platform::Button*>(&view);
    return b ? std::max(28.0, 7.0 * double(b->title().size()) + 16) : 80.0;
}

// Stacks the lines from the top of the container down: a label in the left
// column and its control beside it, or the buttons of a line side by side.
void stackRowControls(platform::View& container, const std::vector<RowLine>& lines, double line) {
    constexpr double kLeft = 20, kLabelWidth = 116, kGap = 6;
    // y counts from the bottom, so the first line sits one line below the container's height. In a
    // container 72 high with lines of 24, the controls start at 48, 24 and 0, each 20 high.
    double y = container.height();
    for (const auto& l : lines) {
        // A hidden line takes no space and those below move up. Only the first view is looked at,
        // so the buttons of one line must be hidden or shown together.
        if (l.views.empty() || l.views.front()->isHidden()) continue;
        y -= line;
        double x = kLeft;
        if (l.label) {
            l.label->setFrame({x, y, kLabelWidth, line - 4});
            x += kLabelWidth + kGap;
        }
        // A single view that is not a button takes the rest of the width: in a row of 520 with a
        // label, it starts at 142 and is 358 wide. A lone button goes on to the loop below.
        if (l.views.size() == 1 && !dynamic_cast<platform::Button*>(l.views.front().get())) {
            l.views.front()->setFrame({x, y, container.width() - x - kLeft, line - 4});
            continue;
        }
        for (const auto& v : l.views) {
            // Check boxes are buttons too, and the image name given in makeRowControl is what
            // tells them apart. They take the rest of the line, since they have no label and hold
            // their own title.
            const bool box = dynamic_cast<platform::Button*>(v.get()) &&
                             static_cast<platform::Button*>(v.get())->imageName() == "Check Box";
            const double w = box ? container.width() - x - kLeft : rowButtonWidth(*v);
            v->setFrame({x, y, w, line - 4});
            x += w + kGap;
        }
    }
}

}  // namespace

// Without an item the layout is the empty one, with no controls and no toggle. The view is not
// built yet; containingListView does that when first asked.
DataDocumentTable_ImportEntryRow::DataDocumentTable_ImportEntryRow(DataDocumentTable_Import& parent, Item item)
    : parent_(parent), item_(std::move(item)), layout_(RowLayout::forType(item_ ? item_->type() : std::string())) {}

// Controls and views are shared pointers that others may still hold, so their pointers back to
// this row must go first.
DataDocumentTable_ImportEntryRow::~DataDocumentTable_ImportEntryRow() { clearView(); }

std::shared_ptr<platform::TextField> DataDocumentTable_ImportEntryRow::textField(const std::string& key) const {
    return controlOfKind<platform::TextField>(controls_, key);
}

std::shared_ptr<platform::PopUpButton> DataDocumentTable_ImportEntryRow::popUp(const std::string& key) const {
    return controlOfKind<platform::PopUpButton>(controls_, key);
}

std::shared_ptr<platform::Button> DataDocumentTable_ImportEntryRow::checkBox(const std::string& key) const {
    return controlOfKind<platform::Button>(controls_, key);
}

std::shared_ptr<platform::Button> DataDocumentTable_ImportEntryRow::button(const std::string& action) const {
    auto it = buttons_.find(action);
    return it == buttons_.end() ? nullptr : it->second;
}

bool DataDocumentTable_ImportEntryRow::controlShown(const std::string& keyOrAction) const {
    if (const RowLayout::Control* spec = layout_.control(keyOrAction)) return !spec->whileOpen || entryIsOpen();
    // The sub header's add buttons belong to a sub header that has a rule.
    if (buttons_.count(keyOrAction) && dynamic_cast<DataDocumentTable_SubHeader_UIBlock*>(item_.get()))
        return item_->tag("Choice", 1) != 1;
    return buttons_.count(keyOrAction) != 0;
}

// Looked up at each use, because adding, removing or moving entries shifts the index. -1 means the
// item is not in the list.
int64_t DataDocumentTable_ImportEntryRow::position() const {
    const auto& list = parent_.controllerForEntries();
    const auto it = std::find(list.begin(), list.end(), item_);
    return it == list.end() ? -1 : int64_t(it - list.begin());
}

// ---- the view --------------------------------------------------------------------------------------

std::shared_ptr<platform::View> DataDocumentTable_ImportEntryRow::containingListView() {
    if (view_) return view_;
    const bool open = entryIsOpen();
    // Only value layouts toggle, and those need an item of a known type, so item_ is set in this
    // branch and may be used without a check.
    if (layout_.toggles) {
        const double openHeight = layout_.heightOf(true);
        auto row = std::make_shared<VQDragViewWithToggle>();
        row->setFrameSize(layout_.width, openHeight);
        // The name and include box stay at the top of the row, open or closed.
        auto closed = std::make_shared<platform::View>();
        // The two parts fill the open height between them. For a date row that is 216 points: 72
        // for the closed part at the top, from y 144, and 144 for the inner part below it. The
        // date format view later adds its own height.
        closed->setFrame({0, openHeight - layout_.heightOf(false), layout_.width, layout_.heightOf(false)});
        closed->setAutoresizingMask(platform::AutoresizingMask::kMinYMargin);
        auto inner = std::make_shared<platform::View>();
        inner->setFrame({0, 0, layout_.width, openHeight - layout_.heightOf(false)});
        makeControls(*inner, closed.get());
        if (item_->type() == "Text") makeMappingTable(*inner);
        if (item_->type() == "Date") makeDateFormatView(*inner);
        row->addSubview(closed);
        row->addSubview(inner);
        row->setViewToToggle(inner);
        row->setInlinedView(closed);
        row->setOpen(open);
        view_ = row;
    } else {
        view_ = std::make_shared<VQDragView>();
        view_->setFrameSize(layout_.width, layout_.heightOf(true));
        makeControls(*view_, nullptr);
    }
    // The row is drawn on the window background with a border.
    view_->setDrawBorder(true);
    view_->setBelongsToController(this);
    // Needs view_, without which it returns at once, and the controls made above. It also makes
    // the room for the mapping and date views, which are added without any.
    showSettings();
    return view_;
}

void DataDocumentTable_ImportEntryRow::makeControls(platform::View& inner, platform::View* closed) {
    for (const auto& spec : layout_.controls) {
        auto control = makeRowControl(spec);
        control->setIdentifier(spec.key);
        control->setTarget(this);
        control->setAction(kRowSettingChanged);
        controls_[spec.key] = control;
        platform::View& container = closed && !spec.whileOpen ? *closed : inner;
        if (spec.kind != RowLayout::Kind::CheckBox && !spec.title.empty()) {
            auto label = std::make_shared<platform::TextField>();
            label->setEditable(false);
            label->setStringValue(spec.title);
            labels_[spec.key] = label;
            container.addSubview(label);
        }
        container.addSubview(control);
    }
    for (const auto& spec : layout_.buttons) {
        auto b = std::make_shared<platform::Button>();
        b->setTitle(spec.title);
        b->setTarget(this);
        b->setAction(spec.action);
        buttons_[spec.action] = b;
        (closed ? *closed : inner).addSubview(b);
    }
    // Placing works by superview, so it waits until each control and button has one.
    placeControls();
}

// Stacks the controls and buttons of each container anew. It goes through the layout's lists, not
// the maps, so that the lines keep the layout's order; the maps are for finding the views. It must
// run again whenever a container's height changes or a line is hidden or shown.
void DataDocumentTable_ImportEntryRow::placeControls() {
    auto lay = [this](platform::View* container) {
        if (!container) return;
        std::vector<RowLine> lines;
        for (const auto& spec : layout_.controls)
            if (controls_.count(spec.key) && controls_[spec.key]->superview() == container) {
                auto label = labels_.find(spec.key);
                lines.push_back({label == labels_.end() ? nullptr : label->second, {controls_[spec.key]}});
            }
        // The buttons share one line.
        RowLine buttons;
        for (const auto& spec : layout_.buttons)
            if (buttons_.count(spec.action) && buttons_[spec.action]->superview() == container)
                buttons.views.push_back(buttons_[spec.action]);
        if (!buttons.views.empty()) lines.push_back(std::move(buttons));
        stackRowControls(*container, lines, layout_.lineHeight);
        // A label goes and comes with its control.
        for (const auto& [key, label] : labels_)
            if (controls_.count(key)) label->setHidden(controls_[key]->isHidden());
    };
    // A set, so that a container holding several controls is laid out once. The mapping container
    // is left out because its buttons have fixed frames.
    std::set<platform::View*> containers;
    for (const auto& [key, control] : controls_) containers.insert(control->superview());
    for (const auto& [action, b] : buttons_)
        if (b->superview() != mapContainer_.get()) containers.insert(b->superview());
    for (platform::View* container : containers) lay(container);
}

// Undoes containingListView, so that the view can be built afresh. Targets go first, while the
// maps still list the controls that hold them; a control whose target has been changed to
// something else keeps it. The maps and shared pointers are emptied after that.
void DataDocumentTable_ImportEntryRow::clearView() {
    for (auto& [key, control] : controls_)
        if (control->target() == this) control->setTarget(nullptr);
    for (auto& [action, b] : buttons_)
        if (b->target() == this) b->setTarget(nullptr);
    if (gearMenu_)
        for (const auto& entry : gearMenu_->items()) entry->setTarget(nullptr);
    if (view_) view_->setBelongsToController(nullptr);
    if (mapTable_) mapTable_->setDelegate(nullptr);
    mapTable_.reset();
    dropDateFormatView();
    mapContainer_.reset();
    // A new view starts without room for the mapping table. Were this still true, showMapping
    // would take the room as made and not grow the row.
    mapGrown_ = false;
    controls_.clear();
    labels_.clear();
    buttons_.clear();
    gearMenu_.reset();
    view_.reset();
}

// The tag is the index among the column entries and is what the setting stores. An entry without a
// name is shown counting from 1, so index 0 reads "Column 1".
void DataDocumentTable_ImportEntryRow::fillColumnMenu(platform::PopUpButton& menu) const {
    menu.menu()->removeAllItems();
    menu.addItemWithTitle("None", DataDocumentTable_ImportMask::kNoColumn);
    const auto columns = DataDocumentTable_ImportSections::listOfColumnDefinitions(parent_.controllerForEntries());
    for (size_t k = 0; k < columns.size(); ++k) {
        const std::string name = columns[k]->name();
        menu.addItemWithTitle(name.empty() ? "Column " + std::to_string(k + 1) : name, int(k));
    }
}

// Only the names and indexes on offer are refreshed, so the other controls are left alone. A
// stored index the new list lacks shows as none, and the setting itself is not touched here.
void DataDocumentTable_ImportEntryRow::columnListChanged() {
    if (!view_ || !item_) return;
    for (const auto& spec : layout_.controls)
        if (spec.kind == RowLayout::Kind::ColumnMenu) {
            auto& menu = static_cast<platform::PopUpButton&>(*controls_[spec.key]);
            fillColumnMenu(menu);
            if (!menu.selectItemWithTag(item_->tag(spec.key, spec.defaultTag))) menu.selectItemWithTag(spec.defaultTag);
        }
}

// Carries the item's settings to the controls, and is also the way back when an edit was not
// taken.
void DataDocumentTable_ImportEntryRow::showSettings() {
    if (!view_ || !item_) return;
    for (const auto& spec : layout_.controls) {
        const auto& control = controls_[spec.key];
        switch (spec.kind) {
            case RowLayout::Kind::Text:
            case RowLayout::Kind::Number: {
                auto& field = static_cast<platform::TextField&>(*control);
                // The text being typed stays until it is entered.
                if (!field.isEditing()) field.setStringValue(item_->text(spec.key));
                break;
            }
            case RowLayout::Kind::CheckBox:
                static_cast<platform::Button&>(*control).setState(item_->flag(spec.key, spec.defaultOn) ? 1 : 0);
                break;
            // The items must be there before one can be selected by its tag.
            case RowLayout::Kind::ColumnMenu: fillColumnMenu(static_cast<platform::PopUpButton&>(*control)); [[fallthrough]];
            case RowLayout::Kind::Menu: {
                auto& menu = static_cast<platform::PopUpButton&>(*control);
                if (!menu.selectItemWithTag(item_->tag(spec.key, spec.defaultTag))) menu.selectItemWithTag(spec.defaultTag);
                break;
            }
        }
    }
    // The sub header shows its add buttons only while it has a rule, and grows by their line.
    const double before = view_->height();
    // Comes before placeControls, which leaves out a line by its first view's hidden state.
    for (auto& [action, b] : buttons_) b->setHidden(!controlShown(action));
    if (!layout_.toggles && dynamic_cast<DataDocumentTable_SubHeader_UIBlock*>(item_.get())) {
        // A sub header has two controls and a line of buttons: 72 points, or 48 while the choice
        // is "None" and the buttons are hidden. Only the difference to the present height is
        // applied, so calling this again changes nothing.
        const double wanted = layout_.heightOf(true) - (controlShown("addNumber:") ? 0 : layout_.lineHeight);
        if (wanted != before) view_->changeViewSizeBy(wanted - before);
        placeControls();
    }
    if (auto* toggle = dynamic_cast<VQDragViewWithToggle*>(view_.get()); toggle && toggle->isOpen() != entryIsOpen())
        toggle->setOpen(entryIsOpen());
    // These come after the toggle has taken the entry's state: growOpenPartBy decides by the
    // entry's open flag whether the row itself grows.
    showMapping();
    showDateFormat();
}

// ---- the mapping table -----------------------------------------------------------------------------

void DataDocumentTable_ImportEntryRow::makeMappingTable(platform::View& inner) {
    // The container lies at the bottom of the inner part: 24 points for the buttons and 80 above
    // them for the table. It starts hidden, which agrees with mapGrown_ being false until
    // showMapping makes room.
    mapContainer_ = std::make_shared<platform::View>();
    mapContainer_->setFrame({20, 0, inner.width() - 40, kRowMappingHeight});
    // The settings' property table: it copies its pairs itself.
    mapTable_ = std::make_shared<KRDataTableViewLight>(std::vector<std::string>{"Key", "Value"});
    mapTable_->awakeFromNib();
    mapTable_->setColumnTitle(0, "Key");
    mapTable_->setColumnTitle(1, "Value");
    mapTable_->setFrame({0, 24, inner.width() - 40, kRowMappingHeight - 24});
    mapTable_->setDelegate(this);
    mapContainer_->addSubview(mapTable_);
    for (const auto& [action, title] : {std::pair{kRowAddMapping, "+"}, std::pair{kRowRemoveMapping, "-"}}) {
        auto b = std::make_shared<platform::Button>();
        b->setTitle(title);
        b->setTarget(this);
        b->setAction(action);
        // This compares pointers, which works because action is a copy of the very same constant
        // pointer.
        b->setFrame({action == kRowAddMapping ? 0.0 : 24.0, 0, 22, 22});
        buttons_[action] = b;
        mapContainer_->addSubview(b);
    }
    mapContainer_->setHidden(true);
    inner.addSubview(mapContainer_);
}

bool DataDocumentTable_ImportEntryRow::mappingShown() const {
    return mapContainer_ && !mapContainer_->isHidden();
}

// Elements that are not dictionaries are left out, so a row number of the table counts only the
// pairs kept here. Reading, editing and removing all go through this list and therefore agree on
// the numbers.
std::vector<platform::PropertyList> DataDocumentTable_ImportEntryRow::mappingPairs() const {
    std::vector<RowValue> out;
    const RowValue* mapping = item_ ? item_->settings().get("Mapping") : nullptr;
    // Stored as the mapping table's property list, or (older converters) as its bare list.
    const RowValue* list = mapping && mapping->isDictionary() ? mapping->get("Map") : mapping;
    if (!list || !list->isArray()) return out;
    for (const RowValue& pair : list->asArray())
        if (pair.isDictionary()) out.push_back(pair);
    return out;
}

std::string DataDocumentTable_ImportEntryRow::tableViewObjectValue(platform::TableView&, const std::string& column,
                                                                   int64_t row) {
    const auto pairs = mappingPairs();
    if (row < 0 || size_t(row) >= pairs.size()) return {};
    const RowValue* text = pairs[size_t(row)].get(column);
    return text && text->isString() ? text->asString() : std::string();
}

void DataDocumentTable_ImportEntryRow::tableViewSetObjectValue(platform::TableView&, const std::string& text,
                                                               const std::string& column, int64_t row) {
    auto pairs = mappingPairs();
    // A row equal to the count is allowed, one beyond it is not: with 2 pairs, row 2 adds a third
    // and row 3 is ignored.
    if (row < 0 || size_t(row) > pairs.size() || (column != "Key" && column != "Value")) return;
    // Typing into the empty last row adds a pair.
    if (size_t(row) == pairs.size()) pairs.push_back(RowValue::dictionary());
    // Cleared text removes the key instead of storing an empty string, so a pair with both sides
    // cleared has size 0 and can be trimmed in setMappingPairs.
    if (text.empty()) pairs[size_t(row)].remove(column);
    else pairs[size_t(row)].set(column, RowValue::string(text));
    setMappingPairs(std::move(pairs));
}

void DataDocumentTable_ImportEntryRow::setMappingPairs(std::vector<platform::PropertyList> pairs) {
    // Empty pairs at the end go; empty pairs in the middle stay where the user left them.
    while (!pairs.empty() && pairs.back().size() == 0) pairs.pop_back();
    RowValue mapping = RowValue::dictionary();
    // Other keys of a stored dictionary are kept. A mapping stored as a bare list is written back
    // as a dictionary with "Map".
    if (const RowValue* old = item_->settings().get("Mapping"); old && old->isDictionary()) mapping = *old;
    mapping.set("Map", RowValue::array(std::move(pairs)));
    // When the edit changes nothing, as after entering empty text in the blank row, the table is
    // loaded again to show what is stored.
    if (!parent_.setEntrySetting(position(), "Mapping", mapping)) showMapping();
}

void DataDocumentTable_ImportEntryRow::showMapping() {
    if (!mapContainer_ || !view_) return;
    const bool shown = item_->flag("Map Strings", false);
    mapContainer_->setHidden(!shown);
    mapTable_->reloadData();
    // showSettings calls this each time it runs; without this check every call would add the
    // height again.
    if (shown == mapGrown_) return;
    // The open row makes room for the table below its controls.
    mapGrown_ = shown;
    growOpenPartBy((kRowMappingHeight - 24) * (shown ? 1 : -1));
}

// The inner part is resized first because placeControls stacks from its top edge; this moves the
// controls up and leaves the new room at the bottom. The row as a whole changes height only when
// open, since a closed row does not show that part.
void DataDocumentTable_ImportEntryRow::growOpenPartBy(double by) {
    if (auto* toggle = dynamic_cast<VQDragViewWithToggle*>(view_.get()); toggle && toggle->viewToToggle())
        toggle->viewToToggle()->setFrameSize(toggle->viewToToggle()->width(), toggle->viewToToggle()->height() + by);
    placeControls();
    if (entryIsOpen()) view_->changeViewSizeBy(by);
}

// ---- what the controls send ------------------------------------------------------------------------

void DataDocumentTable_ImportEntryRow::settingChanged(platform::ActionSender& sender) {
    // Finds the setting by the control's address. Both sides are compared as ActionSender, since
    // one object may have different addresses as its different base classes.
    for (const auto& spec : layout_.controls) {
        const auto& control = controls_[spec.key];
        if (static_cast<platform::ActionSender*>(control.get()) != &sender) continue;
        RowValue value;
        switch (spec.kind) {
            case RowLayout::Kind::Number: {
                auto& field = static_cast<platform::TextField&>(*control);
                const std::string typed = field.stringValue();
                // A number field takes a number or a formula of one; anything else is refused,
                // and the field shows the setting that stays.
                if (!typed.empty() && !VQExpression::evaluateNumberFromString(typed).isNumber()) {
                    parent_.showRefusal("\u201C" + typed + "\u201D is not a number: " + spec.title +
                                        " takes a number or a formula that gives one.");
                    // The refused text is replaced and the method leaves before the message is
                    // cleared below, so the refusal stays in sight.
                    field.setStringValue(item_->text(spec.key));
                    return;
                }
                value = RowValue::string(typed);
                break;
            }
            case RowLayout::Kind::Text: value = RowValue::string(static_cast<platform::TextField&>(*control).stringValue()); break;
            case RowLayout::Kind::CheckBox: value = RowValue::boolean(static_cast<platform::Button&>(*control).state() != 0); break;
            case RowLayout::Kind::Menu:
            // The tag is stored, not the place in the menu, as some menus list their tags out of
            // order.
            case RowLayout::Kind::ColumnMenu: value = RowValue::integer(static_cast<platform::PopUpButton&>(*control).selectedTag()); break;
        }
        // Reached only by an accepted value, so this clears the message of an earlier refusal.
        parent_.showRefusal("");
        // An unchanged value changes nothing; the control shows the setting again.
        if (!parent_.setEntrySetting(position(), spec.key, value)) showSettings();
        return;
    }
}

// Built anew at each call, because the entry's settings and the preview's texts may have changed.
// The items of the old menu lose their target first, in case something still holds them. An item
// that is no value entry gets an empty menu.
std::shared_ptr<platform::Menu> DataDocumentTable_ImportEntryRow::gearMenu() {
    auto* entry = dynamic_cast<DataDocumentTable_ImportEntry*>(item_.get());
    if (gearMenu_)
        for (const auto& old : gearMenu_->items()) old->setTarget(nullptr);
    gearMenu_ = std::make_shared<platform::Menu>();
    if (!entry || !entry->columnType()) return gearMenu_;
    static const std::pair<const char*, const char*> kTitles[] = {
        {"Number", "Convert to Number column"}, {"Text", "Convert to Text column"}, {"Date", "Convert to Date column"}};
    for (size_t k = 0; k < std::size(kRowConvertActions); ++k)
        if (*entry->columnType() != kRowConvertActions[k].second)
            gearMenu_->addItem(platform::MenuItem::createWithAction(kTitles[k].second, this, kRowConvertActions[k].first));
    if (auto* date = dynamic_cast<DataDocumentTable_ImportDate*>(entry)) addFormatTrial(*date);
    return gearMenu_;
}

void DataDocumentTable_ImportEntryRow::addFormatTrial(const DataDocumentTable_ImportDate& date) {
    gearMenu_->addItem(platform::MenuItem::separatorItem());
    // The entry's parsed texts in the preview, tried with every format.
    formatChoices_ = date.formatsThatWorkFor(parent_.entriesInColumn(parsePosition()));
    if (formatChoices_.empty()) {
        auto none = platform::MenuItem::create("No format works");
        none->setEnabled(false);
        gearMenu_->addItem(none);
        return;
    }
    auto heading = platform::MenuItem::create("Date formats that work (select to pick that format)");
    heading->setEnabled(false);
    gearMenu_->addItem(heading);
    for (size_t k = 0; k < formatChoices_.size(); ++k)
        gearMenu_->addItem(platform::MenuItem::createWithAction(formatChoices_[k].title, this, kRowSelectFormat, int(k)));
}

void DataDocumentTable_ImportEntryRow::selectFormat(int index) {
    auto* date = dynamic_cast<DataDocumentTable_ImportDate*>(item_.get());
    if (!date || index < 0 || size_t(index) >= formatChoices_.size()) return;
    // Found on a copy, so that the new "Settings" reach the entry as one undo step of the sheet.
    DataDocumentTable_ImportDate trial;
    trial.setFromPropertyList(date->propertyList());
    trial.selectFormatThatWasFound(formatChoices_[size_t(index)].format);
    if (const auto* settings = trial.settings().get("Settings")) parent_.setEntrySetting(position(), "Settings", *settings);
}

void DataDocumentTable_ImportEntryRow::performAction(const std::string& action, platform::ActionSender& sender) {
    // An edit may replace or remove this row's entry, and with it the row
    // whose control is sending: both stay until the action returns.
    const auto keep = parent_.rowFor(item_.get());
    if (action == kRowSettingChanged) return settingChanged(sender);
    // The sub header and the record section have the same add buttons; the flag tells the importer
    // whether the sub header's row sent the action.
    for (const auto& [name, type] : kRowAddActions)
        if (action == name)
            return void(parent_.addEntry(type, dynamic_cast<DataDocumentTable_SubHeader_UIBlock*>(item_.get()) != nullptr));
    if (action == "convertColumnToNumber:") return void(parent_.convertColumnToNumber(item_.get()));
    if (action == "convertColumnToText:") return void(parent_.convertColumnToText(item_.get()));
    if (action == "convertColumnToDate:") return void(parent_.convertColumnToDate(item_.get()));
    if (action == "addEntry:") parent_.addMaskEntryAfter(item_.get());
    else if (action == "removeEntry:") parent_.removeMaskEntry(item_.get());
    else if (action == "gearMenu:") {
        // At the button pressed (the Actions button of the rule's row).
        const auto* button = dynamic_cast<const platform::View*>(&sender);
        platform::Menu::popUpContextMenu(gearMenu(), button ? button : view_.get(), 11);
    }
    else if (action == kRowSelectFormat) selectFormat(sender.tag());
    else if (action == kRowAddMapping && mapTable_) {
        // Editing starts in the blank row behind the last pair; with 2 pairs that is row 2.
        // Nothing is stored until text is entered, when tableViewSetObjectValue adds the pair.
        mapTable_->reloadData();
        mapTable_->editColumnRow(0, int64_t(mappingPairs().size()), true);
    } else if (action == kRowRemoveMapping && mapTable_) {
        std::vector<RowValue> kept;
        const auto pairs = mappingPairs();
        // The remaining pairs are collected into a new list, so the selected row numbers hold
        // throughout; erasing one by one would shift them. With nothing or just the blank row
        // selected, the sizes match and no edit is made.
        for (size_t k = 0; k < pairs.size(); ++k)
            if (!mapTable_->selectedRowIndexes().count(int64_t(k))) kept.push_back(pairs[k]);
        if (kept.size() != pairs.size()) setMappingPairs(std::move(kept));
    }
}

// ---- as an entry of the list -----------------------------------------------------------------------

bool DataDocumentTable_ImportEntryRow::answersEntryOperation(VQEntryOperation operation) const {
    // What the list may ask of this row. Opening and closing depend on the layout having a toggle,
    // and the name field on the layout having a "Name" setting.
    switch (operation) {
        case VQEntryOperation::ContainingView:
        case VQEntryOperation::ViewExists:
        case VQEntryOperation::ClearView:
        case VQEntryOperation::PropertyList:
        case VQEntryOperation::FillFromPropertyList:
        case VQEntryOperation::NameToDrag:
        case VQEntryOperation::Image:
        case VQEntryOperation::IndentContentViewBy: return true;
        case VQEntryOperation::IsOpen:
        case VQEntryOperation::SetOpen: return layout_.toggles;
        case VQEntryOperation::NameField: return layout_.control("Name") != nullptr;
        default: return false;
    }
}

VQEntryDescription DataDocumentTable_ImportEntryRow::propertyListForList(const platform::PropertyList&) {
    return item_ ? VQEntryDescription(item_->propertyList()) : VQEntryDescription();
}

// Writes to the item directly, not through parent_.setEntrySetting, and refreshes the controls
// itself.
void DataDocumentTable_ImportEntryRow::fillFromPropertyList(const VQEntryDescription& description) {
    if (!item_) return;
    item_->setFromPropertyList(description.plist);
    showSettings();
}

bool DataDocumentTable_ImportEntryRow::entryIsOpen() const {
    const auto* entry = dynamic_cast<const DataDocumentTable_ImportEntry*>(item_.get());
    return layout_.toggles && entry && entry->isOpen();
}

// Sets the entry's flag first, then the view if there is one. The key loop is worked out again
// because the fields of the open part join or leave it.
void DataDocumentTable_ImportEntryRow::setEntryOpen(bool open) {
    auto* entry = dynamic_cast<DataDocumentTable_ImportEntry*>(item_.get());
    if (!layout_.toggles || !entry) return;
    // Opening a row is how it is shown, not an edit of the converter.
    entry->setOpen(open);
    if (auto* toggle = dynamic_cast<VQDragViewWithToggle*>(view_.get())) toggle->setOpen(open);
    parent_.recalculateEntryKeyLoop();
}

void DataDocumentTable_ImportEntryRow::toggledDragView(VQDragViewWithToggle& view) {
    if (auto* entry = dynamic_cast<DataDocumentTable_ImportEntry*>(item_.get())) entry->setOpen(view.isOpen());
    parent_.recalculateEntryKeyLoop();
}

std::optional<std::string> DataDocumentTable_ImportEntryRow::nameToDrag() {
    const std::string name = item_ ? item_->text("Name") : std::string();
    return name.empty() ? layout_.name : name;
}

// Made once and kept, also across clearView. If no image could be made, the next call tries again.
std::shared_ptr<platform::BitmapImage> DataDocumentTable_ImportEntryRow::entryImage() {
    if (!image_) {
        image_ = platform::BitmapImage::createRGBA(16, 16);
        if (image_) image_->setSize(16, 16);
    }
    return image_;
}

double DataDocumentTable_ImportEntryRow::indentContentViewBy() {
    return dynamic_cast<DataDocumentTable_ImportEntry*>(item_.get()) ? 10 : 0;
}

// ---- the date-format view ------------------------------------------------------------------------

int64_t DataDocumentTable_ImportEntryRow::parsePosition() const {
    // Counts only the entries that parse, unlike position(), which counts all items of the list;
    // this is the number entriesInColumn takes. A missing item gives the size of the list rather
    // than -1.
    const auto all = DataDocumentTable_ImportSections::allParseControllersFrom(parent_.controllerForEntries());
    return std::find_if(all.begin(), all.end(), [&](const auto& e) { return e.get() == item_.get(); }) - all.begin();
}

namespace {
// A date column that holds the entry's format, to read and edit it with the column's own settings.
std::shared_ptr<KRDataColumnDate> dateColumnOf(const DataDocumentTable_ImportItem& item) {
    const platform::PropertyList* format = item.settings().get("Settings");
    return KRDataColumnDate::createFromListForDocument({}, nullptr, format && format->isDictionary() ? format : nullptr);
}
}  // namespace

std::shared_ptr<platform::View> DataDocumentTable_ImportEntryRow::dateFormatControl(const std::string& key) const {
    return dateColumn_ ? dateColumn_->formatControl(key) : nullptr;
}

bool DataDocumentTable_ImportEntryRow::dateFormatShown(const std::string& key) const {
    return dateColumn_ && entryIsOpen() && dateColumn_->formatSettingShown(key);
}

std::shared_ptr<platform::PopUpButton> DataDocumentTable_ImportEntryRow::dateTypeMenu() const {
    return std::dynamic_pointer_cast<platform::PopUpButton>(dateFormatControl("Date Type"));
}

std::shared_ptr<platform::TextField> DataDocumentTable_ImportEntryRow::datePatternField() const {
    return std::dynamic_pointer_cast<platform::TextField>(dateFormatControl("Full Format ICU"));
}

void DataDocumentTable_ImportEntryRow::makeDateFormatView(platform::View& inner) {
    // The column starts empty; showDateFormat later fills it from the entry and, since dateGrown_
    // is 0, makes room for the whole height of its view.
    dateColumn_ = KRDataColumnDate::createEmptyFor(nullptr);
    // The row hears of every edit in the column's view through the column's owner.
    dateWatch_ = std::make_shared<DataDocumentTable_ImportDateFormatOwner>(parent_.undoManager());
    dateWatch_->setDelegate(this);
    dateWatch_->connectAsSupplier(dateColumn_.get());
    dateColumn_->setUsedInside(dateWatch_.get());
    const auto view = dateColumn_->formatView();
    view->setFrameOrigin({20, 0});
    inner.addSubview(view);
}

void DataDocumentTable_ImportEntryRow::dropDateFormatView() {
    // Both connections are undone while the column still exists. makeDateFormatView sets the
    // watcher and the column together, so a watcher means there is a column.
    if (dateWatch_) {
        dateColumn_->setUsedInside(nullptr);
        dateWatch_->clearDelegate();
        dateWatch_->disconnectAsSupplier(dateColumn_.get());
    }
    if (dateColumn_) dateColumn_->disconnectUI();
    dateWatch_.reset();
    dateColumn_.reset();
    dateGrown_ = 0;
}

void DataDocumentTable_ImportEntryRow::showDateFormat() {
    if (!dateColumn_ || !item_) return;
    const auto shownBefore = dateColumn_->settingsShown();
    // Read over the defaults, so that a setting the entry does not hold shows its default.
    platform::PropertyList state = dateColumnOf(*item_)->propertyListDescription(nullptr);
    state.remove("Column");
    // The text being typed stays until it is entered.
    std::vector<std::pair<std::shared_ptr<platform::TextField>, std::string>> typing;
    for (const auto& field : keyLoopFields())
        if (field->isEditing()) typing.emplace_back(field, field->stringValue());
    // The flag makes changeNotificationAlreadySentFor ignore notices sent while the column is
    // being filled; taken as edits, they would write the shown format back into the entry.
    showingDateFormat_ = true;
    dateColumn_->setFromPropertyListInternal(state);
    showingDateFormat_ = false;
    for (const auto& [field, text] : typing) field->setStringValue(text);
    const double height = dateColumn_->formatView()->height();
    if (height != dateGrown_) {
        // Only the change since last time is added: a view going from 120 to 90 points shrinks the
        // row by 30.
        const double by = height - dateGrown_;
        dateGrown_ = height;
        growOpenPartBy(by);
    }
    if (dateColumn_->settingsShown() != shownBefore) parent_.recalculateEntryKeyLoop();
}

void DataDocumentTable_ImportEntryRow::changeNotificationAlreadySentFor(KRDependencyBase*, KRVisitedSet&) {
    if (!dateColumn_ || showingDateFormat_) return;
    // The edit may replace the entry's row; this row and its column stay until it returns.
    const auto keep = parent_.rowFor(item_.get());
    const auto column = dateColumn_;
    // The column's own name entry is not part of the entry's settings.
    platform::PropertyList state = column->propertyListDescription(nullptr);
    state.remove("Column");
    // A typed pattern is read as a pattern, whatever the type was.
    const std::string pattern = column->text("Full Format ICU")->stringValue();
    // Compared with the pattern the entry still holds, so an edit of some other format setting
    // leaves the type as it was chosen.
    if (pattern != dateColumnOf(*item_)->text("Full Format ICU")->stringValue())
        state.set("Date Type", platform::PropertyList::integer(2));
    if (!parent_.setEntrySetting(position(), "Settings", state)) showDateFormat();
}

// The order is the layout's fields from the top, then those of the date format. Menus and check
// boxes drop out because textField gives null for them, and fields of a closed part because
// controlShown is false.
std::vector<std::shared_ptr<platform::TextField>> DataDocumentTable_ImportEntryRow::keyLoopFields() const {
    std::vector<std::shared_ptr<platform::TextField>> fields;
    if (!view_) return fields;
    for (const auto& spec : layout_.controls)
        if (auto field = textField(spec.key); field && controlShown(spec.key)) fields.push_back(field);
    if (dateColumn_)
        for (const std::string& key : dateColumn_->settingsShown())
            if (auto field = std::dynamic_pointer_cast<platform::TextField>(dateFormatControl(key)); field && dateFormatShown(key))
                fields.push_back(field);
    return fields;
}

std::vector<std::pair<std::string, std::string>> DataDocumentTable_ImportEntryRow::dateFormatPreview(size_t count) const {
    std::vector<std::pair<std::string, std::string>> out;
    const auto* date = dynamic_cast<const DataDocumentTable_ImportDate*>(item_.get());
    if (!date) return out;
    for (const auto& text : parent_.entriesInColumn(parsePosition())) {
        // The limit counts results, not texts read, so empty texts do not use it up.
        if (out.size() >= count) break;
        if (text.empty()) continue;
        out.emplace_back(text, date->textFitsKind(text) ? date->displayString(text) : std::string());
    }
    return out;
}
