// The link group's settings panel as a model: the link's fields, the check
// list of the tables the script offers, the summary line, the refresh
// button and the timer indicator.
#include "app/Model/Columns/Database/KRDataColumnDatabaseGroup.h"

#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "shared/Support/Errors/VQMessageCenter.h"

// The panel is built in a local pointer and stored in panel_ only after finish(). bindPanel()
// returns at once while panel_ is empty, so it has to come after the move.
void KRDataColumnDatabaseGroup::loadSettingsView() {
    KRDataColumnCollapserOpen::loadSettingsView();
    auto p = std::make_unique<KRLinkedGroupPanel>(std::vector<std::string>{"Included", "Name"});
    phpScript_->connectField(p->addField("PHP script"));
    auto secret = p->addField("Shared Secret");
    // No input controller stands behind this field, unlike the script and user fields. Its text
    // arrives through performAction, whose target bindPanel() sets.
    secret->setAction("setSharedSecret:");
    user_->connectField(p->addField("User"));
    p->addReloadRows(reloadSettings());
    p->finish();
    panel_ = std::move(p);
    bindPanel();
    setViewInsideToggleView(panel_->view());
}

// Sets everything in the panel that points at one particular group: callbacks, secret target,
// timer indicator and busy dot. It must run again whenever the panel gets a new owner, as in
// moveUIFrom.
void KRDataColumnDatabaseGroup::bindPanel() {
    if (!panel_) return;
    KRLinkedGroupPanel::Source source;
    source.rows = [this] { return int64_t(tableNames().size()); };
    source.value = [this](const std::string& column, int64_t row) -> std::string {
        const std::vector<std::string> names = tableNames();
        // The names are read anew on each call, so a row the check list still shows may be gone
        // after the cached list was dropped; it then reads as empty text.
        if (row < 0 || row >= int64_t(names.size())) return "";
        if (column == "Included") return includedAtRow(row) ? "1" : "0";
        return names[size_t(row)];
    };
    source.setIncluded = [this](const std::string&, int64_t row, bool on) { setIncludedAtRow(row, on); };
    panel_->bind(std::move(source), this);
    if (auto secret = panel_->field("Shared Secret")) secret->setTarget(this);
    timer_.setIndicator(panel_->timerStatus());
    busyDot_.attach(*this);
    updateSummaryDescription();
}

void KRDataColumnDatabaseGroup::moveUIFrom(KRDependencyBase* other) {
    auto* from = dynamic_cast<KRDataColumnDatabaseGroup*>(other);
    if (!from) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + (other ? other->className() : std::string("nil")));
        return;
    }
    if (from == this || !from->panel_) return;
    phpScript_->moveUIFrom(from->phpScript_.get());
    user_->moveUIFrom(from->user_.get());
    KRLinkedGroupPanel::moveReloadUI(reloadSettings(), from->reloadSettings());
    // The other group's timer and busy dot let go of the panel before bindPanel() attaches this
    // group's own. That last call also replaces the callbacks, which until then still capture the
    // other group.
    from->timer_.setIndicator(nullptr);
    panel_ = std::move(from->panel_);
    from->busyDot_.detach();
    KRDataColumnCollapserOpen::moveUIFrom(other);
    bindPanel();
}

void KRDataColumnDatabaseGroup::disconnectUI() {
    if (panel_) {
        // The callbacks capture this group, so they are cleared while the panel can still be
        // reached through panel_.
        panel_->bind({}, nullptr);
        if (auto secret = panel_->field("Shared Secret")) secret->setTarget(nullptr);
    }
    timer_.setIndicator(nullptr);
    panel_.reset();
    busyDot_.detach();
    KRDataColumnCollapserOpen::disconnectUI();
}

void KRDataColumnDatabaseGroup::updateSummaryDescription() {
    if (panel_) panel_->summary()->setStringValue(summaryDescription());
}

const platform::View* KRDataColumnDatabaseGroup::alertView(bool list) const {
    if (!panel_) return nullptr;
    return list ? static_cast<const platform::View*>(panel_->checkList().get()) : panel_->refreshButton().get();
}
