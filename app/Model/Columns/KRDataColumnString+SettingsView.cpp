// A text column's settings view as a model: the Value Type pop-up and the
// Display box, and while Value Type is Map the map table (a two-column table
// of keys and values with an empty row at the end for adding an entry),
// whose data source, delegate and target the column is.
#include <algorithm>

#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "platform/UI/Button.h"
#include "platform/UI/PopUpButton.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/DragSupport/VQDragView.h"

namespace {
constexpr double kWidth = 260, kInputsHeight = 52, kMapTableHeight = 140;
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
    valueType_->copyMenuItemsInto(*popUp->menu());
    inputs->addSubview(popUp);
    valueType_->connectPopUpMenu(popUp);
    auto box = std::make_shared<platform::Button>();
    box->setTitle("Display");
    box->setFrame({8, 4, 120, 18});
    inputs->addSubview(box);
    display_->connectButton(box);
    tableView_ = std::make_shared<platform::View>();
    tableView_->setFrameSize(kWidth, kMapTableHeight);
    table_ = std::make_shared<platform::TableView>(std::vector<std::string>{"Key", "Value"});
    table_->setFrameSize(kWidth, kMapTableHeight);
    tableView_->addSubview(table_);
    setViewInsideToggleView(inputs);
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
    if (table_) {
        table_->setDataSource(this);
        table_->setTarget(this);
        table_->setDoubleAction("doubleClickedOnTable:");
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
    }
    table_.reset();
    tableView_.reset();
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
