// The JSON group's detail popover, where the columns are defined: an editor
// of its own, started from a copy of the group's definitions and showing
// the file's JSON; what it holds when the popover closes is adopted (one
// undo step, then a conversion) only when it differs from the group's.
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromJSON.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroup_ParsePropertyList.h"
#include "platform/UI/Button.h"
#include "platform/UI/TableView.h"
#include "platform/UI/View.h"
#include "shared/Support/ViewList/VQViewList.h"

void KRDataColumnGroupFromJSON::openDataFile(const std::string& path) {
    KRDataColumnGroupFromFile::openDataFile(path);
    const SettingsView* s = settingsView();
    showDetails(s ? s->details.get() : nullptr);
}

std::shared_ptr<platform::View> KRDataColumnGroupFromJSON::loadPopoverView() {
    auto d = std::make_unique<DetailView>();
    d->view = std::make_shared<platform::View>();
    d->preview = std::make_shared<platform::TableView>(std::vector<std::string>{"#"});
    d->add = std::make_shared<platform::Button>();
    d->add->setTitle("Add");
    d->entries = std::make_shared<VQViewList>();
    d->view->addSubview(d->entries);
    d->view->addSubview(d->preview);
    d->view->addSubview(d->add);
    detailView_ = std::move(d);
    addToDetailView(*detailView_);
    return detailView_->view;
}

void KRDataColumnGroupFromJSON::setupPopover() {
    parserWithUI_ = makeDetailEditor();
    // Its edits are undo steps of the group.
    parserWithUI_->setUsedInside(this);
    if (detailView_) parserWithUI_->connectViews(detailView_->preview, detailView_->add, detailView_->entries);
}

void KRDataColumnGroupFromJSON::clearPopoverView() {
    std::shared_ptr<KRDataColumnGroup_ParsePropertyList> edited = std::move(parserWithUI_);
    if (edited) {
        edited->disconnectUI();
        adoptEditedDefinitions(*edited);
        edited->setDocument(nullptr);
    }
    detailView_.reset();
}

std::optional<std::string> KRDataColumnGroupFromJSON::keyForObject(const KRDependencyBase& object) {
    if (&object == this) return std::string("self");
    if (&object == parserWithUI_.get()) return std::string("JSON Entries");
    return std::nullopt;
}

KRDependencyBase* KRDataColumnGroupFromJSON::targetForKey(const std::string& key) {
    if (key == "self") return this;
    // Steps of an editor that has closed since reach the group, which lets them go.
    if (key == "JSON Entries") return parserWithUI_ ? static_cast<KRDependencyBase*>(parserWithUI_.get()) : this;
    return nullptr;
}
