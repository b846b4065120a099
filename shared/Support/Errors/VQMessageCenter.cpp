// First cut of the message centre: the sink with its cap. The log file, the
// main-thread update, the window model and error reports build on this.
#include "shared/Support/Errors/VQMessageCenter.h"

#include <atomic>

namespace {

const char* const kTooMany = "Too many error messages (5,000).  Blocking any further messages.";

std::mutex& sharedLock() {
    static std::mutex m;
    return m;
}
std::shared_ptr<VQMessageCenter>& sharedSlot() {
    static std::shared_ptr<VQMessageCenter> c;
    return c;
}
std::atomic<int32_t> seriousCount{0};

}  // namespace

VQMessageCenter_Entry::VQMessageCenter_Entry(std::string shortText, std::optional<std::string> longText,
                                             Clock::time_point when)
    : shortDescription_(std::move(shortText)), longDescription_(std::move(longText)), whenItHappened_(when) {}

VQMessageCenter::VQMessageCenter() = default;
VQMessageCenter::~VQMessageCenter() = default;

std::shared_ptr<VQMessageCenter> VQMessageCenter::sharedMessageCenter() {
    std::lock_guard<std::mutex> guard(sharedLock());
    if (!sharedSlot()) sharedSlot() = std::make_shared<VQMessageCenter>();
    return sharedSlot();
}

void VQMessageCenter::setSharedCenter(const std::shared_ptr<VQMessageCenter>& center) {
    if (!center) return;
    std::lock_guard<std::mutex> guard(sharedLock());
    sharedSlot() = center;
}

void VQMessageCenter::setDescriptionForApp(const Text&) {}

void VQMessageCenter::addMessage(const Text& text) {
    if (!text) return;
    sharedMessageCenter()->newMessage(text);
}

void VQMessageCenter::addMessageLongVersion(const Text& shortText, const Text& longText) {
    sharedMessageCenter()->newMessageLongVersion(shortText, longText);
}

void VQMessageCenter::seriousErrorMessage(const Text& text) {
    addMessage(text);
    if (seriousCount.fetch_add(1) <= 200) sharedMessageCenter()->newSeriousMessage(text);
}

void VQMessageCenter::newMessage(const Text& text) { newMessageLongVersion(text, std::nullopt); }

void VQMessageCenter::newSeriousMessage(const Text& text) { newMessageLongVersion(text, std::string()); }

void VQMessageCenter::newMessageLongVersion(const Text& shortText, const Text& longText) {
    if (!shortText && !longText) return;
    std::lock_guard<std::mutex> waitGuard(somethingWaitingLock_);
    std::lock_guard<std::mutex> guard(messageLock_);
    size_t count = messages_.size() + waitingMessages_.size();
    if (count > kMaxMessages) return;
    if (count == kMaxMessages) {
        waitingMessages_.emplace_back(kTooMany, std::string("Most likely due to out of bounds error messages."));
        return;
    }
    waitingMessages_.emplace_back(shortText.value_or("empty"), longText);
}

std::vector<VQMessageCenter_Entry> VQMessageCenter::shownAndWaitingMessages() const {
    std::lock_guard<std::mutex> waitGuard(somethingWaitingLock_);
    std::lock_guard<std::mutex> guard(messageLock_);
    std::vector<VQMessageCenter_Entry> all = messages_;
    all.insert(all.end(), waitingMessages_.begin(), waitingMessages_.end());
    return all;
}

std::vector<VQMessageCenter_Entry> VQMessageCenter::messages() const {
    std::lock_guard<std::mutex> guard(messageLock_);
    return messages_;
}

void VQMessageCenter::clearMessages() {
    std::lock_guard<std::mutex> guard(messageLock_);
    messages_.clear();
}

void VQMessageCenter::updateIfNeccesary() {
    std::lock_guard<std::mutex> waitGuard(somethingWaitingLock_);
    std::lock_guard<std::mutex> guard(messageLock_);
    messages_.insert(messages_.end(), waitingMessages_.begin(), waitingMessages_.end());
    waitingMessages_.clear();
    somethingWaiting_ = false;
}

void VQMessageCenter::resetForTesting() {
    std::lock_guard<std::mutex> guard(sharedLock());
    sharedSlot() = std::make_shared<VQMessageCenter>();
    seriousCount = 0;
}
