#pragma once
// Writes an MPEG-4 file with one H.264 video stream (x264 through
// libavcodec), frame by frame from 32-bit ARGB pixels at rational times.
//
// Frames are converted to 4:2:0 on the caller's thread (MoviePixels) and
// handed over through a bounded queue: an encoder thread takes them, encodes
// and writes them. While
// the queue is full the writer is not ready for more data; callers wait for
// readiness instead of piling frames up. The movie is written beside its
// path and put in place only by a finish that succeeded: a writer that
// failed, was cancelled or goes away unfinished leaves no partial movie (and
// an earlier file at the path whole).
//
// The encoder needs even dimensions for 4:2:0: an odd width or height is
// padded by one white column or row.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/MovieWriter/MoviePixels.h"

namespace platform {

struct MovieSettings {
    int width = 0, height = 0;               // pixels of the frames handed in
    int64_t averageBitRate = 0;              // bits per second; 0 leaves the encoder's rate control
    int maxKeyFrameInterval = 150;
    bool allowFrameReordering = false;       // false: no B-frames
    bool entropyCABAC = true;
    std::string profile = "high";            // an x264 profile name
    int expectedFrameRate = 30;
    std::string preset = "fast";             // an x264 preset
    size_t queueCapacity = 4;                // frames waiting for the encoder
};

class MovieWriter {
public:
    // A writer for a new movie at the path with time base 1/timeScale, or
    // none with *error saying why (bad settings, no H.264 encoder, a file
    // that cannot be made).
    static std::unique_ptr<MovieWriter> create(const std::string& path, const MovieSettings& settings,
                                               int32_t timeScale, std::string* error = nullptr);
    ~MovieWriter();
    MovieWriter(const MovieWriter&) = delete;
    MovieWriter& operator=(const MovieWriter&) = delete;

    // Hands one frame over (width × height ARGB pixels, rows `stride` bytes
    // apart, copied) presented at value/timeScale seconds; times must grow.
    // Waits while the queue is full. False once the writer has failed or
    // was finished; the reason is in error().
    bool appendARGB(const uint8_t* argb, int64_t stride, int64_t presentationValue);
    // The same with the frame already in the encoder's planes (made with
    // moviepixels::toYUV420 at the frames' width and height); planes of
    // another size fail the movie.
    bool appendPlanes(moviepixels::Planes planes, int64_t presentationValue);
    // Planes the encoder has taken in, to be filled again for a later frame
    // (their memory is then neither handed out nor cleared anew); empty
    // planes when none are spare.
    moviepixels::Planes spentPlanes();
    bool isReadyForMoreMediaData() const;
    // Returns when the queue has room (or the writer has failed).
    void waitUntilReadyForMoreMediaData();
    // Called, on the writer's threads and outside its lock, whenever its
    // readiness may have changed: the encoder took a frame in, or the writer
    // failed. None ends the observation, once a call under way is over.
    void observeReadyForMoreMediaData(std::function<void()> observer);
    // Encodes what is queued, ends the stream and puts the movie in place.
    // False (the partial movie removed) when any step, or any earlier
    // append, failed.
    bool finish();
    // Stops without a movie: what was written is removed.
    void cancel();

    bool hasFailed() const;
    std::string error() const;
    int32_t timeScale() const { return timeScale_; }
    const std::string& path() const { return path_; }
    // The size of the encoded pictures (the frames', rounded up to even).
    int codedWidth() const { return codedWidth_; }
    int codedHeight() const { return codedHeight_; }

    struct Encoder;  // the libav state, private to the implementation

private:
    MovieWriter(std::string path, const MovieSettings& settings, int32_t timeScale);
    struct Frame {
        moviepixels::Planes planes;
        int64_t pts;
    };
    // Planes lent to the encoder, which reads them where they are: they
    // come back as spares when it lets go of the picture.
    struct Lent;
    static void giveBack(void* lent, uint8_t* data);
    void run();
    void failWith(const std::string& why);
    void readinessChanged();
    void stopThread();

    std::string path_;
    std::string partialPath_;
    MovieSettings settings_;
    int32_t timeScale_;
    int codedWidth_ = 0, codedHeight_ = 0;
    std::unique_ptr<Encoder> encoder_;

    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::deque<Frame> queue_;
    std::vector<moviepixels::Planes> spent_;
    bool closing_ = false;
    bool failed_ = false;
    bool finished_ = false;
    int64_t lastPts_ = INT64_MIN;
    std::string error_;
    std::mutex observerLock_;
    std::function<void()> observer_;
    std::thread thread_;
};

}  // namespace platform
