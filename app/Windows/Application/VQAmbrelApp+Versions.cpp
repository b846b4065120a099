// Newer builds: the pre-release check against the maker's site, the change
// list shown unless snoozed, the snooze choices, the update and download
// pages, and a document that arrives inside a downloaded archive.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Windows/Application/VQAmbrelApp.h"
#include "app/Foundation/Shell/KRPreferencesController.h"
#include "app/Settings/TemplateMenus/MBScriptTemplateController.h"
#include "platform/Archive/Archive.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Settings/Settings.h"
#include "platform/Threads/Thread.h"

namespace fs = std::filesystem;

namespace {

double systemNow() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::function<double()>& snoozeClock() {
    static std::function<double()> now = systemNow;
    return now;
}

bool beginsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

std::optional<std::string> readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string endingOf(const std::string& name) {
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

}  // namespace

void VQAmbrelApp::setClockForTesting(std::function<double()> now) { snoozeClock() = now ? std::move(now) : systemNow; }

// ---- the pre-release check ----

std::optional<std::string> VQAmbrelApp::newChanges(const std::string& server, const std::string& local) {
    // An error page instead of the list.
    if (server.size() > 50 && server.substr(0, 50).find("HTML") != std::string::npos) return std::nullopt;
    if (beginsWith(local, server)) return std::nullopt;
    std::string text = beginsWith(server, local) ? server.substr(local.size()) : server;
    const auto first = text.find_first_not_of('\n');
    return first == std::string::npos ? std::string() : text.substr(first);
}

std::optional<std::string> VQAmbrelApp::changesOfNewerBeta(const std::string& creationDate) {
    const std::optional<std::string> dateAddress = addressOnSite(kMainSiteSetting, "/Ambrel/BetaCreationDate.txt");
    const std::optional<std::string> listAddress = addressOnSite(kMainSiteSetting, "/Ambrel/Changes.txt");
    if (!dateAddress || !listAddress) return std::nullopt;
    const std::optional<std::string> newest = downloadData(*dateAddress);
    if (!newest || *newest == creationDate) return std::nullopt;
    const std::optional<std::string> server = downloadData(*listAddress);
    if (!server) return std::nullopt;
    const std::optional<std::string> local = readText(fs::path(libraryFolder()) / "Changes.txt");
    if (!local) return std::nullopt;
    return newChanges(*server, *local);
}

void VQAmbrelApp::checkForBetaVersion(const std::string& creationDate) {
    const std::optional<std::string> changes = changesOfNewerBeta(creationDate);
    if (!changes) return;
    platform::RunLoop::main().perform([text = *changes] {
        if (VQAmbrelApp* app = mainApp()) app->reportChangesInWindow(text);
    });
}

void VQAmbrelApp::periodicallyCheckForBetaVersion(const std::string& creationDate) {
    // Counted with the program's detached threads: the application waits
    // for them before it ends, rather than ending under a running check.
    platform::Thread::detach([creationDate] { checkForBetaVersion(creationDate); });
}

bool VQAmbrelApp::reportChangesInWindow(const std::string& text) {
    versions_.betaChanges = text;
    const std::string snoozed = platform::Settings::string("Snooze Changes In Beta");
    if (platform::Settings::value("Snooze Changes In Beta")) {
        if (platform::Settings::string("Snooze Type") == "ignorethis") {
            if (text == snoozed) return false;
        } else if (beginsWith(text, snoozed) && platform::Settings::number("Snooze Beta Until") > snoozeClock()()) {
            return false;
        }
    }
    if (text.empty()) return false;
    changeListShown_ = text;
    return true;
}

void VQAmbrelApp::newVersionAvailable() { changeListShown_ = versions_.betaChanges.value_or(std::string()); }

void VQAmbrelApp::slectedSnoozeOption(const std::string& identifier) {
    constexpr double kWeek = 604800;
    double until = snoozeClock()();
    if (identifier == "twoweek")
        until += 2 * kWeek;
    else if (identifier == "threeweek")
        until += 3 * kWeek;
    else if (identifier != "ignorethis")
        until += kWeek;  // "oneweek" and any other choice
    platform::Settings::setNumber("Snooze Beta Until", until);
    platform::Settings::setString("Snooze Changes In Beta", versions_.betaChanges.value_or(std::string()));
    platform::Settings::setString("Snooze Type", identifier);
    changeListShown_.reset();
}

void VQAmbrelApp::snooze() {
    updateWindow().close();
    platform::Settings::setNumber("Snooze", snoozeClock()() + 604800);
    // Written to the preferences file at once (a run without one keeps it in memory).
    KRPreferencesController::sharedPreferences().store();
}

// ---- releases and pages ----

void VQAmbrelApp::foundANewVersion(const std::string& number) {
    displayOnlinePath(addressOnSite(kMainSiteSetting, "/Ambrel/Versions/" + number));
    versions_.newerReleaseAvailable = true;
    versions_.newestRelease = static_cast<int>(std::strtol(number.c_str(), nullptr, 10));
}

void VQAmbrelApp::bringUpdateWindowToFront() {
    displayOnlinePath(addressOnSite(kMainSiteSetting, "/Ambrel/Versions/" + std::to_string(versions_.newestRelease)));
}

void VQAmbrelApp::showReleaseNotes() {
    displayOnlinePath(thisIsABetaVersion() ? addressOnSite(kCommunitySiteSetting, "/ambrel/knowledge-base/beta/")
                                           : addressOnSite(kCommunitySiteSetting, "/ambrel/versions/"));
}

void VQAmbrelApp::goToDownloadPage() { displayOnlinePath(addressOnSite(kMainSiteSetting, "/Ambrel/Download/index.html")); }
void VQAmbrelApp::goToBetaPage() { displayOnlinePath(addressOnSite(kCommunitySiteSetting, "/ambrel/knowledge-base/beta/")); }
void VQAmbrelApp::downloadNow() { displayOnlinePath(addressOnSite(kMainSiteSetting, "/Ambrel/Ambrel.dmg")); }
void VQAmbrelApp::downloadBetaNow() { displayOnlinePath(addressOnSite(kMainSiteSetting, "/Ambrel/AmbrelBeta.dmg")); }

// ---- a document inside a downloaded archive ----

bool VQAmbrelApp::finishedDownloadingFilePutInto(const std::string& folder) {
    std::vector<fs::path> entries;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) entries.push_back(entry.path());
    if (error || entries.size() != 1 || endingOf(entries[0].filename().string()) != "zip") return false;
    // Unpacked only through the archive layer, under its limits, into the same folder.
    const platform::Archive::ExtractResult unpacked = platform::Archive::extract(entries[0], folder);
    if (!unpacked.ok) return false;
    return finishedCompressingFileInside(folder);
}

bool VQAmbrelApp::finishedCompressingFileInside(const std::string& folder) {
    std::vector<fs::path> entries;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) entries.push_back(entry.path());
    std::sort(entries.begin(), entries.end());
    for (const fs::path& entry : entries) {
        if (endingOf(entry.filename().string()) != "ambrl") continue;
        std::string why;
        return MBScriptTemplateController::createTemplateFromNameError(entry.string(), &why);
    }
    return false;
}
