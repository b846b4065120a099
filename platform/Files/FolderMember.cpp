/*
 * Decides whether a path leads to a regular file of bounded size below a folder, judging the
 * path's text first and the file system second. memberNamed turns a document's path into one
 * relative to an allowed folder, using below for absolute paths, and hands that to problem, which
 * walks it component by component with lstat. plainComponent looks at text alone. Nothing is
 * opened here, and a refusal comes back as a value or through why.
 */
#include "platform/Files/FolderMember.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace platform::FolderMember {

std::optional<std::string> problem(const std::filesystem::path& folder, const std::filesystem::path& relative,
                                   uint64_t largestSize) {
    if (relative.empty() || relative.is_absolute()) return std::string("is not a name inside the folder");
    std::filesystem::path at = folder;
    struct stat st {};
    for (auto part = relative.begin(); part != relative.end(); ++part) {
        if (*part == ".." || *part == "." || part->empty()) return std::string("is not a name inside the folder");
        at /= *part;
        // lstat describes the entry itself; stat would follow a link, and the link test below
        // could never be true.
        if (::lstat(at.c_str(), &st) != 0) {
            if (errno == ENOENT || errno == ENOTDIR) return std::string("does not exist");
            return std::string("cannot be read (") + std::strerror(errno) + ")";
        }
        if (S_ISLNK(st.st_mode)) return std::string("is a link");
        const bool last = std::next(part) == relative.end();
        if (!last && !S_ISDIR(st.st_mode)) return std::string("is not inside a folder");
    }
    // The path has at least one component, so st now describes the last one.
    if (!S_ISREG(st.st_mode)) return std::string("is not a regular file");
    if (uint64_t(st.st_size) > largestSize)
        return "is larger than " + std::to_string(largestSize) + " bytes";
    return std::nullopt;
}

std::optional<std::string> plainComponent(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos || name.find('\\') != std::string::npos)
        return std::nullopt;
    return name;
}

namespace {

// `path` without the leading components of `folder`; none when it does not
// start with all of them or is the folder itself.
std::optional<std::filesystem::path> below(const std::filesystem::path& path, const std::filesystem::path& folder) {
    auto p = path.begin();
    for (const auto& part : folder) {
        if (part.empty()) continue;  // the trailing "" of "a/b/"
        // Whole components must match: "/a/bc/x" is not below "/a/b".
        if (p == path.end() || *p != part) return std::nullopt;
        ++p;
    }
    std::filesystem::path rest;
    for (; p != path.end(); ++p) rest /= *p;
    if (rest.empty()) return std::nullopt;
    return rest;
}

}  // namespace

std::optional<std::filesystem::path> memberNamed(const std::string& named,
                                                 const std::vector<std::filesystem::path>& folders,
                                                 uint64_t largestSize, std::string* why) {
    const auto refuse = [&](const std::string& text) -> std::optional<std::filesystem::path> {
        if (why) *why = text;
        return std::nullopt;
    };
    if (named.empty() || named.find('\0') != std::string::npos) return refuse("is not a name of a file");
    const std::filesystem::path path(named);
    // Checked before normalising, which would fold "x/../y" into "y" and hide the "..".
    for (const auto& part : path)
        if (part == "..") return refuse("leaves its folder (\"..\")");
    // Reduced to plain components: "." and repeated separators dropped.
    const std::filesystem::path plain = path.lexically_normal();
    std::string firstProblem;
    for (size_t i = 0; i < folders.size(); ++i) {
        // A relative path belongs to the first folder only; if that entry is empty, no other is
        // tried.
        if (folders[i].empty() || (!plain.is_absolute() && i > 0)) continue;
        std::vector<std::filesystem::path> spellings{folders[i].lexically_normal()};
        std::error_code ec;
        // An absolute path may spell the folder as given or with its links resolved, so both are
        // compared; when canonical fails, only the given spelling remains.
        if (const auto resolved = std::filesystem::canonical(folders[i], ec); !ec && resolved != spellings[0])
            spellings.push_back(resolved);
        for (const std::filesystem::path& folder : spellings) {
            const std::optional<std::filesystem::path> rest = plain.is_absolute() ? below(plain, folder) : plain;
            if (!rest) continue;
            const std::optional<std::string> wrong = problem(folder, *rest, largestSize);
            if (!wrong) return folder / *rest;
            // A later spelling or folder may still accept the path; if none does, the first reason
            // found is reported.
            if (firstProblem.empty()) firstProblem = *wrong;
        }
    }
    if (!firstProblem.empty()) return refuse(firstProblem);
    return refuse("lies outside the folders it may be read from");
}

}  // namespace platform::FolderMember
