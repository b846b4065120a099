// The request log view: its cells and sending a logged request again with
// "&debug=1" so that the script explains its answer.
#include "app/Foundation/Utilities/DataBaseLink/Manager/KRDataBaseManagerWindow.h"

#include <charconv>
#include <cmath>
#include <thread>

#include "app/Foundation/Utilities/DataBaseLink/KRDataBaseManager.h"
#include "platform/Http/Http.h"
#include "platform/RunLoop/RunLoop.h"
#include "shared/Inputs/VQNumberFormatter.h"

namespace {

std::string shortest(double value) {
    char buffer[32];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

}  // namespace

void KRDataBaseManagerWindow::toggleLogRequests(bool on) { manager_->setShouldLogRequests(on); }

void KRDataBaseManagerWindow::clearLog() {
    manager_->clearLog();
    ++logReloads_;
}

int64_t KRDataBaseManagerWindow::numberOfLogRows() const {
    return static_cast<int64_t>(manager_->loggedRequests().size());
}

std::string KRDataBaseManagerWindow::durationText(double seconds) {
    if (seconds < 1) return std::to_string(static_cast<long long>(std::lround(seconds * 1000))) + " ms";
    if (seconds < 10) return shortest(std::round(seconds * 10) / 10) + " s";
    return shortest(std::round(seconds)) + " s";
}

std::string KRDataBaseManagerWindow::logCell(const std::string& column, int64_t row) const {
    const auto log = manager_->loggedRequests();
    if (row < 0 || row >= static_cast<int64_t>(log.size())) return {};
    const auto& entry = log[static_cast<size_t>(row)];
    if (column == "Duration") return durationText(entry.duration);
    if (column == "Size") return VQNumberFormatter::sizeString(entry.size);
    if (column == "Request") return entry.request;
    if (column == "Time") return entry.time;
    if (column == "Worked") return entry.worked ? std::string() : "Failed";
    return {};
}

// The log keeps addresses with their secrets blanked out, so what is sent
// again is that address: a script that needs the secret says so.
void KRDataBaseManagerWindow::getRequest() {
    if (!resendEnabled()) return;
    const auto log = manager_->loggedRequests();
    const int64_t row = *selectedLogRows_.begin();
    if (row < 0 || row >= static_cast<int64_t>(log.size())) return;
    currentlyLoadingRequest_ = true;
    const std::string address = log[static_cast<size_t>(row)].request + "&debug=1";
    std::weak_ptr<KRDataBaseManagerWindow> weak = weak_from_this();
    std::thread([weak, address] {
        auto reply = platform::Http::get(address, KRDataBaseManager::requestOptions(address));
        std::optional<std::string> body;
        if (reply.ok) body = std::move(reply.body);
        platform::RunLoop::main().perform([weak, address, body] {
            auto self = weak.lock();
            if (!self) return;
            self->currentlyLoadingRequest_ = false;
            self->responseText_ = "Sent:\n" + address + "\n\n" + (body ? "Received:\n" + *body : "No response");
        });
    }).detach();
}
