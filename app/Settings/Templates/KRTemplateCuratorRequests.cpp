/*
 * Carries out the curator's actions on the example service and brings a template's source document
 * back to this computer. Each action starts a detached worker, which sends its request through
 * getFromServer and returns to the main run loop for anything that touches the gallery or a panel.
 * Category changes and removals end with a reload of the gallery, whether or not the service
 * accepted them, so the cards follow the service's list. Opening a source document tries the path,
 * then the bookmark, then the downloaded archive, and stops at the first that works.
 */
#include "app/Settings/Templates/KRTemplateCuratorRequests.h"

#include <filesystem>
#include <fstream>
#include <thread>

#include "app/Settings/Templates/KROpenTemplateController.h"
#include "platform/Archive/Archive.h"
#include "platform/CredentialStore/CredentialStore.h"
#include "platform/Digest/Base64.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Settings/Settings.h"
#include "platform/UI/Application.h"
#include "platform/UI/OpenPanel.h"
#include "platform/Workspace/Workspace.h"
#include "shared/Support/Errors/VQTemporaryArea.h"

namespace {

namespace fs = std::filesystem;
using platform::PropertyList;

// Called on the workers: the gallery belongs to the main thread, so the call is carried there and
// the worker waits for it to return.
void reloadGallery() {
    platform::RunLoop::main().performAndWait([] {
        if (auto gallery = KROpenTemplateController::sharedTemplateController()) gallery->reloadFromServer();
    });
}

}  // namespace

// An account without a stored password counts as no account: the request then goes out without
// credentials instead of with half of them.
platform::Http::Options KRTemplateCuratorRequests::requestOptions() {
    platform::Http::Options options;
    options.timeoutSeconds = 60;
    const std::string account = platform::Settings::string(kCuratorAccountSetting);
    if (!account.empty())
        if (auto password = platform::CredentialStore::shared().find(KROpenTemplateController::serviceAddress(), account)) {
            options.userName = account;
            options.password = *password;
        }
    return options;
}

// Blocks the calling thread for up to the request's timeout, so call it from a worker. A URL that
// is not allowed, a failed request and a reply that is not a dictionary all give none; callers
// cannot tell them apart.
std::optional<PropertyList> KRTemplateCuratorRequests::getFromServer(const std::string& scriptAndQuery) {
    const std::string url = KROpenTemplateController::serviceAddress() + scriptAndQuery +
                            KROpenTemplateController::appIDAddition();
    // The base address is a setting, so the complete URL is checked before requestOptions() adds
    // the curator's password.
    if (!platform::Http::isAllowedURL(url)) return std::nullopt;
    auto reply = platform::Http::get(url, requestOptions());
    if (!reply.ok) return std::nullopt;
    auto parsed = platform::PropertyListCodec::fromData(reply.body.data(), reply.body.size());
    if (!parsed || !parsed->isDictionary()) return std::nullopt;
    return parsed;
}

void KRTemplateCuratorRequests::setCategoryNumber(const std::string& uuid, int currentType, int newType) {
    if (newType == currentType) return;
    // The uuid is captured by value because the detached thread outlives this call. Escaping it
    // below keeps characters such as "&" from adding parameters to the query.
    std::thread([uuid, newType] {
        getFromServer("scripts/ChangeCategoryForExample.php?uuid=" + platform::Http::percentEscape(uuid) +
                      "&category=" + std::to_string(newType));
        reloadGallery();
    }).detach();
}

void KRTemplateCuratorRequests::removeFromServer(const std::string& uuid) {
    std::thread([uuid] {
        getFromServer("scripts/RemoveExample.php?uuid=" + platform::Http::percentEscape(uuid));
        reloadGallery();
    }).detach();
}

// An .ambrl document is a package, so it must be a folder holding "Content.plist"; an .ambrls one
// must be a regular file. The comparison is case-sensitive, and a file system error counts as no.
bool KRTemplateCuratorRequests::isOpenableDocument(const std::string& path) {
    const std::string ext = fs::path(path).extension().string();
    std::error_code ec;
    if (ext == ".ambrl") return fs::is_directory(path, ec) && fs::exists(fs::path(path) / "Content.plist", ec);
    return ext == ".ambrls" && fs::is_regular_file(path, ec);
}

namespace {

// A bookmark of this platform is the file's path.
std::optional<std::string> decodedText(const PropertyList* value) {
    // A missing entry, one that is not a string and invalid Base64 all end as none.
    auto bytes = value && value->isString() ? platform::Base64::decode(value->asString()) : std::nullopt;
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace

void KRTemplateCuratorRequests::openOriginalDocument(const std::string& uuid, std::shared_ptr<platform::Window> window) {
    std::thread([uuid, window] {
        auto reply = getFromServer("scripts/PathInformationForExample.php?uuid=" + platform::Http::percentEscape(uuid));
        const auto original = decodedText(reply ? reply->get("Path") : nullptr);
        // Without a path the bookmark and the archive are not tried either: the path also supplies
        // the name for an unpacked copy. A decoded path also means that reply is set, which the
        // bookmark lookup below relies on.
        if (!original) {
            platform::RunLoop::main().perform([] { platform::Application::beep(); });
            return;
        }
        if (isOpenableDocument(*original)) {
            platform::Workspace::openWithDefaultApplication(*original);
            return;
        }
        if (auto marked = decodedText(reply->get("Bookmark")); marked && isOpenableDocument(*marked)) {
            platform::Workspace::openWithDefaultApplication(*marked);
            return;
        }
        const std::string url = KROpenTemplateController::serviceAddress() + "files/" + uuid + "." +
                                KROpenTemplateController::fileExtension() + ".zip";
        auto archive = VQTemporaryArea::checkOutTemporaryNameWithExtension("zip");
        // Fresh options instead of requestOptions(): the archive is fetched without the curator's
        // credentials and may take five minutes.
        platform::Http::Options options;
        options.timeoutSeconds = 300;
        if (!platform::Http::download(url, archive, options).ok) return;
        // Waiting matters here: the archive is unpacked inside this call, and the line after it
        // gives the file back. The sheet may still be open by then, but it works only on the
        // unpacked folder.
        platform::RunLoop::main().performAndWait(
            [archive, original, window] { openAsOriginalDocument(archive, *original, window); });
        VQTemporaryArea::stoppedUsingTemporaryFile(archive);
    }).detach();
}

bool KRTemplateCuratorRequests::openAsOriginalDocument(const std::string& downloaded, const std::string& original,
                                                       std::shared_ptr<platform::Window> window) {
    auto folder = VQTemporaryArea::checkOutTemporaryFolder();
    if (!folder) return false;
    auto result = platform::Archive::extract(downloaded, *folder);
    const fs::path unpacked = fs::path(*folder) / ("temp." + KROpenTemplateController::fileExtension());
    std::error_code ec;
    // One refused entry rejects the whole archive, and the package must lie at its top level as
    // "temp.ambrl". From here until the sheet ends, the temporary folder has to stay, since the
    // package is inside it.
    if (!result.ok || !result.refused.empty() || !fs::is_directory(unpacked, ec)) {
        VQTemporaryArea::stoppedUsingTemporaryFolder(folder);
        return false;
    }
    // The name is the last component of the source path, reduced to a plain
    // name with the package's extension (what opens is a document of ours).
    const std::string extension = "." + KROpenTemplateController::fileExtension();
    std::string name = fs::path(original).filename().string();
    // A path ending in a slash, such as "/docs/", has an empty last component, which becomes
    // "Original.ambrl". A name without the extension gets it added: "Poster" turns into
    // "Poster.ambrl".
    if (name.empty() || name == "." || name == "..") name = "Original";
    if (fs::path(name).extension() != extension) name += extension;
    auto panel = platform::OpenPanel::openPanel();
    panel->setCanChooseFiles(false);
    panel->setCanChooseDirectories(true);
    panel->setCanCreateDirectories(true);
    panel->setPrompt("Download Into");
    const std::string temporary = *folder;
    // Runs when the sheet ends, possibly after this method has returned, so it holds copies of all
    // it needs. It gives the temporary folder back on OK and on cancel alike, and only after the
    // package has been moved or copied out.
    panel->beginSheetForWindow(std::move(window), [temporary, unpacked, name](platform::OpenPanel& chosen, int code) {
        std::error_code error;
        if (code == platform::OpenPanel::kOK && !chosen.filenames().empty()) {
            const fs::path destination = fs::path(chosen.filenames().front()) / name;
            // A rename cannot cross volumes; the recursive copy covers that case. The document
            // opens only if one of the two succeeded.
            fs::rename(unpacked, destination, error);
            if (error) {
                error.clear();
                fs::copy(unpacked, destination, fs::copy_options::recursive, error);
            }
            if (!error) platform::Workspace::openWithDefaultApplication(destination.string());
        }
        VQTemporaryArea::stoppedUsingTemporaryFolder(temporary);
    });
    return true;
}
