// Copying, e-mailing and reporting the messages: each entry becomes a record
// with "Short", "Long" and "Date", and the list of records an XML property list.
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>

#include "platform/Digest/Base64.h"
#include "platform/Formatters/PlatformText.h"
#include "platform/Http/Http.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Settings/Settings.h"
#include "platform/Threads/Thread.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Errors/VQMessageCenterInternal.h"

namespace {

// Turns message entries into text and carries it to the pasteboard, to a mail draft or to a report
// server; messageRecordsText builds the XML that these paths share. A report round begins in
// startReportThreadLocked, runs cleanUpCleanUp on a detached thread and ends in
// finishedSendingErrorsOver on the main thread, which begins another round if messages queued up
// meanwhile. somethingWaitingLock_ guards the queue, the sending flags and the user's address. It
// is not recursive, so errorReportFor, which takes it, must be called without it.
const char* const kReportPath = "/Scripts/sendErrorReport.php";

std::string operatingSystemVersion() {
    struct utsname names;
    if (::uname(&names) != 0) return "Unknown";
    return std::string(names.sysname) + " " + names.release + " " + names.version;
}

std::string applicationName() {
    char buffer[4096];
    // readlink writes no terminating zero, so the path is built from the returned length. What
    // follows the last slash is the name: "/opt/bin/tool" gives "tool".
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return "Unknown";
    std::string path(buffer, static_cast<size_t>(n));
    std::string name = path.substr(path.rfind('/') + 1);
    return name.empty() ? "Unknown" : name;
}

std::string applicationVersion() {
    std::string version = platform::Settings::string(VQMessageCenter::kVersionSetting);
    return version.empty() ? "Unknown" : version;
}

// The creation date of a pre-release build; none in a release build.
std::optional<std::string> creationDate() {
    std::string date = platform::Settings::string(VQMessageCenter::kCreationDateSetting);
    if (date.empty()) return std::nullopt;
    return date;
}

}  // namespace

// Where reports go: only to an https server that was set; none otherwise.
std::optional<std::string> VQMessageCenter::errorReportURL() {
    std::string server = platform::Settings::string(VQMessageCenter::kReportServerSetting);
    // With position 0, rfind tests the prefix only. The scheme itself is 8 characters long, so a
    // server must be longer than that. Trailing slashes are cut next because the path brings its
    // own: "host/" ends up as "host/Scripts/sendErrorReport.php".
    if (server.rfind("https://", 0) != 0 || server.size() <= 8) return std::nullopt;
    while (!server.empty() && server.back() == '/') server.pop_back();
    return server + kReportPath;
}

std::optional<std::string> VQMessageCenter::messageRecordsText(const std::vector<VQMessageCenter_Entry>& entries) {
    platform::PropertyList list = platform::PropertyList::array();
    for (const auto& entry : entries) {
        platform::PropertyList record = platform::PropertyList::dictionary();
        record.set("Short", platform::PropertyList::string(entry.shortDescription()));
        // An entry without a long text gets no "Long" key at all, so a reader of the records must
        // accept its absence.
        if (entry.longDescription()) record.set("Long", platform::PropertyList::string(*entry.longDescription()));
        record.set("Date", platform::PropertyList::string(dateDescription(entry.date())));
        list.push(std::move(record));
    }
    std::string text = platform::PropertyListCodec::toXML(list);
    if (text.empty() || !platform::isValidUTF8(text)) return std::nullopt;
    return text;
}

void VQMessageCenter::copyMessages() {
    auto text = messageRecordsText(messages());
    if (!text) return;
    VQPasteboard::general().setString(*text, VQPasteboard::kPlainText);
}

// Mails the shown messages; those still waiting are not included. Records that cannot be written
// leave their section empty and do not stop the mail.
void VQMessageCenter::emailMessages() {
    std::string records = messageRecordsText(messages()).value_or(std::string());
    if (auto description = vqmessages::descriptionForApp()) records += "\n" + *description + "\n";
    std::string body = "It would be really good to get a description of how to replicate the problem.  Best would "
                       "be to include a file and directions if applicable.\n\nError messages = ----------\n" +
                       records + "\n----------\n";
    if (auto date = creationDate()) body = "Creation date for beta = " + *date + "\n" + body;
    if (!platform::isValidUTF8(body)) {
        // The unsent text becomes the long text of a new message, so it can still be read there.
        addMessageLongVersion(std::string("Could not e-mail this message.  Ran into encoding difficulties"), body);
        return;
    }
    if (scrollView_) scrollView_->closeWindow();
    // The body holds line breaks and spaces and may hold "&", which would cut the address short or
    // start another field if they were not escaped.
    VQWorkspace::shared().openURL("mailto:" + supportEmailAddress() +
                                  "?subject=Error%20Report&body=" + platform::Http::percentEscape(body));
}

void VQMessageCenter::setShouldEmailMessages(bool flag) {
    std::lock_guard<std::mutex> guard(somethingWaitingLock_);
    shouldEmailMessages_ = flag;
    // Switching on starts from an empty queue, so leftovers of an earlier period are not sent. A
    // batch that a running report thread has already taken is not affected.
    if (flag) messagesThatShouldBeSentOver_.clear();
}

bool VQMessageCenter::shouldEmailMessages() const {
    std::lock_guard<std::mutex> guard(somethingWaitingLock_);
    return shouldEmailMessages_;
}

void VQMessageCenter::setEmailFromUser(const Text& address) {
    std::lock_guard<std::mutex> guard(somethingWaitingLock_);
    emailOfUser_ = address;
}

bool VQMessageCenter::isSendingReport() const {
    std::lock_guard<std::mutex> guard(somethingWaitingLock_);
    return hasLaunchedReportingThread_;
}

// The caller holds somethingWaitingLock_ and has seen that no round is running. The thread's
// shared reference keeps the centre alive until its work is done.
void VQMessageCenter::startReportThreadLocked() {
    hasLaunchedReportingThread_ = true;
    auto self = shared_from_this();
    platform::Thread::detach([self] { self->cleanUpCleanUp(); });
}

VQErrorReport VQMessageCenter::errorReportFor(const std::vector<VQMessageCenter_Entry>& entries) const {
    Text email;
    {
        std::lock_guard<std::mutex> guard(somethingWaitingLock_);
        email = emailOfUser_;
    }
    std::string records = messageRecordsText(entries).value_or(std::string());
    if (auto description = vqmessages::descriptionForApp()) records += "\n" + *description + "\n";
    std::string text = "OS version = " + operatingSystemVersion() + "\n\nError messages = ----------\n" + records +
                       "\n----------\n";
    if (email) text += "e-mail = " + *email + "\n";
    auto date = creationDate();
    // This line goes in front, so the report reads: creation date or version, system version,
    // messages, address. The "version" form field is filled in both cases.
    text = date ? "Creation date for Ambrel beta = " + *date + "\n" + text
                : "Ambrel version = " + applicationVersion() + "\n" + text;

    VQErrorReport report;
    report.text = text;
    // Base64 turns the line breaks and non-ASCII bytes of the report into plain ASCII for the
    // form.
    report.fields.emplace_back("erroruu", platform::Base64::encode(text));
    if (email) report.fields.emplace_back("email", *email);
    report.fields.emplace_back("version", applicationVersion());
    if (date) report.fields.emplace_back("beta", *date);
    report.fields.emplace_back("app", applicationName());
    return report;
}

std::optional<std::string> VQMessageCenter::postErrorReport(const std::string& url, const VQErrorReport& report,
                                                            std::string* answer) {
    platform::Http::Options options;
    options.timeoutSeconds = 60;
    options.httpsOnlyRedirects = true;
    options.maxBodyBytes = kMaxReportAnswerBytes;
    platform::Http::Response response = platform::Http::postForm(url, report.fields, "utf-8", options);
    if (!response.ok) return response.error;
    // Written on success only; after a failure the caller's string is unchanged.
    if (answer) *answer = std::move(response.body);
    return std::nullopt;
}

void VQMessageCenter::cleanUpCleanUp() {
    std::vector<VQMessageCenter_Entry> batch;
    {
        std::lock_guard<std::mutex> guard(somethingWaitingLock_);
        // The swap empties the queue in one step. Messages posted from here on collect for the
        // next round, and the lock is free during a post that may take a minute.
        batch.swap(messagesThatShouldBeSentOver_);
    }
    VQErrorReport report = errorReportFor(batch);
    // With no address, or in developer mode, the batch is discarded and the round still ends
    // through finishedSendingErrorsOver.
    auto url = errorReportURL();
    // Posted only to an https server that was set, and never in developer mode.
    if (url && !platform::Settings::boolean(kDeveloperModeSetting)) {
        std::string answer;
        if (auto failure = postErrorReport(*url, report, &answer)) {
            // Reporting stops for this run: the flag stays set.
            std::fprintf(stderr, "Ambrel: could not send the error report: %s\n", failure->c_str());
            return;
        }
        // The answer is checked only for being a property list; one that is not is noted on stderr
        // and the round ends as usual.
        if (!answer.empty() && !platform::PropertyListCodec::fromXML(answer)) std::fprintf(stderr, "Ambrel: Didn't work\n");
    }
    std::weak_ptr<VQMessageCenter> self = weak_from_this();
    platform::RunLoop::main().perform([self] {
        if (auto center = self.lock()) center->finishedSendingErrorsOver();
    });
}

// The flag is lowered nowhere else, which keeps each centre to one report thread at a time.
// Messages queued during the post start the next round at once.
void VQMessageCenter::finishedSendingErrorsOver() {
    std::lock_guard<std::mutex> guard(somethingWaitingLock_);
    hasLaunchedReportingThread_ = false;
    if (shouldEmailMessages_ && !messagesThatShouldBeSentOver_.empty()) startReportThreadLocked();
}
