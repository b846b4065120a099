/*
 * Stacks a group's controls in one view and answers the check list inside it through callbacks
 * supplied by the group. The constructor makes the controls that every panel has, the add methods
 * append further rows in call order, and finish() appends the fixed controls and gives all rows
 * their positions, so rows are added before it. bind() then connects the list and the action
 * buttons to a group. From there the table's questions go through the data source methods to
 * source_, which can be swapped by binding again.
 */
#include "app/Model/Columns/KRLinkedGroupPanel.h"

#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"

namespace {
constexpr double kListHeight = 120;
}  // namespace

KRLinkedGroupPanel::KRLinkedGroupPanel(std::vector<std::string> columns)
    : view_(std::make_shared<platform::View>()),
      checkList_(std::make_shared<platform::TableView>(std::move(columns))),
      summary_(std::make_shared<platform::TextField>()),
      refresh_(std::make_shared<platform::Button>()),
      timerStatus_(std::make_shared<platform::ProgressIndicator>()) {
    view_->setFrameSize(kWidth, 0);
    summary_->setEditable(false);
    refresh_->setTitle("Refresh");
    refresh_->setAction("refresh:");
    buttons_.push_back(refresh_);
    timerStatus_->setHidden(true);
}

// The list is shared and may outlive the panel, which it holds as a plain pointer since bind();
// clearing it keeps the table from asking a destroyed object.
KRLinkedGroupPanel::~KRLinkedGroupPanel() { checkList_->setDataSource(nullptr); }

void KRLinkedGroupPanel::addReloadRows(const ReloadSettings& settings) {
    settings.saveColumns.connectButton(addCheckBox("Save Columns"));
    settings.reloadAutomatically.connectButton(addCheckBox("Reload Automatically"));
    settings.timedReload.connectButton(addCheckBox("Timed Reload"));
    settings.timeForReload.connectField(addField("Time for Reload"));
}

void KRLinkedGroupPanel::moveReloadUI(const ReloadSettings& to, const ReloadSettings& from) {
    to.timeForReload.moveUIFrom(&from.timeForReload);
    to.saveColumns.moveUIFrom(&from.saveColumns);
    to.reloadAutomatically.moveUIFrom(&from.reloadAutomatically);
    to.timedReload.moveUIFrom(&from.timedReload);
}

// The order of stacked_ is the order from top to bottom. The height is stored in the view itself,
// where finish() reads it back.
void KRLinkedGroupPanel::place(const std::shared_ptr<platform::View>& v, double height) {
    stacked_.push_back(v);
    view_->addSubview(v);
    v->setFrameSize(kWidth - 8, height);
}

std::shared_ptr<platform::TextField> KRLinkedGroupPanel::addField(const std::string& label) {
    auto f = std::make_shared<platform::TextField>();
    fields_.emplace_back(label, f);
    place(f, kRowHeight);
    return f;
}

std::shared_ptr<platform::Button> KRLinkedGroupPanel::addCheckBox(const std::string& title) {
    auto b = std::make_shared<platform::Button>();
    b->setTitle(title);
    place(b, kRowHeight);
    return b;
}

std::shared_ptr<platform::Button> KRLinkedGroupPanel::addButton(const std::string& title, const std::string& action) {
    auto b = std::make_shared<platform::Button>();
    b->setTitle(title);
    b->setAction(action);
    buttons_.push_back(b);
    place(b, kRowHeight);
    return b;
}

void KRLinkedGroupPanel::finish() {
    place(checkList_, kListHeight);
    place(summary_, kRowHeight);
    place(refresh_, kRowHeight);
    place(timerStatus_, 8);
    // Stacked from the top: the toolkit's y runs upwards.
    double height = 0;
    // Each row takes its height plus a gap of 4. The fixed controls need 124 + 28 + 28 + 12 = 192;
    // one check box above them makes 220, puts the box at y 192 and the list at 68, and the
    // indicator ends at 0.
    for (const auto& v : stacked_) height += v->height() + 4;
    view_->setFrameSize(kWidth, height);
    double y = height;
    for (const auto& v : stacked_) {
        y -= v->height() + 4;
        v->setFrameOrigin({4, y});
    }
}

// The source is replaced before the reload, so the list reads the new group's rows. Check boxes
// are not in buttons_ and get no target here.
void KRLinkedGroupPanel::bind(Source source, platform::ControlTarget* target) {
    source_ = std::move(source);
    checkList_->setDataSource(target ? this : nullptr);
    for (const auto& b : buttons_) b->setTarget(target);
    checkList_->reloadData();
}

std::shared_ptr<platform::TextField> KRLinkedGroupPanel::field(const std::string& label) const {
    for (const auto& [l, f] : fields_)
        if (l == label) return f;
    return nullptr;
}

// Searches the stacked views, so check boxes are found too, and the refresh button once finish()
// has placed it. The first matching title wins.
std::shared_ptr<platform::Button> KRLinkedGroupPanel::button(const std::string& title) const {
    for (const auto& v : stacked_)
        if (auto b = std::dynamic_pointer_cast<platform::Button>(v); b && b->title() == title) return b;
    return nullptr;
}

int64_t KRLinkedGroupPanel::numberOfRowsInTableView(platform::TableView&) {
    return source_.rows ? source_.rows() : 0;
}

std::string KRLinkedGroupPanel::tableViewObjectValue(platform::TableView&, const std::string& column, int64_t row) {
    return source_.value ? source_.value(column, row) : std::string();
}

// Edits in other columns are dropped, and a text other than "1" switches the row off.
void KRLinkedGroupPanel::tableViewSetObjectValue(platform::TableView&, const std::string& text,
                                                 const std::string& column, int64_t row) {
    if (column == "Included" && source_.setIncluded) source_.setIncluded(column, row, text == "1");
}
