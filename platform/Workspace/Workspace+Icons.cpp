// A file's icon: its content type's icon names from GIO, found as PNG files
// in the installed icon themes.
#include <gio/gio.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Workspace/Workspace.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The names of the icon, most specific first; symbolic (one-colour) forms left out.
std::vector<std::string> namesOf(GIcon* icon) {
    std::vector<std::string> names;
    if (!icon || !G_IS_THEMED_ICON(icon)) return names;
    for (const gchar* const* n = g_themed_icon_get_names(G_THEMED_ICON(icon)); n && *n; ++n) {
        const std::string name = *n;
        if (!name.ends_with("-symbolic") && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    return names;
}

// An existing file's icon as the file system tells it (a folder is a
// folder whatever its name); else the type guessed from the name.
std::vector<std::string> iconNamesFor(const std::string& path) {
    std::vector<std::string> names;
    GFile* file = g_file_new_for_path(path.c_str());
    if (GFileInfo* info = g_file_query_info(file, G_FILE_ATTRIBUTE_STANDARD_ICON, G_FILE_QUERY_INFO_NONE, nullptr, nullptr)) {
        names = namesOf(g_file_info_get_icon(info));
        g_object_unref(info);
    }
    g_object_unref(file);
    if (names.empty()) {
        gboolean uncertain = FALSE;
        gchar* type = g_content_type_guess(path.c_str(), nullptr, 0, &uncertain);
        if (GIcon* icon = type ? g_content_type_get_icon(type) : nullptr) {
            names = namesOf(icon);
            g_object_unref(icon);
        }
        g_free(type);
    }
    // Every type has the generic document icon to fall back on.
    if (std::find(names.begin(), names.end(), "text-x-generic") == names.end()) names.push_back("text-x-generic");
    return names;
}

std::vector<fs::path> iconFolders() {
    std::vector<fs::path> folders;
    folders.push_back(fs::path(g_get_user_data_dir()) / "icons");
    for (const gchar* const* d = g_get_system_data_dirs(); d && *d; ++d) folders.push_back(fs::path(*d) / "icons");
    return folders;
}

// The theme's fixed-size folders ("48x48", "48x48@2"... are read as 48):
// the sizes at least as large as asked for, smallest first (a picture shrunk
// stays sharp), then the smaller ones, largest first.
std::vector<fs::path> sizeFoldersOf(const fs::path& theme, int pixels) {
    std::vector<std::pair<int, fs::path>> sized;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(theme, ec)) {
        const std::string name = entry.path().filename().string();
        int size = 0;
        const auto [end, failure] = std::from_chars(name.data(), name.data() + name.size(), size);
        if (failure == std::errc() && size > 0 && end < name.data() + name.size() && *end == 'x')
            sized.emplace_back(size, entry.path());
    }
    std::sort(sized.begin(), sized.end(), [pixels](const auto& a, const auto& b) {
        const bool la = a.first >= pixels, lb = b.first >= pixels;
        if (la != lb) return la;
        return la ? a.first < b.first : a.first > b.first;
    });
    std::vector<fs::path> folders;
    for (auto& s : sized) folders.push_back(std::move(s.second));
    return folders;
}

std::optional<std::string> findInTheme(const fs::path& theme, const std::vector<std::string>& names, int pixels) {
    std::error_code ec;
    if (!fs::is_directory(theme, ec)) return std::nullopt;
    const std::vector<fs::path> sizes = sizeFoldersOf(theme, pixels);
    for (const std::string& name : names)
        for (const fs::path& size : sizes)
            for (const auto& context : fs::directory_iterator(size, ec))
                if (const fs::path file = context.path() / (name + ".png"); fs::is_regular_file(file, ec))
                    return file.string();
    return std::nullopt;
}

}  // namespace

std::optional<std::string> Workspace::iconFileForFile(const std::string& path, int pixels) {
    const std::vector<std::string> names = iconNamesFor(path);
    const std::vector<fs::path> folders = iconFolders();
    for (const char* theme : {"Adwaita", "hicolor"})
        for (const fs::path& folder : folders)
            if (auto found = findInTheme(folder / theme, names, pixels)) return found;
    std::error_code ec;
    for (const std::string& name : names)
        for (const fs::path& folder : folders)
            if (const fs::path file = folder.parent_path() / "pixmaps" / (name + ".png"); fs::is_regular_file(file, ec))
                return file.string();
    return std::nullopt;
}

}  // namespace platform
