// What servers and pages send the application: change lists (a server's
// against this build's, split at the first NUL), answers read as property
// lists, "ambrl" addresses and the help browser's requests, and typed row
// expressions. None may crash; the change list found is always a part of
// the server's list without leading line breaks, a request goes out over
// plain http only to this machine itself, and a row selection stays within
// the rows shown.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/Windows/Application/KRRowSelection.h"
#include "app/Windows/Application/VQAmbrelApp.h"
#include "platform/Settings/Settings.h"
#include "platform/Workspace/Workspace.h"

namespace {

// "http://localhost", "http://127.0.0.1" or "http://[::1]" (in any case),
// then the end, a port, a path, a query or a fragment.
bool toThisMachine(const std::string& request) {
    std::string text;
    for (char c : request) text += char(std::tolower(static_cast<unsigned char>(c)));
    for (const std::string host : {"http://localhost", "http://127.0.0.1", "http://[::1]"}) {
        if (text.rfind(host, 0) != 0) continue;
        if (text.size() == host.size() || std::string("/:?#").find(text[host.size()]) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool prepared = [] {
        // Nothing leaves the process: opened addresses are only counted.
        platform::Workspace::setOpenHandler([](const std::string&, const std::string&) { return true; });
        platform::Settings::setString(VQAmbrelApp::kMainSiteSetting, "https://www.maker.test");
        platform::Settings::setString(VQAmbrelApp::kForumFolderSetting, "/forum");
        VQAmbrelApp::createMainApp();
        return true;
    }();
    (void)prepared;
    const std::string text(reinterpret_cast<const char*>(data), size);

    const auto cut = text.find('\0');
    const std::string server = text.substr(0, cut);
    const std::string local = cut == std::string::npos ? std::string() : text.substr(cut + 1);
    if (const std::optional<std::string> changes = VQAmbrelApp::newChanges(server, local)) {
        if (!changes->empty() && (changes->front() == '\n' || server.find(*changes) == std::string::npos)) std::abort();
        if (server.rfind(local, 0) == 0 && !local.empty() && changes->size() > server.size() - local.size()) std::abort();
    }

    if (auto answer = VQAmbrelApp::dictionaryFromAnswer(text); answer && !answer->isDictionary()) std::abort();

    VQAmbrelApp& app = *VQAmbrelApp::mainApp();
    app.handleURLRequestString(text);
    app.newWindowRequest(text);
    VQAmbrelApp::initialRequestFor(text);
    if (auto request = app.requestToSend(text); request && request->rfind("http://", 0) == 0 && !toThisMachine(*request))
        std::abort();

    const int64_t shown = static_cast<int64_t>(size % 50);
    for (int64_t row : KRRowSelection::fromText(text, shown).rows)
        if (row < 0 || row >= shown) std::abort();
    return 0;
}
