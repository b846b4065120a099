#pragma once
// The report of an exception: the caller's message, the exception's name,
// reason and user information, the build, and the call stack with its
// return addresses named in-process (platform::Symbols). The report is
// shown in a floating window whose text the user may edit before sending it
// by e-mail, and goes to the message centre as well. Each report keeps its
// controller alive until its window closes; several may be open at once.
//
// Nothing is written to disk and no other program is run to name the
// frames. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct VQExceptionRecord;

class KRExceptionMessageController : public std::enable_shared_from_this<KRExceptionMessageController> {
public:
    // An exception as the report sees it: symbol lines when it can give
    // them, else its return addresses.
    struct Exception {
        std::string name;
        std::string reason;
        std::optional<std::string> userInfo;
        std::vector<std::string> callStackSymbols;
        std::vector<uintptr_t> callStackReturnAddresses;
        static Exception fromRecord(const VQExceptionRecord& record);
    };

    static constexpr const char* kFontName = "Monaco";
    static constexpr double kFontSize = 11;
    static constexpr int kFloatingWindowLevel = 3;

    // Reports the exception to the message centre, then opens its window
    // with the report (which also goes to the message centre). Answers the
    // controller of the open window.
    static std::shared_ptr<KRExceptionMessageController> bringUpWindowForException(
        const Exception* exception, const std::optional<std::string>& message);
    // The windows open now.
    static std::vector<std::shared_ptr<KRExceptionMessageController>> openReports();

    // Builds the report into the text view and shows the window.
    void presentException(const Exception* exception, const std::optional<std::string>& message);
    // The text view: the report, as the user may have edited it.
    const std::string& errorText() const { return errorText_; }
    void setErrorText(std::string text) { errorText_ = std::move(text); }
    bool windowIsOpen() const { return windowOpen_; }
    // A new e-mail message to the report address with the text of the view.
    void sendAsEmail() const;
    // The window closes: the controller goes.
    void windowWillClose();

    // One line per address, named through the process's own symbols.
    static std::vector<std::string> convertAddresses(const std::vector<uintptr_t>& addresses);
    // The report alone (what presentException shows).
    static std::string reportText(const Exception* exception, const std::optional<std::string>& message);

    static void resetForTesting();

private:
    std::string errorText_;
    bool windowOpen_ = false;
};
