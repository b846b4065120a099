/*
 * Wraps zlib's inflate so that a caller can push input and take output in pieces of any size.
 * State holds the z_stream with the flags that outlive a call, and inflate loops over it until the
 * input, the output room or the data's validity gives out. A finished member leaves memberEnded
 * set, and zlib is reset only when further input arrives, so callers can tell a clean end from
 * data cut short.
 */
#include "platform/Compression/InflateStream.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace platform {

namespace {
// zlib counts in uInt; bigger buffers are fed in pieces.
constexpr size_t kMaxChunk = UINT_MAX / 2;
// 15 window bits + 32: zlib or gzip header, detected.
constexpr int kWindowBits = 15 + 32;
} // namespace

// zlib's inner state points back at its z_stream, so z must not move; the heap-allocated State
// keeps it at one address.
struct InflateStream::State {
    z_stream z{};
    bool initialised = false;
    bool failed = false;
    bool memberEnded = false;
    bool inMember = false;
    std::string error;

    State() { init(); }
    ~State() {
        if (initialised) inflateEnd(&z);
    }
    // Overwrites z without freeing it, so a started stream must be ended first, as reset() does.
    void init() {
        z = z_stream{};
        initialised = inflateInit2(&z, kWindowBits) == Z_OK;
        failed = !initialised;
        error = initialised ? "" : "The decompressor could not be started";
        memberEnded = false;
        inMember = false;
    }
    void fail(const char* text) {
        failed = true;
        error = text;
        if (z.msg) error += std::string(": ") + z.msg;
    }
};

InflateStream::InflateStream() : state_(std::make_unique<State>()) {}
// Defined here because unique_ptr needs the complete State to delete it.
InflateStream::~InflateStream() = default;

InflateStream::Step InflateStream::inflate(const void* input, size_t inputLength, void* output,
                                           size_t outputCapacity) {
    Step step;
    State& s = *state_;
    auto* in = static_cast<const Bytef*>(input);
    auto* out = static_cast<Bytef*>(output);
    // With no output room the loop does not run, so even a member's trailer may wait for a later
    // call that offers room.
    while (!s.failed && outputCapacity > step.produced) {
        size_t inLeft = inputLength - step.consumed;
        // Inside a member the call goes on without input, since zlib may still hold output from
        // earlier bytes.
        if (inLeft == 0 && !s.inMember) break;
        if (s.memberEnded) {
            if (inLeft == 0) break;
            // Another member follows: start it afresh.
            if (inflateReset(&s.z) != Z_OK) {
                s.fail("The decompressor could not be reset between members");
                break;
            }
            s.memberEnded = false;
        }
        size_t inChunk = std::min(inLeft, kMaxChunk);
        size_t outChunk = std::min(outputCapacity - step.produced, kMaxChunk);
        s.z.next_in = const_cast<Bytef*>(in + step.consumed);
        s.z.avail_in = static_cast<uInt>(inChunk);
        s.z.next_out = out + step.produced;
        s.z.avail_out = static_cast<uInt>(outChunk);
        int rc = ::inflate(&s.z, Z_NO_FLUSH);
        size_t usedIn = inChunk - s.z.avail_in;
        size_t usedOut = outChunk - s.z.avail_out;
        step.consumed += usedIn;
        step.produced += usedOut;
        // Set before the end check, so a member that starts and ends within one call still
        // finishes with inMember false.
        if (usedIn > 0) s.inMember = true;
        if (rc == Z_STREAM_END) {
            s.memberEnded = true;
            s.inMember = false;
            continue;
        }
        // Not a failure: the stream can go on in the next call.
        if (rc == Z_BUF_ERROR) break; // needs more input (or more room)
        if (rc != Z_OK) {
            s.fail(rc == Z_DATA_ERROR ? "The data are not compressed or are damaged"
                                      : "Decompression failed");
            break;
        }
        if (usedIn == 0 && usedOut == 0) break;
    }
    return step;
}

bool InflateStream::atMemberEnd() const { return state_->memberEnded; }
bool InflateStream::inMember() const { return state_->inMember; }
bool InflateStream::failed() const { return state_->failed; }
const std::string& InflateStream::error() const { return state_->error; }

void InflateStream::reset() {
    State& s = *state_;
    if (s.initialised) inflateEnd(&s.z);
    s.init();
}

}  // namespace platform
