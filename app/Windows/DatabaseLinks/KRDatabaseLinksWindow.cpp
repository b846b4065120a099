#include "app/Windows/DatabaseLinks/KRDatabaseLinksWindow.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "app/Foundation/Shell/KRPreferencesController.h"
#include "app/Foundation/Utilities/DataBaseLink/KRDataBaseManager.h"
#include "app/Foundation/Views/KRTextRowsView.h"
#include "app/Windows/Panels/KRPanelContent.h"

namespace {

using platform::GraphicsRect;
using Field = KRDataBaseManagerWindow::Field;

constexpr double kWidth = 980, kHeight = 800;
constexpr double kLeft = 204;            // where the right part begins, right of the links
constexpr double kLabel = 112;           // the width of a label before its field
constexpr double kSecondColumn = 584;    // the second column of fields
constexpr double kLine = 28;             // from one line of fields to the next
constexpr double kBottomRoom = 48;       // the buttons along the bottom, and the window's menu bar

// A rectangle given by its distance down from the top of the content.
GraphicsRect down(double x, double fromTop, double width, double height) {
    return {x, kHeight - fromTop - height, width, height};
}

double line(int n) { return 36 + n * kLine; }

std::shared_ptr<platform::TextField> label(const std::string& text, const GraphicsRect& frame) {
    return KRPanelContent::label(text, frame);
}

std::shared_ptr<KRTextRowsView> list(const GraphicsRect& frame, double detailColumn) {
    auto rows = std::make_shared<KRTextRowsView>();
    rows->setFrame(frame);
    rows->setDetailColumn(detailColumn);
    return rows;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string one;
    while (std::getline(in, one)) lines.push_back(one);
    return lines;
}

}  // namespace

KRDatabaseLinksWindow::~KRDatabaseLinksWindow() {
    if (timer_) platform::RunLoop::main().cancel(timer_);
    for (const auto& control : controls_) control->setTarget(nullptr);
}

KRDatabaseLinksWindow& KRDatabaseLinksWindow::shared() {
    // Never destroyed: its window may still be on the display when static objects go.
    static auto* window = new KRDatabaseLinksWindow();
    return *window;
}

bool KRDatabaseLinksWindow::isShown() const { return window_ && window_->isVisible() && !window_->isClosed(); }

std::string KRDatabaseLinksWindow::hidden(const std::string& secret) {
    platform::TextField field;
    field.setSecure(true);
    field.setStringValue(secret);
    return field.displayedText();
}

int KRDatabaseLinksWindow::messageLineFor(const std::string& control) {
    if (control == "phpPath" || control == "addDatabase") return 0;
    if (control == "listOfUsers" || control == "listOfTables") return 2;
    return 1;
}

void KRDatabaseLinksWindow::show(const std::filesystem::path& scriptTemplate) {
    if (!model_) model_ = std::make_shared<KRDataBaseManagerWindow>(KRDataBaseManager::sharedManager());
    model_->setScriptTemplate(scriptTemplate);
    if (!window_ || window_->isClosed()) build();
    model_->showWindow();
    alertsShown_ = model_->alerts().size();
    messageTexts_ = {};
    showFields();
    shown_.clear();
    follow();
    window_->orderFront();
    window_->makeFirstResponder(content_.get());
    if (!timer_)
        timer_ = platform::RunLoop::main().scheduleTimer(std::chrono::milliseconds(100), [this] { follow(); }, true);
}

void KRDatabaseLinksWindow::close() {
    // An installation still running stops with the window.
    if (model_) model_->cancelUpload();
    if (timer_) platform::RunLoop::main().cancel(timer_);
    timer_ = 0;
    // What is typed and not entered is dropped, as the field's Escape drops it.
    for (const auto& typed : fields_)
        if (typed && typed->isEditing()) typed->abortEditing();
    if (window_ && !window_->isClosed()) window_->close();
}

// ---- the view tree ---------------------------------------------------------------------------------

std::shared_ptr<platform::TextField> KRDatabaseLinksWindow::field(Field f, const GraphicsRect& frame, bool secure) {
    auto made = std::make_shared<platform::TextField>();
    made->setFrame(frame);
    made->setSecure(secure);
    made->setTarget(this);
    made->setAction("fieldEdited:");
    made->setTag(static_cast<int>(f));
    fields_[static_cast<size_t>(f)] = made;
    controls_.push_back(made);
    content_->addSubview(made);
    return made;
}

void KRDatabaseLinksWindow::build() {
    for (const auto& control : controls_) control->setTarget(nullptr);
    controls_.clear();
    window_ = std::make_shared<platform::Window>();
    window_->setTitle("Database Links");
    window_->setFrame({0, 0, kWidth, kHeight});
    content_ = std::make_shared<KRPanelContent>([this] { close(); });
    content_->setFrame({0, 0, kWidth, kHeight});
    window_->setContentView(content_);

    content_->addSubview(label("Links", down(12, 10, 180, 20)));
    links_ = list(down(12, 34, 180, kHeight - 34 - kBottomRoom - 24), 0);
    links_->setRows([this] {
        std::vector<KRTextRowsView::Row> rows;
        for (const auto& link : model_->databaseList()) {
            const platform::PropertyList* name = link.get("Name");
            rows.push_back({0, KRTextRowsView::Row::Disclosure::None, name && name->isString() ? name->asString() : "", {}});
        }
        return rows;
    });
    links_->setSelectionChanged([this](std::optional<int64_t> row) {
        if (!row || *row == model_->selectedDatabaseNumber()) return;
        model_->selectDatabase(static_cast<int32_t>(*row));
        showFields();
    });
    content_->addSubview(links_);
    const struct { const char* title; const char* action; double x; } linkButtons[] = {
        {"Add Link", "addDatabase:", 12}, {"Remove", "removeDatabase:", 104}};
    for (const auto& b : linkButtons) {
        auto button = KRPanelContent::button(b.title, down(b.x, kHeight - 46, 88, 28), this, b.action);
        controls_.push_back(button);
        content_->addSubview(button);
    }
    buildLinkPart();
    buildInstallPart();
    buildListsPart();
    buildLogPart();
    auto closeButton = KRPanelContent::button("Close", down(kWidth - 92, kHeight - 40, 80, 28), this, "closeWindow:");
    controls_.push_back(closeButton);
    content_->addSubview(closeButton);
    content_->keepToTopAbove(kBottomRoom);
}

void KRDatabaseLinksWindow::buildLinkPart() {
    content_->addSubview(label("Link name", down(kLeft, line(-1), kLabel, 22)));
    linkName_ = std::make_shared<platform::TextField>();
    linkName_->setFrame(down(kLeft + kLabel, line(-1), 250, 22));
    linkName_->setTarget(this);
    linkName_->setAction("renameDatabase:");
    controls_.push_back(linkName_);
    content_->addSubview(linkName_);
    content_->addSubview(label("Script address", down(kLeft, line(0), kLabel, 22)));
    field(Field::PHP, down(kLeft + kLabel, line(0), 520, 22));
    reload_ = KRPanelContent::button("Reload", down(kLeft + kLabel + 530, line(0) - 3, 90, 28), this, "reloadInformation:");
    controls_.push_back(reload_);
    content_->addSubview(reload_);
    content_->addSubview(label("Master secret", down(kLeft, line(1), kLabel, 22)));
    field(Field::MasterSecret, down(kLeft + kLabel, line(1), 250, 22), true);
    status_ = label("", down(kLeft + kLabel + 262, line(1), 400, 22));
    content_->addSubview(status_);
    messages_[0] = label("", down(kLeft, line(2), kWidth - kLeft - 12, 20));
    content_->addSubview(messages_[0]);
}

void KRDatabaseLinksWindow::buildInstallPart() {
    content_->addSubview(label("Install the link script by FTP, for this database account:",
                               down(kLeft, line(3), kWidth - kLeft - 12, 20)));
    const double wide = kSecondColumn - kLeft - kLabel - 12, second = kWidth - kSecondColumn - kLabel - 12;
    const struct {
        const char* title;
        Field field;
        bool secure;
        bool right;
        int row;
    } fields[] = {
        {"FTP host", Field::FTPAddress, false, false, 4},       {"FTP account", Field::FTPName, false, true, 4},
        {"FTP password", Field::FTPPassword, true, false, 5},   {"Remote path", Field::FTPPath, false, true, 5},
        {"Database host", Field::DatabaseHost, false, true, 6}, {"Database name", Field::DatabaseName, false, false, 7},
        {"Database user", Field::DatabaseUser, false, true, 7}, {"DB password", Field::DatabasePassword, true, false, 8},
    };
    for (const auto& f : fields) {
        const double x = f.right ? kSecondColumn : kLeft;
        content_->addSubview(label(f.title, down(x, line(f.row), kLabel, 22)));
        field(f.field, down(x + kLabel, line(f.row), f.right ? second : wide, 22), f.secure);
    }
    content_->addSubview(label("Database type", down(kLeft, line(6), kLabel, 22)));
    databaseType_ = std::make_shared<platform::PopUpButton>();
    databaseType_->setFrame(down(kLeft + kLabel, line(6) - 1, wide, 24));
    for (const std::string& type : KRDataBaseManagerWindow::databaseTypes()) databaseType_->addItemWithTitle(type);
    databaseType_->setTarget(this);
    databaseType_->setAction("databaseTypeChosen:");
    controls_.push_back(databaseType_);
    content_->addSubview(databaseType_);
    install_ = KRPanelContent::button("Install Script", down(kSecondColumn, line(8) - 3, 130, 28), this, "uploadLink:");
    controls_.push_back(install_);
    content_->addSubview(install_);
    uploadStatus_ = label("", down(kSecondColumn + 140, line(8), kWidth - kSecondColumn - 152, 22));
    content_->addSubview(uploadStatus_);
    messages_[1] = label("", down(kLeft, line(9), kWidth - kLeft - 12, 20));
    content_->addSubview(messages_[1]);
}

void KRDatabaseLinksWindow::buildListsPart() {
    const double top = line(10) + 4, height = 170, gap = 12;
    const double width = (kWidth - kLeft - 12 - 2 * gap) / 3;
    const double xTables = kLeft, xColumns = kLeft + width + gap, xUsers = kLeft + 2 * (width + gap);
    content_->addSubview(label("Tables (✓ the selected user may read it)", down(xTables, top, width, 20)));
    content_->addSubview(label("Columns of the selected table", down(xColumns, top, width, 20)));
    content_->addSubview(label("Users and their secrets", down(xUsers, top, width, 20)));
    tables_ = list(down(xTables, top + 22, width, height), width - 30);
    tables_->setRows([this] {
        std::vector<KRTextRowsView::Row> rows;
        for (int64_t r = 0; r < model_->numberOfTableRows(); ++r) {
            const int state = model_->includeState(r);
            rows.push_back({0, KRTextRowsView::Row::Disclosure::None, model_->tablesThatAreListed()[size_t(r)],
                            state == 1 ? "✓" : state == -1 ? "–" : ""});
        }
        return rows;
    });
    tables_->setSelectionChanged([this](std::optional<int64_t> row) {
        model_->setSelectedTables(row ? std::set<int64_t>{*row} : std::set<int64_t>{});
        shown_.clear();
    });
    columns_ = list(down(xColumns, top + 22, width, height), width * 0.55);
    columns_->setRows([this] {
        std::vector<KRTextRowsView::Row> rows;
        for (int64_t r = 0; r < model_->numberOfColumnRows(); ++r) {
            const std::string key = model_->columnCell("Key", r);
            rows.push_back({0, KRTextRowsView::Row::Disclosure::None, model_->columnCell("Name", r),
                            model_->columnCell("Type", r) + (key.empty() ? "" : ", key")});
        }
        return rows;
    });
    users_ = list(down(xUsers, top + 22, width, height), width * 0.5);
    users_->setRows([this] {
        std::vector<KRTextRowsView::Row> rows;
        for (int64_t r = 0; r + 1 < model_->numberOfUserRows(); ++r)
            rows.push_back({0, KRTextRowsView::Row::Disclosure::None, model_->userCell("Name", r),
                            hidden(model_->userCell("Secret", r))});
        return rows;
    });
    users_->setSelectionChanged([this](std::optional<int64_t> row) {
        model_->setSelectedUsers(row ? std::set<int64_t>{*row} : std::set<int64_t>{});
        shown_.clear();
    });
    for (const auto& rows : {tables_, columns_, users_}) content_->addSubview(rows);

    const double below = top + 22 + height + 6;
    include_ = std::make_shared<platform::Button>();
    include_->setImageName("Check Box");
    include_->setTitle("The selected user may read the selected table");
    include_->setFrame(down(xTables, below, 2 * width, 22));
    include_->setTarget(this);
    include_->setAction("includeChanged:");
    controls_.push_back(include_);
    content_->addSubview(include_);
    newUser_ = std::make_shared<platform::TextField>();
    // Add User takes the name typed here.
    newUser_->setFrame(down(xUsers, below, width - 178, 22));
    content_->addSubview(newUser_);
    const struct { const char* title; const char* action; double x; } userButtons[] = {
        {"Add User", "addUser:", xUsers + width - 172}, {"Remove", "removeUser:", xUsers + width - 86}};
    for (const auto& b : userButtons) {
        auto button = KRPanelContent::button(b.title, down(b.x, below - 3, 84, 28), this, b.action);
        controls_.push_back(button);
        content_->addSubview(button);
    }
    messages_[2] = label("", down(kLeft, below + 26, kWidth - kLeft - 12, 20));
    content_->addSubview(messages_[2]);
}

void KRDatabaseLinksWindow::buildLogPart() {
    const double top = line(10) + 4 + 22 + 170 + 6 + 50;
    logRequests_ = std::make_shared<platform::Button>();
    logRequests_->setImageName("Check Box");
    logRequests_->setTitle("Log requests");
    logRequests_->setFrame(down(kLeft, top, 140, 22));
    logRequests_->setTarget(this);
    logRequests_->setAction("toggleLogRequests:");
    controls_.push_back(logRequests_);
    content_->addSubview(logRequests_);
    auto clear = KRPanelContent::button("Clear", down(kLeft + 150, top - 3, 80, 28), this, "clearLog:");
    resend_ = KRPanelContent::button("Resend", down(kLeft + 236, top - 3, 80, 28), this, "getRequest:");
    for (const auto& button : {clear, resend_}) {
        controls_.push_back(button);
        content_->addSubview(button);
    }
    const double listHeight = kHeight - top - 26 - kBottomRoom - 24;
    const double logWidth = (kWidth - kLeft - 12) * 0.62;
    log_ = list(down(kLeft, top + 26, logWidth, listHeight), 190);
    log_->setRows([this] {
        std::vector<KRTextRowsView::Row> rows;
        for (int64_t r = 0; r < model_->numberOfLogRows(); ++r) {
            std::string when = model_->logCell("Time", r) + "  " + model_->logCell("Duration", r);
            const std::string failed = model_->logCell("Worked", r);
            when += "  " + (failed.empty() ? model_->logCell("Size", r) : failed);
            rows.push_back({0, KRTextRowsView::Row::Disclosure::None, when, model_->logCell("Request", r)});
        }
        return rows;
    });
    log_->setSelectionChanged([this](std::optional<int64_t> row) {
        model_->setSelectedLogRows(row ? std::set<int64_t>{*row} : std::set<int64_t>{});
        shown_.clear();
    });
    response_ = list(down(kLeft + logWidth + 8, top + 26, kWidth - kLeft - 12 - logWidth - 8, listHeight), 0);
    response_->setRows([this] {
        std::vector<KRTextRowsView::Row> rows;
        for (const std::string& text : linesOf(model_->responseText()))
            rows.push_back({0, KRTextRowsView::Row::Disclosure::None, text, {}});
        return rows;
    });
    content_->addSubview(log_);
    content_->addSubview(response_);
}

// ---- the model shown -------------------------------------------------------------------------------

void KRDatabaseLinksWindow::showFields() {
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i] && !fields_[i]->isEditing()) fields_[i]->setStringValue(model_->field(static_cast<Field>(i)));
    const auto& links = model_->databaseList();
    const int32_t selected = model_->selectedDatabaseNumber();
    const bool valid = selected >= 0 && static_cast<size_t>(selected) < links.size();
    const platform::PropertyList* name = valid ? links[size_t(selected)].get("Name") : nullptr;
    if (!linkName_->isEditing()) linkName_->setStringValue(name && name->isString() ? name->asString() : "");
    links_->selectRow(valid ? std::optional<int64_t>(selected) : std::nullopt);
    const std::vector<std::string> types = KRDataBaseManagerWindow::databaseTypes();
    for (size_t i = 0; i < types.size(); ++i)
        if (types[i] == model_->field(Field::DatabaseType)) databaseType_->selectItemAtIndex(static_cast<int>(i));
    tables_->selectRow(std::nullopt);
    users_->selectRow(std::nullopt);
    log_->selectRow(std::nullopt);
    if (content_) content_->setNeedsDisplay();
}

std::string KRDatabaseLinksWindow::linkMessage() const { return messageTexts_[0]; }
std::string KRDatabaseLinksWindow::installMessage() const { return messageTexts_[1]; }
std::string KRDatabaseLinksWindow::listsMessage() const { return messageTexts_[2]; }

// A new message of the model replaces the one on its line; an action the
// user takes again clears the lines first.
void KRDatabaseLinksWindow::showMessages() {
    const auto& alerts = model_->alerts();
    for (; alertsShown_ < alerts.size(); ++alertsShown_)
        messageTexts_[size_t(messageLineFor(alerts[alertsShown_].control))] = alerts[alertsShown_].text;
    for (size_t i = 0; i < messages_.size(); ++i) {
        messages_[i]->setStringValue(messageTexts_[i]);
        messages_[i]->setTextColor(platform::TextColor::systemRed());
    }
}

void KRDatabaseLinksWindow::showStatus() {
    status_->setStringValue(model_->reloading()                ? "Asking the script for its tables and users…"
                            : model_->changingUserList()       ? "Changing the users…"
                            : model_->changingTable()          ? "Changing what the users may read…"
                            : model_->currentCombo().empty()   ? "A script address and a master secret show the tables."
                            : model_->numberOfTableRows() > 0 ? std::to_string(model_->numberOfTableRows()) + " tables"
                                                               : "");
    const std::string& result = model_->lastUploadResult();
    uploadStatus_->setStringValue(model_->busyCopying() ? "Installing…"
                                  : result == "None"    ? "The script was installed."
                                  : result == "Cancelled" ? "The installation was stopped."
                                  : result.empty()      ? ""
                                                        : result + ": the script was not installed.");
    if (!result.empty() && result != "None") uploadStatus_->setTextColor(platform::TextColor::systemRed());
    else uploadStatus_->setDefaultTextColor();
    reload_->setEnabled(!model_->reloading());
    install_->setEnabled(!model_->busyCopying());
    resend_->setEnabled(model_->resendEnabled());
    const std::string user = selectedUser(), table = selectedTable();
    include_->setEnabled(!user.empty() && !table.empty());
    const auto readable = model_->accessFor(user);
    include_->setState(std::find(readable.begin(), readable.end(), table) != readable.end() ? platform::Button::kOn
                                                                                            : platform::Button::kOff);
    logRequests_->setState(KRDataBaseManager::sharedManager()->shouldLogRequests() ? platform::Button::kOn
                                                                                   : platform::Button::kOff);
}

std::string KRDatabaseLinksWindow::selectedUser() const {
    const std::optional<int64_t> row = users_ ? users_->selectedRow() : std::nullopt;
    return row && *row + 1 < model_->numberOfUserRows() ? model_->userCell("Name", *row) : std::string();
}

std::string KRDatabaseLinksWindow::selectedTable() const {
    const std::optional<int64_t> row = tables_ ? tables_->selectedRow() : std::nullopt;
    return row && *row < model_->numberOfTableRows() ? model_->tablesThatAreListed()[size_t(*row)] : std::string();
}

std::string KRDatabaseLinksWindow::signature() const {
    std::ostringstream s;
    s << model_->reloading() << model_->busyCopying() << model_->changingUserList() << model_->changingTable()
      << model_->currentlyLoadingRequest() << '|' << model_->lastUploadResult() << '|' << model_->alerts().size()
      << '|' << model_->numberOfTableRows() << '|' << model_->numberOfUserRows() << '|'
      << model_->numberOfColumnRows() << '|' << model_->numberOfLogRows() << '|' << model_->logReloads() << '|'
      << model_->responseText().size() << '|' << model_->databaseList().size() << '|' << model_->field(Field::MasterSecret).size();
    for (int64_t r = 0; r < model_->numberOfTableRows(); ++r) s << model_->includeState(r);
    return s.str();
}

void KRDatabaseLinksWindow::follow() {
    if (!window_ || window_->isClosed()) {
        if (timer_) platform::RunLoop::main().cancel(timer_);
        timer_ = 0;
        return;
    }
    // Escape closes the window whenever no field is being edited.
    if (!window_->firstResponder()) window_->makeFirstResponder(content_.get());
    const std::string now = signature();
    if (now == shown_) return;
    // A master secret made up by the installation shows (as bullets) in its field.
    if (auto& secret = fields_[size_t(Field::MasterSecret)];
        !secret->isEditing() && secret->stringValue() != model_->field(Field::MasterSecret))
        secret->setStringValue(model_->field(Field::MasterSecret));
    shown_ = now;
    showMessages();
    showStatus();
    content_->setNeedsDisplay();
}

void KRDatabaseLinksWindow::performAction(const std::string& action, platform::ActionSender& sender) {
    if (!model_) return;
    // A new action of the user: the messages of the last one go.
    if (action != "closeWindow:") messageTexts_ = {};
    if (action == "fieldEdited:") {
        const size_t index = static_cast<size_t>(sender.tag());
        if (index < fields_.size() && fields_[index])
            model_->editField(static_cast<Field>(index), fields_[index]->stringValue());
    } else if (action == "databaseTypeChosen:") {
        model_->editField(Field::DatabaseType, databaseType_->titleOfSelectedItem());
    } else if (action == "renameDatabase:") {
        // An empty name is no name: Remove takes a link away.
        if (!linkName_->stringValue().empty()) model_->renameDatabase(model_->selectedDatabaseNumber(), linkName_->stringValue());
    } else if (action == "addDatabase:") {
        model_->addDatabase();
        showFields();
    } else if (action == "removeDatabase:") {
        if (model_->databaseList().size() > 1) model_->renameDatabase(model_->selectedDatabaseNumber(), "");
        else messageTexts_[0] = "The last link stays: change its fields instead.";
        showFields();
    } else if (action == "reloadInformation:") {
        model_->reloadInformation();
    } else if (action == "uploadLink:") {
        model_->uploadLink();
    } else if (action == "includeChanged:") {
        const std::optional<int64_t> table = tables_->selectedRow();
        if (table) model_->setInclude(*table, include_->state() == platform::Button::kOn);
    } else if (action == "addUser:") {
        const std::string name = newUser_->stringValue();
        if (name.empty()) {
            messageTexts_[2] = "Type the new user's name first.";
        } else if (!model_->userNames()) {
            messageTexts_[2] = "The link's users are not known yet: reload first.";
        } else {
            model_->editUserName(model_->numberOfUserRows() - 1, name);
            if (model_->changingUserList()) newUser_->setStringValue("");
        }
    } else if (action == "removeUser:") {
        if (const std::optional<int64_t> row = users_->selectedRow()) {
            model_->editUserName(*row, "");
            users_->selectRow(std::nullopt);
        } else {
            messageTexts_[2] = "Select the user to remove.";
        }
    } else if (action == "toggleLogRequests:") {
        model_->toggleLogRequests(logRequests_->state() == platform::Button::kOn);
    } else if (action == "clearLog:") {
        model_->clearLog();
        log_->selectRow(std::nullopt);
    } else if (action == "getRequest:") {
        model_->getRequest();
    } else if (action == "closeWindow:") {
        close();
        return;
    }
    // The links (never their secrets) are in the settings: written to the file at once.
    KRPreferencesController::sharedPreferences().store();
    shown_.clear();
    follow();
    if (window_ && action != "fieldEdited:") window_->makeFirstResponder(content_.get());
}
