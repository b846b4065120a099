#include "app/Settings/InputControllers/KRDocumentNamedFile.h"

#include <vector>

#include "platform/Files/FolderMember.h"
#include "shared/Variables/0D/FileName/VQContainerFileName.h"

namespace KRDocumentNamedFile {

std::optional<std::filesystem::path> resolve(const std::string& named,
                                             const std::optional<std::filesystem::path>& package,
                                             uint64_t largestSize, std::string* why) {
    // A relative name is taken inside the first folder, the package: without
    // one, it names nothing.
    std::vector<std::filesystem::path> folders{package.value_or(std::filesystem::path())};
    const std::string area = VQContainerFileName::nameOfGlobalTemporaryDirectory();
    if (!area.empty()) folders.emplace_back(area);
    return platform::FolderMember::memberNamed(named, folders, largestSize, why);
}

}  // namespace KRDocumentNamedFile
