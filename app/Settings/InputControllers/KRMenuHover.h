#pragma once
// The arrow that a reference menu points with while the user lingers in it:
// an item highlighted for 1.5 seconds gets its arrow, and from then on every
// highlighted item gets it at once (off every item: no arrow) until the
// menu closes. Moving to another item before the pause ends starts the wait
// again. The timer runs on the main run loop, which keeps turning while a
// menu is tracked. Main thread only.
#include <cstdint>
#include <functional>

namespace platform {
class MenuItem;
}

class KRMenuHover {
public:
    static constexpr double kDelay = 1.5;
    // Shows the arrow for an item (the owner finds what it points at).
    using Show = std::function<void(platform::MenuItem* item)>;

    explicit KRMenuHover(Show show) : show_(std::move(show)) {}
    ~KRMenuHover() { stop(); }
    KRMenuHover(const KRMenuHover&) = delete;
    KRMenuHover& operator=(const KRMenuHover&) = delete;

    // The menu highlights the item (none: off every item).
    void highlight(platform::MenuItem* item);
    // The pause ended: the waited-for item's arrow, and arrow mode on.
    void enableArrow();
    // The menu closed: no wait, arrow mode off (the arrow itself stays for the owner to remove).
    void stop();
    bool showsArrow() const { return arrowMode_; }
    platform::MenuItem* waitingFor() const { return waitingFor_; }

private:
    Show show_;
    uint64_t timer_ = 0;
    platform::MenuItem* waitingFor_ = nullptr;
    bool arrowMode_ = false;
};
