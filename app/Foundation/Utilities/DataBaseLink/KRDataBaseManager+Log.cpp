// The request log: any number of entries added between two turns of the main
// run loop cost one refresh of the log window.
#include <ctime>

#include "app/Foundation/Utilities/DataBaseLink/KRDataBaseManager.h"
#include "platform/RunLoop/RunLoop.h"

platform::PropertyList KRDataBaseManager::LogEntry::toPropertyList() const {
    auto entry = platform::PropertyList::dictionary();
    entry.set("Request", platform::PropertyList::string(request));
    entry.set("Time", platform::PropertyList::string(time));
    if (!worked) entry.set("Worked", platform::PropertyList::string("Failed"));
    entry.set("Size", platform::PropertyList::integer(size));
    entry.set("Duration", platform::PropertyList::real(duration));
    return entry;
}

std::string KRDataBaseManager::redactedAddress(std::string_view address) {
    std::string out;
    size_t i = 0;
    while (i < address.size()) {
        const bool atArgument = i == 0 || address[i - 1] == '&' || address[i - 1] == '?';
        if (atArgument && address.substr(i, 7) == "secret=") {
            out += "secret=*****";
            i += 7;
            while (i < address.size() && address[i] != '&') ++i;
            continue;
        }
        out += address[i++];
    }
    return out;
}

void KRDataBaseManager::addToLog(const std::string& address, bool worked, double duration, int64_t length) {
    if (!shouldLogRequests_) return;
    LogEntry entry;
    entry.request = address.empty() ? "NULL request" : redactedAddress(platform::Http::withoutCredentials(address));
    entry.worked = worked;
    entry.duration = duration;
    entry.size = length;
    entry.time = [] {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        ::localtime_r(&now, &local);
        char text[16];
        std::strftime(text, sizeof text, "%H:%M:%S", &local);
        return std::string(text);
    }();
    bool wasWaiting;
    {
        std::lock_guard lock(lockForRequests_);
        wasWaiting = waitingForRefresh_;
        waitingForRefresh_ = true;
        loggedRequests_.push_back(std::move(entry));
    }
    if (wasWaiting) return;
    platform::RunLoop::main().perform([weak = weak_from_this()] {
        if (auto manager = weak.lock()) manager->shouldRefreshLog();
    });
}

void KRDataBaseManager::shouldRefreshLog() {
    std::function<void()> refresh;
    {
        std::lock_guard lock(lockForRequests_);
        if (!waitingForRefresh_) return;
        waitingForRefresh_ = false;
        refresh = logRefresh_;
    }
    if (refresh) refresh();
}

std::vector<KRDataBaseManager::LogEntry> KRDataBaseManager::loggedRequests() const {
    std::lock_guard lock(lockForRequests_);
    return loggedRequests_;
}

void KRDataBaseManager::clearLog() {
    std::lock_guard lock(lockForRequests_);
    loggedRequests_.clear();
}

void KRDataBaseManager::setLogRefresh(std::function<void()> refresh) {
    std::lock_guard lock(lockForRequests_);
    logRefresh_ = std::move(refresh);
}
