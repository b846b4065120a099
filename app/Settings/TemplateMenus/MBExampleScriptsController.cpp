#include "app/Settings/TemplateMenus/MBExampleScriptsController.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "app/Settings/TemplateMenus/MBScriptTemplateController.h"
#include "platform/UI/Application.h"
#include "platform/Workspace/Workspace.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

namespace fs = std::filesystem;

// Build products and sources of the examples' own project are not examples.
bool leftOut(const std::string& name) {
    static const std::set<std::string> names = {"libQX.a",   "main.m",   "main.cpp",  "version.plist",
                                                "Info.plist", "English.lproj", "build", "QXSource",
                                                "Libraries", "QXHeaders", "Source Code", "Data Files"};
    return name.empty() || name[0] == '.' || names.count(name) || fs::path(name).extension() == ".1";
}

bool isPackage(const fs::path& path) {
    const std::string ext = path.extension().string();
    return ext == ".ambrl" || ext == ".rtfd" || ext == ".vesk" || ext == ".app";
}

}  // namespace

MBExampleScriptsController::MBExampleScriptsController(std::vector<std::string> folders) : folders_(std::move(folders)) {
    std::erase(folders_, std::string());
    if (!folders_.empty()) baseDirectory_ = folders_.front();
}

std::string MBExampleScriptsController::userFolder() {
    const std::optional<std::string> data = platform::Workspace::applicationSupportFolder();
    return data ? (fs::path(*data) / "Ambrel" / "Examples").string() : std::string();
}

namespace {
// A folder's entries in name order (a folder lists its entries in no order of its own).
void listFolder(const std::string& folder, bool fullPaths, std::vector<std::string>& names) {
    const size_t first = names.size();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!leftOut(name)) names.push_back(fullPaths ? it->path().string() : name);
    }
    std::sort(names.begin() + static_cast<std::ptrdiff_t>(first), names.end());
}
}  // namespace

int MBExampleScriptsController::numberOfItemsInMenu(platform::Menu& menu) {
    FolderRecord& record = recordForMenu(menu);
    if (!record.listing) {
        record.listing.emplace();
        // The base menu lists every examples folder: its entries are whole
        // paths (a path joined to a whole path is that path), a submenu's
        // the names in its folder. A separator (an empty name) stands between
        // one folder's entries and the next's, so that the user's examples
        // and those the program brings read as two lists, a name in both twice.
        if (record.menu)
            listFolder(record.path, false, *record.listing);
        else
            for (const std::string& folder : folders_) {
                const bool after = !record.listing->empty();
                if (after) record.listing->push_back(std::string());
                const size_t listed = record.listing->size();
                listFolder(folder, true, *record.listing);
                if (after && record.listing->size() == listed) record.listing->pop_back();
            }
    }
    // With nothing to list the base menu still says where examples go.
    if (!record.menu && record.listing->empty()) return 1;
    return static_cast<int>(record.listing->size());
}

std::string MBExampleScriptsController::emptyTitle() const {
    std::string folder = baseDirectory_;
    if (const char* home = std::getenv("HOME"); home && *home) {
        std::string prefix = home;
        while (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
        if (folder.size() > prefix.size() && folder.compare(0, prefix.size(), prefix) == 0 &&
            folder[prefix.size()] == '/')
            folder = "~" + folder.substr(prefix.size());
    }
    if (folder.empty() || folder.back() != '/') folder += '/';
    return "The content of " + folder;
}

std::shared_ptr<platform::MenuItem> MBExampleScriptsController::itemAtIndex(platform::Menu& menu, int index) {
    auto made = std::make_shared<platform::MenuItem>();
    platform::MenuItem& item = *made;
    FolderRecord& record = recordForMenu(menu);
    const std::vector<std::string> names = record.listing.value_or(std::vector<std::string>());
    if (!record.menu && names.empty() && index == 0) {
        // No action: it only names the folder. Its target is the menu's, so
        // that what validates menus asks it and leaves it disabled.
        item.setTitle(emptyTitle());
        item.setTarget(this);
        item.setEnabled(false);
        return made;
    }
    if (index < 0 || static_cast<size_t>(index) >= names.size()) return made;
    if (names[static_cast<size_t>(index)].empty()) return platform::MenuItem::separatorItem();
    const fs::path path = fs::path(record.path) / names[static_cast<size_t>(index)];
    const std::string name = path.filename().string();
    item.setTarget(this);
    item.setTag(tagForPath(path.string()));
    item.setImageName("icon:" + path.string());
    item.setToolTip(path.string());
    std::error_code ec;
    if (fs::is_directory(path, ec) && !isPackage(path)) {
        item.setTitle(name);
        item.setAction("openFolder:");
        item.setSubmenu(submenuFor(name, path.string()));
        return made;
    }
    const std::string ext = path.extension().string();
    item.setTitle(ext == ".morv" || ext == ".rtf" || ext == ".rtfd" ? path.stem().string() : name);
    item.setAction("openFile:");
    return made;
}

namespace {
bool isDocument(const fs::path& path) {
    const std::string ext = path.extension().string();
    return ext == ".ambrl" || ext == ".ambrls";
}
}  // namespace

void MBExampleScriptsController::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "showExampleFolder:") {
        std::error_code ec;
        if (fs::is_directory(baseDirectory_, ec)) platform::Workspace::openWithDefaultApplication(baseDirectory_);
        return;
    }
    const auto path = pathForTag(sender.tag());
    if (!path) {
        platform::Application::beep();
        return;
    }
    clearTags();
    if (action == "openFile:" && isDocument(*path)) {
        std::string error;
        if (!MBScriptTemplateController::createTemplateFromNameError(*path, &error))
            VQMessageCenter::addMessage("The example \u201C" + fs::path(*path).filename().string() +
                                        "\u201D could not be opened" + (error.empty() ? "." : ": " + error));
        return;
    }
    if (!platform::Workspace::openWithDefaultApplication(*path))
        VQMessageCenter::addMessage("No application here opens \u201C" + *path + "\u201D.");
}
