// The JSON table group's settings panel as a model: the address with its
// set button, the reload settings, the list of source columns, the summary
// line, the refresh button and the timer indicator.
#include "app/Model/DataTable/JSONColumns/KRDataColumnJSONTable.h"

#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "shared/Support/Errors/VQMessageCenter.h"

void KRDataColumnJSONTable::loadSettingsView() {
    KRDataColumnCollapserOpen::loadSettingsView();
    auto p = std::make_unique<KRLinkedGroupPanel>(std::vector<std::string>{"Included", "Name"});
    urlForJSON_->connectField(p->addField("JSON url"));
    p->addButton("Set…", "setLocalFile:");
    p->addReloadRows(reloadSettings());
    p->finish();
    panel_ = std::move(p);
    resetLinesInView();
    adjustView();
    bindPanel();
    setViewInsideToggleView(panel_->view());
}

// Run after both loading and moving a panel. The closures read this group through a bare pointer,
// so a panel that changes hands has to be bound again by its new group, and disconnectUI swaps
// them for an empty source before it lets the panel go.
void KRDataColumnJSONTable::bindPanel() {
    if (!panel_) return;
    KRLinkedGroupPanel::Source source;
    source.rows = [this] { return int64_t(currentColumnList_.size()); };
    source.value = [this](const std::string& column, int64_t row) -> std::string {
        // Another fetch can replace the list with a shorter one, so a row is checked against the
        // current size before it is used as an index.
        if (row < 0 || row >= int64_t(currentColumnList_.size())) return "";
        if (column == "Included") return includedAtRow(row) ? "1" : "0";
        return currentColumnList_[size_t(row)];
    };
    source.setIncluded = [this](const std::string&, int64_t row, bool on) { setIncludedAtRow(row, on); };
    panel_->bind(std::move(source), this);
    timer_.setIndicator(panel_->timerStatus());
    busyDot_.attach(*this);
    updateSummaryDescription();
}

void KRDataColumnJSONTable::moveUIFrom(KRDependencyBase* other) {
    auto* from = dynamic_cast<KRDataColumnJSONTable*>(other);
    if (!from) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + (other ? other->className() : std::string("nil")));
        return;
    }
    // A group cannot take over its own panel, and a source group that has no panel leaves this
    // group's present panel as it is.
    if (from == this || !from->panel_) return;
    urlForJSON_->moveUIFrom(from->urlForJSON_.get());
    KRLinkedGroupPanel::moveReloadUI(reloadSettings(), from->reloadSettings());
    // Taken off the other group's timer before the panel changes hands; bindPanel then gives the
    // indicator to this group's timer, so two timers do not drive one indicator.
    from->timer_.setIndicator(nullptr);
    panel_ = std::move(from->panel_);
    from->busyDot_.detach();
    KRDataColumnCollapserOpen::moveUIFrom(other);
    resetLinesInView();
    adjustView();
    bindPanel();
}

void KRDataColumnJSONTable::disconnectUI() {
    if (panel_) panel_->bind({}, nullptr);
    timer_.setIndicator(nullptr);
    panel_.reset();
    busyDot_.detach();
    KRDataColumnCollapserOpen::disconnectUI();
}

// The summary names the host of a web address; a local file shows its path as typed.
void KRDataColumnJSONTable::updateSummaryDescription() {
    if (!panel_) return;
    const std::string host = summaryDescription();
    // The summary is empty for anything without a web prefix, so "data/list.json" is shown in
    // full, while a web address is cut down to its host.
    panel_->summary()->setStringValue(host.empty() && urlForJSON_ ? urlForJSON_->stringValue() : host);
}

const platform::View* KRDataColumnJSONTable::alertView(bool list) const {
    if (!panel_) return nullptr;
    return list ? static_cast<const platform::View*>(panel_->checkList().get()) : panel_->refreshButton().get();
}
