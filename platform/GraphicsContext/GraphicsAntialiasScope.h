#pragma once
// While a scope lives, the shapes of bitmap contexts drawn on its thread
// are smoothed with the drawing library's faster antialiasing (coverage in
// 17 steps instead of 256). For frames that are compressed as a movie
// afterwards, where the finer steps are lost, at about a third of the time
// for long lines. Scopes nest; other threads are not affected.
namespace platform {

class FastAntialiasScope {
public:
    FastAntialiasScope();
    ~FastAntialiasScope();
    FastAntialiasScope(const FastAntialiasScope&) = delete;
    FastAntialiasScope& operator=(const FastAntialiasScope&) = delete;
    static bool active();
};

}  // namespace platform
