// The administration commands of the link script, signed with the master
// secret, which never travels; a new user's secret does travel in the address
// of adduser (the script must learn it), which is why the log blanks "secret=".
#include "app/Foundation/Utilities/DataBaseLink/KRDataBaseManager.h"
#include "app/Foundation/Utilities/DataBaseLink/KRDatabaseLinkQuery.h"

namespace {

std::string joinedUsers(const std::vector<std::string>& users) {
    std::string list;
    for (const auto& user : users) {
        if (!list.empty()) list += ',';
        list += user;
    }
    return list;
}

}  // namespace

std::optional<platform::PropertyList> KRDataBaseManager::tableOfContents(const std::string& script,
                                                                         const std::string& master) {
    return sendSigned(script, KRDatabaseLinkQuery("toc", master));
}

std::optional<platform::PropertyList> KRDataBaseManager::userList(const std::string& script,
                                                                  const std::string& master) {
    return sendSigned(script, KRDatabaseLinkQuery("userlist", master));
}

std::optional<platform::PropertyList> KRDataBaseManager::createUserTable(const std::string& script,
                                                                         const std::string& master) {
    return sendSigned(script, KRDatabaseLinkQuery("createusertable", master));
}

std::optional<platform::PropertyList> KRDataBaseManager::addUser(const std::string& script,
                                                                 const std::string& master,
                                                                 const std::string& name,
                                                                 const std::string& newSecret) {
    KRDatabaseLinkQuery query("adduser", master);
    query.argument("name", name).argument("secret", newSecret);
    return sendSigned(script, query);
}

std::optional<platform::PropertyList> KRDataBaseManager::removeUser(const std::string& script,
                                                                    const std::string& master,
                                                                    const std::string& name) {
    KRDatabaseLinkQuery query("removeuser", master);
    query.argument("name", name);
    return sendSigned(script, query);
}

std::optional<platform::PropertyList> KRDataBaseManager::changeUser(const std::string& script,
                                                                    const std::string& master,
                                                                    const std::string& oldName,
                                                                    const std::string& newName) {
    KRDatabaseLinkQuery query("changeuser", master);
    query.argument("oldname", oldName).argument("newname", newName);
    return sendSigned(script, query);
}

// The table name is encoded like every other value (the address would
// otherwise change meaning for a name with "&" in it); the script decodes it.
std::optional<platform::PropertyList> KRDataBaseManager::addTableToUsers(const std::string& script,
                                                                         const std::string& master,
                                                                         const std::vector<std::string>& users,
                                                                         const std::string& table) {
    const std::string list = joinedUsers(users);
    KRDatabaseLinkQuery query("addtabletousers", master);
    query.argument("users", list).argument("table", table);
    return sendSigned(script, query);
}

std::optional<platform::PropertyList> KRDataBaseManager::removeTableFromUsers(
    const std::string& script, const std::string& master, const std::vector<std::string>& users,
    const std::string& table) {
    const std::string list = joinedUsers(users);
    KRDatabaseLinkQuery query("removetablefromusers", master);
    query.argument("users", list).argument("table", table);
    return sendSigned(script, query);
}
