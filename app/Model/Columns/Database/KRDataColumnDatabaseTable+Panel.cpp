// The table group's settings panel as a model: the table's name, the list
// of its columns with their kinds, the update button and the progress of a
// fetch. The filter lines are the line list's own rows.
#include "app/Model/Columns/Database/KRDataColumnDatabaseTable.h"

#include "app/Foundation/Utilities/DataBaseLink/KRDataBaseManager.h"
#include "shared/Support/Errors/VQMessageCenter.h"

using platform::PropertyList;

namespace {
// A missing key and a value that is not a string both give an empty text.
std::string entryText(const PropertyList& entry, const char* key) {
    const PropertyList* value = entry.get(key);
    return value && value->isString() ? value->asString() : std::string();
}
}  // namespace

void KRDataColumnDatabaseTable::loadSettingsView() {
    KRDataColumnCollapserOpen::loadSettingsView();
    auto p = std::make_unique<KRLinkedGroupPanel>(std::vector<std::string>{"Included", "Name", "Type"});
    p->addField("Table Name")->setEditable(false);
    p->addButton("Update", "updateColumns:");
    p->finish();
    panel_ = std::move(p);
    resetLinesInView();
    adjustView();
    bindPanel();
    setViewInsideToggleView(panel_->view());
}

void KRDataColumnDatabaseTable::bindPanel() {
    if (!panel_) return;
    KRLinkedGroupPanel::Source source;
    // The callbacks ask for the table's information on each call instead of keeping the pointer,
    // so a new list from the link group shows up after a reload and row numbers are checked
    // against the current size.
    source.rows = [this] {
        const PropertyList* info = infoForTable();
        return info && info->isArray() ? int64_t(info->size()) : int64_t(0);
    };
    source.value = [this](const std::string& column, int64_t row) -> std::string {
        const PropertyList* info = infoForTable();
        if (!info || !info->isArray() || row < 0 || row >= int64_t(info->size())) return "";
        const PropertyList& entry = info->asArray()[size_t(row)];
        // The check mark is not stored anywhere: it is on when a database column of that name
        // exists in the group.
        if (column == "Included") return includedAtRow(row) ? "1" : "0";
        if (column == "Type") return KRDataBaseManager::typeFromColumnType(entryText(entry, "Type"));
        return entryText(entry, "Name");
    };
    source.setIncluded = [this](const std::string&, int64_t row, bool on) { setIncludedAtRow(row, on); };
    panel_->bind(std::move(source), this);
    panel_->field("Table Name")->setStringValue(tableName_);
    panel_->timerStatus()->setHidden(howManyColumnsAreLoading_ == 0);
    busyDot_.attach(*this);
}

void KRDataColumnDatabaseTable::moveUIFrom(KRDependencyBase* other) {
    auto* from = dynamic_cast<KRDataColumnDatabaseTable*>(other);
    if (!from) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + (other ? other->className() : std::string("nil")));
        return;
    }
    // Moving from itself would end with an emptied panel, and a group without a panel has nothing
    // to give.
    if (from == this || !from->panel_) return;
    panel_ = std::move(from->panel_);
    from->busyDot_.detach();
    KRDataColumnCollapserOpen::moveUIFrom(other);
    resetLinesInView();
    adjustView();
    // The moved panel's callbacks still capture the other group until this call replaces them, so
    // it has to follow the move.
    bindPanel();
}

void KRDataColumnDatabaseTable::disconnectUI() {
    // Binding an empty source drops the callbacks that capture this group, in case the panel's
    // view is still held elsewhere after the reset.
    if (panel_) panel_->bind({}, nullptr);
    panel_.reset();
    busyDot_.detach();
    KRDataColumnCollapserOpen::disconnectUI();
}
