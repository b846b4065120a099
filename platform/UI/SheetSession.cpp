/*
 * Tracks one showing at a time, holding the window weakly; a begin while shown drops its handler
 * uncalled.
 */
#include "platform/UI/SheetSession.h"

namespace platform {

void SheetSession::begin(std::shared_ptr<Window> parent, Handler ended) {
    if (shown_) return;
    shown_ = true;
    parent_ = parent;
    ended_ = std::move(ended);
}

void SheetSession::end() {
    if (!shown_) return;
    shown_ = false;
    parent_.reset();
    Handler ended = std::move(ended_);
    // A moved-from std::function is in an unspecified state, so it is emptied explicitly.
    ended_ = nullptr;
    if (ended) ended();
}

}  // namespace platform
