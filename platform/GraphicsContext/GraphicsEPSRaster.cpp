// Rendering an EPS document through Ghostscript's library in a child process.
// The child writes the PNG that Ghostscript's "pngalpha" device makes to its
// standard output, a pipe the parent reads within the time limit.
#include <fcntl.h>
#include <ghostscript/gserrors.h>
#include <ghostscript/iapi.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsEPSDocument.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/Loading/LazyLibrary.h"
#include "platform/Threads/MemoryRoom.h"

// Set by a sanitizer runtime when one is linked in (checked builds).
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace platform {

namespace {

std::atomic<uint64_t> gAddressBytes{GraphicsEPSDocument::RenderLimits{}.addressBytes};
std::atomic<int> gSeconds{GraphicsEPSDocument::RenderLimits{}.seconds};

constexpr const char* kFailure = "The EPS picture could not be drawn";
// Ghostscript takes a string in pieces of at most this many bytes.
constexpr size_t kPieceSize = 32768;

// The interpreter's functions, looked up by the parent before it starts a
// child, so that each drawing's child only calls them.
struct Ghostscript {
    decltype(&gsapi_new_instance) newInstance;
    decltype(&gsapi_set_stdio) setStdio;
    decltype(&gsapi_set_arg_encoding) setArgEncoding;
    decltype(&gsapi_init_with_args) initWithArgs;
    decltype(&gsapi_purge_control_paths) purgeControlPaths;
    decltype(&gsapi_remove_control_path) removeControlPath;
    decltype(&gsapi_run_string_begin) runStringBegin;
    decltype(&gsapi_run_string_continue) runStringContinue;
    decltype(&gsapi_run_string_end) runStringEnd;
    decltype(&gsapi_exit) exit;
};

// Null, with why, when the interpreter's library cannot be had.
const Ghostscript* ghostscript(std::string& why) {
    static LazyLibrary library(AMBREL_SONAME_GS);
    try {
        static const Ghostscript calls{
            AMBREL_LAZY_CALL(library, gsapi_new_instance),      AMBREL_LAZY_CALL(library, gsapi_set_stdio),
            AMBREL_LAZY_CALL(library, gsapi_set_arg_encoding),  AMBREL_LAZY_CALL(library, gsapi_init_with_args),
            AMBREL_LAZY_CALL(library, gsapi_purge_control_paths), AMBREL_LAZY_CALL(library, gsapi_remove_control_path),
            AMBREL_LAZY_CALL(library, gsapi_run_string_begin),  AMBREL_LAZY_CALL(library, gsapi_run_string_continue),
            AMBREL_LAZY_CALL(library, gsapi_run_string_end),    AMBREL_LAZY_CALL(library, gsapi_exit)};
        return &calls;
    } catch (const LazyLibraryMissing& e) {
        why = e.what();
        return nullptr;
    }
}

// Numbers for the interpreter's arguments and program, whatever the user's locale.
std::string number(double value) {
    std::array<char, 64> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), result.ptr);
}

int GSDLLCALL noInput(void*, char*, int) { return 0; }

// The interpreter names a folder it opens as the folder's path and "/*".
void closeForReading(const Ghostscript& calls, void* gs, std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (folder.empty()) return;
    calls.removeControlPath(gs, GS_PERMIT_FILE_READING, (folder + "/*").c_str());
}
int GSDLLCALL discard(void*, const char*, int length) { return length; }

// The EPS placed with its box's lower left corner at the page's, its own
// showpage and leftovers on the stacks kept from the page (the usual
// wrapper of an included EPS file).
std::string prologue(const GraphicsRect& box) {
    return "/AmbrelEPSState save def /AmbrelDictCount countdictstack def /AmbrelOpCount count 1 sub def\n"
           "userdict begin /showpage {} def 0 setgray 0 setlinecap 1 setlinewidth 0 setlinejoin\n"
           "10 setmiterlimit [] 0 setdash newpath\n" +
           number(-box.x) + " " + number(-box.y) + " translate\n%%BeginDocument: embedded.eps\n";
}
constexpr std::string_view kEpilogue =
    "\n%%EndDocument\ncount AmbrelOpCount sub {pop} repeat\n"
    "countdictstack AmbrelDictCount sub {end} repeat AmbrelEPSState restore showpage\n";

// The child's whole life: it renders, writes the PNG to `out` and ends with
// _exit, never returning into the parent's code.
[[noreturn]] void renderInChild(const Ghostscript& calls, int out, std::string_view postScript, const GraphicsRect& box, double scale,
                                int pixelsWide, int pixelsHigh, uint64_t addressBytes) {
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(nullptr);
    for (int sig : {SIGSEGV, SIGBUS, SIGABRT, SIGILL, SIGFPE}) ::signal(sig, SIG_DFL);
    ::dup2(out, STDOUT_FILENO);
    const int devnull = ::open("/dev/null", O_RDWR);
    if (devnull >= 0) {
        ::dup2(devnull, STDIN_FILENO);
        ::dup2(devnull, STDERR_FILENO);
    }
    ::close_range(3, ~0U, 0);
    platform::limitAddressSpaceTo(addressBytes);

    void* gs = nullptr;
    if (calls.newInstance(&gs, nullptr) < 0) ::_exit(2);
    calls.setStdio(gs, noInput, discard, discard);
    calls.setArgEncoding(gs, GS_ARG_ENCODING_UTF8);
    const std::string resolution = "-r" + number(72 * scale);
    const std::string pixels = "-g" + std::to_string(pixelsWide) + "x" + std::to_string(pixelsHigh);
    std::vector<std::string> args = {"ambrel", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dQUIET", "-dNOPROMPT",
                                     "-sDEVICE=pngalpha", resolution, pixels, "-dTextAlphaBits=4",
                                     "-dGraphicsAlphaBits=4", "-sOutputFile=-"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    if (calls.initWithArgs(gs, int(argv.size()), argv.data()) < 0) ::_exit(2);
    // The PostScript may neither write nor control any file (the page goes
    // to the standard output the device opened already), and may read only
    // the interpreter's own resources: the temporary folder, which the
    // interpreter's rules open for its own files, is closed as well.
    calls.purgeControlPaths(gs, GS_PERMIT_FILE_WRITING);
    calls.purgeControlPaths(gs, GS_PERMIT_FILE_CONTROL);
    for (const char* name : {"TMPDIR", "TEMP", "TMP"})
        if (const char* folder = std::getenv(name)) closeForReading(calls, gs, folder);
    closeForReading(calls, gs, "/tmp");

    int exitCode = 0;
    int code = calls.runStringBegin(gs, 0, &exitCode);
    auto feed = [&](std::string_view text) {
        for (size_t at = 0; at < text.size() && (code == 0 || code == gs_error_NeedInput); at += kPieceSize) {
            const std::string_view piece = text.substr(at, kPieceSize);
            code = calls.runStringContinue(gs, piece.data(), unsigned(piece.size()), 0, &exitCode);
        }
    };
    const std::string head = prologue(box);
    feed(head);
    feed(postScript);
    feed(kEpilogue);
    if (code == 0 || code == gs_error_NeedInput) code = calls.runStringEnd(gs, 0, &exitCode);
    const int ended = calls.exit(gs);
    ::_exit(code < 0 || ended < 0 ? 3 : 0);
}

std::string howItEnded(int status) {
    if (WIFSIGNALED(status)) return std::string(kFailure) + ": the interpreter stopped (signal " +
                                    std::to_string(WTERMSIG(status)) + ")";
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3)
        return std::string(kFailure) + ": the PostScript has an error";
    return std::string(kFailure) + ": the interpreter could not be started";
}

// Reads the child's output until it closes it; false when the time is up
// or the output outgrows `largest`.
bool readAll(int fd, std::vector<uint8_t>& into, uint64_t largest, std::chrono::steady_clock::time_point deadline) {
    std::array<uint8_t, 65536> buffer{};
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        struct pollfd pfd{fd, POLLIN, 0};
        const int ready = ::poll(&pfd, 1, int(std::min<int64_t>(left.count(), 1000)));
        if (ready < 0 && errno != EINTR) return false;
        if (ready <= 0) continue;
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        if (into.size() + size_t(got) > largest) return false;
        into.insert(into.end(), buffer.begin(), buffer.begin() + got);
    }
}

}  // namespace

void GraphicsEPSDocument::setRenderLimits(const RenderLimits& limits) {
    gAddressBytes = limits.addressBytes;
    gSeconds = limits.seconds;
}

GraphicsEPSDocument::RenderLimits GraphicsEPSDocument::renderLimits() { return {gAddressBytes.load(), gSeconds.load()}; }

std::shared_ptr<BitmapImage> GraphicsEPSDocument::bitmap(double scale, std::string* error) const {
    auto fail = [error](const std::string& why) -> std::shared_ptr<BitmapImage> {
        if (error) *error = why;
        return nullptr;
    };
    if (!std::isfinite(scale) || !(scale > 0)) return fail(std::string(kFailure) + ": the scale is not a positive number");
    const double wide = std::ceil(bounds_.width * scale - 1e-9), high = std::ceil(bounds_.height * scale - 1e-9);
    if (!(wide * high <= double(BitmapImage::kMaxPixels)) || wide > 1e6 || high > 1e6)
        return fail(std::string(kFailure) + ": it would have too many pixels");
    const int pixelsWide = std::max(1, int(wide)), pixelsHigh = std::max(1, int(high));

    std::string missing;
    const Ghostscript* calls = ghostscript(missing);
    if (!calls) return fail(std::string(kFailure) + ": " + missing);
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return fail(std::string(kFailure) + ": " + std::strerror(errno));
    const uint64_t addressBytes = gAddressBytes;
    const int seconds = gSeconds;
    const pid_t pid = ::fork();
    if (pid < 0) {
        const int e = errno;
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return fail(std::string(kFailure) + ": " + std::strerror(e));
    }
    if (pid == 0) {
        ::close(pipeEnds[0]);
        renderInChild(*calls, pipeEnds[1], postScript(), bounds_, scale, pixelsWide, pixelsHigh, addressBytes);
    }
    ::close(pipeEnds[1]);
    std::vector<uint8_t> png;
    const uint64_t largest = uint64_t(pixelsWide) * uint64_t(pixelsHigh) * 5 + (uint64_t(1) << 20);
    const bool complete =
        readAll(pipeEnds[0], png, largest, std::chrono::steady_clock::now() + std::chrono::seconds(seconds));
    ::close(pipeEnds[0]);
    if (!complete) ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!complete) return fail(std::string(kFailure) + ": it took longer than " + std::to_string(seconds) + " seconds");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return fail(howItEnded(status));
    auto image = ImageIO::decodePNG(png.data(), png.size());
    if (!image || image->pixelsWide() != pixelsWide || image->pixelsHigh() != pixelsHigh)
        return fail(std::string(kFailure) + ": the interpreter gave no picture of its size");
    auto rgba = image->bitsPerSample() == 8 && image->samplesPerPixel() == 4 ? image : image->rgbaCopy();
    if (!rgba) return fail(std::string(kFailure) + ": the picture could not be kept");
    rgba->setSize(pixelsWide / scale, pixelsHigh / scale);
    return rgba;
}

void GraphicsEPSDocument::draw(GraphicsContext& context, const GraphicsRect& rect, double pixelsPerPoint) const {
    if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !(rect.width > 0) || !(rect.height > 0) ||
        !std::isfinite(rect.width) || !std::isfinite(rect.height) || !std::isfinite(pixelsPerPoint) ||
        !(pixelsPerPoint > 0))
        return;
    // As many pixels as the rectangle covers on the page (the larger of
    // its two stretches), times the page's pixels per point.
    const GraphicsAffine ctm = context.currentCTM();
    const GraphicsPoint across = ctm.applyToVector({rect.width, 0}), up = ctm.applyToVector({0, rect.height});
    const double stretch = std::max(std::hypot(across.x, across.y) / bounds_.width, std::hypot(up.x, up.y) / bounds_.height);
    auto picture = bitmap(stretch * pixelsPerPoint);
    if (!picture) return;
    // The picture may reach a fraction of a pixel past the box at its top
    // and right; its lower left corner is the box's.
    const GraphicsRect placed{rect.x, rect.y, rect.width * picture->pointWidth() / bounds_.width,
                              rect.height * picture->pointHeight() / bounds_.height};
    context.saveGState();
    context.addRect(rect);
    context.clip();
    context.drawImage(*picture, placed);
    context.restoreGState();
}

}  // namespace platform
