// Installing the link script: the template filled in for the link's
// database account and master secret, stored by FTP (explicit TLS tried
// first) as the remote path's last component in the folder before it.
#include "app/Foundation/Utilities/DataBaseLink/Manager/KRDataBaseManagerWindow.h"

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "app/Foundation/Utilities/DataBaseLink/KRDataBaseManager.h"
#include "platform/Files/AtomicFile.h"
#include "platform/Http/Http.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/SystemLog/SystemLog.h"

namespace {

using platform::PropertyList;
using Field = KRDataBaseManagerWindow::Field;

struct Upload {
    std::filesystem::path scriptTemplate;
    KRDataBaseManager::LinkAccount account;
    std::string host, user, password, remotePath, certificates;
    std::shared_ptr<std::atomic<bool>> cancelled;
};

// "scripts/link.php" is the file link.php in the login folder's scripts;
// "/var/www/link.php" an absolute path (its first slash escaped as %2F).
std::string ftpAddress(const std::string& host, const std::string& remotePath) {
    std::string address = "ftp://" + host + "/";
    std::string path = remotePath;
    if (!path.empty() && path[0] == '/') {
        address += "%2F";
        path.erase(0, 1);
    }
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        address += platform::Http::percentEscape(path.substr(start, end - start));
        if (end < path.size()) address += "/";
        start = end + 1;
    }
    return address;
}

std::string runUpload(const Upload& u) {
    if (*u.cancelled) return "Cancelled";
    std::ifstream in(u.scriptTemplate, std::ios::binary);
    std::stringstream templateText;
    templateText << in.rdbuf();
    if (!in || templateText.str().empty()) {
        platform::SystemLog::write("Could not read the link script template " + u.scriptTemplate.string());
        return "Connection failed";
    }
    const std::string filled = KRDataBaseManager::filledLinkScript(templateText.str(), u.account);
    char folder[] = "/tmp/ambrel-link-XXXXXX";
    if (!::mkdtemp(folder)) return "Connection failed";
    const std::filesystem::path file = std::filesystem::path(folder) / "DatabaseLink.php";
    std::string result = "Connection failed";
    if (platform::AtomicFile::writeWhole(file.string(), filled.data(), filled.size())) {
        platform::Http::Options options;
        options.userName = u.user;
        options.password = u.password;
        options.ftpTLS = platform::Http::Options::FtpTLS::Try;
        options.caFile = u.certificates;
        options.connectTimeoutSeconds = 10;
        options.idleTimeoutSeconds = 10;
        options.timeoutSeconds = 120;
        options.progress = [cancelled = u.cancelled](int64_t, int64_t) { return !*cancelled; };
        auto reply = platform::Http::upload(ftpAddress(u.host, u.remotePath), file, options);
        if (reply.ok)
            result = "None";
        else if (reply.aborted || *u.cancelled)
            result = "Cancelled";
        else
            platform::SystemLog::write("Installing the link script failed: " + reply.error);
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return result;
}

}  // namespace

void KRDataBaseManagerWindow::cancelUpload() {
    if (busyCopying_ && uploadCancelled_) *uploadCancelled_ = true;
}

void KRDataBaseManagerWindow::uploadLink() {
    const struct {
        Field field;
        const char* message;
        const char* control;
    } checks[] = {
        {Field::FTPAddress, "Need to specify the FTP host", "ftpAddress"},
        {Field::FTPName, "Need to specify the account", "ftpName"},
        {Field::FTPPassword, "Need to specify the password", "ftpPassword"},
        {Field::FTPPath, "Need to specify the path", "ftpPath"},
        {Field::FTPPath, "The path extension has to be .php", "ftpPath"},
        {Field::DatabaseHost, "Need to specify the database host", "databaseHost"},
        {Field::DatabaseName, "Need to specify the database name", "databaseName"},
        {Field::DatabaseUser, "Need to specify the database user", "databaseUser"},
        {Field::DatabasePassword, "Need to specify the password for the database user", "databasePassword"},
    };
    for (const auto& check : checks) {
        const std::string& value = field(check.field);
        const bool extensionCheck = std::string_view(check.message).find("extension") != std::string_view::npos;
        const bool bad = extensionCheck ? std::filesystem::path(value).extension() != ".php" : value.empty();
        if (bad) {
            alert(check.message, check.control);
            return;
        }
    }
    if (field(Field::MasterSecret).empty()) {
        fields_[static_cast<size_t>(Field::MasterSecret)] = KRDataBaseManager::passcodeSuggestion();
        storeLink();
    }
    busyCopying_ = true;
    Upload upload{scriptTemplate_,
                  {field(Field::DatabaseType), field(Field::DatabaseHost), field(Field::DatabaseName),
                   field(Field::DatabaseUser), field(Field::DatabasePassword), field(Field::MasterSecret)},
                  field(Field::FTPAddress), field(Field::FTPName), field(Field::FTPPassword), field(Field::FTPPath),
                  ftpCertificates_, uploadCancelled_ = std::make_shared<std::atomic<bool>>(false)};
    std::weak_ptr<KRDataBaseManagerWindow> weak = weak_from_this();
    std::thread([weak, upload = std::move(upload)] {
        const std::string result = runUpload(upload);
        platform::RunLoop::main().perform([weak, result] {
            auto self = weak.lock();
            if (!self) return;
            self->busyCopying_ = false;
            self->lastUploadResult_ = result;
            self->reloadInformation();
        });
    }).detach();
}
