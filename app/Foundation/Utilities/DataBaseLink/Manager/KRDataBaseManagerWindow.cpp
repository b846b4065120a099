#include "app/Foundation/Utilities/DataBaseLink/Manager/KRDataBaseManagerWindow.h"

#include "app/Foundation/Utilities/DataBaseLink/KRDataBaseManager.h"
#include "platform/CredentialStore/CredentialStore.h"
#include "platform/Digest/UUID.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Settings/Settings.h"

namespace {

using platform::PropertyList;
using Field = KRDataBaseManagerWindow::Field;

// The link dictionary's key of each field; the passwords and the master
// secret are never part of it.
const char* linkKey(Field f) {
    switch (f) {
    case Field::PHP: return "PHP";
    case Field::FTPAddress: return "FTP Address";
    case Field::FTPName: return "FTP Name";
    case Field::FTPPath: return "FTP Path";
    case Field::DatabaseHost: return "Database Host";
    case Field::DatabaseType: return "Database Type";
    case Field::DatabaseName: return "Database Name";
    case Field::DatabaseUser: return "Database User";
    default: return nullptr;
    }
}

constexpr Field kLinkFields[] = {Field::PHP,          Field::FTPAddress,   Field::FTPName,     Field::FTPPath,
                                 Field::DatabaseHost, Field::DatabaseType, Field::DatabaseName, Field::DatabaseUser};

std::string textOf(const PropertyList& link, const char* key) {
    const PropertyList* value = link.get(key);
    return value && value->isString() ? value->asString() : std::string();
}

PropertyList newLink() {
    auto link = PropertyList::dictionary({{"Name", PropertyList::string("Untitled")},
                                          {"Key", PropertyList::string(platform::makeUUIDString())}});
    platform::CredentialStore::shared().store(KRDataBaseManagerWindow::kMasterSecretService,
                                              link.get("Key")->asString(), KRDataBaseManager::passcodeSuggestion());
    return link;
}

}  // namespace

KRDataBaseManagerWindow::KRDataBaseManagerWindow(std::shared_ptr<KRDataBaseManager> manager)
    : manager_(std::move(manager)) {
    fields_[static_cast<size_t>(Field::DatabaseType)] = "MySQL";
}

KRDataBaseManagerWindow::~KRDataBaseManagerWindow() {
    if (manager_) manager_->setLogRefresh(nullptr);
}

void KRDataBaseManagerWindow::window() {
    if (loaded_) return;
    loaded_ = true;
    std::weak_ptr<KRDataBaseManagerWindow> weak = weak_from_this();
    manager_->setLogRefresh([weak] {
        if (auto self = weak.lock()) ++self->logReloads_;
    });
    readLinks();
    showLink();
}

void KRDataBaseManagerWindow::showWindow() {
    window();
    visible_ = true;
}

// A "Secret" met in a saved list (lists saved before secrets moved to the
// credential store) is taken over into the store and dropped from the list.
void KRDataBaseManagerWindow::readLinks() {
    if (linksRead_) return;
    linksRead_ = true;
    databaseList_.clear();
    bool changed = false;
    if (auto saved = platform::Settings::propertyList(kLinksSetting); saved && saved->isArray()) {
        for (const auto& item : saved->asArray()) {
            if (!item.isDictionary()) continue;
            PropertyList link = item;
            if (textOf(link, "Key").empty()) {
                link.set("Key", PropertyList::string(platform::makeUUIDString()));
                changed = true;
            }
            if (const PropertyList* secret = link.get("Secret")) {
                if (secret->isString() && !secret->asString().empty())
                    platform::CredentialStore::shared().store(kMasterSecretService, textOf(link, "Key"),
                                                              secret->asString());
                link.remove("Secret");
                changed = true;
            }
            databaseList_.push_back(std::move(link));
        }
    }
    if (databaseList_.empty()) {
        databaseList_.push_back(newLink());
        changed = true;
    }
    if (changed) saveLinks();
}

void KRDataBaseManagerWindow::saveLinks() {
    platform::Settings::setPropertyList(kLinksSetting, PropertyList::array(databaseList_));
}

std::string KRDataBaseManagerWindow::masterSecretOf(const PropertyList& link) const {
    return platform::CredentialStore::shared().find(kMasterSecretService, textOf(link, "Key")).value_or("");
}

std::string KRDataBaseManagerWindow::linkKeyText(const std::string& secret, const std::string& php) {
    return secret.empty() || php.empty() ? std::string() : secret + " - " + php;
}

void KRDataBaseManagerWindow::showLink() {
    const bool valid = selectedDatabaseNumber_ >= 0 &&
                       static_cast<size_t>(selectedDatabaseNumber_) < databaseList_.size();
    static const PropertyList none = PropertyList::dictionary();
    const PropertyList& link = valid ? databaseList_[static_cast<size_t>(selectedDatabaseNumber_)] : none;
    for (Field f : kLinkFields) fields_[static_cast<size_t>(f)] = textOf(link, linkKey(f));
    if (fields_[static_cast<size_t>(Field::DatabaseType)].empty()) fields_[static_cast<size_t>(Field::DatabaseType)] = "MySQL";
    fields_[static_cast<size_t>(Field::MasterSecret)] = valid ? masterSecretOf(link) : std::string();
    fields_[static_cast<size_t>(Field::FTPPassword)].clear();
    fields_[static_cast<size_t>(Field::DatabasePassword)].clear();
    lookUpPassword(true);
    lookUpPassword(false);
    reloadInformation();
}

void KRDataBaseManagerWindow::storeLink() {
    if (selectedDatabaseNumber_ < 0 || static_cast<size_t>(selectedDatabaseNumber_) >= databaseList_.size()) return;
    PropertyList& link = databaseList_[static_cast<size_t>(selectedDatabaseNumber_)];
    for (Field f : kLinkFields) link.set(linkKey(f), PropertyList::string(field(f)));
    if (textOf(link, "Key").empty()) link.set("Key", PropertyList::string(platform::makeUUIDString()));
    auto& store = platform::CredentialStore::shared();
    if (field(Field::MasterSecret).empty())
        store.remove(kMasterSecretService, textOf(link, "Key"));
    else if (store.find(kMasterSecretService, textOf(link, "Key")) != field(Field::MasterSecret))
        store.store(kMasterSecretService, textOf(link, "Key"), field(Field::MasterSecret));
    storePassword(true);
    storePassword(false);
    saveLinks();
}

// The combination account@host:password says what was matched last, so that
// a look-up or a store runs only when something changed.
void KRDataBaseManagerWindow::lookUpPassword(bool ftp) {
    const std::string& host = field(ftp ? Field::FTPAddress : Field::DatabaseHost);
    const std::string& account = field(ftp ? Field::FTPName : Field::DatabaseUser);
    std::string& password = fields_[static_cast<size_t>(ftp ? Field::FTPPassword : Field::DatabasePassword)];
    std::string& current = ftp ? currentFTPPassword_ : currentDBPassword_;
    if (account + "@" + host + ":" + password == current || host.empty() || account.empty()) return;
    if (auto found = platform::CredentialStore::shared().find((ftp ? kFTPService : kDatabaseService) + host, account))
        password = *found;
    current = account + "@" + host + ":" + password;
}

void KRDataBaseManagerWindow::storePassword(bool ftp) {
    const std::string& host = field(ftp ? Field::FTPAddress : Field::DatabaseHost);
    const std::string& account = field(ftp ? Field::FTPName : Field::DatabaseUser);
    const std::string& password = field(ftp ? Field::FTPPassword : Field::DatabasePassword);
    std::string& current = ftp ? currentFTPPassword_ : currentDBPassword_;
    const std::string combination = account + "@" + host + ":" + password;
    if (combination == current || host.empty() || account.empty() || password.empty()) return;
    auto& store = platform::CredentialStore::shared();
    const std::string service = (ftp ? kFTPService : kDatabaseService) + host;
    if (store.find(service, account) != password) store.store(service, account, password);
    current = combination;
}

void KRDataBaseManagerWindow::editField(Field f, const std::string& text) {
    fields_[static_cast<size_t>(f)] = text;
    switch (f) {
    case Field::FTPPassword:
        storePassword(true);
        break;
    case Field::DatabasePassword:
        storePassword(false);
        break;
    case Field::FTPAddress:
    case Field::FTPName:
        lookUpPassword(true);
        storeLink();
        break;
    case Field::DatabaseHost:
    case Field::DatabaseUser:
        lookUpPassword(false);
        storeLink();
        break;
    case Field::PHP:
    case Field::MasterSecret:
        storeLink();
        if (linkKeyText(field(Field::MasterSecret), field(Field::PHP)) != currentCombo_) reloadInformation();
        break;
    default:
        storeLink();
    }
}

void KRDataBaseManagerWindow::selectDatabase(int32_t index) {
    if (index == selectedDatabaseNumber_) return;
    storeLink();
    selectedDatabaseNumber_ = index;
    showLink();
}

void KRDataBaseManagerWindow::renameDatabase(int32_t index, const std::string& name) {
    if (index < 0 || static_cast<size_t>(index) >= databaseList_.size()) return;
    if (!name.empty()) {
        databaseList_[static_cast<size_t>(index)].set("Name", PropertyList::string(name));
    } else {
        platform::CredentialStore::shared().remove(kMasterSecretService,
                                                   textOf(databaseList_[static_cast<size_t>(index)], "Key"));
        databaseList_.erase(databaseList_.begin() + index);
        showLink();
    }
    saveLinks();
}

void KRDataBaseManagerWindow::addDatabase() {
    if (changingUserList_ || changingTable_) {
        alert("Can't create a new database connection when the current one is busy.", "addDatabase");
        return;
    }
    storeLink();
    databaseList_.push_back(newLink());
    saveLinks();
    selectedDatabaseNumber_ = static_cast<int32_t>(databaseList_.size() - 1);
    showLink();
}
