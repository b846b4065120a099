#pragma once
// Push-style decompression of gzip or zlib data (the header is detected),
// going on across concatenated gzip members. The caller owns the buffers:
// give it compressed input and room for output, and it tells how much of
// each it used.
#include <cstddef>
#include <memory>
#include <string>

namespace platform {

class InflateStream {
public:
    InflateStream();
    ~InflateStream();
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;

    struct Step {
        size_t consumed = 0;  // input bytes used
        size_t produced = 0;  // output bytes written
    };

    // Decompresses as much as fits. When a member ends and input remains,
    // the next member is started. After an error failed() is true and every
    // later call does nothing.
    Step inflate(const void* input, size_t inputLength, void* output, size_t outputCapacity);

    // The last member ended and no input is pending inside the decompressor.
    bool atMemberEnd() const;
    // At least one byte of a member has been seen since the last member end.
    bool inMember() const;
    bool failed() const;
    const std::string& error() const;
    // Back to the start of a fresh stream (clears a failure).
    void reset();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform
