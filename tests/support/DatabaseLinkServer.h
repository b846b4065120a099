#pragma once
// A real database link for tests: MariaDB in a temporary folder on a free
// port, the link script filled in for it and served by php -S on another, both
// on 127.0.0.1, started once per test program and stopped when it ends.
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <pwd.h>
#include <unistd.h>

#include "tests/support/BackgroundProcess.h"
#include "tests/support/TestSupport.h"

namespace ambrel_test {

class DatabaseLinkServer {
public:
    static constexpr const char* kMasterSecret = "master secret";

    static DatabaseLinkServer& shared() {
        static DatabaseLinkServer server;
        return server;
    }
    // Empty while the servers run; else why they could not be started.
    const std::string& failure() const { return failure_; }
    const std::string& scriptAddress() const { return script_; }
    const std::filesystem::path& webFolder() const { return web_; }
    // Runs SQL through the mariadb client as the database's root.
    CommandResult sql(const std::string& statements) const {
        return run("printf '%s' " + shellQuote(statements) + " | mariadb --no-defaults --socket=" +
                   (dir_ / "sock").string() + " -u root linkdb");
    }
    // The script template with the test database's account filled in; the
    // caller decides how (the program's filler is what the tests check).
    static std::string scriptTemplate() {
        std::ifstream in(dataDir().parent_path().parent_path() / "app/Foundation/Utilities/DataBaseLink/Resources/DatabaseLink.php");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    int databasePort() const { return dbPort_; }

    static std::string shellQuote(const std::string& text) {
        std::string q = "'";
        for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    }
    // Puts the filled-in script into the served folder as "link.php".
    void install(const std::string& filledScript) const {
        std::ofstream(web_ / "link.php") << filledScript;
    }

    ~DatabaseLinkServer() {
        php_.reset();
        if (db_) {
            run("mariadb-admin --no-defaults --socket=" + (dir_ / "sock").string() + " -u root shutdown");
            db_->waitUntil([] { return false; }, 20);
            db_.reset();
        }
    }

private:
    DatabaseLinkServer() {
        dir_ = freshDir("database-link-server");
        web_ = dir_ / "www";
        std::filesystem::create_directories(web_);
        const std::string d = dir_.string();
        const passwd* account = ::getpwuid(::getuid());
        const std::string user = account && account->pw_name ? account->pw_name : "root";
        const std::string install = "mariadb-install-db --no-defaults --datadir=" + d + "/data --user=" + user +
                                    " --auth-root-authentication-method=socket --skip-test-db > " + d +
                                    "/install.log 2>&1";
        auto made = run(install);
        if (made.status != 0) {
            // Once more from an empty folder: on a loaded machine a first start can fail on its own.
            std::filesystem::remove_all(dir_ / "data");
            made = run(install);
        }
        if (made.status != 0) {
            failure_ = "mariadb-install-db failed (is mariadb-server installed?): " + made.output +
                       run("tail -n 20 " + d + "/install.log").output;
            return;
        }
        dbPort_ = freeLocalPort();
        db_ = std::make_unique<BackgroundProcess>(
            "exec mariadbd --no-defaults --datadir=" + d + "/data --socket=" + d + "/sock --port=" +
            std::to_string(dbPort_) + " --bind-address=127.0.0.1 --user=" + user + " --pid-file=" + d +
            "/pid --log-error=" + d + "/err.log");
        const std::string ping = "mariadb-admin --no-defaults --socket=" + d + "/sock -u root ping >/dev/null 2>&1";
        if (!db_->waitUntil([&] { return run(ping).status == 0; }, 60)) {
            failure_ = "mariadbd did not start; see " + d + "/err.log";
            return;
        }
        const std::string client = "mariadb --no-defaults --socket=" + d + "/sock -u root";
        const std::string fixture = (dataDir() / "app/databaselink/fixture.sql").string();
        auto loaded = run(client + " < " + fixture);
        if (loaded.status != 0) {
            // On a loaded machine the server can answer its ping before it
            // takes a whole script: once more after a moment, from a clean start.
            ::sleep(2);
            loaded = run("{ echo \"DROP DATABASE IF EXISTS linkdb; DROP USER IF EXISTS 'link'@'127.0.0.1';\"; cat " +
                         fixture + "; } | " + client);
        }
        if (loaded.status != 0) {
            failure_ = "loading the fixture failed (status " + std::to_string(loaded.status) + "): " + loaded.output +
                       run("tail -n 20 " + d + "/err.log").output;
            return;
        }
        const int webPort = freeLocalPort();
        php_ = std::make_unique<BackgroundProcess>("exec php -S 127.0.0.1:" + std::to_string(webPort) + " -t " +
                                                   web_.string() + " > " + d + "/php.log 2>&1");
        std::ofstream(web_ / "ready.txt") << "ready";
        const std::string probe = "exec 3<>/dev/tcp/127.0.0.1/" + std::to_string(webPort);
        if (!php_->waitUntil([&] { return run("bash -c " + shellQuote(probe)).status == 0; }, 20)) {
            failure_ = "php -S did not start (is php-cli installed?)";
            return;
        }
        script_ = "http://127.0.0.1:" + std::to_string(webPort) + "/link.php";
    }

    std::filesystem::path dir_;
    std::filesystem::path web_;
    std::string script_;
    std::string failure_;
    int dbPort_ = 0;
    std::unique_ptr<BackgroundProcess> db_;
    std::unique_ptr<BackgroundProcess> php_;
};

}  // namespace ambrel_test
