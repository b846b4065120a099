/*
 * Keeps the gallery's records in step with a list file on disk, a template service and the
 * installed starters. The first showWindow reads the list file, adds the starters and asks the
 * service; later calls only ask the service. The request runs on its own thread, and its reply is
 * merged on the main run loop, then saved and shown. serverObjectsByUUID_ and installed_ own the
 * records, while combined_ holds plain pointers into both for search and category filter, so it
 * must be rebuilt after each change of the owners.
 */
#include "app/Settings/Templates/KROpenTemplateController.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <thread>

#include "app/Settings/Templates/KRInstalledTemplates.h"
#include "platform/Http/Http.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Settings/Settings.h"
#include "platform/UI/View.h"
#include "platform/Workspace/Workspace.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Errors/VQTemporaryArea.h"

namespace {

using platform::PropertyList;
namespace fs = std::filesystem;

std::mutex& sharedLock() {
    static std::mutex m;
    return m;
}
// Held weakly, so this entry does not keep a controller alive; sharedTemplateController answers
// null once its last owner is gone.
std::weak_ptr<KROpenTemplateController>& sharedController() {
    static std::weak_ptr<KROpenTemplateController> controller;
    return controller;
}

// Anything but a dictionary gives an empty map, and a category whose name is no string is left
// out.
std::map<std::string, std::string> namesOf(const PropertyList* categories) {
    std::map<std::string, std::string> names;
    if (categories && categories->isDictionary())
        for (const auto& [key, name] : categories->entries())
            if (name.isString()) names[key] = name.asString();
    return names;
}

}  // namespace

KROpenTemplateController::KROpenTemplateController() {
    // An empty string means that no folder was to be had; deleteTemplateFiles and the destructor
    // test for it before using the path.
    workingFolder_ = VQTemporaryArea::checkOutTemporaryFolder().value_or("");
    showAtLaunch_.setTitle("Show this window when Ambrel starts");
    showAtLaunch_.setTarget(this);
    showAtLaunch_.setAction("showWindowToggled:");
    recentMenu_ = std::make_shared<platform::Menu>("Recent");
    recentMenu_->addItem(platform::MenuItem::create("Open Recent"));
    recentMenu_->setDelegate(this);
}

KROpenTemplateController::~KROpenTemplateController() {
    // The menu is shared and may outlive the controller, so it must not keep a pointer to it.
    recentMenu_->setDelegate(nullptr);
    // The cards refer to records and to this controller, so they are let go while both still
    // exist.
    cards_.clear();
    if (!workingFolder_.empty()) VQTemporaryArea::stoppedUsingTemporaryFolder(workingFolder_);
}

// The controller made last is the shared one. It has to be owned by a shared pointer:
// weak_from_this in reloadFromServer is empty otherwise, and the reply would be dropped.
std::shared_ptr<KROpenTemplateController> KROpenTemplateController::create() {
    auto controller = std::make_shared<KROpenTemplateController>();
    std::lock_guard<std::mutex> guard(sharedLock());
    sharedController() = controller;
    return controller;
}

std::shared_ptr<KROpenTemplateController> KROpenTemplateController::sharedTemplateController() {
    std::lock_guard<std::mutex> guard(sharedLock());
    return sharedController().lock();
}

// Ends in a slash so that a script's path can be appended directly. An empty address stays empty,
// which means no service.
std::string KROpenTemplateController::serviceAddress() {
    std::string base = platform::Settings::string(kServiceAddressSetting);
    if (!base.empty() && base.back() != '/') base += '/';
    return base;
}

std::string KROpenTemplateController::tempDirectory() const {
    std::string base = supportFolder_;
    if (base.empty()) base = (fs::path(platform::Workspace::applicationSupportFolder().value_or("/tmp")) / "Ambrel").string();
    const fs::path folder = fs::path(base) / "Examples";
    std::error_code ec;
    // Created on each call, so callers may write at once. A failure is not reported here; it shows
    // when the file is read or written.
    fs::create_directories(folder, ec);
    return folder.string();
}

void KROpenTemplateController::deleteTemplateFiles(const std::string& uuid) const {
    // The uuid becomes part of paths that are deleted, one of them with all its contents, so a
    // name such as "../x" has to stop here whatever the caller has checked.
    if (!KRTemplateEntry::isPlainUUID(uuid)) return;
    std::error_code ec;
    const fs::path support = tempDirectory();
    fs::remove(support / (uuid + ".png"), ec);
    fs::remove(support / (uuid + "." + fileExtension() + ".zip"), ec);
    if (!workingFolder_.empty()) fs::remove_all(fs::path(workingFolder_) / (uuid + "." + fileExtension()), ec);
}

// The pointer belongs to serverObjectsByUUID_ and ends with the record's entry there.
KRTemplateEntry* KROpenTemplateController::entryForUUID(const std::string& uuid) {
    auto found = serverObjectsByUUID_.find(uuid);
    return found == serverObjectsByUUID_.end() ? nullptr : found->second.get();
}

void KROpenTemplateController::showWindow() {
    if (!loaded_) {
        loaded_ = true;
        window_ = std::make_shared<platform::Window>();
        window_->setTitle("Templates");
        // Must be set before finishLoading, because reloadFromServer does nothing while the window
        // is not visible.
        visible_ = true;
        finishLoading();
        return;
    }
    visible_ = true;
    for (auto& [uuid, entry] : serverObjectsByUUID_) entry->windowWasOpened();
    reloadFromServer();
}

std::vector<std::string> KROpenTemplateController::orderedCategories(const PropertyList* order,
                                                                     const std::map<std::string, std::string>& names) {
    // The given order comes first, without repeats and without keys that have no name; the other
    // names follow. With names for 1, 2 and 3, the order 3, 1, 3, 9 gives 3, 1, 2.
    std::vector<std::string> keys;
    if (order && order->isArray())
        for (const auto& key : order->asArray())
            if (key.isString() && names.count(key.asString()) &&
                std::find(keys.begin(), keys.end(), key.asString()) == keys.end())
                keys.push_back(key.asString());
    for (const auto& [key, name] : names)  // a std::map walks its keys in plain text order
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    return keys;
}

// The list file's records are server names: only plain uuids are taken, so
// that no name read from it reaches a path outside the gallery's folders.
void KROpenTemplateController::finishLoading() {
    auto list = platform::PropertyListCodec::readFile(fs::path(tempDirectory()) / kListFileName);
    // A file that is no dictionary is treated like a missing one: no records, and a time stamp of
    // 0.
    if (list && !list->isDictionary()) list.reset();
    const PropertyList* version = list ? list->get("Version") : nullptr;
    const PropertyList* time = list ? list->get("Time") : nullptr;
    // The stamp counts only from version 2 on. Otherwise it is 0 and the next request asks with
    // "since=0", though the records of the file are still loaded.
    timeStamp_ = version && version->isNumber() && version->asInteger() > 1 && time && time->isNumber() ? time->asReal() : 0;
    templatesOnServerByUUID_ = PropertyList::dictionary();
    serverObjectsByUUID_.clear();
    if (const PropertyList* files = list ? list->get("Files") : nullptr; files && files->isDictionary())
        for (const auto& [uuid, record] : files->entries()) {
            if (!KRTemplateEntry::isPlainUUID(uuid) || !record.isDictionary()) continue;
            // The raw record is kept beside the object made from it, since writeListFile writes
            // these back.
            templatesOnServerByUUID_.set(uuid, record);
            serverObjectsByUUID_[uuid] = std::make_unique<KRTemplateEntry>(uuid, record, this);
        }
    if (const PropertyList* categories = list ? list->get("Categories") : nullptr) {
        categoryNames_ = namesOf(categories);
        categoryOrder_ = orderedCategories(list->get("Category Order"), categoryNames_);
    }
    loadInstalledTemplates();
    reloadFromServer();
    const auto shown = platform::Settings::value(kOpenOnLaunchSetting);
    // Shown at launch unless the setting is a stored false; a missing value or one of another type
    // counts as on.
    showAtLaunch_.setState(!shown || !std::holds_alternative<bool>(*shown) || std::get<bool>(*shown)
                               ? platform::Button::kOn
                               : platform::Button::kOff);
    // combined_ has to be filled before the filter copies its rows from it, and the rows have to
    // stand before they are counted.
    rebuildCombined();
    for (auto* entry : combined_) entry->isIncludedInList();
    updateCategoryFiltering();
    updateFileCount();
}

void KROpenTemplateController::writeListFile() const {
    auto categories = PropertyList::dictionary();
    for (const auto& [key, name] : categoryNames_) categories.set(key, PropertyList::string(name));
    // The version has to stay above 1, or finishLoading would ignore the time stamp written with
    // it.
    const auto list = PropertyList::dictionary({{"Version", PropertyList::integer(2)},
                                                {"Time", PropertyList::real(timeStamp_)},
                                                {"Files", templatesOnServerByUUID_},
                                                {"Categories", std::move(categories)}});
    // A failed write is only reported; the records in memory stay in use.
    if (!platform::PropertyListCodec::writeFile(fs::path(tempDirectory()) / kListFileName, list))
        VQMessageCenter::addMessage("Could not save the list of templates: " + platform::PropertyListCodec::lastError());
}

void KROpenTemplateController::loadInstalledTemplates() {
    if (installedLoaded_) return;
    // Set before the search for the root, so the starters are never added twice and a missing root
    // is not looked for again.
    installedLoaded_ = true;
    const auto root = KRInstalledTemplates::root();
    if (!root) return;
    for (const KRInstalledTemplate& found : KRInstalledTemplates::templatesIn(*root))
        installed_.push_back(KRTemplateEntry::initInstalled(found.path, found.title, found.description, found.picture));
}

// The service's templates, newest first; then the installed ones in their guide's order.
void KROpenTemplateController::rebuildCombined() {
    combined_.clear();
    for (auto& [uuid, entry] : serverObjectsByUUID_) combined_.push_back(entry.get());
    // Records with equal dates stay in the order of their uuids, as the map hands them out.
    std::stable_sort(combined_.begin(), combined_.end(),
                     [](const KRTemplateEntry* a, const KRTemplateEntry* b) { return a->created() > b->created(); });
    for (const auto& entry : installed_) combined_.push_back(entry.get());
}

void KROpenTemplateController::reloadFromServer() {
    if (!visible_) return;
    // Only one request runs at a time. However many calls come in meanwhile, they lead to one
    // further request after the reply.
    if (checking_) {
        recheck_ = true;
        return;
    }
    // Without a service there is nothing to wait for: the starters show at once.
    if (serviceAddress().empty()) return;
    checking_ = true;
    // The stamp is rounded to a whole number, so 1234.6 is sent as "since=1235".
    const std::string url = serviceAddress() + "scripts/Examples.php?since=" +
                            std::to_string(static_cast<long long>(std::llround(timeStamp_))) + appIDAddition();
    // The thread is detached and may outlive the controller, so it gets a weak pointer and its own
    // copy of the address and touches no member.
    std::weak_ptr<KROpenTemplateController> weak = weak_from_this();
    std::thread([weak, url] {
        std::optional<PropertyList> reply;
        platform::Http::Options options;
        options.timeoutSeconds = 60;
        // An address that is not allowed, a failed request or unreadable data leaves the reply
        // empty. It is passed on all the same, since doneCheckingServer has to clear checking_.
        if (platform::Http::isAllowedURL(url))
            if (auto got = platform::Http::get(url, options); got.ok)
                reply = platform::PropertyListCodec::fromData(got.body.data(), got.body.size());
        platform::RunLoop::main().perform([weak, reply] {
            if (auto self = weak.lock()) self->doneCheckingServer(reply);
        });
    }).detach();
}

void KROpenTemplateController::doneCheckingServer(const std::optional<PropertyList>& reply) {
    // Cleared for a failed reply too; otherwise each later call would only set recheck_ and no
    // request would follow.
    checking_ = false;
    const bool usable = reply && reply->isDictionary();
    bool categoriesChanged = false;
    if (usable && reply->get("Categories")) {
        auto names = namesOf(reply->get("Categories"));
        if (names != categoryNames_) {
            categoryNames_ = std::move(names);
            categoryOrder_ = orderedCategories(reply->get("Cat Order"), categoryNames_);
            categoriesChanged = true;
        }
    }
    const PropertyList* response = usable ? reply->get("Response") : nullptr;
    // An empty response changes no record, and the old time stamp stays as well.
    if (response && response->isDictionary() && response->size() > 0) {
        for (const auto& [uuid, record] : response->entries()) {
            if (!KRTemplateEntry::isPlainUUID(uuid) || !record.isDictionary()) {
                VQMessageCenter::addMessage("A template of the example service with the name \"" + uuid +
                                            "\" was passed over: it is no plain uuid");
                continue;
            }
            // The presence of "Removed" decides, not its value.
            if (record.get("Removed")) {
                deleteTemplateFiles(uuid);
                // combined_ still points to the erased record until rebuildCombined below, so
                // nothing may read that list in between.
                serverObjectsByUUID_.erase(uuid);
                templatesOnServerByUUID_.remove(uuid);
            } else if (KRTemplateEntry* known = entryForUUID(uuid)) {
                // The known object is updated in place, so pointers to it in the lists and cards
                // stay valid.
                known->reloadWithInfo(record);
                templatesOnServerByUUID_.set(uuid, record);
            } else {
                templatesOnServerByUUID_.set(uuid, record);
                serverObjectsByUUID_[uuid] = std::make_unique<KRTemplateEntry>(uuid, record, this);
            }
        }
        if (const PropertyList* stamp = reply->get("TimeStamp"); stamp && stamp->isNumber()) timeStamp_ = stamp->asReal();
        // Written after the stamp is taken over, so the file holds the records together with the
        // time they belong to.
        writeListFile();
        rebuildCombined();
        if (!currentSearchString_.empty()) {
            // applySearch ignores a query equal to the current one, so the member is emptied and
            // the copy handed in again; this grades the changed records.
            const std::string search = currentSearchString_;
            currentSearchString_.clear();
            applySearch(search);
        } else {
            for (auto* entry : combined_) entry->isIncludedInList();
            updateCategoryFiltering();
        }
        updateFileCount();
    } else if (categoriesChanged) {
        // Only the category names changed here, so the records and combined_ stay as they are.
        writeListFile();
        updateCategoryFiltering();
        updateFileCount();
    }
    if (recheck_) {
        // Cleared before the call, so that a request arriving during the new check can set it
        // again.
        recheck_ = false;
        reloadFromServer();
    }
}
