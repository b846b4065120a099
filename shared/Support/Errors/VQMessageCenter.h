#pragma once
// The one place where the system reports failures. Any thread hands it a
// short text and, optionally, a long text; the centre keeps the messages,
// appends them to the "Log" file of the process's temporary directory, shows
// them in the message window (a headless model, on the main thread), and can
// copy them, put them into an e-mail or send them as an error report.
//
// Reporting never throws and never fails towards the caller: a call that
// cannot be honoured is dropped.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "shared/Support/Errors/VQMessageWindowModels.h"

// One message; immutable after creation.
class VQMessageCenter_Entry {
public:
    using Clock = std::chrono::system_clock;
    VQMessageCenter_Entry(std::string shortText, std::optional<std::string> longText,
                          Clock::time_point when = Clock::now());
    const std::string& shortDescription() const { return shortDescription_; }
    const std::optional<std::string>& longDescription() const { return longDescription_; }
    Clock::time_point date() const { return whenItHappened_; }

private:
    std::string shortDescription_;
    std::optional<std::string> longDescription_;
    Clock::time_point whenItHappened_;
};

// An exception as the centre reports it: its name, its reason and the lines
// of its call stack.
struct VQExceptionRecord {
    std::string name;
    std::string reason;
    std::vector<std::string> callStackSymbols;
};

// The fields of one error report.
struct VQErrorReport {
    std::string text;                                        // the report itself
    std::vector<std::pair<std::string, std::string>> fields;  // the form fields, in order
};

// A message as an echo sees it when it is posted. `serious` marks internal
// faults (serious error messages) and exceptions; `details` is the long text,
// or for an exception its name and reason (call stacks are left to the log).
struct VQPostedMessage {
    std::string text;
    std::optional<std::string> details;
    bool serious = false;
};

// A centre is always held by a std::shared_ptr (std::make_shared): the
// main-thread updates and report threads keep weak or shared references to it.
class VQMessageCenter : public std::enable_shared_from_this<VQMessageCenter> {
public:
    using Text = std::optional<std::string>;
    static constexpr size_t kMaxMessages = 5000;
    // The key under which a thread installs its own centre in its thread dictionary.
    static constexpr const char* kThreadKey = "VQMessageCenter";
    // Settings the centre reads.
    static constexpr const char* kSupportEmailSetting = "SupportEmailAddress";
    static constexpr const char* kReportServerSetting = "ErrorReportServer";
    static constexpr const char* kDeveloperModeSetting = "RunningAsDeveloper";
    static constexpr const char* kVersionSetting = "ApplicationVersion";
    static constexpr const char* kCreationDateSetting = "CreationDate";

    VQMessageCenter();
    virtual ~VQMessageCenter();
    VQMessageCenter(const VQMessageCenter&) = delete;
    VQMessageCenter& operator=(const VQMessageCenter&) = delete;

    // Class operations: callable from any thread; they go to the calling
    // thread's own centre when it installed one, else to the shared centre.
    static void addMessage(const Text& text);
    static void addMessageLongVersion(const Text& shortText, const Text& longText);
    static void addMessageForException(const Text& text, const std::exception& exception);
    static void addMessageForException(const Text& text, const VQExceptionRecord& exception);
    static void seriousErrorMessage(const Text& text);
    // How many std::bad_alloc the calling thread has reported through
    // addMessageForException. Code that reports an exception and goes on
    // (a graph that leaves out the command that failed) leaves a result that
    // is not whole when it was memory that ran out: a caller that needs the
    // whole result (an export) compares this before and after.
    static int64_t memoryFailuresOnThisThread();
    static std::shared_ptr<VQMessageCenter> sharedMessageCenter();
    static void setSharedCenter(const std::shared_ptr<VQMessageCenter>& center);
    static void setDescriptionForApp(const Text& description);
    static void setMessageTableFont(const Text& font);
    // The centre that the class operations of the calling thread use.
    static std::shared_ptr<VQMessageCenter> centerForCurrentThread();
    // Directs the calling thread's messages to `center` (none: back to the shared one).
    static void installCenterForCurrentThread(const std::shared_ptr<VQMessageCenter>& center);
    // The long text built for an exception.
    static std::string longTextForException(const VQExceptionRecord& exception);
    // The call stack of the calling thread, one line per frame (empty when the platform offers none).
    static std::vector<std::string> callStackSymbols();
    // The log file's path (empty when it is not open).
    static std::string logFilePath();
    // The maker's support e-mail address.
    static std::string supportEmailAddress();
    // Someone who sees every message of every centre as it is posted, on the
    // posting thread (none: nobody). Programs without a message window (the
    // batch mode) print them, so that nothing reported is lost at exit.
    using Echo = std::function<void(const VQPostedMessage&)>;
    static void setEcho(Echo echo);

    // The sink.
    void newMessage(const Text& text);
    void newMessageLongVersion(const Text& shortText, const Text& longText);
    void newSeriousMessage(const Text& text);

    // Shown plus waiting messages, in arrival order.
    std::vector<VQMessageCenter_Entry> shownAndWaitingMessages() const;
    // Shown messages only.
    std::vector<VQMessageCenter_Entry> messages() const;

    // Attaching the window's views (main thread).
    void setScrollView(const std::shared_ptr<VQMessageTable>& table);
    void setScrollViewSetPolling(const std::shared_ptr<VQMessageTable>& table, bool) { setScrollView(table); }
    void setDescriptionField(const std::shared_ptr<VQTextView>& view) { descriptionField_ = view; }
    void setHowManyErrorsField(const std::shared_ptr<VQTextField>& field) { howManyErrorsField_ = field; }
    void setAdditionalScrollViewDescriptionFieldDelegate(const std::shared_ptr<VQMessageTable>& table,
                                                         const std::shared_ptr<VQTextView>& view,
                                                         const std::shared_ptr<VQMessageCenterDelegate>& delegate);
    std::shared_ptr<VQMessageTable> scrollView() const { return scrollView_; }

    // A delegate kept without ownership; the centre calls nothing on it.
    void setDelegate(const void* delegate) { delegate_ = delegate; }
    const void* delegate() const { return delegate_; }

    // Error reports.
    void setShouldEmailMessages(bool flag);
    bool shouldEmailMessages() const;
    void setEmailFromUser(const Text& address);
    bool isSendingReport() const;

    // Actions of the message window.
    void showMessageWindow();
    void copyMessages();
    void emailMessages();
    void clearMessages();
    void refreshList();

    // Table data source and delegate.
    int numberOfRowsInTableView(const VQMessageTable& table) const;
    std::string tableViewObjectValueForTableColumnRow(const VQMessageTable& table, const std::string& column,
                                                      int row) const;
    VQCellAppearance tableViewWillDisplayCellForTableColumnRow(const VQMessageTable& table,
                                                               const std::string& column, int row);
    void tableViewSelectionChanged(const VQMessageTable& table);
    // The background of a message `ageSeconds` old (none from 180 seconds on).
    static VQCellAppearance backgroundForAge(double ageSeconds);

    // Main thread: moves waiting messages into the shown list.
    void updateIfNeccesary();
    void updateNumberField();
    // The report thread's body, and its end on the main thread.
    void cleanUpCleanUp();
    void finishedSendingErrorsOver();

    // The XML property-list text of the messages' records (none when it cannot be written).
    static std::optional<std::string> messageRecordsText(const std::vector<VQMessageCenter_Entry>& entries);
    // The address reports are posted to: the "ErrorReportServer" setting's
    // https server with "/Scripts/sendErrorReport.php"; none when no https server is set.
    static std::optional<std::string> errorReportURL();
    // The error report for these entries, as it would be posted.
    VQErrorReport errorReportFor(const std::vector<VQMessageCenter_Entry>& entries) const;
    // The longest answer to a report that is read.
    static constexpr std::int64_t kMaxReportAnswerBytes = 64 * 1024;
    // Posts the report's form fields to `url` (utf-8, one minute at most).
    // Redirects are followed only to https addresses, so the report never
    // travels in the clear, and at most kMaxReportAnswerBytes of the answer
    // are read (into `answer` when given). Answers the failure's text, none
    // when the post went through.
    static std::optional<std::string> postErrorReport(const std::string& url, const VQErrorReport& report,
                                                      std::string* answer = nullptr);
    // The standard description of a date: "2026-01-31 14:05:09 +0000".
    static std::string dateDescription(VQMessageCenter_Entry::Clock::time_point when);

    // Tests only: a fresh shared centre and serious-message count.
    static void resetForTesting();
    // Tests only: whether serious messages record the call stack (on by
    // default); fuzz targets turn it off, symbolizing a stack per message was
    // a large part of their time.
    static void setCallStacksForTesting(bool record);

private:
    void postUpdateLocked();
    void startReportThreadLocked();
    void showSelection(const VQMessageTable& table, VQTextView* view);

    mutable std::mutex messageLock_;
    mutable std::mutex somethingWaitingLock_;
    std::vector<VQMessageCenter_Entry> messages_;
    std::vector<VQMessageCenter_Entry> waitingMessages_;
    bool somethingWaiting_ = false;
    bool shouldEmailMessages_ = false;
    bool hasLaunchedReportingThread_ = false;
    std::vector<VQMessageCenter_Entry> messagesThatShouldBeSentOver_;
    Text emailOfUser_;

    // Main thread only.
    std::shared_ptr<VQMessageTable> scrollView_;
    std::shared_ptr<VQTextView> descriptionField_;
    std::shared_ptr<VQTextField> howManyErrorsField_;
    std::shared_ptr<VQMessageTable> additionalScrollView_;
    std::shared_ptr<VQTextView> additionalDescriptionView_;
    std::weak_ptr<VQMessageCenterDelegate> delegateForAddition_;
    std::uint64_t runningTimer_ = 0;
    bool needToRedrawMessageColor_ = false;
    const void* delegate_ = nullptr;
};
