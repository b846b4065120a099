/*
 * Lists a folder's templates, notes and subfolders as menu items and carries out the chosen one.
 * numberOfItemsInMenu reads the folder into the menu's record, itemAtIndex turns a row of that
 * listing into an item whose tag stands for a path, and performAction turns the tag back into the
 * path. Documents are made by a creator function, which setDocumentCreator has to install before a
 * template is chosen.
 */
#include "app/Settings/TemplateMenus/MBScriptTemplateController.h"

#include <algorithm>
#include <filesystem>
#include <mutex>

#include "app/Foundation/Utilities/Community/KRCommunityController.h"
#include "platform/Settings/Settings.h"
#include "platform/UI/Application.h"
#include "platform/Workspace/Workspace.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

namespace fs = std::filesystem;

// Made at first use, as the creator is, so one can be installed while other static objects are
// still being set up.
std::mutex& creatorLock() {
    static std::mutex m;
    return m;
}
MBScriptTemplateController::DocumentCreator& creator() {
    static MBScriptTemplateController::DocumentCreator c;
    return c;
}

// Lower case and without the dot, as the checks below compare: Plot.AMBRL gives ambrl.
std::string extensionOf(const std::string& path) {
    std::string e = fs::path(path).extension().string();
    if (!e.empty()) e.erase(0, 1);
    for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return e;
}

bool isTemplate(const std::string& ext) { return ext == "ambrl" || ext == "ambrls"; }
bool isNote(const std::string& ext) { return ext == "rtf" || ext == "rtfd" || ext == "txt"; }

// A folder that is shown as one file (a document package).
bool isPackage(const std::string& path) {
    const std::string ext = extensionOf(path);
    return isTemplate(ext) || ext == "rtfd" || ext == "vesk" || ext == "app";
}

constexpr int kFinderItems = 2;  // the item that opens the folder and a separator (or the help item)

}  // namespace

void MBScriptTemplateController::setDocumentCreator(DocumentCreator c) {
    std::lock_guard<std::mutex> guard(creatorLock());
    creator() = std::move(c);
}

bool MBScriptTemplateController::createTemplateFromNameError(const std::optional<std::string>& path, std::string* error) {
    if (!path) {
        platform::Application::beep();
        return false;
    }
    std::error_code ec;
    if (!fs::exists(*path, ec)) return false;
    DocumentCreator c;
    {
        // Only the copy is made under the lock. The creator runs without it, so it may take long
        // or install another creator without a deadlock.
        std::lock_guard<std::mutex> guard(creatorLock());
        c = creator();
    }
    if (!c) {
        if (error) *error = "No document can be made from a template here";
        return false;
    }
    return c(*path, error);
}

int MBScriptTemplateController::numberOfItemsInMenu(platform::Menu& menu) {
    if (baseDirectory_.empty()) return 0;
    FolderRecord& record = recordForMenu(menu);
    // The listing is set before reading, so a folder that can't be read counts as empty and isn't
    // tried again for this record.
    if (!record.listing) {
        record.listing.emplace();
        std::error_code ec;
        for (fs::directory_iterator it(record.path, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (name.empty() || name[0] == '.') continue;
            // The link's target decides the kind, but the link's own name is listed and becomes
            // the title.
            const std::string target = resolveAliasFileAtPath(it->path().string());
            const std::string ext = extensionOf(target);
            // Kept apart from ec, which would end the loop: a failed folder check concerns just
            // this name.
            std::error_code typeError;
            if (isTemplate(ext) || isNote(ext) || (fs::is_directory(target, typeError) && !isPackage(target)))
                record.listing->push_back(name);
        }
    }
    // With the folder items, three names give 5 rows and an empty folder gives 2.
    return static_cast<int>(record.listing->size()) + (canOpenInFinder_ ? kFinderItems : 0);
}

std::shared_ptr<platform::MenuItem> MBScriptTemplateController::itemAtIndex(platform::Menu& menu, int index) {
    auto made = std::make_shared<platform::MenuItem>();
    platform::MenuItem& item = *made;
    FolderRecord& record = recordForMenu(menu);
    // A copy, as submenuFor adds to subMenusCreated_ and may move the record that the reference
    // points to.
    const std::vector<std::string> names = record.listing.value_or(std::vector<std::string>());
    const std::string folder = record.path;
    item.setTarget(this);
    if (canOpenInFinder_ && index == 0) {
        item.setTitle(openFolderTitle());
        item.setAction("openTemplateFolder:");
        item.setTag(tagForPath(folder));
        return made;
    }
    if (canOpenInFinder_ && index == 1) {
        if (!names.empty()) return platform::MenuItem::separatorItem();
        item.setTitle("How to Add to This Menu...");
        item.setAction("bringUpHelpPage:");
        return made;
    }
    // Row 2 is names[0] when the two extra rows are there. An index below zero wraps to a huge
    // value and meets the range check.
    const size_t at = static_cast<size_t>(index - (canOpenInFinder_ ? kFinderItems : 0));
    if (at >= names.size()) return made;
    const std::string path = resolveAliasFileAtPath((fs::path(folder) / names[at]).string());
    const std::string ext = extensionOf(path);
    item.setTag(tagForPath(path));
    if (isTemplate(ext) || isNote(ext)) {
        item.setTitle(fs::path(names[at]).stem().string());
        item.setAction(isTemplate(ext) ? "createTemplate:" : "openFile:");
        item.setImageName("icon:" + path);
        return made;
    }
    item.setTitle(names[at]);
    item.setImageName("icon:" + path);
    item.setSubmenu(submenuFor(names[at], path));
    return made;
}

std::string MBScriptTemplateController::openFolderTitle() const {
    return "Open in " + (fileManagerName_.empty() ? std::string("File Manager") : fileManagerName_);
}

void MBScriptTemplateController::performAction(const std::string& action, platform::ActionSender& sender) {
    const auto path = pathForTag(sender.tag());
    if (action == "createTemplate:") {
        std::string error;
        createTemplateFromNameError(path, &error);
        // The path is a copy, so it outlives the tags. Choosing a template again before the menu
        // is rebuilt finds no path and beeps.
        clearTags();
    } else if (action == "openFile:" || action == "openTemplateFolder:") {
        if (path && !platform::Workspace::openWithDefaultApplication(*path))
            VQMessageCenter::addMessage("No application here opens \u201C" + *path + "\u201D.");
    } else if (action == "bringUpHelpPage:") {
        std::string site = platform::Settings::string(KRCommunityController::kCommunitySiteSetting);
        // The setting may end in a slash or not; an empty one opens nothing.
        if (!site.empty() && site.back() != '/') site += '/';
        if (!site.empty()) platform::Workspace::openURL(site + "ambrel/knowledge-base/user-templates/");
    }
}
