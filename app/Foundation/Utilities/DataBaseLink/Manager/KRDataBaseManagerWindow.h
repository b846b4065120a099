#pragma once
// The model of the database-link manager window: the list of links (saved
// under the setting "Databases", passwords and master secrets kept in the
// credential store), the fields of the shown link, the installation of the
// link script by FTP, the users of the link with their secrets, which tables
// each may read, the columns of a table and the request log. Network work
// runs on worker threads; everything here is touched on the main thread.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/PropertyList/PropertyList.h"

class KRDataBaseManager;

class KRDataBaseManagerWindow : public std::enable_shared_from_this<KRDataBaseManagerWindow> {
public:
    static constexpr const char* kLinksSetting = "Databases";
    // Credential-store services of the secrets (the account is the FTP
    // account, the database user, or the link's "Key").
    static constexpr const char* kFTPService = "ftp://";
    static constexpr const char* kDatabaseService = "database://";
    static constexpr const char* kMasterSecretService = "Ambrel database link master secret";

    enum class Field {
        PHP, MasterSecret, FTPAddress, FTPName, FTPPassword, FTPPath,
        DatabaseHost, DatabaseType, DatabaseName, DatabaseUser, DatabasePassword
    };
    // A floating alert next to a control ("phpPath", "listOfUsers", ...).
    struct Alert {
        std::string text;
        std::string control;
    };

    explicit KRDataBaseManagerWindow(std::shared_ptr<KRDataBaseManager> manager);
    ~KRDataBaseManagerWindow();

    // Reads the links and shows the selected one (the window's first load).
    void window();
    void showWindow();
    bool windowVisible() const { return visible_; }

    // Where the link script template is read from (the application sets
    // its resource folder's "Contents/Library/DatabaseLink.php").
    void setScriptTemplate(std::filesystem::path path) { scriptTemplate_ = std::move(path); }
    // For FTP servers with a certificate of their own (tests).
    void setFTPCertificateFile(std::string file) { ftpCertificates_ = std::move(file); }

    // Fields of the shown link; editing one runs the field's action.
    const std::string& field(Field f) const { return fields_[static_cast<size_t>(f)]; }
    void editField(Field f, const std::string& text);
    static std::vector<std::string> databaseTypes() { return {"MySQL", "Cubrid", "pgsql", "sqlite", "FreeDTS"}; }

    // Links list.
    const std::vector<platform::PropertyList>& databaseList() const { return databaseList_; }
    int32_t selectedDatabaseNumber() const { return selectedDatabaseNumber_; }
    void selectDatabase(int32_t index);
    void renameDatabase(int32_t index, const std::string& name);  // empty removes the link
    void addDatabase();

    // Installs the link script by FTP after checking the fields.
    void uploadLink();
    // Stops the upload that runs (its result is then "Cancelled"); the
    // window closed in the middle of one calls it.
    void cancelUpload();
    bool busyCopying() const { return busyCopying_; }
    const std::string& lastUploadResult() const { return lastUploadResult_; }

    // Tables and users of the shown link.
    void reloadInformation();
    bool reloading() const { return !reloadEnabled_; }
    const std::string& currentCombo() const { return currentCombo_; }
    const std::optional<std::vector<platform::PropertyList>>& userNames() const { return userNames_; }
    const std::vector<std::string>& tablesThatAreListed() const { return tablesThatAreListed_; }
    std::vector<std::string> accessFor(const std::string& user) const;
    bool changingUserList() const { return changingUserList_; }
    bool changingTable() const { return changingTable_; }

    // Users list: its rows, cells and edits.
    int64_t numberOfUserRows() const;
    std::string userCell(const std::string& column, int64_t row) const;
    void editUserName(int64_t row, const std::string& text);
    // Removes the users of the rows at once (one request each), as emptying
    // each name would; nothing while a user change runs.
    void removeUserRows(const std::set<int64_t>& rows);
    void setSelectedUsers(std::set<int64_t> rows) { selectedUsers_ = std::move(rows); }
    const std::set<int64_t>& selectedUsers() const { return selectedUsers_; }
    // Tables list: "Include" is 0 (off), 1 (on) or -1 (mixed).
    int64_t numberOfTableRows() const { return static_cast<int64_t>(tablesThatAreListed_.size()); }
    int includeState(int64_t row) const;
    // Of several tables: on when the selected users may read them all, off
    // when none of them, mixed otherwise.
    int includeState(const std::set<int64_t>& rows) const;
    void setInclude(int64_t row, bool on);
    // The selected users may (or may not) read each of the tables: one
    // request a table, for the users whose access differs.
    void setInclude(const std::set<int64_t>& rows, bool on);
    void setSelectedTables(std::set<int64_t> rows);
    // Columns list of the single selected table: "Name", "Type", else the key mark.
    int64_t numberOfColumnRows() const { return static_cast<int64_t>(columnInfoForSelectedTable_.size()); }
    std::string columnCell(const std::string& column, int64_t row) const;

    // Request log.
    void toggleLogRequests(bool on);
    void clearLog();
    int64_t numberOfLogRows() const;
    std::string logCell(const std::string& column, int64_t row) const;
    static std::string durationText(double seconds);
    int64_t logReloads() const { return logReloads_; }
    void setSelectedLogRows(std::set<int64_t> rows) { selectedLogRows_ = std::move(rows); }
    bool resendEnabled() const { return selectedLogRows_.size() == 1 && !currentlyLoadingRequest_; }
    void getRequest();
    const std::string& responseText() const { return responseText_; }
    bool currentlyLoadingRequest() const { return currentlyLoadingRequest_; }

    const std::vector<Alert>& alerts() const { return alerts_; }

private:
    void readLinks();
    void saveLinks();
    void showLink();
    void storeLink();
    void lookUpPassword(bool ftp);
    void storePassword(bool ftp);
    std::string masterSecretOf(const platform::PropertyList& link) const;
    static std::string linkKeyText(const std::string& secret, const std::string& php);
    void clearInformation();
    void alert(std::string text, std::string control) { alerts_.push_back({std::move(text), std::move(control)}); }
    platform::PropertyList requestBase() const;
    template <class Work>
    void startWorker(Work work);
    void reportTables(const platform::PropertyList& request, const platform::PropertyList& toc);
    void reportUsers(const platform::PropertyList& request, const std::optional<platform::PropertyList>& list);
    void reportError(const platform::PropertyList& request, const std::string& error);
    void createUser(const std::string& name);
    void renameUser(const std::string& oldName, const std::string& newName);
    void removeUsers(const std::vector<std::string>& names);
    void applyAccess(const std::string& table, const std::vector<std::string>& users, const std::string& status);
    void endUserChange(const platform::PropertyList& request);
    void sortUsers();

    std::shared_ptr<KRDataBaseManager> manager_;
    bool loaded_ = false;
    bool visible_ = false;
    std::filesystem::path scriptTemplate_;
    std::string ftpCertificates_;
    std::vector<platform::PropertyList> databaseList_;
    bool linksRead_ = false;
    int32_t selectedDatabaseNumber_ = 0;
    std::vector<std::string> fields_ = std::vector<std::string>(11);
    std::string currentFTPPassword_;
    std::string currentDBPassword_;
    bool busyCopying_ = false;
    std::shared_ptr<std::atomic<bool>> uploadCancelled_;
    std::string lastUploadResult_;
    bool reloadEnabled_ = true;
    std::optional<std::vector<platform::PropertyList>> userNames_;
    std::map<std::string, std::vector<std::string>> accessPerUser_;
    bool changingUserList_ = false;
    bool changingTable_ = false;
    std::vector<std::string> tablesThatExistInDatabase_;
    std::vector<std::string> tablesThatAreListed_;
    platform::PropertyList informationForTables_;
    std::set<int64_t> selectedUsers_;
    std::set<int64_t> selectedTables_;
    std::string selectedTableName_;
    std::vector<platform::PropertyList> columnInfoForSelectedTable_;
    std::string currentCombo_;
    std::set<int64_t> selectedLogRows_;
    bool currentlyLoadingRequest_ = false;
    std::string responseText_;
    int64_t logReloads_ = 0;
    std::vector<Alert> alerts_;
};
