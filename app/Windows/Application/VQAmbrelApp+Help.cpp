// Help pages, the community and video pages, the manual and feedback mail,
// all opened with the desktop's default application at addresses built from
// the installation's settings; addresses of the "ambrl" scheme; and the
// request rules of the help browser.
#include <algorithm>
#include <atomic>
#include <filesystem>

#include "app/Windows/Application/VQAmbrelApp.h"
#include "app/Windows/Application/VQInstalledGuides.h"
#include "app/Windows/Application/VQOnlineHelpWindow.h"
#include "platform/Http/Http.h"
#include "platform/Settings/Settings.h"
#include "platform/Workspace/Workspace.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// Turns page names and settings into addresses for the desktop, and decides what the help browser
// may load. Site addresses start in siteAddress, which accepts only encrypted ones; a site that is
// not set up yields none, and displayOnlinePath then does nothing. Two of the pages try the
// installed guides before going online. For the browser, initialRequestFor decides whether a page
// is loaded at all and requestToSend rewrites the address that is sent.
std::string lower(std::string text) {
    // The unsigned char matters: std::tolower is undefined for negative values, which bytes above
    // 127 can be as plain char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Searching backwards from position 0 can match only at the start, so the rest of the text is not
// scanned.
bool beginsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

// The ending of an address's path (after its last "."), in lower case.
std::string ending(const std::string& address) {
    // The query and fragment go first, so "a/b.PDF?v=1.2" gives "pdf" and not "2".
    std::string path = address.substr(0, address.find_first_of("?#"));
    const auto dot = path.rfind('.');
    const auto slash = path.rfind('/');
    // A dot before the last slash belongs to the host or a folder, not to a file name, and gives
    // no ending.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
    return lower(path.substr(dot + 1));
}

bool isDownloadEnding(const std::string& address) {
    const std::string end = ending(address);
    return end == "dmg" || end == "pdf" || end == "zip" || end == "bz2";
}

// An address of this machine itself ("http://localhost…", "http://127.0.0.1…",
// "http://[::1]…"): what never leaves the machine has no network to cross.
bool isLoopbackHttp(const std::string& address) {
    const std::string text = lower(address);
    for (const char* host : {"http://localhost", "http://127.0.0.1", "http://[::1]"}) {
        const std::string start = host;
        if (!beginsWith(text, start)) continue;
        // The host must end here: "localhost:8080" passes, while "localhost.example" goes on with
        // a dot and does not. An address that stops right after the host is treated as if a slash
        // followed.
        const char next = text.size() > start.size() ? text[start.size()] : '/';
        if (next == '/' || next == ':' || next == '?' || next == '#') return true;
    }
    return false;
}

}  // namespace

std::optional<std::string> VQAmbrelApp::siteAddress(const char* setting) {
    // Trailing slashes are cut because the paths added by addressOnSite begin with one.
    std::string site = platform::Settings::string(setting);
    while (!site.empty() && site.back() == '/') site.pop_back();
    // The program's own addresses travel encrypted only.
    if (!beginsWith(lower(site), "https://") || site.size() <= 8) return std::nullopt;
    return site;
}

std::optional<std::string> VQAmbrelApp::addressOnSite(const char* setting, const std::string& path) {
    const std::optional<std::string> site = siteAddress(setting);
    if (!site) return std::nullopt;
    return *site + path;
}

// A missing address is passed over silently; only a failure to open one is reported.
void VQAmbrelApp::displayOnlinePath(const std::optional<std::string>& address) {
    if (!address || address->empty()) return;
    if (!platform::Workspace::openURL(*address)) VQMessageCenter::addMessage("Could not open " + *address);
}

void VQAmbrelApp::displayOnlineHelpPath(const std::string& text) {
    // Text with "http" anywhere in it is taken as a complete address; other text is a path below
    // the help folder.
    if (text.find("http") != std::string::npos) return displayOnlinePath(text);
    const std::optional<std::string> base = helpName();
    if (base) displayOnlinePath(*base + "/" + text);
}

std::optional<std::string> VQAmbrelApp::helpName() const { return addressOnSite(kMainSiteSetting, "/Ambrel/Help"); }

bool VQAmbrelApp::showInstalledGuide(const std::string& page) {
    // False without installed guides, and before the help window is shown, so showPage can fall
    // back to the online page.
    if (!VQInstalledGuides::folder()) return false;
    VQOnlineHelpWindow& help = onlineHelpWindow();
    help.showWindow();
    return help.showGuides(page);
}

void VQAmbrelApp::showPage(Page page) {
    switch (page) {
        case Page::Help: return displayOnlinePath(helpName());
        case Page::DataInputHelp:
            if (showInstalledGuide("application.html#making-a-graph-from-a-csv-file")) return;
            return displayOnlineHelpPath("DataInput/index.html");
        case Page::GettingStarted:
            if (showInstalledGuide("application.html")) return;
            return displayOnlineHelpPath("FirstTime/index.html");
        case Page::CommandLine: return displayOnlinePath(addressOnSite(kMainSiteSetting, "/Ambrel/CommandLine/index.html"));
        case Page::Community: return displayOnlinePath(addressOnSite(kCommunitySiteSetting, "/ambrel/"));
        case Page::Forum: return displayOnlinePath(addressOnSite(kCommunitySiteSetting, "/ambrel/forums/"));
        case Page::KnowledgeBase:
            return displayOnlinePath(addressOnSite(kCommunitySiteSetting, "/ambrel/knowledge-base/"));
        case Page::News: return displayOnlinePath(addressOnSite(kCommunitySiteSetting, "/ambrel/news/"));
        case Page::VideoChannel: return displayOnlinePath(addressOnSite(kVideoSiteSetting, "/ambrel/"));
    }
}

bool VQAmbrelApp::showManual() const {
    const std::string manual = (std::filesystem::path(resourceFolder()) / "Manual.pdf").string();
    std::error_code error;
    // With the error code, a missing or unreadable manual gives false rather than an exception.
    if (!std::filesystem::is_regular_file(manual, error)) return false;
    return platform::Workspace::openWithDefaultApplication(manual);
}

std::string VQAmbrelApp::resourceFolder() {
    return (std::filesystem::path(bundleFolder()) / "Contents" / "Resources").string();
}

void VQAmbrelApp::emailFeedback() const {
    // The subject follows the name of the bundle folder without its extension: "Ambrel Test.app"
    // gives "Ambrel Test Feedback". The space is why the subject is escaped below.
    const std::string name = std::filesystem::path(bundleFolder()).stem().string();
    const std::string subject = (name.empty() ? std::string("Ambrel") : name) + " Feedback";
    platform::Workspace::openURL("mailto:" + platform::Settings::string(kFeedbackSetting) +
                                 "?subject=" + platform::Http::percentEscape(subject));
}

std::optional<std::string> VQAmbrelApp::handleURLRequestString(const std::string& text) {
    const std::optional<std::string> plain = platform::Http::percentUnescape(text);
    if (!plain || !beginsWith(lower(*plain), "ambrl://")) return std::nullopt;
    const std::string rest = plain->substr(8);
    // Examples are named so; opening them is left to the example browser.
    if (beginsWith(rest, "example/")) return rest.substr(8);
    return std::nullopt;
}

// ---- the help browser's requests ----

VQAmbrelApp::InitialRequest VQAmbrelApp::initialRequestFor(const std::string& address) {
    // Downloads go to the desktop, and the empty result tells the browser that there is nothing to
    // load.
    if (isDownloadEnding(address)) {
        platform::Workspace::openURL(address);
        return {std::nullopt};
    }
    const std::string end = ending(address);
    if (end == "mat" || end == "qxbin") {
        VQMessageCenter::addMessage("For now, open this window in an external browser");
        return {std::nullopt};
    }
    // Shared by all callers and atomic, so each request gets its own number, starting at 1.
    static std::atomic<int64_t> serial{0};
    return {++serial};
}

std::optional<std::string> VQAmbrelApp::requestToSend(const std::string& address) const {
    // Every page travels encrypted, the maker's own site too; pages of this machine need not.
    std::string request =
        beginsWith(lower(address), "http://") && !isLoopbackHttp(address) ? "https://" + address.substr(7) : address;
    // Tested again here because a link followed later does not have to pass through
    // initialRequestFor.
    if (isDownloadEnding(request)) return std::nullopt;
    if (const std::optional<std::string> main = siteAddress(kMainSiteSetting)) {
        // The folder setting has to bring its own leading slash, since siteAddress has removed the
        // one at the end of the site. Whatever follows the matched registration address is dropped
        // by the replacement.
        const std::string folder = platform::Settings::string(kForumFolderSetting);
        if (beginsWith(request, *main + folder + "/profile.php?mode=register"))
            return *main + folder + "/profile.php?mode=appregister";
    }
    return request;
}

void VQAmbrelApp::newWindowRequest(const std::string& address) {
    // This test is looser than the one in handleURLRequestString: "ambrl:x" without slashes is not
    // handled there, yet it is still kept from the desktop.
    if (beginsWith(lower(address), "ambrl:")) {
        handleURLRequestString(address);
        return;
    }
    platform::Workspace::openURL(address);
}
