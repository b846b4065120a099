/*
 * Turns page names of the installed guides into file addresses and recognises such addresses
 * again. Both directions ask folder() afresh, so without an index page no address is given and
 * none is recognised. They also share fileURL(), whose identical escaping lets holds() compare by
 * prefix.
 */
#include "app/Windows/Application/VQInstalledGuides.h"

#include <filesystem>
#include <system_error>

#include "app/Windows/Application/VQAmbrelApp.h"
#include "platform/Http/Http.h"

namespace {

std::string fileURL(const std::filesystem::path& path) {
    return "file://" + platform::Http::percentEscape(path.lexically_normal().string(), "/");
}

}  // namespace

std::optional<std::string> VQInstalledGuides::folder() {
    const std::filesystem::path help = std::filesystem::path(VQAmbrelApp::resourceFolder()) / "Help";
    std::error_code error;
    // A file address needs an absolute path, so an empty or relative resource folder counts as no
    // guides.
    if (!help.is_absolute() || !std::filesystem::is_regular_file(help / kIndex, error)) return std::nullopt;
    return help.lexically_normal().string();
}

std::optional<std::string> VQInstalledGuides::address(const std::string& page) {
    const std::optional<std::string> help = folder();
    if (!help) return std::nullopt;
    // A heading's anchor stays as it is ("application.html#variables").
    const size_t hash = page.find('#');
    const std::string anchor = hash == std::string::npos ? std::string() : page.substr(hash);
    return fileURL(std::filesystem::path(*help) / page.substr(0, hash)) + anchor;
}

bool VQInstalledGuides::holds(const std::string& address) {
    const std::optional<std::string> help = folder();
    if (!help) return false;
    // The closing slash keeps a sibling folder such as "Help2" from matching.
    const std::string start = fileURL(*help) + "/";
    if (address.rfind(start, 0) != 0) return false;
    // No way out of the folder through "..".
    return address.find("/../", start.size() - 1) == std::string::npos && address.find("%2E%2E") == std::string::npos;
}
