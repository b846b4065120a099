// Images of several resolutions assembled from the resource folder's
// variants of one name, cached for the run of the program.
#include <filesystem>
#include <map>

#include "app/Application/VQDataApp.h"
#include "platform/SystemLog/SystemLog.h"

namespace {

using Image = std::shared_ptr<const VQDataApp::MultiResolutionImage>;

// The file of the image named so ("<name>.png", or the name itself when it
// carries an ending), none when there is none.
std::optional<std::string> imageFile(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(VQDataApp::bundleFolder()) / "Contents" / "Resources";
    // A name is one component of the resource folder, never a path.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") return std::nullopt;
    std::error_code error;
    for (const std::filesystem::path& candidate : {folder / (name + ".png"), folder / name})
        if (std::filesystem::is_regular_file(candidate, error)) return candidate.string();
    return std::nullopt;
}

// Adds the variant's representation when it exists; answers whether it did.
bool addVariant(std::vector<std::string>& representations, const std::string& name) {
    const std::optional<std::string> file = imageFile(name);
    if (file) representations.push_back(*file);
    return file.has_value();
}

Image cached(std::map<std::string, Image>& cache, const std::string& name, std::vector<std::string> representations) {
    if (representations.empty()) return nullptr;
    auto image = std::make_shared<const VQDataApp::MultiResolutionImage>(
        VQDataApp::MultiResolutionImage{name, std::move(representations)});
    cache[name] = image;
    return image;
}

}  // namespace

Image VQDataApp::multiResolutionImage(const std::string& name) {
    static std::map<std::string, Image> cache;
    if (auto found = cache.find(name); found != cache.end()) return found->second;
    std::vector<std::string> representations;
    for (const char* size : {"", "16", "24", "32", "48", "64"}) addVariant(representations, name + size);
    if (addVariant(representations, name + ".pdf")) platform::SystemLog::write("Had to fall back to pdf");
    return cached(cache, name, std::move(representations));
}

Image VQDataApp::multiResolutionImage24and32(const std::string& name) {
    static std::map<std::string, Image> cache;
    if (auto found = cache.find(name); found != cache.end()) return found->second;
    std::vector<std::string> representations;
    addVariant(representations, name + "24");
    if (!addVariant(representations, name + "32")) addVariant(representations, name);
    return cached(cache, name, std::move(representations));
}
