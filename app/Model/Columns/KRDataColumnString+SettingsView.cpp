// A text column's settings view as a model: the Value Type pop-up and the
// Display box, and while Value Type is Map the map table (a two-column table
// of keys and values with an empty row at the end for adding an entry),
// whose data source, delegate and target the column is. The table's rows are
// fields with a remove button each, under the titles of the two columns;
// the view grows and shrinks with the rows.
#include <algorithm>

#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "platform/UI/Button.h"
#include "platform/UI/FieldTableView.h"
#include "platform/UI/TextField.h"
#include "platform/UI/PopUpButton.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/DragSupport/VQDragView.h"

namespace {
// The map table is as narrow as the column list's panels.
constexpr double kWidth = 260, kInputsHeight = 52, kTitleHeight = 18, kTableWidth = 228;
constexpr int32_t kMapTag = 10;
// The platform's red, for an entry whose value gives no number.
constexpr platform::GraphicsColor kRed{1, 0, 0, 1};
}  // namespace

std::shared_ptr<AmbrelColumn> KRDataColumnString::templateForSettingsView() {
    return KRDataColumnString::createEmptyFor(nullptr);
}

void KRDataColumnString::loadSettingsView() {
    AmbrelColumn::loadSettingsView();
    auto inputs = std::make_shared<platform::View>();
    inputs->setFrameSize(kWidth, kInputsHeight);
    auto popUp = std::make_shared<platform::PopUpButton>();
    popUp->setFrame({8, 26, 140, 20});
    popUp->setAccessibilityLabel("Value Type");
    valueType_->copyMenuItemsInto(*popUp->menu());
    inputs->addSubview(popUp);
    valueType_->connectPopUpMenu(popUp);
    auto box = std::make_shared<platform::Button>();
    box->setTitle("Display");
    box->setImageName("Check Box");  // a square, ticked while the values are shown
    box->setAccessibilityLabel("Display");
    box->setFrame({8, 4, 120, 18});
    inputs->addSubview(box);
    display_->connectButton(box);
    tableView_ = std::make_shared<platform::View>();
    auto fields = std::make_shared<platform::FieldTableView>(std::vector<std::string>{"Key", "Value"});
    fields->setFrameSize(kTableWidth, 0);
    fields->setAccessibilityLabel("Map Table");
    // A row's remove button selects its row and asks the column to remove the selection.
    fields->setAction("deleteTableSelection:");
    table_ = fields;
    tableView_->addSubview(table_);
    const double cell = (kTableWidth - platform::FieldTableView::kButtonWidth - 4) / 2;
    for (const char* title : {"Key", "Value"}) {
        auto label = platform::TextField::labelWithString(title);
        const double x = platform::FieldTableView::kButtonWidth + 4 + (title[0] == 'K' ? 0 : cell);
        label->setFrame({x, 0, cell, kTitleHeight - 2});
        tableView_->addSubview(label);
        mapTitles_.push_back(label);
    }
    layOutMapTable();
    setViewInsideToggleView(inputs);
}

void KRDataColumnString::layOutMapTable() {
    if (!tableView_ || !table_) return;
    auto* fields = dynamic_cast<platform::FieldTableView*>(table_.get());
    const double rows = fields ? fields->heightForRows(numberOfRowsInTableView()) : table_->height();
    const double height = kTitleHeight + rows, delta = height - tableView_->height();
    tableView_->setFrameSize(kWidth, height);
    table_->setFrame({0, 0, kTableWidth, rows});
    for (const auto& title : mapTitles_) title->setFrameOrigin({title->frame().x, rows + 1});
    // Shown, the view grows into the panel; the inputs stay under its header.
    const std::shared_ptr<platform::View>& toggle = toggleView();
    if (!delta || !toggle || tableView_->superview() != toggle.get()) return;
    for (const auto& v : toggle->subviews())
        if (v != tableView_) v->setFrameOrigin({v->frame().x, v->frame().y + delta});
    toggle->setFrameSize(toggle->width(), toggle->height() + delta);
    if (!toggle->isHidden() && settingsPanel()) {
        settingsPanel()->changeViewSizeBy(delta);
        tellPanelSizeChanged();
    }
}

void KRDataColumnString::moveUIFrom(KRDependencyBase* other) {
    auto* from = dynamic_cast<KRDataColumnString*>(other);
    if (!from) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + (other ? other->className() : std::string("nil")));
        return;
    }
    if (from == this) return;
    valueType_->moveUIFrom(from->valueType_.get());
    display_->moveUIFrom(from->display_.get());
    if (from->table_) from->table_->setDataSource(nullptr);
    tableView_ = std::move(from->tableView_);
    table_ = std::move(from->table_);
    mapTitles_ = std::move(from->mapTitles_);
    if (table_) {
        table_->setDataSource(this);
        table_->setTarget(this);
        table_->setDoubleAction("doubleClickedOnTable:");
        // Every reload (an edit, an undo) may add or take away a row.
        if (auto* fields = dynamic_cast<platform::FieldTableView*>(table_.get()))
            fields->setReloaded([this] { layOutMapTable(); });
        table_->reloadData();
    }
    AmbrelColumn::moveUIFrom(other);
    updateTableView();
}

void KRDataColumnString::disconnectUI() {
    valueType_->disconnectUI();
    display_->disconnectUI();
    if (table_) {
        table_->setDataSource(nullptr);
        if (table_->target() == this) table_->setTarget(nullptr);
        if (auto* fields = dynamic_cast<platform::FieldTableView*>(table_.get())) fields->setReloaded(nullptr);
    }
    table_.reset();
    tableView_.reset();
    mapTitles_.clear();
    AmbrelColumn::disconnectUI();
    updateTableView();
}

void KRDataColumnString::updateTableView() {
    const std::shared_ptr<platform::View>& toggle = toggleView();
    if (!tableView_ || !toggle) return;
    const bool shown = tableView_->superview() != nullptr;
    const bool wanted = valueType() == kMapTag;
    if (shown == wanted) return;
    const double h = tableView_->height();
    const double delta = wanted ? h : -h;
    // The inputs keep their place under the panel's header.
    for (const auto& v : toggle->subviews())
        if (v != tableView_) v->setFrameOrigin({v->frame().x, v->frame().y + delta});
    if (wanted) {
        tableView_->setFrameOrigin({0, 0});
        toggle->setFrameSize(toggle->width(), toggle->height() + h);
        toggle->addSubview(tableView_);
    } else {
        tableView_->removeFromSuperview();
        toggle->setFrameSize(toggle->width(), toggle->height() - h);
    }
    if (!toggle->isHidden() && settingsPanel()) {
        settingsPanel()->changeViewSizeBy(delta);
        tellPanelSizeChanged();
    }
}

bool KRDataColumnString::viewWillBeChangedByMenuInput(const KRInputController* input,
                                                      const std::vector<const platform::View*>& views) const {
    return input == valueType_.get() && tableView_ &&
           std::find(views.begin(), views.end(), tableView_.get()) != views.end();
}

void KRDataColumnString::doubleClickedOnTable(platform::TableView& sender) {
    if (sender.clickedColumn() >= 0 && sender.clickedRow() >= 0)
        sender.editColumnRow(sender.clickedColumn(), sender.clickedRow(), true);
}

void KRDataColumnString::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "doubleClickedOnTable:") {
        if (auto* table = dynamic_cast<platform::TableView*>(&sender)) doubleClickedOnTable(*table);
        return;
    }
    if (action == "deleteTableSelection:") {
        if (auto* table = dynamic_cast<platform::TableView*>(&sender)) tableViewSelectionDidChange(*table);
        deleteTableSelection();
        return;
    }
    AmbrelColumn::performAction(action, sender);
}

void KRDataColumnString::tableViewSetObjectValue(platform::TableView&, const std::string& text,
                                                 const std::string& column, int64_t row) {
    if (isUndoing()) return;
    editMapCell(row, column, text);
}

void KRDataColumnString::tableViewWillDisplayCell(platform::TableView&, platform::TableCell& cell,
                                                  const std::string&, int64_t row) {
    const platform::GraphicsColor wanted = rowIsRed(row) ? kRed : mainTextColorForTable();
    if (!(cell.textColor == wanted)) cell.setTextColor(wanted);
}

void KRDataColumnString::tableViewSelectionDidChange(platform::TableView& table) {
    selectedMapRows_ = table.selectedRowIndexes();
    selectedMapColumns_ = table.selectedColumnIdentifiers();
}
