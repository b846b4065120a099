/*
 * Keeps the one alert in a function-local static that the methods here read or change. Showing an
 * alert goes through removeAlert first, which cancels the pending timer, so the timer of an old
 * alert can't close a newer one early; a fresh timer then closes the new alert after kDisplayTime.
 * The count survives closing and goes back to zero only in resetForTesting.
 */
#include "app/Views/KRFloatingAlert.h"

#include "platform/RunLoop/RunLoop.h"

namespace {

struct AlertState {
    bool shown = false;
    std::string text;
    double width = 0;
    const platform::View* anchor = nullptr;
    int count = 0;
    platform::RunLoop::Token timer = 0;
};

AlertState& state() {
    static AlertState s;
    return s;
}

constexpr size_t kMaxCharacters = 3000;
constexpr int kMaxLines = 20;

// At most 3000 characters (UTF-8 sequences kept whole) and 20 lines.
std::string shortened(const std::string& text) {
    std::string out;
    size_t characters = 0;
    int lines = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // UTF-8 continuation bytes have the form 10xxxxxx; any other byte starts a character, so a
        // two-byte letter counts once.
        bool starts = (c & 0xC0) != 0x80;
        if (starts && characters == kMaxCharacters) return out + "...";
        if (c == '\n' && ++lines > kMaxLines) return out;
        if (starts) ++characters;
        out += text[i];
    }
    return out;
}

}  // namespace

void KRFloatingAlert::createAlertWithStringForViewWidth(const std::string& text, const platform::View* view,
                                                        double width) {
    removeAlert();
    auto& s = state();
    s.shown = true;
    s.text = shortened(text);
    s.width = width;
    s.anchor = view;
    ++s.count;
    s.timer = platform::RunLoop::main().performAfterDelay([] { removeAlert(); }, kDisplayTime, &s);
}

void KRFloatingAlert::removeAlert() {
    auto& s = state();
    if (!s.shown) return;
    if (s.timer) platform::RunLoop::main().cancel(s.timer);
    s.timer = 0;
    s.shown = false;
    s.text.clear();
    s.anchor = nullptr;
}

bool KRFloatingAlert::isShown() { return state().shown; }
const std::string& KRFloatingAlert::text() { return state().text; }
double KRFloatingAlert::width() { return state().width; }
const platform::View* KRFloatingAlert::anchor() { return state().anchor; }
int KRFloatingAlert::shownCount() { return state().count; }

void KRFloatingAlert::resetForTesting() {
    removeAlert();
    state().count = 0;
}
