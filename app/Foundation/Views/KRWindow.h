#pragma once
// The document window and the panels of the program. Over the standard
// window they close the floating alert on clicks and scrolls, clear the
// document's selection or switch off the colour wells when the keyboard
// focus moves, and move between text fields in reading order. The document
// window also hands Escape, the scroll wheel and pointer movements to its
// delegate (the document), runs one action queued during an event after it,
// and recalculates its key-view loop at most once per pass of the run loop.
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/UI/Event.h"
#include "platform/UI/View.h"

// What the window asks of its delegate; every operation is optional.
class KRWindowDelegate {
public:
    virtual ~KRWindowDelegate() = default;
    // True: the Escape key is consumed (presentation mode ends, say).
    virtual bool captureEscapeKey(const platform::Event& event) { return false; }
    // None: the delegate does not take scroll-wheel events (they end at
    // the window); true: handled, false: the standard handling follows.
    virtual std::optional<bool> handleScrollWheel(const platform::Event& event) { return std::nullopt; }
    virtual void mouseMoved(const platform::Event& event) {}
    // The focus went to a field: graph commands, columns and variables lose
    // their selection.
    virtual void deselectAll() {}
    // The focus went to a token field: no colour well stays active.
    virtual void deactivateAllColorWells() {}
};

class KRWindow : public platform::Window {
public:
    ~KRWindow() override;
    KRWindowDelegate* delegate() const { return delegate_; }
    // Not owned.
    void setDelegate(KRWindowDelegate* delegate) { delegate_ = delegate; }

    void sendEvent(const platform::Event& event) override;
    void makeFirstResponder(platform::View* view) override;
    void selectKeyViewFollowingView(platform::View* view) override;
    void selectKeyViewPrecedingView(platform::View* view) override;

    // While the window dispatches an event, the action runs once right after
    // it (a later call replaces an earlier one); outside an event nothing is
    // queued. Answers whether it was queued.
    bool callWhenActionDone(std::function<void()> action);
    bool insideAnEvent() const { return insideAnEvent_; }
    // Requests in one pass of the run loop make one recalculation, after
    // every other call of that pass.
    void recalculateKeyViewLoop();
    bool recalculateKeyViewLoopPending() const { return pending_ != 0; }
    // The window closes: a pending recalculation is withdrawn.
    void windowWillClose();
    // Scroll-wheel events the window's own handling receives (the document
    // window's views scroll), and how many reached it.
    virtual void scrollWheel(const platform::Event& event);
    int standardScrollWheelCount() const { return standardScrolls_; }
    // Pointer movements go to the delegate, nothing else.
    virtual void mouseMoved(const platform::Event& event);
    // The window itself takes neither Escape nor the scroll wheel.
    bool captureEscapeKey(const platform::Event&) { return false; }
    bool handleScrollWheel(const platform::Event&) { return false; }

    // A press or scroll over a view of the window closes the floating alert.
    void removeFloater(const platform::Event& event);

protected:
    // The focus side effects of the window and the panel.
    void focusSideEffects(platform::View* view);

private:
    KRWindowDelegate* delegate_ = nullptr;
    bool insideAnEvent_ = false;
    std::function<void()> callAfterEvent_;
    uint64_t pending_ = 0;
    int standardScrolls_ = 0;
};

// A floating panel (inspectors and the like): the alert and focus rules and
// the reading-order Tab of the window, but the standard dispatch otherwise.
class KRPanel : public KRWindow {
public:
    KRPanel() { setFloatingPanel(true); }
    void sendEvent(const platform::Event& event) override;
};
