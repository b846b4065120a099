// The archive of a colour of a space the dictionary form does not name: a
// keyed archive of class NSColor with its space's name, components and alpha.
// Archives come from documents, so the reader takes colour archives alone,
// refuses large ones and bounds what it reads.
#include "platform/PropertyList/KeyedArchive.h"
#include "shared/Support/Misc/Container/VQColor.h"

#include <cmath>

namespace {

constexpr const char* kClass = "NSColor";
constexpr size_t kMaximumComponents = 16;
constexpr size_t kMaximumNameLength = 256;

}  // namespace

std::vector<uint8_t> VQColor::archivedData() const {
    platform::KeyedArchiver archiver;
    archiver.encodeString("$class", kClass);
    archiver.encodeString("Space", spaceName());
    platform::PropertyList components = platform::PropertyList::array();
    for (double c : components_) components.push(platform::PropertyList::real(c));
    archiver.encodeObject("Components", std::move(components));
    archiver.encodeDouble("Alpha", a_);
    return archiver.archivedData();
}

std::optional<VQColor> VQColor::unarchive(const std::vector<uint8_t>& archive) {
    if (archive.empty() || archive.size() > kMaximumArchiveSize) return std::nullopt;
    auto coder = platform::KeyedUnarchiver::fromData(archive);
    if (!coder || coder->decodeString("$class") != kClass) return std::nullopt;
    const std::string space = coder->decodeString("Space");
    if (space.empty() || space.size() > kMaximumNameLength) return std::nullopt;
    const platform::PropertyList* list = coder->decodeObject("Components");
    if (!list || !list->isArray() || list->size() > kMaximumComponents) return std::nullopt;
    std::vector<double> components;
    for (const platform::PropertyList& c : list->asArray()) {
        if (!c.isNumber() || !std::isfinite(c.asReal())) return std::nullopt;
        components.push_back(c.asReal());
    }
    const double alpha = coder->containsValue("Alpha") ? coder->decodeDouble("Alpha") : 1.0;
    if (!std::isfinite(alpha)) return std::nullopt;
    return other(space, std::move(components), alpha, archive);
}
