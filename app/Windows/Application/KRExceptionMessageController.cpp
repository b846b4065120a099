/*
 * Turns an exception, a message or both into a text report and files it with the message centre.
 * bringUpWindowForException files a short record first; presentException then builds the text with
 * reportText, enters the controller in the list behind open() and files the long version. The
 * shared pointer in that list keeps a controller alive once callers let go of theirs, until
 * windowWillClose removes it. sendAsEmail takes the text as it stands at that moment, edits
 * included.
 */
#include "app/Windows/Application/KRExceptionMessageController.h"

#include <algorithm>

#include "app/Windows/Application/VQAmbrelApp.h"
#include "platform/Http/Http.h"
#include "platform/Symbols/Symbols.h"
#include "platform/Workspace/Workspace.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

std::vector<std::shared_ptr<KRExceptionMessageController>>& open() {
    static std::vector<std::shared_ptr<KRExceptionMessageController>> reports;
    return reports;
}

void appendLines(std::string& text, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) text += line + "\n";
}

}  // namespace

KRExceptionMessageController::Exception KRExceptionMessageController::Exception::fromRecord(
    const VQExceptionRecord& record) {
    // User information and return addresses stay empty, so a report made from a record shows its
    // symbol lines or, if it has none, the stack of the code building the report.
    return Exception{record.name, record.reason, std::nullopt, record.callStackSymbols, {}};
}

std::vector<std::string> KRExceptionMessageController::convertAddresses(const std::vector<uintptr_t>& addresses) {
    return platform::Symbols::describe(addresses);
}

std::string KRExceptionMessageController::reportText(const Exception* exception,
                                                     const std::optional<std::string>& message) {
    std::string text = "Please click on the e-mail button below to send this report.\n\n";
    if (message) text += "\n" + *message + "\n";
    if (exception) {
        text += "Exception name = " + exception->name + "\n";
        text += "Exception reason = " + exception->reason + "\n";
        if (exception->userInfo) text += "user info = " + *exception->userInfo + "\n";
    }
    text += "Build number = " + std::to_string(VQAmbrelApp::myBuildNumber()) + "\n";
    if (VQAmbrelApp::thisIsABetaVersion()) text += "Build date = " + VQAmbrelApp::buildDate() + "\n";
    text += "\n";
    // Ready symbol lines win over raw addresses, and those beginning with "0x0" are left out. With
    // neither, or with no exception, the current stack is listed without a heading.
    if (exception && !exception->callStackSymbols.empty()) {
        text += "Stack trace:\n";
        for (const std::string& line : exception->callStackSymbols)
            if (line.rfind("0x0", 0) != 0) text += line + "\n";
    } else if (exception && !exception->callStackReturnAddresses.empty()) {
        text += "Stack addresses:\n";
        appendLines(text, convertAddresses(exception->callStackReturnAddresses));
    } else {
        // The caller's own stack, from the frame that asked for the report.
        appendLines(text, convertAddresses(platform::Symbols::currentAddresses(1)));
    }
    return text;
}

std::shared_ptr<KRExceptionMessageController> KRExceptionMessageController::bringUpWindowForException(
    const Exception* exception, const std::optional<std::string>& message) {
    VQExceptionRecord record;
    // Without an exception the record stays as constructed, and the message centre still gets its
    // entry.
    if (exception) record = VQExceptionRecord{exception->name, exception->reason, exception->callStackSymbols};
    VQMessageCenter::addMessageForException(message.value_or(std::string()), record);
    auto controller = std::make_shared<KRExceptionMessageController>();
    controller->presentException(exception, message);
    return controller;
}

void KRExceptionMessageController::presentException(const Exception* exception,
                                                    const std::optional<std::string>& message) {
    errorText_ = reportText(exception, message);
    // Presenting again while the window is open replaces the text but adds no second list entry.
    // shared_from_this needs a controller that a shared_ptr already owns, as make_shared provides
    // above.
    if (!windowOpen_) {
        windowOpen_ = true;
        open().push_back(shared_from_this());
    }
    VQMessageCenter::addMessageLongVersion(message.value_or(std::string()), errorText_);
}

std::vector<std::shared_ptr<KRExceptionMessageController>> KRExceptionMessageController::openReports() {
    // Returns a copy, so a caller can close windows while going through it.
    return open();
}

void KRExceptionMessageController::sendAsEmail() const {
    const std::string body = "Exception Error = ----------\n" + errorText_ + "\n----------\n";
    // Every byte outside the unreserved characters is escaped, so a report
    // holding text beyond ASCII travels as its UTF-8 bytes.
    platform::Workspace::openURL("mailto:" + VQMessageCenter::supportEmailAddress() +
                                 "?subject=Error%20Report&body=" + platform::Http::percentEscape(body));
}

void KRExceptionMessageController::windowWillClose() {
    windowOpen_ = false;
    auto& reports = open();
    // This can drop the last reference and destroy the controller, so no member may be used from
    // here on. The flag is cleared beforehand for that reason, and the predicate compares
    // addresses only.
    std::erase_if(reports, [this](const auto& report) { return report.get() == this; });
}

void KRExceptionMessageController::resetForTesting() { open().clear(); }
