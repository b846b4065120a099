/*
 * Splits the path at its slashes, giving each name together with the path that leads to it.
 */
#include "platform/UI/PathControl.h"

namespace platform {

std::vector<PathControl::Component> PathControl::components() const {
    std::vector<Component> parts;
    if (!path_ || path_->empty()) return parts;
    const std::string& path = *path_;
    const bool absolute = path.front() == '/';
    std::string upTo = absolute ? "/" : "";
    // Empty pieces between slashes are skipped, so "/a//b/" gives a with "/a" and b with "/a/b"; a
    // path of slashes alone leaves the list empty for the root case below.
    for (size_t start = 0; start <= path.size();) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) {
            const std::string name = path.substr(start, end - start);
            if (!upTo.empty() && upTo.back() != '/') upTo += '/';
            upTo += name;
            parts.push_back({name, upTo});
        }
        start = end + 1;
    }
    if (parts.empty() && absolute) parts.push_back({"/", "/"});
    return parts;
}

}  // namespace platform
