#include "app/Settings/TemplateMenus/MBExampleScriptsController.h"

#include <cstdlib>
#include <filesystem>
#include <set>

#include "platform/UI/Application.h"
#include "platform/Workspace/Workspace.h"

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

MBExampleScriptsController::MBExampleScriptsController(std::string folder) { baseDirectory_ = std::move(folder); }

std::string MBExampleScriptsController::defaultFolder() {
    const char* home = std::getenv("HOME");
    return (fs::path(home ? home : "") / "Library/Ambrel/Examples").string() + "/";
}

int MBExampleScriptsController::numberOfItemsInMenu(platform::Menu& menu) {
    FolderRecord& record = recordForMenu(menu);
    if (!record.listing) {
        record.listing.emplace();
        std::error_code ec;
        for (fs::directory_iterator it(record.path, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (!leftOut(name)) record.listing->push_back(name);
        }
    }
    return record.listing->empty() ? 1 : static_cast<int>(record.listing->size());
}

std::shared_ptr<platform::MenuItem> MBExampleScriptsController::itemAtIndex(platform::Menu& menu, int index) {
    auto made = std::make_shared<platform::MenuItem>();
    platform::MenuItem& item = *made;
    FolderRecord& record = recordForMenu(menu);
    const std::vector<std::string> names = record.listing.value_or(std::vector<std::string>());
    if (names.empty()) {
        item.setTitle("The content of ~/Library/Ambrel/Examples/");
        return made;
    }
    if (index < 0 || static_cast<size_t>(index) >= names.size()) return made;
    const std::string& name = names[static_cast<size_t>(index)];
    const fs::path path = fs::path(record.path) / name;
    const std::string folder = record.path;
    item.setTarget(this);
    item.setTag(tagForPath(path.string()));
    item.setImageName("icon:" + path.string());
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
    platform::Workspace::openWithDefaultApplication(*path);
    clearTags();
}
