/*
 * An address asked for before an engine is bound waits in requested_ and is loaded by setEngine.
 */
#include "platform/UI/WebView.h"

#include <utility>

namespace platform {

void WebView::loadURL(const std::string& address) {
    requested_ = address;
    if (engine_) engine_(address);
}

void WebView::setEngine(std::function<void(const std::string&)> load) {
    engine_ = std::move(load);
    if (engine_ && !requested_.empty()) engine_(requested_);
}

}  // namespace platform
