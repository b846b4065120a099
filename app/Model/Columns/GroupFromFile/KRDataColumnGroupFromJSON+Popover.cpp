// The JSON group's detail popover, where the columns are defined: an editor
// of its own, started from a copy of the group's definitions and showing
// the file's JSON; what it holds when the popover closes is adopted (one
// undo step, then a conversion) only when it differs from the group's.
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromJSON.h"
#include "app/Model/Columns/GroupFromFile/KRDrawnTableView.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroup_ParsePropertyList.h"
#include "app/Model/Columns/GroupFromFile/KRJSONTreeRows.h"
#include "platform/UI/Button.h"
#include "platform/UI/TableView.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"
#include "shared/Support/ViewList/VQViewList.h"

void KRDataColumnGroupFromJSON::openDataFile(const std::string& path) {
    KRDataColumnGroupFromFile::openDataFile(path);
    const SettingsView* s = settingsView();
    showDetails(s ? s->details.get() : nullptr);
}

namespace {
// The popover's parts from the top: the tree, the add button, the entries, the preview.
constexpr double kWidth = 380, kProblem = 18, kTree = 170, kButton = 26, kEntries = 200, kPreview = 120, kGap = 4;
}  // namespace

KRDataColumnGroupFromJSON::DetailView::DetailView() = default;
KRDataColumnGroupFromJSON::DetailView::~DetailView() = default;

std::shared_ptr<platform::View> KRDataColumnGroupFromJSON::loadPopoverView() {
    auto d = std::make_unique<DetailView>();
    d->view = std::make_shared<platform::View>();
    d->tree = std::make_unique<KRJSONTreeRows>();
    d->preview = std::make_shared<KRDrawnTableView>(std::vector<std::string>{"#"});
    d->preview->setAccessibilityLabel("Preview");
    d->add = std::make_shared<platform::Button>();
    d->add->setTitle("Add");
    d->add->setAccessibilityLabel("Add Path");
    d->entries = std::make_shared<VQViewList>();
    d->entries->setAccessibilityLabel("Paths");
    // Says why the tree is empty; red, hidden while there is a tree.
    d->problem = platform::TextField::labelWithString("");
    d->problem->setTextColor(platform::TextColor::systemRed());
    d->problem->setAccessibilityLabel("JSON Problem");
    d->problem->setHidden(true);
    // The toolkit's y runs upwards: the preview at the bottom, the tree on top.
    double y = kGap;
    const std::pair<std::shared_ptr<platform::View>, double> parts[] = {
        {d->preview, kPreview}, {d->entries, kEntries}, {d->add, kButton}, {d->tree->table(), kTree},
        {d->problem, kProblem}};
    for (const auto& [part, height] : parts) {
        part->setFrame({kGap, y, kWidth - 2 * kGap, height});
        d->view->addSubview(part);
        y += height + kGap;
    }
    d->view->setFrameSize(kWidth, y);
    detailView_ = std::move(d);
    addToDetailView(*detailView_);
    return detailView_->view;
}

void KRDataColumnGroupFromJSON::setupPopover() {
    parserWithUI_ = makeDetailEditor();
    // Its edits are undo steps of the group.
    parserWithUI_->setUsedInside(this);
    if (!detailView_) return;
    parserWithUI_->connectViews(detailView_->preview, detailView_->add, detailView_->entries);
    parserWithUI_->connectProblemField(detailView_->problem);
    detailView_->tree->bind(&parserWithUI_->viewer());
}

void KRDataColumnGroupFromJSON::clearPopoverView() {
    std::shared_ptr<KRDataColumnGroup_ParsePropertyList> edited = std::move(parserWithUI_);
    if (detailView_) detailView_->tree->bind(nullptr);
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
