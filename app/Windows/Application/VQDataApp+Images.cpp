// Images of several resolutions assembled from the resource folder's
// variants of one name, cached for the run of the program.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "app/Windows/Application/VQDataApp.h"
#include "platform/GraphicsContext/GraphicsPDFDocument.h"
#include "platform/ImageIO/ImageIO.h"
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

// Menu images are small: a larger file is no image of ours.
constexpr std::uintmax_t kMaxImageFileBytes = 16u << 20;

std::optional<VQDataApp::ImageRepresentation> decodedPDF(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto pdf = platform::GraphicsPDFDocument::fromData(std::move(bytes));
    if (!pdf) return std::nullopt;
    const platform::GraphicsRect page = pdf->pageBounds(0);
    return VQDataApp::ImageRepresentation{file, nullptr, pdf, page.width, page.height};
}

std::optional<VQDataApp::ImageRepresentation> decoded(const std::string& file) {
    std::error_code error;
    if (std::filesystem::file_size(file, error) > kMaxImageFileBytes || error) return std::nullopt;
    if (std::filesystem::path(file).extension() == ".pdf") return decodedPDF(file);
    std::shared_ptr<const platform::BitmapImage> bitmap = platform::ImageIO::decodeFile(file);
    if (!bitmap) return std::nullopt;
    return VQDataApp::ImageRepresentation{file, bitmap, nullptr, bitmap->pointWidth(), bitmap->pointHeight()};
}

// Adds the variant's representation when it exists and decodes; answers whether it did.
bool addVariant(std::vector<VQDataApp::ImageRepresentation>& representations, const std::string& name) {
    const std::optional<std::string> file = imageFile(name);
    if (!file) return false;
    std::optional<VQDataApp::ImageRepresentation> representation = decoded(*file);
    if (representation) representations.push_back(std::move(*representation));
    return representation.has_value();
}

Image cached(std::map<std::string, Image>& cache, const std::string& name,
             std::vector<VQDataApp::ImageRepresentation> representations) {
    if (representations.empty()) return nullptr;
    auto image = std::make_shared<const VQDataApp::MultiResolutionImage>(
        VQDataApp::MultiResolutionImage{name, std::move(representations)});
    cache[name] = image;
    return image;
}

}  // namespace

Image VQDataApp::multiResolutionImage(const std::string& name) {
    static auto& cache = *new std::map<std::string, Image>;  // never destroyed: kept for the run
    if (auto found = cache.find(name); found != cache.end()) return found->second;
    std::vector<ImageRepresentation> representations;
    for (const char* size : {"", "16", "24", "32", "48", "64"}) addVariant(representations, name + size);
    if (addVariant(representations, name + ".pdf")) platform::SystemLog::write("Had to fall back to pdf");
    return cached(cache, name, std::move(representations));
}

Image VQDataApp::multiResolutionImage24and32(const std::string& name) {
    static auto& cache = *new std::map<std::string, Image>;  // never destroyed: kept for the run
    if (auto found = cache.find(name); found != cache.end()) return found->second;
    std::vector<ImageRepresentation> representations;
    addVariant(representations, name + "24");
    if (!addVariant(representations, name + "32")) addVariant(representations, name);
    return cached(cache, name, std::move(representations));
}
