#pragma once
// The one place where the system reports failures. Any thread hands it a
// short text and, optionally, a long text; the centre keeps the messages,
// appends them to the "Log" file of the process's temporary directory and
// shows them (as a headless model) on the main thread.
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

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

class VQMessageCenter : public std::enable_shared_from_this<VQMessageCenter> {
public:
    using Text = std::optional<std::string>;
    static constexpr size_t kMaxMessages = 5000;

    VQMessageCenter();
    virtual ~VQMessageCenter();

    // Class operations: callable from any thread; they go to the calling
    // thread's own centre when it installed one, else to the shared centre.
    static void addMessage(const Text& text);
    static void addMessageLongVersion(const Text& shortText, const Text& longText);
    static void seriousErrorMessage(const Text& text);
    static std::shared_ptr<VQMessageCenter> sharedMessageCenter();
    static void setSharedCenter(const std::shared_ptr<VQMessageCenter>& center);
    static void setDescriptionForApp(const Text& description);

    // The sink.
    void newMessage(const Text& text);
    void newMessageLongVersion(const Text& shortText, const Text& longText);
    void newSeriousMessage(const Text& text);

    // Shown plus waiting messages, in arrival order (for tests and the batch mode).
    std::vector<VQMessageCenter_Entry> shownAndWaitingMessages() const;
    // Shown messages only.
    std::vector<VQMessageCenter_Entry> messages() const;
    void clearMessages();

    // Main thread: moves waiting messages into the shown list.
    void updateIfNeccesary();

    // Tests only: a fresh shared centre and serious-message count.
    static void resetForTesting();

private:
    mutable std::mutex messageLock_;
    mutable std::mutex somethingWaitingLock_;
    std::vector<VQMessageCenter_Entry> messages_;
    std::vector<VQMessageCenter_Entry> waitingMessages_;
    bool somethingWaiting_ = false;
};
