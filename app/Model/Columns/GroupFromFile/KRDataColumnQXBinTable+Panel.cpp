// The table subgroup's part of its settings panel as a model: whether it
// follows the group's time or holds its own, its own time, the table it
// stands for, and the contents table read through the subgroup.
#include <vector>

#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinTable.h"
#include "app/Settings/InputControllers/KRDynamicMenu.h"
#include "app/Settings/InputControllers/KRDynamicMenuInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// The frame is set on the containing view only; the parts added to it get no frame of their own
// here.
constexpr double kWidth = 260, kHeight = 150;
}  // namespace

// The parts are gathered in a local struct and moved into settings_ once the inputs are connected.
// bindContents reads settings_, so it has to come after that move.
void KRDataColumnQXBinTable::loadSettingsView() {
    KRDataColumnCollapserOpen::loadSettingsView();
    auto s = std::make_unique<SettingsView>();
    s->view = std::make_shared<platform::View>();
    s->view->setFrameSize(kWidth, kHeight);
    s->timeOption = std::make_shared<platform::PopUpButton>();
    s->timeOption->addItemWithTitle("Time of the group", kFollowParentTime);
    s->timeOption->addItemWithTitle("Own time", kOwnTime);
    s->overwriteTime = std::make_shared<platform::TextField>();
    s->tableName = std::make_shared<KRDynamicMenu>();
    // The contents table starts without callbacks; bindContents supplies them once the view has
    // its place in settings_.
    s->contents = std::make_unique<KRContentsTable>(nullptr, nullptr);
    const std::vector<std::shared_ptr<platform::View>> parts = {s->timeOption, s->overwriteTime, s->tableName,
                                                                 s->contents->table()};
    for (const auto& v : parts) s->view->addSubview(v);
    timeOption_->connectPopUpMenu(s->timeOption);
    overwriteTime_->connectField(s->overwriteTime);
    tableName_->setPopUpMenu(s->tableName);
    settings_ = std::move(s);
    bindContents();
    setViewInsideToggleView(settings_->view);
}

void KRDataColumnQXBinTable::bindContents() {
    // Both callbacks capture this subgroup, so the table has to be bound again whenever the view
    // passes to another one.
    settings_->contents->bind([this] { return numberOfRowsInTableView(); },
                              [this](const std::string& id, int64_t row) { return objectValueForTableColumnRow(id, row); });
}

void KRDataColumnQXBinTable::moveUIFrom(KRDependencyBase* other) {
    auto* from = dynamic_cast<KRDataColumnQXBinTable*>(other);
    if (!from) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + (other ? other->className() : std::string("nil")));
        return;
    }
    // A source whose view was never loaded has nothing to give, so this subgroup keeps whatever
    // view it has.
    if (from == this || !from->settings_) return;
    timeOption_->moveUIFrom(from->timeOption_.get());
    overwriteTime_->moveUIFrom(from->overwriteTime_.get());
    tableName_->moveUIFrom(from->tableName_.get());
    // The move leaves the source's settings_ null, which makes its later updateParent calls do
    // nothing.
    settings_ = std::move(from->settings_);
    // Until this call the moved contents table would still ask the source subgroup for its rows.
    bindContents();
    KRDataColumnCollapserOpen::moveUIFrom(other);
}

void KRDataColumnQXBinTable::disconnectUI() {
    settings_.reset();
    KRDataColumnCollapserOpen::disconnectUI();
}

void KRDataColumnQXBinTable::updateParent() {
    // Model changes call this whether or not a panel is loaded, hence the test.
    if (settings_) settings_->contents->reload();
}
