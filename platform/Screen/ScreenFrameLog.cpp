/*
 * Appends lines of key=value words to the file that AMBREL_FRAME_LOG names, timing frames from the
 * input behind them. An input's time waits in unclaimedInput_ until redrawRequested moves it to
 * frameInput_; framePainted, run by the frame clock after a paint, writes the line and passes the
 * time on to answeredInput_ for a late result. attach has to come before the window is realized,
 * as the clock is found on that signal. Input times are monotonic microseconds, with 0 for none.
 * Some functions open the file for a single line, others write through file_.
 */
#include "platform/Screen/ScreenFrameLog.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace platform {

namespace {

const char* logPath() {
    const char* path = std::getenv("AMBREL_FRAME_LOG");
    return path && *path ? path : nullptr;
}

// One time for the whole process, as the action that opens a window may happen in another window;
// 0 until the first.
std::int64_t& latestUserAction() {
    static std::int64_t at = 0;
    return at;
}

// One opening watched: the window's title until its first frame is painted.
// The window holds it (its data "ambrel-opening") until then.
struct Opening {
    GtkWidget* window = nullptr;
    std::string title;
    GdkFrameClock* clock = nullptr;

    // The clock can outlive this, so its handler has to go before the pointer it was given does.
    ~Opening() {
        if (!clock) return;
        g_signal_handlers_disconnect_by_data(clock, this);
        g_object_unref(clock);
    }
    static void realized(GtkWidget* widget, gpointer data) {
        auto* self = static_cast<Opening*>(data);
        GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(widget));
        GdkFrameClock* clock = surface ? gdk_surface_get_frame_clock(surface) : nullptr;
        if (!clock || self->clock) return;
        self->clock = GDK_FRAME_CLOCK(g_object_ref(clock));
        g_signal_connect(clock, "after-paint", G_CALLBACK(painted), self);
    }
    // With the last action at 5000000 and the paint at 5042000 the line starts
    // first_frame_us=42000; before any action it has a dash. The title keeps its blanks and so
    // stands last.
    static void painted(GdkFrameClock*, gpointer data) {
        auto* self = static_cast<Opening*>(data);
        const std::int64_t now = g_get_monotonic_time(), since = latestUserAction();
        if (std::FILE* file = std::fopen(logPath(), "a")) {
            char first[32] = "-";
            if (since) std::snprintf(first, sizeof first, "%lld", static_cast<long long>(now - since));
            std::fprintf(file, "first_frame_us=%s at_us=%lld opened=%s\n", first,
                         static_cast<long long>(g_get_real_time()), self->title.c_str());
            std::fclose(file);
        }
        // The destructor disconnects only from the clock, so the window's realize handler, which
        // holds the same pointer, goes first. Nothing may use self after the next line.
        g_signal_handlers_disconnect_by_data(self->window, self);
        g_object_set_data(G_OBJECT(self->window), "ambrel-opening", nullptr);  // deletes it
    }
};

}  // namespace

void ScreenFrameLog::menuListed(const std::string& menu, const std::vector<std::string>& titles) {
    const char* path = logPath();
    std::FILE* file = path ? std::fopen(path, "a") : nullptr;
    if (!file) return;
    std::string named = menu.empty() ? std::string("_") : menu;
    std::replace(named.begin(), named.end(), ' ', '_');
    std::fprintf(file, "menu=%s rows=", named.c_str());
    for (const std::string& title : titles) std::fprintf(file, "%s|", title.c_str());
    std::fprintf(file, "\n");
    std::fclose(file);
}

void ScreenFrameLog::menuRowFocused(const std::string& title) {
    const char* path = logPath();
    if (std::FILE* file = path ? std::fopen(path, "a") : nullptr) {
        std::fprintf(file, "menu_focus=%s\n", title.c_str());
        std::fclose(file);
    }
}

void ScreenFrameLog::keyRouted(const std::string& key, const char* step, GtkWidget* focus) {
    const char* path = logPath();
    if (std::FILE* file = path ? std::fopen(path, "a") : nullptr) {
        std::fprintf(file, "key=%s at=%s focus=%s\n", key.c_str(), step, focus ? G_OBJECT_TYPE_NAME(focus) : "none");
        std::fclose(file);
    }
}

// The leading blank lets the widget and control lines append this as it is: "Main View" becomes "
// window=Main_View", and an empty title " window=_".
void ScreenFrameLog::windowTitled(const std::string& title) {
    windowWords_ = title;
    std::replace(windowWords_.begin(), windowWords_.end(), ' ', '_');
    windowWords_ = " window=" + (windowWords_.empty() ? std::string("_") : windowWords_);
}

// The event handlers run in the capture phase, before the window's widgets can take an event, and
// return FALSE so that nothing is withheld from them. They hold this log as a bare pointer that
// the destructor does not disconnect, so the log has to outlive the window's events.
void ScreenFrameLog::attach(GtkWidget* window, const std::string& title) {
    windowTitled(title);
    GtkEventController* actionsSeen = gtk_event_controller_legacy_new();
    gtk_event_controller_set_propagation_phase(actionsSeen, GTK_PHASE_CAPTURE);
    g_signal_connect(actionsSeen, "event",
                     G_CALLBACK(+[](GtkEventControllerLegacy*, GdkEvent* event, gpointer data) -> gboolean {
                         const GdkEventType type = gdk_event_get_event_type(event);
                         if (type == GDK_KEY_PRESS || type == GDK_BUTTON_PRESS) noteUserAction();
                         // A press or release on one of the window's widgets (a button over the
                         // canvas acts on its release) is input as the canvas's own events are:
                         // the frame that shows what it did is timed from it.
                         if (type == GDK_BUTTON_PRESS || type == GDK_BUTTON_RELEASE)
                             static_cast<ScreenFrameLog*>(data)->inputArrived(stampOf(event));
                         return FALSE;
                     }),
                     this);
    gtk_widget_add_controller(window, actionsSeen);
    watchOpening(window, title);
    g_signal_connect(window, "realize", G_CALLBACK(+[](GtkWidget* widget, gpointer data) {
                         if (GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(widget)))
                             static_cast<ScreenFrameLog*>(data)->watch(gdk_surface_get_frame_clock(surface));
                     }),
                     this);
    GtkEventController* typing = gtk_event_controller_key_new();
    gtk_event_controller_set_propagation_phase(typing, GTK_PHASE_CAPTURE);
    g_signal_connect(typing, "key-pressed",
                     G_CALLBACK(+[](GtkEventControllerKey* keys, guint key, guint, GdkModifierType modifiers,
                                    gpointer data) -> gboolean {
                         auto* log = static_cast<ScreenFrameLog*>(data);
                         if ((modifiers & GDK_CONTROL_MASK) && gdk_keyval_name(key)) {
                             GtkWidget* widget = gtk_event_controller_get_widget(GTK_EVENT_CONTROLLER(keys));
                             keyRouted(std::string("ctrl+") + gdk_keyval_name(key), "window",
                                       gtk_root_get_focus(GTK_ROOT(widget)));
                         }
                         log->inputArrived(stampOf(gtk_event_controller_get_current_event(GTK_EVENT_CONTROLLER(keys))));
                         // Claims the key at once, so the next frame is logged with its time even
                         // when the canvas draws nothing: draw_us is then a dash and rects is 0.
                         log->redrawRequested();
                         return FALSE;
                     }),
                     this);
    gtk_widget_add_controller(window, typing);
}

void ScreenFrameLog::watchOpening(GtkWidget* window, const std::string& title) {
    if (!logPath()) return;
    auto* opening = new Opening{window, title};
    // The window owns the opening, so a window destroyed before its first frame deletes it through
    // this function.
    g_object_set_data_full(G_OBJECT(window), "ambrel-opening", opening,
                           +[](gpointer data) { delete static_cast<Opening*>(data); });
    g_signal_connect(window, "realize", G_CALLBACK(Opening::realized), opening);
}

void ScreenFrameLog::noteUserAction() { latestUserAction() = g_get_monotonic_time(); }

std::unique_ptr<ScreenFrameLog> ScreenFrameLog::fromEnvironment() {
    const char* path = logPath();
    if (!path) return nullptr;
    return std::make_unique<ScreenFrameLog>(path);
}

ScreenFrameLog::ScreenFrameLog(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {
    // Line buffering sends each line out as it ends, so it keeps its order with the lines other
    // functions append through their own handles.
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
    // Connecting to the same clock twice would run framePainted twice a frame, and the second run
    // would drop a held input.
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

namespace {
// The oldest a display's stamp is taken to be, in milliseconds: older (or
// later than now) it counts another clock.
constexpr std::uint32_t kStampSpan = 2000;
}  // namespace

// At now 5000300 a stamp of 4990 is 10 ms old and gives 4990500. A stamp of 5000 would give
// 5000500, past now, so now is returned.
std::int64_t ScreenFrameLog::inputTime(std::int64_t now, std::uint32_t stamp) {
    if (stamp == 0) return now;
    // The stamp's age in whole milliseconds, across the stamps' wrap.
    const std::int64_t nowMs = now / 1000;
    // The subtraction is in 32 bits, so 5 less 4294967290 is 11 ms. A stamp later than now comes
    // out huge and fails the span check below.
    const std::uint32_t age = std::uint32_t(nowMs) - stamp;
    if (age > kStampSpan) return now;
    // The middle of the stamp's millisecond, not after now.
    return std::min(now, (nowMs - std::int64_t(age)) * 1000 + 500);
}

// Gives the oldest time in the event, or 0 for no event, which inputTime reads as now. A motion
// stamped 1000 that gathered moves at 984 and 992 gives 984.
std::uint32_t ScreenFrameLog::stampOf(GdkEvent* event) {
    if (!event) return 0;
    const std::uint32_t own = gdk_event_get_time(event);
    std::uint32_t earliest = own;
    // Only moves and wheel turns gather others, made before them.
    const GdkEventType type = gdk_event_get_event_type(event);
    guint gathered = 0;
    if (own && (type == GDK_MOTION_NOTIFY || type == GDK_SCROLL)) {
        if (GdkTimeCoord* history = gdk_event_get_history(event, &gathered)) {
            for (guint i = 0; i < gathered; ++i) {
                const std::uint32_t before = own - history[i].time;  // across the wrap
                // own - earliest is the age of the oldest so far, 0 at first; comparing ages
                // rather than times works across the wrap.
                if (history[i].time && before <= kStampSpan && before > own - earliest) earliest = history[i].time;
            }
            g_free(history);
        }
    }
    return earliest;
}

void ScreenFrameLog::inputArrived(std::uint32_t stamp) {
    // An event that asked for nothing (a button's release after its press,
    // a move over nothing) is not the start of a later input's frame: it
    // lapses at the next frame (the one after it, when a tracking loop holds
    // it), and after a tenth of a second without one.
    const std::int64_t now = g_get_monotonic_time();
    // The earliest waiting input is kept: of two moves 8 ms apart before one redraw, the first is
    // timed.
    if (!unclaimedInput_ || now - unclaimedInput_ > kUnclaimedLapse) unclaimedInput_ = inputTime(now, stamp);
    // From here a redraw belongs to the new input, no longer to the one last answered.
    answeredInput_ = 0;
}

// Holds a waiting input over one frame only, as framePainted clears the mark; with none waiting
// there is nothing to hold.
void ScreenFrameLog::inputHeld() { inputHeld_ = unclaimedInput_ != 0; }

// Drops the waiting input without timing it; one already claimed in frameInput_ stays.
void ScreenFrameLog::inputTaken() {
    unclaimedInput_ = 0;
    inputHeld_ = false;
}

void ScreenFrameLog::redrawRequested() {
    if (!unclaimedInput_) {
        // Asked for after the input's frame, with no input since (the new
        // range's picture made in a later turn): the frame that shows the
        // input's result, timed from it.
        if (answeredInput_ && g_get_monotonic_time() - answeredInput_ <= kResultLapse &&
            (!frameInput_ || answeredInput_ < frameInput_))
            frameInput_ = answeredInput_;
        return;
    }
    // Several inputs can be claimed before one paint; the earliest stands, so inputs at 100 and
    // 200 leave 100.
    if (!frameInput_ || unclaimedInput_ < frameInput_) frameInput_ = unclaimedInput_;
    unclaimedInput_ = 0;
    inputHeld_ = false;
}

void ScreenFrameLog::backgroundRedrawRequested() { background_ = true; }

void ScreenFrameLog::drew(std::int64_t microseconds, int rects) {
    drawMicroseconds_ = microseconds;
    rects_ = rects;
}

namespace {
// The label last, its blanks as "_", so that the line stays words of key=value.
std::string labelWords(const std::string& label) {
    if (label.empty()) return {};
    std::string named = label;
    std::replace(named.begin(), named.end(), ' ', '_');
    return " label=" + named;
}
}  // namespace

// Coordinates are cut toward zero, so 10.9 is logged as 10.
void ScreenFrameLog::widgetPlaced(const char* kind, int id, bool shown, const GraphicsRect& inCanvas,
                                  const std::string& label) {
    if (!file_) return;
    std::fprintf(file_, "widget=%s id=%d shown=%d x=%d y=%d w=%d h=%d%s%s\n", kind, id, shown ? 1 : 0, int(inCanvas.x),
                 int(inCanvas.y), int(inCanvas.width), int(inCanvas.height), labelWords(label).c_str(),
                 windowWords_.c_str());
}

void ScreenFrameLog::controlPlaced(int id, bool shown, const GraphicsRect& inCanvas, const std::string& label) {
    if (!file_) return;
    std::fprintf(file_, "control=canvas id=%d shown=%d x=%d y=%d w=%d h=%d%s%s\n", id, shown ? 1 : 0, int(inCanvas.x),
                 int(inCanvas.y), int(inCanvas.width), int(inCanvas.height), labelWords(label).c_str(),
                 windowWords_.c_str());
}

// Writes a line only when the canvas drew or an input was claimed, and clears the frame's state
// either way. A draw of 900 us over 2 rects, painted 12000 us after its input, gives draw_us=900
// input_us=12000 rects=2.
void ScreenFrameLog::framePainted() {
    if (file_ && (drawMicroseconds_ >= 0 || frameInput_)) {
        const std::int64_t now = g_get_monotonic_time();
        char draw[32] = "-", input[32] = "-", after[48] = "";
        if (drawMicroseconds_ >= 0) std::snprintf(draw, sizeof draw, "%lld", static_cast<long long>(drawMicroseconds_));
        if (frameInput_) std::snprintf(input, sizeof input, "%lld", static_cast<long long>(now - frameInput_));
        if (!frameInput_ && background_ && answeredInput_ && now - answeredInput_ <= kResultLapse)
            std::snprintf(after, sizeof after, " after_input_us=%lld", static_cast<long long>(now - answeredInput_));
        std::fprintf(file_, "draw_us=%s input_us=%s rects=%d%s\n", draw, input, drawMicroseconds_ >= 0 ? rects_ : 0,
                     after);
    }
    background_ = false;
    // A frame without input leaves answeredInput_ alone, so a result drawn several frames later
    // can still find it.
    if (frameInput_) answeredInput_ = frameInput_;
    drawMicroseconds_ = -1;
    frameInput_ = 0;
    // An input not held lapses here; a held one survives this frame, and clearing the mark lets it
    // lapse at the next.
    if (!inputHeld_) unclaimedInput_ = 0;
    inputHeld_ = false;
}

}  // namespace platform
