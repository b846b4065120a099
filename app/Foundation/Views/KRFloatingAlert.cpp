/*
 * Shows one text box at a time, kept in a single static state that the functions here share. The
 * creating calls all end in createAlertWithStringCenterWindowWidthTime, which closes the previous
 * alert, fills the state and opens a window from it. Run loop timers drive the rest: a single shot
 * waits until the fade is due, then a repeating timer lowers the opacity until removeAlert closes
 * the window. The one timer slot in the state holds whichever of the two is pending, so cancelling
 * it stops the alert at either stage.
 */
#include "app/Foundation/Views/KRFloatingAlert.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/GraphicsContext/GraphicsPath.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Application.h"
#include "platform/UI/Event.h"
#include "platform/UI/Screen.h"
#include "platform/UI/View.h"

namespace {

using platform::GraphicsPoint;
using platform::GraphicsRect;
using platform::RunLoop;

constexpr size_t kMaxCharacters = 3000;
constexpr int kMaxLines = 20;
constexpr double kMargin = 10;
constexpr double kFontSize = 11;
constexpr auto kFadeStep = std::chrono::milliseconds(1000 / 60);

// Closing empties the text, anchor, parent and window, while frame, alpha, width and totalTime
// keep the last alert's values until the next one. The parent is held weakly, so this state does
// not keep that window alive.
struct AlertState {
    bool shown = false;
    std::string text;
    double width = 0;
    const platform::View* anchor = nullptr;
    std::weak_ptr<platform::Window> parent;
    GraphicsRect frame;
    double alpha = 1;
    double totalTime = 0;
    RunLoop::Clock::time_point fadeStartedAt;
    RunLoop::Token timer = 0;
    int count = 0;
    // The window that shows it over its parent on the display.
    std::shared_ptr<platform::Window> window;
};

AlertState& state() {
    static AlertState s;
    return s;
}

bool startsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

// At most 3000 characters (UTF-8 sequences kept whole) then "...", and at
// most 20 lines.
std::string shortened(const std::string& text) {
    std::string out = text;
    size_t characters = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        if (!startsCharacter(out[i])) continue;
        // The count is compared before it grows, so the cut falls at the first byte of character
        // 3001; a text of exactly 3000 is left whole.
        if (characters++ == kMaxCharacters) {
            out = out.substr(0, i) + "...";
            break;
        }
    }
    int lines = 1;
    for (size_t i = 0; i < out.size(); ++i)
        if (out[i] == '\n' && ++lines > kMaxLines) return out.substr(0, i);
    return out;
}

size_t characterCount(const std::string& text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), startsCharacter));
}

platform::GraphicsFont::Ptr alertFont() { return platform::GraphicsFont::userFont(kFontSize); }

// The dark rounded box and its white text, `w` by `h` points.
void drawBox(platform::GraphicsContext& context, const std::string& text, double w, double h) {
    platform::GraphicsPath box;
    // Inset by half the 2-point stroke, so that the outline drawn below stays within the w by h
    // area.
    box.addRoundedRect({1, 1, w - 2, h - 2}, 10, 10);
    context.setFillColor({0, 0, 0, 0.7});
    context.addPath(box);
    context.fillPath();
    context.setStrokeColor({0.2, 0.2, 0.2, 1});
    context.setLineWidth(2);
    context.addPath(box);
    context.strokePath();
    context.setFillColor({1, 1, 1, 1});
    context.showWrappedText(text, *alertFont(), {kMargin, kMargin, w - 2 * kMargin, h - 2 * kMargin});
}

// The alert's window's one view; the window's opacity makes the fade.
class AlertView : public platform::View {
public:
    explicit AlertView(std::string text) : text_(std::move(text)) { setAccessibilityLabel(text_); }
    void drawRect(platform::GraphicsContext& context, const GraphicsRect&) override {
        drawBox(context, text_, bounds().width, bounds().height);
    }
    // Closed once the click's delivery, which runs in its window, is over.
    void mouseDown(const platform::Event&) override {
        // The count identifies the alert that was clicked: if another has replaced it before the
        // delayed call runs, the newer one stays open.
        const int shown = KRFloatingAlert::shownCount();
        RunLoop::main().performAfterDelay(
            [shown] {
                if (KRFloatingAlert::shownCount() == shown) KRFloatingAlert::mouseDown();
            },
            RunLoop::Clock::duration::zero());
    }

private:
    std::string text_;
};

// A borderless window over the parent, clear outside the box, that never takes the keys.
std::shared_ptr<platform::Window> windowFor(const AlertState& s) {
    auto window = std::make_shared<platform::Window>();
    window->setFrame(s.frame);
    window->setBorderless(true);
    window->setOpaque(false);
    window->setFloatingPanel(true);
    window->setShowsMenuBar(false);
    if (auto parent = s.parent.lock()) window->setParentWindow(parent);
    auto view = std::make_shared<AlertView>(s.text);
    view->setFrame({0, 0, s.frame.width, s.frame.height});
    window->setContentView(view);
    window->orderFront();
    return window;
}

void cancelTimer(AlertState& s) {
    if (s.timer) RunLoop::main().cancel(s.timer);
    s.timer = 0;
}

// Opacity comes from the time elapsed, not from the number of steps, so late timer calls do not
// slow the fade: 0.35 s in, it is 0.5. removeAlert comes last because it cancels this repeating
// timer and empties the window.
void fadeStep() {
    AlertState& s = state();
    const double elapsed = std::chrono::duration<double>(RunLoop::main().now() - s.fadeStartedAt).count();
    s.alpha = std::clamp(1 - elapsed / KRFloatingAlert::kFadeTime, 0.0, 1.0);
    if (s.window) s.window->setAlphaValue(s.alpha);
    if (elapsed > KRFloatingAlert::kFadeTime) KRFloatingAlert::removeAlert();
}

// Runs when the single-shot timer has fired, so its token can be overwritten without cancelling.
void startFade() {
    AlertState& s = state();
    s.fadeStartedAt = RunLoop::main().now();
    s.timer = RunLoop::main().scheduleTimer(kFadeStep, fadeStep, true);
}

// A display time shorter than the fade would give a negative wait; it is taken as 0 and the fade
// starts at once.
RunLoop::Clock::duration seconds(double t) {
    return std::chrono::duration_cast<RunLoop::Clock::duration>(std::chrono::duration<double>(std::max(0.0, t)));
}

}  // namespace

void KRFloatingAlert::createAlertWithStringCenterWindowWidthTime(const std::string& text, GraphicsPoint point,
                                                                 const std::shared_ptr<platform::Window>& window,
                                                                 double width, double time) {
    removeAlert();
    AlertState& s = state();
    s.shown = true;
    s.text = shortened(text);
    s.width = width;
    s.anchor = nullptr;
    s.parent = window;
    s.alpha = 1;
    const double textHeight =
        platform::GraphicsContext::measureWrappedTextHeight(s.text, *alertFont(), std::max(0.0, width - 2 * kMargin));
    const GraphicsRect screen = platform::Screen::mainScreen().frame;
    // On a screen from 0 to 1000, width 300 at point 50 gives -100, moved to 0; at 950 it gives
    // 800, moved to 700. For a box wider than the screen the right edge wins.
    double x = std::max(screen.x, point.x - std::round(width / 2));
    if (x + width > platform::maxX(screen)) x = platform::maxX(screen) - width;
    s.frame = {x, point.y, width, textHeight + 2 * kMargin};
    // Counted on the shortened text: 40 characters stay 6 s, with the fade starting after 5.3 s.
    s.totalTime = time < 0 ? 0.1 * static_cast<double>(characterCount(s.text)) + 2 : time;
    s.timer = RunLoop::main().performAfterDelay(startFade, seconds(s.totalTime - kFadeTime), &s);
    ++s.count;
    // Built last, as it reads the text, frame and parent set above.
    s.window = windowFor(s);
}

void KRFloatingAlert::createAlertWithStringForViewWidthTime(const std::string& text, const platform::View* view,
                                                            double width, double time) {
    if (!view) {
        const auto [x, y] = platform::Application::mouseLocation();
        createAlertWithStringCenterWindowWidthTime(text, {x, y}, nullptr, width, time);
        return;
    }
    const std::shared_ptr<platform::Window> window = view->window();
    const GraphicsRect f = view->convertRectToView(view->bounds(), nullptr);
    GraphicsPoint p{std::round(f.x + f.width / 2), f.y + f.height};
    if (window) p = window->convertPointToScreen(p);
    createAlertWithStringCenterWindowWidthTime(text, p, window, width, time);
    // Set afterwards because the call above clears it.
    state().anchor = view;
}

void KRFloatingAlert::createAlertWithStringEventWidth(const std::string& text, const platform::Event& event,
                                                      const std::shared_ptr<platform::Window>& window, double width) {
    const GraphicsPoint p = window ? window->convertPointToScreen(event.locationInWindow) : event.locationInWindow;
    createAlertWithStringCenterWindowWidthTime(text, p, window, width, -1);
}

void KRFloatingAlert::removeAlert() {
    AlertState& s = state();
    if (!s.shown) return;
    cancelTimer(s);
    s.shown = false;
    s.text.clear();
    s.anchor = nullptr;
    s.parent.reset();
    // The state lets go of the window before close() runs, while the local pointer keeps it alive
    // until the call returns.
    if (const std::shared_ptr<platform::Window> window = std::move(s.window)) window->close();
}

bool KRFloatingAlert::alertDisplayed() { return state().shown; }
const std::string& KRFloatingAlert::text() { return state().text; }
double KRFloatingAlert::width() { return state().width; }
const platform::View* KRFloatingAlert::anchor() { return state().anchor; }
GraphicsRect KRFloatingAlert::frame() { return state().frame; }
double KRFloatingAlert::alpha() { return state().alpha; }
double KRFloatingAlert::totalTime() { return state().totalTime; }
std::shared_ptr<platform::Window> KRFloatingAlert::parentWindow() { return state().parent.lock(); }
std::shared_ptr<platform::Window> KRFloatingAlert::window() { return state().window; }
int KRFloatingAlert::shownCount() { return state().count; }

std::shared_ptr<platform::BitmapImage> KRFloatingAlert::render(double scale) {
    const AlertState& s = state();
    if (!s.shown || !(scale > 0)) return nullptr;
    const double w = s.frame.width, h = s.frame.height;
    // Partial pixels round up, so that no edge is cut off: 45.5 points at scale 1.5 are 68.25,
    // hence 69 pixels.
    auto context = platform::GraphicsContext::createBitmap(static_cast<int>(std::ceil(w * scale)),
                                                           static_cast<int>(std::ceil(h * scale)), w, h);
    if (!context || !context->isValid()) return nullptr;
    context->setAlpha(s.alpha);
    drawBox(*context, s.text, w, h);
    return context->bitmapImage();
}

void KRFloatingAlert::resetForTesting() {
    // Goes first: replacing the state alone would forget the token of a timer that is still
    // pending.
    removeAlert();
    state() = AlertState();
}
