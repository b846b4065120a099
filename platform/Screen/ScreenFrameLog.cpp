#include "platform/Screen/ScreenFrameLog.h"

#include <gtk/gtk.h>

#include <cstdlib>

namespace platform {

std::unique_ptr<ScreenFrameLog> ScreenFrameLog::fromEnvironment() {
    const char* path = std::getenv("AMBREL_FRAME_LOG");
    if (!path || !*path) return nullptr;
    return std::make_unique<ScreenFrameLog>(path);
}

ScreenFrameLog::ScreenFrameLog(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {
    if (file_) std::setvbuf(file_, nullptr, _IOLBF, 0);
    else g_warning("the frame log %s cannot be written", path.c_str());
}

ScreenFrameLog::~ScreenFrameLog() {
    if (clock_) {
        g_signal_handlers_disconnect_by_data(clock_, this);
        g_object_unref(clock_);
    }
    if (file_) std::fclose(file_);
}

void ScreenFrameLog::watch(GdkFrameClock* clock) {
    if (!clock || clock == clock_) return;
    if (clock_) {
        g_signal_handlers_disconnect_by_data(clock_, this);
        g_object_unref(clock_);
    }
    clock_ = GDK_FRAME_CLOCK(g_object_ref(clock));
    g_signal_connect(clock_, "after-paint", G_CALLBACK(+[](GdkFrameClock*, gpointer data) {
                         static_cast<ScreenFrameLog*>(data)->framePainted();
                     }),
                     this);
}

void ScreenFrameLog::inputArrived() {
    // An event that asked for nothing (a button's release after its press,
    // a move over nothing) is not the start of a later input's frame: it
    // lapses at the next frame, and after a tenth of a second without one.
    const std::int64_t now = g_get_monotonic_time();
    if (!unclaimedInput_ || now - unclaimedInput_ > kUnclaimedLapse) unclaimedInput_ = now;
}

void ScreenFrameLog::redrawRequested() {
    if (!unclaimedInput_) return;
    if (!frameInput_ || unclaimedInput_ < frameInput_) frameInput_ = unclaimedInput_;
    unclaimedInput_ = 0;
}

void ScreenFrameLog::drew(std::int64_t microseconds, int rects) {
    drawMicroseconds_ = microseconds;
    rects_ = rects;
}

void ScreenFrameLog::framePainted() {
    if (drawMicroseconds_ < 0 && !frameInput_) return;
    if (file_) {
        char draw[32] = "-", input[32] = "-";
        if (drawMicroseconds_ >= 0) std::snprintf(draw, sizeof draw, "%lld", static_cast<long long>(drawMicroseconds_));
        if (frameInput_)
            std::snprintf(input, sizeof input, "%lld", static_cast<long long>(g_get_monotonic_time() - frameInput_));
        std::fprintf(file_, "draw_us=%s input_us=%s rects=%d\n", draw, input, drawMicroseconds_ >= 0 ? rects_ : 0);
    }
    drawMicroseconds_ = -1;
    frameInput_ = 0;
    unclaimedInput_ = 0;
}

}  // namespace platform
