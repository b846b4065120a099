#pragma once
// The request side of database links that the whole program shares: the
// blocking fetches of a property list or a text from a link script (timed and
// recorded in the request log), the administration commands of the script,
// the map from a database column type name to the kind of column we build,
// and the pass-code generator for new secrets.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Http/Http.h"
#include "platform/PropertyList/PropertyList.h"

class KRDatabaseLinkQuery;

class KRDataBaseManager : public std::enable_shared_from_this<KRDataBaseManager> {
public:
    struct LogEntry {
        std::string request;  // the address, with every "secret=" value blanked out
        std::string time;     // local "HH:mm:ss"
        bool worked = true;
        int64_t size = 0;     // reply bytes (property lists) or characters (texts)
        double duration = 0;  // seconds
        platform::PropertyList toPropertyList() const;  // "Request", "Time", "Worked", "Size", "Duration"
    };

    KRDataBaseManager();
    // The manager made last; one is made on first use.
    static std::shared_ptr<KRDataBaseManager> sharedManager();
    // Replaces the shared manager (tests start each from a fresh one).
    static void setSharedManager(std::shared_ptr<KRDataBaseManager> manager);

    static std::string passcodeSuggestion();
    // The pass code for the 64-bit number folded from a digest (the
    // generator's last step, exposed so that its alphabet rule can be tested).
    static std::string passcodeFromNumber(uint64_t n);
    // "Text", "Date" or "Number"; an unknown name gives "Number" and, the first
    // time in the process, the message "Unexpected database type %@".
    static std::string typeFromColumnType(const std::optional<std::string>& typeName);

    // The reply as a dictionary, or none (see the failure rules in the .cpp).
    std::optional<platform::PropertyList> getFromServer(const std::string& address);
    std::optional<std::string> getStringFromServer(const std::string& address,
                                                   const platform::Http::Fields& headers = {});

    // Signs the query for the script and fetches its property list; a query
    // that cannot be signed is reported and not sent.
    std::optional<platform::PropertyList> sendSigned(const std::string& scriptAddress,
                                                     const KRDatabaseLinkQuery& query);

    // Administration commands, signed with the master secret; each answers
    // the reply dictionary or none.
    std::optional<platform::PropertyList> tableOfContents(const std::string& script, const std::string& master);
    std::optional<platform::PropertyList> userList(const std::string& script, const std::string& master);
    std::optional<platform::PropertyList> createUserTable(const std::string& script, const std::string& master);
    std::optional<platform::PropertyList> addUser(const std::string& script, const std::string& master,
                                                  const std::string& name, const std::string& newSecret);
    std::optional<platform::PropertyList> removeUser(const std::string& script, const std::string& master,
                                                     const std::string& name);
    std::optional<platform::PropertyList> changeUser(const std::string& script, const std::string& master,
                                                     const std::string& oldName, const std::string& newName);
    std::optional<platform::PropertyList> addTableToUsers(const std::string& script, const std::string& master,
                                                          const std::vector<std::string>& users,
                                                          const std::string& table);
    std::optional<platform::PropertyList> removeTableFromUsers(const std::string& script,
                                                               const std::string& master,
                                                               const std::vector<std::string>& users,
                                                               const std::string& table);

    // What the link script is installed with (the database account it uses).
    struct LinkAccount {
        std::string databaseType;  // "MySQL", "Cubrid", or another PDO driver
        std::string databaseHost;
        std::string databaseName;
        std::string databaseUser;
        std::string databasePassword;
        std::string masterSecret;
    };
    // The PDO data-source text for the type and host ("$dbname" stands for the
    // database name and is filled in by the script itself).
    static std::string dataSourceText(const std::string& databaseType, const std::string& host);
    // The script template with "MB_USER", "MB_PASSWORD", "MB_DBNAME",
    // "MB_HOST" and "MB_MASTERSECRET" replaced, in that order, each value
    // escaped for the single-quoted PHP text it stands in.
    static std::string filledLinkScript(std::string scriptTemplate, const LinkAccount& account);

    // The request log (recorded only while logging is on).
    void setShouldLogRequests(bool on) { shouldLogRequests_ = on; }
    bool shouldLogRequests() const { return shouldLogRequests_; }
    void addToLog(const std::string& address, bool worked, double duration, int64_t length);
    std::vector<LogEntry> loggedRequests() const;
    void clearLog();
    // Called on the main run loop once per batch of new entries (the log
    // window reloads its table there).
    void setLogRefresh(std::function<void()> refresh);

    // The address as the log shows it: the value of every "secret=" argument
    // replaced by "*****".
    static std::string redactedAddress(std::string_view address);
    // Plain http sends a reusable signed request in the clear (there is no
    // nonce): reported once per script address while the program runs.
    static void warnIfNotHTTPS(const std::string& scriptAddress);

    static platform::Http::Options requestOptions(const std::string& address);

private:
    void shouldRefreshLog();

    mutable std::recursive_mutex lockForRequests_;
    std::vector<LogEntry> loggedRequests_;
    bool waitingForRefresh_ = false;
    std::atomic<bool> shouldLogRequests_{false};
    std::function<void()> logRefresh_;
};
