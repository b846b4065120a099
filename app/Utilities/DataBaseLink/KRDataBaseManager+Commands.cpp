// The administration commands of the link script. The master secret is only
// ever part of the check text; a new user's secret travels in the address of
// adduser (the script must learn it), which is why the log blanks "secret=".
#include "app/Utilities/DataBaseLink/KRDataBaseManager.h"
#include "app/Utilities/DataBaseLink/KRDatabaseLinkQuery.h"

namespace {

// Keeps the given order and any duplicates: {"a", "b"} becomes "a,b". An empty vector gives an
// empty string.
std::string joinedUsers(const std::vector<std::string>& users) {
    std::string list;
    for (const auto& user : users) {
        if (!list.empty()) list += ',';
        list += user;
    }
    return list;
}

}  // namespace

// The check text is "toc:" followed by the master secret, while the query holds only the command
// word.
std::optional<platform::PropertyList> KRDataBaseManager::tableOfContents(const std::string& script,
                                                                         const std::string& master) {
    return sendSigned(script, KRDatabaseLinkQuery("toc").check(master));
}

// The command word opens the check text, so a checksum made for this command does not fit "toc" or
// another command signed with the same master.
std::optional<platform::PropertyList> KRDataBaseManager::userList(const std::string& script,
                                                                  const std::string& master) {
    return sendSigned(script, KRDatabaseLinkQuery("userlist").check(master));
}

// There is no argument to protect, so the check text ends after the master secret.
std::optional<platform::PropertyList> KRDataBaseManager::createUserTable(const std::string& script,
                                                                         const std::string& master) {
    return sendSigned(script, KRDatabaseLinkQuery("createusertable").check(master));
}

// For master "m", name "a" and new secret "b" the query is "?cmd=adduser&name=a&secret=b" and the
// check text is "adduser:m:a:b". The order of the check calls is part of the signature: swapping
// two of them gives another digest for the same values.
std::optional<platform::PropertyList> KRDataBaseManager::addUser(const std::string& script,
                                                                 const std::string& master,
                                                                 const std::string& name,
                                                                 const std::string& newSecret) {
    KRDatabaseLinkQuery query("adduser");
    query.argument("name", name).argument("secret", newSecret).check(master).check(name).check(newSecret);
    return sendSigned(script, query);
}

std::optional<platform::PropertyList> KRDataBaseManager::removeUser(const std::string& script,
                                                                    const std::string& master,
                                                                    const std::string& name) {
    KRDatabaseLinkQuery query("removeuser");
    // The name goes into both texts, encoded in the query and as typed in the check text, so a
    // name altered on the way no longer matches the checksum.
    query.argument("name", name).check(master).check(name);
    return sendSigned(script, query);
}

std::optional<platform::PropertyList> KRDataBaseManager::changeUser(const std::string& script,
                                                                    const std::string& master,
                                                                    const std::string& oldName,
                                                                    const std::string& newName) {
    KRDatabaseLinkQuery query("changeuser");
    // The old name comes before the new one in the check text. Renaming "a" to "b" signs
    // "changeuser:m:a:b", which differs from the text for the opposite renaming.
    query.argument("oldname", oldName).argument("newname", newName).check(master).check(oldName).check(newName);
    return sendSigned(script, query);
}

// The table name is encoded like every other value (the address would
// otherwise change meaning for a name with "&" in it); the script decodes it.
std::optional<platform::PropertyList> KRDataBaseManager::addTableToUsers(const std::string& script,
                                                                         const std::string& master,
                                                                         const std::vector<std::string>& users,
                                                                         const std::string& table) {
    // The list is built once so that the query and the check text use the same string. For users
    // "a" and "b" the address carries "users=a%2Cb", because encoding escapes the comma, while the
    // check text keeps "a,b".
    const std::string list = joinedUsers(users);
    KRDatabaseLinkQuery query("addtabletousers");
    query.argument("users", list).argument("table", table).check(master).check(list).check(table);
    return sendSigned(script, query);
}

std::optional<platform::PropertyList> KRDataBaseManager::removeTableFromUsers(
    const std::string& script, const std::string& master, const std::vector<std::string>& users,
    const std::string& table) {
    const std::string list = joinedUsers(users);
    // Arguments and check fields match those of addTableToUsers in order. Only the command word
    // tells the two signatures apart, so a checksum for adding a table cannot serve for removing
    // it.
    KRDatabaseLinkQuery query("removetablefromusers");
    query.argument("users", list).argument("table", table).check(master).check(list).check(table);
    return sendSigned(script, query);
}
