// The message centre's class state, its class operations and the sink.
#include "shared/Support/Errors/VQMessageCenter.h"

#include <cxxabi.h>

#include <cstdio>
#include <ctime>
#include <new>
#include <typeinfo>

#include "platform/Formatters/PlatformText.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Settings/Settings.h"
#include "platform/Threads/ThreadDictionary.h"
#include "shared/Support/Errors/VQMessageCenterInternal.h"
#include "shared/Support/Errors/VQTemporaryArea.h"

namespace {

// Takes in messages from any thread and passes each to the list, the log and the echo. The class
// operations pick the calling thread's centre and end in newMessageLongVersion, which stores the
// entry as waiting, asks the main thread for an update and then, without the centre's locks,
// writes the log and calls the echo. One ClassState serves all centres, with separate locks for
// the shared centre, the log and the echo. The echo's marking travels in thread-local variables
// set by EchoScope, so the calls in between need no extra parameters.
const char* const kTooMany = "Too many error messages (5,000).  Blocking any further messages.";
const char* const kTooManyLong = "Most likely due to out of bounds error messages.  Please report to ";
const char* const kDefaultSupportEmail = "support@ambrel.example";

// Process-wide state of the class. Never destroyed: threads may still report
// while the process ends.
struct ClassState {
    std::mutex sharedLock;  // guards shared, descriptionForApp, tableFont
    std::shared_ptr<VQMessageCenter> shared;
    std::optional<std::string> descriptionForApp;
    std::optional<std::string> tableFont;

    // Held for a whole message, so the short and long lines of two threads do not mix.
    std::mutex lockForErrorLogFile;
    std::FILE* log = nullptr;
    std::string logPath;

    // Counts over all centres and threads, since it limits the call stacks of the process as a
    // whole.
    std::atomic<int32_t> seriousCount{0};
    std::atomic<bool> callStacks{true};

    std::mutex echoLock;  // guards echo
    // Shared, so a thread that is calling an echo keeps it alive while setEcho replaces it.
    std::shared_ptr<const VQMessageCenter::Echo> echo;
};

// How the message being posted on this thread is echoed: serious errors and
// exceptions are marked, and the second entry a serious error makes (its
// call stack) is not echoed again.
enum class EchoMode { Plain, Serious, Silent };
thread_local EchoMode echoMode = EchoMode::Plain;
// Borrowed, not owned: the string must outlive the EchoScope that sets it.
thread_local const std::string* echoDetails = nullptr;

// Sets the thread's echo mode and details for one block and puts the former values back at its
// end, also when an exception leaves the block. Scopes can therefore nest. A copy would restore
// the values a second time, so copying is ruled out.
class EchoScope {
public:
    EchoScope(EchoMode mode, const std::string* details = nullptr)
        : mode_(echoMode), details_(echoDetails) {
        echoMode = mode;
        echoDetails = details;
    }
    ~EchoScope() {
        echoMode = mode_;
        echoDetails = details_;
    }
    EchoScope(const EchoScope&) = delete;
    EchoScope& operator=(const EchoScope&) = delete;

private:
    EchoMode mode_;
    const std::string* details_;
};

std::string nowDescription() { return VQMessageCenter::dateDescription(std::chrono::system_clock::now()); }

ClassState& classState() {
    // The first use of the class opens the log in the temporary directory.
    static ClassState* state = [] {
        // Runs once; other threads wait until it is done. Nothing called in here may report a
        // message, because entering this initialisation again from within is undefined. Mode "w"
        // discards the log of an earlier run at the same path.
        auto* s = new ClassState;
        std::string dir = VQTemporaryArea::nameOfGlobalTemporaryDirectory();
        s->logPath = dir + "/Log";
        s->log = std::fopen(s->logPath.c_str(), "w");
        if (s->log) {
            std::fprintf(s->log, "%s : %s\n", nowDescription().c_str(), "Started");
            std::fflush(s->log);
        } else {
            // An empty path is how logFilePath says that no log is open.
            s->logPath.clear();
        }
        return s;
    }();
    return *state;
}

void writeToLog(const std::string& shortText, const std::optional<std::string>& longText) {
    auto& s = classState();
    std::lock_guard<std::mutex> guard(s.lockForErrorLogFile);
    if (!s.log) return;
    // A text that is not UTF-8 is left out of the log; the message itself is kept.
    if (platform::isValidUTF8(shortText)) std::fprintf(s.log, "%s : %s\n", nowDescription().c_str(), shortText.c_str());
    if (longText && platform::isValidUTF8(*longText)) std::fprintf(s.log, "%s\n", longText->c_str());
    // Flushed after each message, so that what was reported before a crash is in the file.
    std::fflush(s.log);
}

void echoPosted(const std::string& shortText, const std::optional<std::string>& longText);

// Makes a type name readable: "St9bad_alloc" becomes "std::bad_alloc". The buffer comes from
// malloc and is freed here, which is harmless for null; on failure the raw name is used.
std::string demangled(const char* name) {
    int status = 0;
    char* text = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string result = status == 0 && text ? text : name;
    std::free(text);
    return result;
}

}  // namespace

VQMessageCenter_Entry::VQMessageCenter_Entry(std::string shortText, std::optional<std::string> longText,
                                             Clock::time_point when)
    : shortDescription_(std::move(shortText)), longDescription_(std::move(longText)), whenItHappened_(when) {}

VQMessageCenter::VQMessageCenter() { classState(); }

VQMessageCenter::~VQMessageCenter() {
    // The timer holds only a weak reference, so the centre can end while a tick is still due.
    if (runningTimer_) platform::RunLoop::main().cancel(runningTimer_);
}

std::string VQMessageCenter::dateDescription(VQMessageCenter_Entry::Clock::time_point when) {
    std::time_t t = VQMessageCenter_Entry::Clock::to_time_t(when);
    std::tm parts{};
    // UTC makes the fixed "+0000" in the format true, and gmtime_r fills a local struct, so
    // threads do not share a buffer.
    gmtime_r(&t, &parts);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S +0000", &parts);
    return text;
}

std::string VQMessageCenter::logFilePath() { return classState().logPath; }

std::string VQMessageCenter::supportEmailAddress() {
    std::string address = platform::Settings::string(kSupportEmailSetting);
    return address.empty() ? kDefaultSupportEmail : address;
}

std::shared_ptr<VQMessageCenter> VQMessageCenter::sharedMessageCenter() {
    auto& s = classState();
    std::lock_guard<std::mutex> guard(s.sharedLock);
    // Created on first use under the lock, so that threads arriving together get the same centre.
    if (!s.shared) s.shared = std::make_shared<VQMessageCenter>();
    return s.shared;
}

void VQMessageCenter::setSharedCenter(const std::shared_ptr<VQMessageCenter>& center) {
    if (!center) return;
    auto& s = classState();
    // Declared before the guard, so it is destroyed after the guard has unlocked. If this was the
    // last reference, the old centre's destructor runs without sharedLock held.
    std::shared_ptr<VQMessageCenter> old;
    std::lock_guard<std::mutex> guard(s.sharedLock);
    if (center == s.shared) return;
    old = std::move(s.shared);  // released after the lock
    s.shared = center;
}

void VQMessageCenter::setDescriptionForApp(const Text& description) {
    auto& s = classState();
    std::lock_guard<std::mutex> guard(s.sharedLock);
    s.descriptionForApp = description;
}

void VQMessageCenter::setMessageTableFont(const Text& font) {
    auto& s = classState();
    std::lock_guard<std::mutex> guard(s.sharedLock);
    s.tableFont = font;
}

std::shared_ptr<VQMessageCenter> VQMessageCenter::centerForCurrentThread() {
    if (auto own = platform::ThreadDictionary::getAs<VQMessageCenter>(kThreadKey)) return own;
    return sharedMessageCenter();
}

void VQMessageCenter::installCenterForCurrentThread(const std::shared_ptr<VQMessageCenter>& center) {
    platform::ThreadDictionary::set(kThreadKey, center);
}

void VQMessageCenter::addMessage(const Text& text) {
    // Only a missing text is dropped; an empty string still makes a message.
    if (!text) return;
    centerForCurrentThread()->newMessage(text);
}

void VQMessageCenter::addMessageLongVersion(const Text& shortText, const Text& longText) {
    if (!shortText && !longText) return;
    centerForCurrentThread()->newMessageLongVersion(shortText, longText);
}

// Keeps what follows the address in each stack line: "2 Tool 0x1f40 draw + 16" gives "draw + 16".
// Lines without "0x" are left out, and a line that ends with the address keeps the address.
std::string VQMessageCenter::longTextForException(const VQExceptionRecord& exception) {
    std::string text = "Full stack trace\n\nname = " + exception.name + "\nreason = " + exception.reason + "\n\n";
    for (const auto& line : exception.callStackSymbols) {
        auto at = line.find("0x");
        if (at == std::string::npos) continue;
        std::string rest = line.substr(at);
        if (auto blank = rest.find(' '); blank != std::string::npos) rest = rest.substr(blank + 1);
        text += rest + "\n";
    }
    return text;
}

void VQMessageCenter::addMessageForException(const Text& text, const VQExceptionRecord& exception) {
    if (!text) return;
    const std::string details = exception.name + ": " + exception.reason;
    // The echo gets only name and reason, while list and log get the full trace. `details` is
    // declared first so that it outlives the scope pointing to it.
    EchoScope scope(EchoMode::Serious, &details);
    addMessageLongVersion(text, longTextForException(exception));
}

namespace {
thread_local int64_t memoryFailures = 0;
}  // namespace

void VQMessageCenter::addMessageForException(const Text& text, const std::exception& exception) {
    // The cast also matches types derived from std::bad_alloc. Counting comes before the text is
    // looked at, so a failure reported without a text is counted too.
    if (dynamic_cast<const std::bad_alloc*>(&exception)) ++memoryFailures;
    addMessageForException(text, VQExceptionRecord{demangled(typeid(exception).name()), exception.what(), {}});
}

int64_t VQMessageCenter::memoryFailuresOnThisThread() { return memoryFailures; }

// Makes two entries: the plain text, echoed as serious, and then the same text with the call
// stack, not echoed. Without a text the first is dropped, and the second, if a stack was recorded,
// appears under the short text "empty".
void VQMessageCenter::seriousErrorMessage(const Text& text) {
    {
        EchoScope scope(EchoMode::Serious);
        addMessage(text);
    }
    EchoScope scope(EchoMode::Silent);
    // fetch_add gives the count before adding, so values 0 to 200 pass: the first 201 serious
    // messages get a second entry, later ones only the first.
    if (classState().seriousCount.fetch_add(1) <= 200) centerForCurrentThread()->newSeriousMessage(text);
}

void VQMessageCenter::setEcho(Echo echo) {
    auto& s = classState();
    // An empty function is stored as null, which echoPosted takes as no echo. A thread that has
    // already fetched the former echo may still call it after this returns.
    auto next = echo ? std::make_shared<const Echo>(std::move(echo)) : nullptr;
    std::lock_guard<std::mutex> guard(s.echoLock);
    s.echo = std::move(next);
}

void VQMessageCenter::newMessage(const Text& text) { newMessageLongVersion(text, std::nullopt); }

void VQMessageCenter::newSeriousMessage(const Text& text) {
    auto lines = classState().callStacks ? callStackSymbols() : std::vector<std::string>();
    Text stack;
    if (!lines.empty()) {
        // Written the way a list describes itself.
        std::string list = "(\n";
        for (size_t k = 0; k < lines.size(); ++k) {
            std::string quoted;
            // Quotes and backslashes get a backslash in front, so the end of each quoted line
            // stays recognisable.
            for (char c : lines[k]) quoted += (c == '"' || c == '\\') ? std::string("\\") + c : std::string(1, c);
            list += "    \"" + quoted + "\"" + (k + 1 < lines.size() ? ",\n" : "\n");
        }
        stack = list + ")";
    }
    newMessageLongVersion(text, stack);
}

// Stores one message under both locks, somethingWaitingLock_ first, as everywhere else; the
// opposite order in one place could deadlock. A missing short text becomes "empty".
void VQMessageCenter::newMessageLongVersion(const Text& shortText, const Text& longText) {
    if (!shortText && !longText) return;
    std::string shortGiven = shortText.value_or("empty");
    Text longGiven = longText;
    {
        std::lock_guard<std::mutex> waitGuard(somethingWaitingLock_);
        std::lock_guard<std::mutex> guard(messageLock_);
        size_t count = messages_.size() + waitingMessages_.size();
        // With 4,999 entries a message is stored as given. With 5,000 the notice takes its place,
        // and with 5,001 messages are dropped, from log and echo as well. Clearing the list lowers
        // the count and makes room again.
        if (count > kMaxMessages) return;
        if (count == kMaxMessages) {
            shortGiven = kTooMany;
            longGiven = kTooManyLong + supportEmailAddress();
        }
        waitingMessages_.emplace_back(shortGiven, longGiven);
        // Only the first waiting message asks for an update; those that follow are moved along
        // with it.
        if (!somethingWaiting_) {
            somethingWaiting_ = true;
            postUpdateLocked();
        }
        if (shouldEmailMessages_) messagesThatShouldBeSentOver_.push_back(waitingMessages_.back());
    }
    // Outside the locks, so slow file output does not hold up other threads and an echo may read
    // this centre's messages without deadlock.
    writeToLog(shortGiven, longGiven);
    echoPosted(shortGiven, longGiven);
}

// The caller holds somethingWaitingLock_. updateIfNeccesary takes that lock too, so the work must
// be queued and not run inside this call.
void VQMessageCenter::postUpdateLocked() {
    // The update runs later on the main thread; a centre that is gone by then needs none.
    std::weak_ptr<VQMessageCenter> self = weak_from_this();
    platform::RunLoop::main().perform([self] {
        if (auto center = self.lock()) center->updateIfNeccesary();
    });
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
    // Answers a copy, so callers can go through it while other threads change the list.
    return messages_;
}

void VQMessageCenter::setCallStacksForTesting(bool record) { classState().callStacks = record; }

// Only the calling thread's own centre is removed. The log, the call-stack switch and the counts
// of memory failures stay as they are.
void VQMessageCenter::resetForTesting() {
    auto& s = classState();
    std::shared_ptr<VQMessageCenter> old;
    {
        std::lock_guard<std::mutex> guard(s.sharedLock);
        old = std::move(s.shared);
        s.shared = std::make_shared<VQMessageCenter>();
        s.descriptionForApp.reset();
        s.tableFont.reset();
    }
    s.seriousCount = 0;
    setEcho(nullptr);
    installCenterForCurrentThread(nullptr);
}

namespace {

void echoPosted(const std::string& shortText, const std::optional<std::string>& longText) {
    if (echoMode == EchoMode::Silent) return;
    auto& s = classState();
    std::shared_ptr<const VQMessageCenter::Echo> echo;
    {
        std::lock_guard<std::mutex> guard(s.echoLock);
        // Copied under the lock and called without it, so an echo may itself call setEcho.
        echo = s.echo;
    }
    if (!echo) return;
    // Details set by the scope, as for an exception, take the place of the long text with its
    // stack trace.
    VQPostedMessage message{shortText, echoDetails ? std::optional<std::string>(*echoDetails) : longText,
                            echoMode == EchoMode::Serious};
    try {
        (*echo)(message);
    } catch (...) {
        // Reporting never fails towards the caller.
    }
}

}  // namespace

namespace vqmessages {

std::optional<std::string> descriptionForApp() {
    auto& s = classState();
    std::lock_guard<std::mutex> guard(s.sharedLock);
    return s.descriptionForApp;
}

std::optional<std::string> tableFont() {
    auto& s = classState();
    std::lock_guard<std::mutex> guard(s.sharedLock);
    return s.tableFont;
}

// Compares only and, unlike sharedMessageCenter, creates no shared centre when there is none.
bool isSharedCenter(const VQMessageCenter* center) {
    auto& s = classState();
    std::lock_guard<std::mutex> guard(s.sharedLock);
    return s.shared.get() == center;
}

}  // namespace vqmessages
