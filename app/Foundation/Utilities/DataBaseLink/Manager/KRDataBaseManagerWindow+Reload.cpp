// Tables, users and table access of the shown link. Every report first checks
// that its request was made for the link still shown ("Combo"): replies for
// a link the user has left are dropped.
#include "app/Foundation/Utilities/DataBaseLink/Manager/KRDataBaseManagerWindow.h"

#include <algorithm>
#include <thread>

#include "platform/Text/NaturalOrder.h"
#include "app/Foundation/Utilities/DataBaseLink/KRDataBaseManager.h"
#include "platform/RunLoop/RunLoop.h"

namespace {

using platform::PropertyList;
using Field = KRDataBaseManagerWindow::Field;

const char* const kScriptTables[] = {"mb_admin_users", "mb_admin_access", "mb_admin_log", "mb_admin_ip"};

std::string text(const PropertyList* value) { return value && value->isString() ? value->asString() : std::string(); }

std::vector<std::string> names(const PropertyList* list) {
    std::vector<std::string> out;
    if (list && list->isArray())
        for (const auto& item : list->asArray())
            if (item.isString()) out.push_back(item.asString());
    return out;
}

bool has(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

bool validUserName(const std::string& name) {
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

}  // namespace

PropertyList KRDataBaseManagerWindow::requestBase() const {
    return PropertyList::dictionary({{"PHP", PropertyList::string(field(Field::PHP))},
                                     {"Secret", PropertyList::string(field(Field::MasterSecret))},
                                     {"Combo", PropertyList::string(currentCombo_)}});
}

// One worker thread per action; it gets the manager and a weak link back.
template <class Work>
void KRDataBaseManagerWindow::startWorker(Work work) {
    std::weak_ptr<KRDataBaseManagerWindow> weak = weak_from_this();
    std::thread([weak, manager = manager_, work = std::move(work)]() mutable { work(weak, *manager); }).detach();
}

void KRDataBaseManagerWindow::clearInformation() {
    userNames_.reset();
    accessPerUser_.clear();
    tablesThatExistInDatabase_.clear();
    tablesThatAreListed_.clear();
    informationForTables_ = PropertyList();
    selectedTables_.clear();
    selectedTableName_.clear();
    columnInfoForSelectedTable_.clear();
}

void KRDataBaseManagerWindow::reloadInformation() {
    currentCombo_ = linkKeyText(field(Field::MasterSecret), field(Field::PHP));
    if (currentCombo_.empty()) {
        clearInformation();
        reloadEnabled_ = true;  // a reload still running for another link reports nothing
        return;
    }
    reloadEnabled_ = false;
    startWorker([request = requestBase()](std::weak_ptr<KRDataBaseManagerWindow> weak, KRDataBaseManager& manager) {
        const std::string php = text(request.get("PHP")), secret = text(request.get("Secret"));
        auto toc = manager.tableOfContents(php, secret).value_or(PropertyList::dictionary());
        // A script that cannot be reached says so ("No network connection") like one that answers an error.
        const PropertyList* error = toc.get("Error");
        if (!error) error = toc.get("Connection Failed");
        if (error) {
            platform::RunLoop::main().perform([weak, request, error = text(error)] {
                if (auto self = weak.lock()) self->reportError(request, error);
            });
            return;
        }
        platform::RunLoop::main().performAndWait([weak, request, toc] {
            if (auto self = weak.lock()) self->reportTables(request, toc);
        });
        const auto tables = names(toc.get("Table Names"));
        std::optional<PropertyList> users;
        if (has(tables, "mb_admin_users") && has(tables, "mb_admin_access")) users = manager.userList(php, secret);
        platform::RunLoop::main().performAndWait([weak, request, users] {
            if (auto self = weak.lock()) self->reportUsers(request, users);
        });
    });
}

void KRDataBaseManagerWindow::reportError(const PropertyList& request, const std::string& error) {
    if (text(request.get("Combo")) != currentCombo_) return;
    clearInformation();
    reloadEnabled_ = true;
    alert(error, "phpPath");
}

void KRDataBaseManagerWindow::reportTables(const PropertyList& request, const PropertyList& toc) {
    if (text(request.get("Combo")) != currentCombo_) return;
    tablesThatExistInDatabase_ = names(toc.get("Table Names"));
    tablesThatAreListed_.clear();
    for (const auto& name : tablesThatExistInDatabase_)
        if (std::none_of(std::begin(kScriptTables), std::end(kScriptTables), [&](const char* t) { return name == t; }))
            tablesThatAreListed_.push_back(name);
    const PropertyList* information = toc.get("Table Information");
    informationForTables_ = information && information->isDictionary() ? *information : PropertyList::dictionary();
    setSelectedTables({});
}

void KRDataBaseManagerWindow::reportUsers(const PropertyList& request, const std::optional<PropertyList>& list) {
    if (text(request.get("Combo")) != currentCombo_) return;
    userNames_.emplace();
    accessPerUser_.clear();
    const PropertyList* users = list ? list->get("Users") : nullptr;
    const PropertyList* access = list ? list->get("Access") : nullptr;
    if (users && users->isArray())
        for (const auto& user : users->asArray())
            if (user.isDictionary()) userNames_->push_back(user);
    for (const auto& user : *userNames_) {
        const std::string name = text(user.get("Name"));
        accessPerUser_[name] = names(access && access->isDictionary() ? access->get(name) : nullptr);
    }
    reloadEnabled_ = true;
}

std::vector<std::string> KRDataBaseManagerWindow::accessFor(const std::string& user) const {
    auto found = accessPerUser_.find(user);
    return found == accessPerUser_.end() ? std::vector<std::string>() : found->second;
}

int64_t KRDataBaseManagerWindow::numberOfUserRows() const {
    return userNames_ ? static_cast<int64_t>(userNames_->size()) + 1 : 0;
}

std::string KRDataBaseManagerWindow::userCell(const std::string& column, int64_t row) const {
    if (!userNames_ || row < 0 || row > static_cast<int64_t>(userNames_->size())) return {};
    const bool last = row == static_cast<int64_t>(userNames_->size());
    if (column == "Name") return last ? "Add User" : text((*userNames_)[static_cast<size_t>(row)].get("Name"));
    return last ? std::string() : text((*userNames_)[static_cast<size_t>(row)].get("Secret"));
}

void KRDataBaseManagerWindow::editUserName(int64_t row, const std::string& name) {
    if (!userNames_ || row < 0 || row >= numberOfUserRows() || changingUserList_ || name == "Add User") return;
    if (!validUserName(name)) {
        alert("Invalid character", "listOfUsers");
        return;
    }
    for (const auto& user : *userNames_)
        if (!name.empty() && text(user.get("Name")) == name) return;
    const bool last = row == static_cast<int64_t>(userNames_->size());
    if (last && name.empty()) return;
    changingUserList_ = true;
    if (last)
        createUser(name);
    else if (!name.empty())
        renameUser(userCell("Name", row), name);
    else
        removeUsers({userCell("Name", row)});
}

void KRDataBaseManagerWindow::createUser(const std::string& name) {
    const bool firstUser = userNames_->empty();
    startWorker([request = requestBase(), name, firstUser](std::weak_ptr<KRDataBaseManagerWindow> weak,
                                                           KRDataBaseManager& manager) {
        const std::string php = text(request.get("PHP")), secret = text(request.get("Secret"));
        bool go = true;
        if (firstUser) {
            auto made = manager.createUserTable(php, secret);
            go = made && (text(made->get("Result")) == "Worked" || text(made->get("Table")) == "Exists");
        }
        std::optional<PropertyList> added;
        const std::string userSecret = KRDataBaseManager::passcodeSuggestion();
        if (go) added = manager.addUser(php, secret, name, userSecret);
        platform::RunLoop::main().perform([weak, request, added, userSecret] {
            auto self = weak.lock();
            if (!self) return;
            if (text(request.get("Combo")) == self->currentCombo_ && added && added->get("New Name") &&
                self->userNames_) {
                const std::string made = text(added->get("New Name"));
                self->userNames_->push_back(PropertyList::dictionary(
                    {{"Name", PropertyList::string(made)}, {"Secret", PropertyList::string(userSecret)}}));
                self->accessPerUser_[made];
                self->sortUsers();
            }
            self->endUserChange(request);
        });
    });
}

void KRDataBaseManagerWindow::renameUser(const std::string& oldName, const std::string& newName) {
    startWorker([request = requestBase(), oldName, newName](std::weak_ptr<KRDataBaseManagerWindow> weak,
                                                            KRDataBaseManager& manager) {
        auto reply = manager.changeUser(text(request.get("PHP")), text(request.get("Secret")), oldName, newName);
        const bool worked = reply && text(reply->get("Changed")) == "Worked";
        platform::RunLoop::main().perform([weak, request, oldName, newName, worked] {
            auto self = weak.lock();
            if (!self) return;
            if (worked && text(request.get("Combo")) == self->currentCombo_ && self->userNames_) {
                for (auto& user : *self->userNames_)
                    if (text(user.get("Name")) == oldName) user.set("Name", PropertyList::string(newName));
                self->accessPerUser_[newName] = self->accessFor(oldName);
                self->accessPerUser_.erase(oldName);
            }
            self->endUserChange(request);
        });
    });
}

// One removeuser request a user, one after the other on one worker; a user
// whose request had any reply is dropped from the list.
void KRDataBaseManagerWindow::removeUsers(const std::vector<std::string>& names) {
    startWorker([request = requestBase(), names](std::weak_ptr<KRDataBaseManagerWindow> weak,
                                                 KRDataBaseManager& manager) {
        std::vector<std::string> gone;
        for (const std::string& name : names)
            if (manager.removeUser(text(request.get("PHP")), text(request.get("Secret")), name)) gone.push_back(name);
        platform::RunLoop::main().perform([weak, request, gone] {
            auto self = weak.lock();
            if (!self) return;
            if (text(request.get("Combo")) == self->currentCombo_ && self->userNames_) {
                auto& users = *self->userNames_;
                std::erase_if(users, [&](const PropertyList& u) { return has(gone, text(u.get("Name"))); });
                for (const std::string& name : gone) self->accessPerUser_.erase(name);
                self->selectedUsers_.clear();
            }
            self->endUserChange(request);
        });
    });
}

void KRDataBaseManagerWindow::removeUserRows(const std::set<int64_t>& rows) {
    if (!userNames_ || changingUserList_) return;
    std::vector<std::string> names;
    for (int64_t row : rows)
        if (row >= 0 && row < static_cast<int64_t>(userNames_->size())) names.push_back(userCell("Name", row));
    if (names.empty()) return;
    changingUserList_ = true;
    removeUsers(names);
}

// The running mark clears whichever link the reply was for: it guards the
// one change that may run at a time.
void KRDataBaseManagerWindow::endUserChange(const PropertyList&) { changingUserList_ = false; }

void KRDataBaseManagerWindow::sortUsers() {
    std::stable_sort(userNames_->begin(), userNames_->end(), [](const PropertyList& a, const PropertyList& b) {
        return platform::compareNatural(text(a.get("Name")), text(b.get("Name"))) < 0;
    });
}

int KRDataBaseManagerWindow::includeState(int64_t row) const {
    if (row < 0 || row >= numberOfTableRows() || !userNames_ || selectedUsers_.empty()) return 0;
    const std::string& table = tablesThatAreListed_[static_cast<size_t>(row)];
    size_t allowed = 0, selected = 0;
    for (int64_t u : selectedUsers_) {
        if (u < 0 || u >= static_cast<int64_t>(userNames_->size())) continue;
        ++selected;
        allowed += has(accessFor(userCell("Name", u)), table);
    }
    if (allowed == 0) return 0;
    return allowed == selected ? 1 : -1;
}

void KRDataBaseManagerWindow::setInclude(int64_t row, bool on) { setInclude(std::set<int64_t>{row}, on); }

// One request a table, for the selected users whose access differs; the
// tables go one after the other on one worker, as one table change.
void KRDataBaseManagerWindow::setInclude(const std::set<int64_t>& rows, bool on) {
    if (changingUserList_ || changingTable_ || !userNames_) return;
    std::vector<std::pair<std::string, std::vector<std::string>>> changes;
    for (int64_t row : rows) {
        if (row < 0 || row >= numberOfTableRows()) continue;
        const std::string& table = tablesThatAreListed_[static_cast<size_t>(row)];
        std::vector<std::string> users;
        for (int64_t u : selectedUsers_) {
            if (u < 0 || u >= static_cast<int64_t>(userNames_->size())) continue;
            const std::string name = userCell("Name", u);
            if (has(accessFor(name), table) != on) users.push_back(name);
        }
        if (!users.empty()) changes.emplace_back(table, std::move(users));
    }
    if (selectedUsers_.empty() && !rows.empty()) {
        alert("Need to select one or more users", "listOfTables");
        return;
    }
    if (changes.empty()) return;
    changingTable_ = true;
    startWorker([request = requestBase(), changes, on](std::weak_ptr<KRDataBaseManagerWindow> weak,
                                                       KRDataBaseManager& manager) {
        const std::string php = text(request.get("PHP")), secret = text(request.get("Secret"));
        std::vector<std::string> statuses;
        for (const auto& [table, users] : changes) {
            auto reply = on ? manager.addTableToUsers(php, secret, users, table)
                            : manager.removeTableFromUsers(php, secret, users, table);
            statuses.push_back(reply ? text(reply->get("Status")) : std::string());
        }
        platform::RunLoop::main().perform([weak, request, changes, statuses] {
            auto self = weak.lock();
            if (!self) return;
            if (text(request.get("Combo")) == self->currentCombo_)
                for (size_t i = 0; i < changes.size(); ++i) self->applyAccess(changes[i].first, changes[i].second, statuses[i]);
            self->changingTable_ = false;
        });
    });
}

void KRDataBaseManagerWindow::applyAccess(const std::string& table, const std::vector<std::string>& users,
                                          const std::string& status) {
    for (const auto& user : users) {
        auto& list = accessPerUser_[user];
        if (status == "Added" && !has(list, table)) list.push_back(table);
        if (status == "Removed") list.erase(std::remove(list.begin(), list.end(), table), list.end());
    }
}

int KRDataBaseManagerWindow::includeState(const std::set<int64_t>& rows) const {
    bool any = false, all = !rows.empty();
    for (int64_t row : rows) {
        const int state = includeState(row);
        any = any || state != 0;
        all = all && state == 1;
    }
    return all ? 1 : any ? -1 : 0;
}

void KRDataBaseManagerWindow::setSelectedTables(std::set<int64_t> rows) {
    selectedTables_ = std::move(rows);
    selectedTableName_.clear();
    columnInfoForSelectedTable_.clear();
    if (selectedTables_.size() != 1) return;
    const int64_t row = *selectedTables_.begin();
    if (row < 0 || row >= numberOfTableRows()) return;
    selectedTableName_ = tablesThatAreListed_[static_cast<size_t>(row)];
    const PropertyList* columns = informationForTables_.get(selectedTableName_);
    if (columns && columns->isArray())
        for (const auto& c : columns->asArray())
            if (c.isDictionary()) columnInfoForSelectedTable_.push_back(c);
}

std::string KRDataBaseManagerWindow::columnCell(const std::string& column, int64_t row) const {
    if (row < 0 || row >= numberOfColumnRows()) return {};
    const PropertyList& description = columnInfoForSelectedTable_[static_cast<size_t>(row)];
    if (column == "Name") return text(description.get("Name"));
    if (column == "Type") {
        const PropertyList* type = description.get("Type");
        return KRDataBaseManager::typeFromColumnType(type && type->isString() ? std::optional(type->asString())
                                                                              : std::nullopt);
    }
    return has(names(description.get("Flags")), "primary_key") ? "Yes" : "";
}
