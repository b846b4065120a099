/*
 * Drives the link manager window: the model holds the links, users, tables and network state, and
 * this code copies them into the controls and turns button and field actions into model calls.
 * Actions arrive in performAction(), which changes the model, stores the settings and then forces
 * a refresh through follow(). The same follow() runs repeatedly while the window is up, comparing
 * a text signature of the model with the last one shown and redrawing only on a difference.
 * Messages come from two sources, the model's alerts and checks made here, and both end in
 * messageTexts_ before they reach the red lines.
 */
#include "app/Windows/DatabaseLinks/KRDatabaseLinksWindow.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "app/Foundation/Shell/KRPreferencesController.h"
#include "app/Foundation/Utilities/DataBaseLink/KRDataBaseManager.h"
#include "app/Foundation/Views/KRTextRowsView.h"
#include "app/Windows/Panels/KRPanelContent.h"
#include "platform/Pasteboard/Pasteboard.h"


// The bullets come from a throwaway secure text field, so they match what such a field on the
// window displays.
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

// The model outlives a closed window and is made once, while the controls are built again whenever
// the window is missing or closed.
void KRDatabaseLinksWindow::show(const std::filesystem::path& scriptTemplate) {
    if (!model_) model_ = std::make_shared<KRDataBaseManagerWindow>(KRDataBaseManager::sharedManager());
    model_->setScriptTemplate(scriptTemplate);
    if (!window_ || window_->isClosed()) build();
    model_->showWindow();
    // Alerts from an earlier showing count as seen: with 3 in the list this becomes 3, and the
    // next one, at index 3, is the first to be displayed.
    alertsShown_ = model_->alerts().size();
    messageTexts_ = {};
    showFields();
    // A signature always contains its separators, so it never equals the empty string and the
    // follow() below is sure to refresh.
    shown_.clear();
    follow();
    orderFrontFollowing([this] { follow(); });
}

void KRDatabaseLinksWindow::close() {
    // An installation still running stops with the window.
    if (model_) model_->cancelUpload();
    stopFollowing();
    // What is typed and not entered is dropped, as the field's Escape drops it.
    for (const auto& typed : fields_)
        if (typed && typed->isEditing()) typed->abortEditing();
    closeWindow();
}

// ---- the model shown -------------------------------------------------------------------------------

void KRDatabaseLinksWindow::showFields() {
    // A slot's index is the number of the model's Field, so the two must keep the same order.
    // Slots may be empty, and a field being typed in keeps its text.
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i] && !fields_[i]->isEditing()) fields_[i]->setStringValue(model_->field(static_cast<Field>(i)));
    const auto& links = model_->databaseList();
    const int32_t selected = model_->selectedDatabaseNumber();
    // The selected number may be negative or past the end; then no row is selected and the name is
    // blank.
    const bool valid = selected >= 0 && static_cast<size_t>(selected) < links.size();
    const platform::PropertyList* name = valid ? links[size_t(selected)].get("Name") : nullptr;
    if (!linkName_->isEditing()) linkName_->setStringValue(name && name->isString() ? name->asString() : "");
    links_->selectRow(valid ? std::optional<int64_t>(selected) : std::nullopt);
    const std::vector<std::string> types = KRDataBaseManagerWindow::databaseTypes();
    for (size_t i = 0; i < types.size(); ++i)
        if (types[i] == model_->field(Field::DatabaseType)) databaseType_->selectItemAtIndex(static_cast<int>(i));
    // Selections are row numbers of the link shown before, and would mark unrelated rows in this
    // one.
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
    // alertsShown_ is the index of the next unread alert. With 2 seen and 4 in the list, alerts 2
    // and 3 are taken; if both belong to one line, the later text stays.
    for (; alertsShown_ < alerts.size(); ++alertsShown_)
        messageTexts_[size_t(messageLineFor(alerts[alertsShown_].control))] = alerts[alertsShown_].text;
    // Runs even without new alerts, because the actions write to messageTexts_ directly or clear
    // it.
    for (size_t i = 0; i < messages_.size(); ++i) {
        messages_[i]->setStringValue(messageTexts_[i]);
        messages_[i]->setTextColor(platform::TextColor::systemRed());
    }
}

void KRDatabaseLinksWindow::showStatus() {
    // The first condition that holds wins, so work in progress hides the table count.
    status_->setStringValue(model_->reloading()                ? "Asking the script for its tables and users…"
                            : model_->changingUserList()       ? "Changing the users…"
                            : model_->changingTable()          ? "Changing what the users may read…"
                            : model_->currentCombo().empty()   ? "A script address and a master secret show the tables."
                            : model_->numberOfTableRows() > 0 ? std::to_string(model_->numberOfTableRows()) + " tables"
                                                               : "");
    // "None" is the result of a successful upload and the empty string means there is nothing to
    // report; other results except "Cancelled" are shown as the reason of a failure.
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
    const std::set<int64_t>& tables = tables_->selectedRows();
    include_->setEnabled(!users_->selectedRows().empty() && !tables.empty());
    // The state is 1 when the right is on throughout, -1 when it is mixed and 0 otherwise. A mixed
    // state draws the box as off, and only the title tells it apart.
    const int state = include_->isEnabled() ? model_->includeState(tables) : 0;
    include_->setState(state == 1 ? platform::Button::kOn : platform::Button::kOff);
    include_->setTitle(state == -1 ? "The selected users may read the selected tables (some may now)"
                                   : "The selected users may read the selected tables");
    logRequests_->setState(KRDataBaseManager::sharedManager()->shouldLogRequests() ? platform::Button::kOn
                                                                                   : platform::Button::kOff);
}

std::optional<int64_t> KRDatabaseLinksWindow::singleUser() const {
    const std::set<int64_t>& rows = users_->selectedRows();
    // The last row is the entry row for a new user, not a user. With 4 rows, 0 to 2 can be chosen,
    // while row 3 gives 3 + 1 >= 4 and is refused.
    if (rows.size() != 1 || *rows.begin() + 1 >= model_->numberOfUserRows()) return std::nullopt;
    return *rows.begin();
}

void KRDatabaseLinksWindow::userChosenForRenaming(int64_t row) {
    if (row + 1 >= model_->numberOfUserRows()) return;
    users_->selectRow(row);
    newUser_->setStringValue(model_->userCell("Name", row));
    window_->makeFirstResponder(newUser_.get());
}

// Whatever the window shows from the model must leave a trace here, or follow() returns early and
// the change stays off the screen. Of the response and the master secret only the lengths go in.
std::string KRDatabaseLinksWindow::signature() const {
    std::ostringstream s;
    s << model_->reloading() << model_->busyCopying() << model_->changingUserList() << model_->changingTable()
      << model_->currentlyLoadingRequest() << '|' << model_->lastUploadResult() << '|' << model_->alerts().size()
      << '|' << model_->numberOfTableRows() << '|' << model_->numberOfUserRows() << '|'
      << model_->numberOfColumnRows() << '|' << model_->numberOfLogRows() << '|' << model_->logReloads() << '|'
      << model_->responseText().size() << '|' << model_->databaseList().size() << '|' << model_->field(Field::MasterSecret).size();
    // Giving or taking a read right changes none of the counts above, so each table's state is
    // added.
    for (int64_t r = 0; r < model_->numberOfTableRows(); ++r) s << model_->includeState(r);
    return s.str();
}

void KRDatabaseLinksWindow::follow() {
    // The window may have gone by another way than close(); the timer then ends itself here.
    if (!window_ || window_->isClosed()) {
        stopFollowing();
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

void KRDatabaseLinksWindow::addUser() {
    const std::string name = newUser_->stringValue();
    if (name.empty()) {
        messageTexts_[2] = "Type the new user's name first.";
    } else if (!model_->userNames()) {
        messageTexts_[2] = "The link's users are not known yet: reload first.";
    } else {
        // Naming the last row, the empty entry row, is what adds a user. The typed name is cleared
        // only once the model has begun the change, so a refused one stays to be corrected.
        model_->editUserName(model_->numberOfUserRows() - 1, name);
        if (model_->changingUserList()) newUser_->setStringValue("");
    }
}

// The one selected user takes the name typed (checked by the model, which
// keeps the user's secret and what it may read).
void KRDatabaseLinksWindow::renameUser() {
    const std::string name = newUser_->stringValue();
    const std::optional<int64_t> row = singleUser();
    if (!row) {
        messageTexts_[2] = "Select the one user to rename.";
    } else if (name.empty()) {
        messageTexts_[2] = "Type the user's new name first.";
    } else if (name == model_->userCell("Name", *row)) {
        // Tested before the search for duplicates, which would find the user's own entry and blame
        // another user.
        messageTexts_[2] = "That is the user's name already.";
    } else if (std::find_if(model_->userNames()->begin(), model_->userNames()->end(), [&](const auto& user) {
                   const platform::PropertyList* other = user.get("Name");
                   return other && other->isString() && other->asString() == name;
               }) != model_->userNames()->end()) {
        messageTexts_[2] = "Another user has that name.";
    } else {
        model_->editUserName(*row, name);
        if (model_->changingUserList()) newUser_->setStringValue("");
    }
}

void KRDatabaseLinksWindow::performAction(const std::string& action, platform::ActionSender& sender) {
    // The model does not exist before the first show().
    if (!model_) return;
    // A new action of the user: the messages of the last one go.
    if (action != "closeWindow:") messageTexts_ = {};
    if (action == "fieldEdited:") {
        // A negative tag turns into a huge unsigned number and fails the bounds test below.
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
        // The selected link may be a different one now, so all of its fields are loaded again.
        showFields();
    } else if (action == "removeDatabase:") {
        // Renaming a link to the empty string removes it. With two links one may go; with one left
        // only the message appears.
        if (model_->databaseList().size() > 1) model_->renameDatabase(model_->selectedDatabaseNumber(), "");
        else messageTexts_[0] = "The last link stays: change its fields instead.";
        showFields();
    } else if (action == "reloadInformation:") {
        model_->reloadInformation();
    } else if (action == "uploadLink:") {
        model_->uploadLink();
    } else if (action == "includeChanged:") {
        // Mixed or off: every selected user may then read every selected table.
        const std::set<int64_t>& tables = tables_->selectedRows();
        // The new value comes from the model, not from the box: state 1 passes false and takes the
        // right away, 0 and -1 pass true.
        model_->setInclude(tables, model_->includeState(tables) != 1);
    } else if (action == "addUser:") {
        addUser();
    } else if (action == "renameUser:") {
        renameUser();
    } else if (action == "removeUser:") {
        if (users_->selectedRows().empty()) {
            messageTexts_[2] = "Select the users to remove.";
        } else {
            model_->removeUserRows(users_->selectedRows());
            // After the removal the old row numbers could point at users who moved up.
            users_->selectRow(std::nullopt);
        }
    } else if (action == "copySecret:") {
        if (const std::optional<int64_t> row = singleUser()) {
            auto board = platform::Pasteboard::generalPasteboard();
            board->clearContents();
            // The secret is read from the model, since the list shows only bullets.
            board->setStringForType(model_->userCell("Secret", *row), platform::Pasteboard::kStringType);
        } else {
            messageTexts_[2] = "Select the one user whose secret to copy.";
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
        // Leaves before the refresh and the focus change below, which are meant for an open
        // window.
        return;
    }
    // The links (never their secrets) are in the settings: written to the file at once.
    KRPreferencesController::sharedPreferences().store();
    // Message texts are not part of the signature, so without this a message set above would wait
    // for the next change of the model.
    shown_.clear();
    follow();
    // Focus returns to the content, where Escape closes the window. After a field edit it is left
    // alone, so the user can go on to another field.
    if (window_ && action != "fieldEdited:") window_->makeFirstResponder(content_.get());
}
