/*
 * Encodes pictures to H.264 and writes them into an MP4 file on a thread of the writer's own.
 * Callers append planes to a bounded queue, waiting while it is full; run() takes them out, lends
 * them to the encoder and writes the packets that come back. The movie grows under a partial name,
 * which finish() renames to the real one and cancel() or a failure deletes. lock_ guards the
 * queue, the failure state and the planes kept for reuse, and changed_ announces changes to them.
 * The encoder has no lock: it belongs to the thread while that runs, and to finish() or cancel()
 * once they have joined it.
 */
#include "platform/MovieWriter/MovieWriter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/opt.h>
}

#include "platform/Loading/LazyLibrary.h"

namespace platform {

namespace {
// The encoder's libraries, opened the first time a movie is made: the
// program starts without them (they and what they load take about a
// hundred megabytes of address space and many files to map).
LazyLibrary avutilLibrary(AMBREL_SONAME_AVUTIL);
LazyLibrary avcodecLibrary(AMBREL_SONAME_AVCODEC);
LazyLibrary avformatLibrary(AMBREL_SONAME_AVFORMAT);
}  // namespace

// create() checks that all three libraries are available before it makes an Encoder, whose
// destructor also calls through these macros.
#define AVUTIL(fn) AMBREL_LAZY_CALL(avutilLibrary, fn)
#define AVCODEC(fn) AMBREL_LAZY_CALL(avcodecLibrary, fn)
#define AVFORMAT(fn) AMBREL_LAZY_CALL(avformatLibrary, fn)

// Owns the library objects. Pointers start as null, so an Encoder that create() gave up on halfway
// can be destroyed like a complete one.
struct MovieWriter::Encoder {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* picture = nullptr;
    AVPacket* packet = nullptr;
    bool fileOpen = false;
    bool headerWritten = false;
    // How long each frame is shown (to the next frame's time; the last one
    // as long as the one before), so that the last frame is not cut off.
    std::map<int64_t, int64_t> durations;
    // INT64_MIN means that no frame has come yet, so the first one records no interval.
    int64_t previousPts = INT64_MIN;
    int64_t lastInterval = 1;

    // A frame's duration is known only when the next one comes. Times 0, 100, 250 record 100 for
    // frame 0 and 150 for frame 100; frame 250 has no successor and gets lastInterval, 150.
    void presented(int64_t pts) {
        if (previousPts != INT64_MIN) durations[previousPts] = lastInterval = pts - previousPts;
        previousPts = pts;
    }
    // Looked up by time because packets leave the encoder in decoding order, which differs from
    // display order when frames are reordered. Erasing the entry keeps the map from growing with
    // the movie.
    int64_t durationOf(int64_t pts) {
        auto it = durations.find(pts);
        if (it == durations.end()) return lastInterval;
        const int64_t d = it->second;
        durations.erase(it);
        return d;
    }

    ~Encoder() {
        AVCODEC(av_packet_free)(&packet);
        AVUTIL(av_frame_free)(&picture);
        AVCODEC(avcodec_free_context)(&codec);
        if (format) {
            // Freeing the format context does not close its file, so this must come first, while
            // pb can still be reached.
            if (fileOpen) AVFORMAT(avio_closep)(&format->pb);
            AVFORMAT(avformat_free_context)(format);
        }
    }
};

namespace {

std::string avReason(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {0};
    AVUTIL(av_strerror)(code, text, sizeof text);
    return text;
}

// "/films/a.mp4" becomes "/films/.a.mp4.partial-4711.mp4" in process 4711. Staying in the same
// folder lets finish() rename it without copying, and the process id keeps two programs writing
// the same movie apart.
std::string partialName(const std::string& path) {
    const std::filesystem::path p(path);
    return (p.parent_path() / ("." + p.filename().string() + ".partial-" + std::to_string(::getpid()) + ".mp4"))
        .string();
}

// Sends one picture (none: the end of the stream) and writes every packet
// the encoder gives back. An empty text on success, else why it failed.
std::string encode(MovieWriter::Encoder& e, AVFrame* picture) {
    int rc = AVCODEC(avcodec_send_frame)(e.codec, picture);
    if (rc < 0) return "Could not encode a frame: " + avReason(rc);
    for (;;) {
        rc = AVCODEC(avcodec_receive_packet)(e.codec, e.packet);
        // EAGAIN means the encoder wants another picture before it gives more, EOF that it is
        // drained after the null picture. Neither is a failure, and one picture may yield no
        // packet or several.
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return {};
        if (rc < 0) return "Could not encode a frame: " + avReason(rc);
        // Must precede the rescaling: durations are keyed by times in the codec's time base, and
        // the rescaling converts the duration along with the times. From 1/600 to 1/19200, a
        // duration of 20 becomes 640.
        e.packet->duration = e.durationOf(e.packet->pts);
        AVCODEC(av_packet_rescale_ts)(e.packet, e.codec->time_base, e.stream->time_base);
        e.packet->stream_index = e.stream->index;
        rc = AVFORMAT(av_interleaved_write_frame)(e.format, e.packet);  // takes the packet's data
        if (rc < 0) return "Could not write the movie: " + avReason(rc);
    }
}

}  // namespace

// Odd sizes are rounded up, 641 to 642, because one chroma sample covers 2 × 2 pixels.
// partialPath_ is made from path_, so path_ must stay declared before it.
MovieWriter::MovieWriter(std::string path, const MovieSettings& settings, int32_t timeScale)
    : path_(std::move(path)), partialPath_(partialName(path_)), settings_(settings), timeScale_(timeScale),
      codedWidth_(settings.width + settings.width % 2), codedHeight_(settings.height + settings.height % 2),
      encoder_(std::make_unique<Encoder>()) {}

// Builds everything in the order the libraries need and starts the thread last. Once w exists, a
// failing return destroys it, and its destructor cancels and so cleans up whatever had been
// opened.
std::unique_ptr<MovieWriter> MovieWriter::create(const std::string& path, const MovieSettings& settings,
                                                 int32_t timeScale, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<MovieWriter> {
        if (error) *error = why;
        return nullptr;
    };
    if (settings.width < 1 || settings.height < 1 || settings.width > 16384 || settings.height > 16384)
        return fail("The movie size " + std::to_string(settings.width) + " x " + std::to_string(settings.height) +
                    " cannot be encoded");
    if (timeScale < 1) return fail("The movie's time scale must be positive");
    for (LazyLibrary* library : {&avutilLibrary, &avcodecLibrary, &avformatLibrary})
        if (std::string why; !library->available(&why)) return fail("Movies cannot be made here: " + why);
    const AVCodec* h264 = AVCODEC(avcodec_find_encoder_by_name)("libx264");
    if (!h264) return fail("No H.264 encoder is available");
    // This level holds for the whole process, not for this movie alone.
    AVUTIL(av_log_set_level)(AV_LOG_ERROR);

    std::unique_ptr<MovieWriter> w(new MovieWriter(path, settings, timeScale));
    Encoder& e = *w->encoder_;
    int rc = AVFORMAT(avformat_alloc_output_context2)(&e.format, nullptr, "mp4", w->partialPath_.c_str());
    if (rc < 0 || !e.format) return fail("Could not make an MPEG-4 file: " + avReason(rc));
    e.codec = AVCODEC(avcodec_alloc_context3)(h264);
    e.picture = AVUTIL(av_frame_alloc)();
    e.packet = AVCODEC(av_packet_alloc)();
    e.stream = AVFORMAT(avformat_new_stream)(e.format, nullptr);
    if (!e.codec || !e.picture || !e.packet || !e.stream) return fail("Out of memory for the movie writer");

    AVCodecContext* c = e.codec;
    c->width = w->codedWidth_;
    c->height = w->codedHeight_;
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    // Ticks of 1/timeScale second, so the times callers pass go to the encoder unconverted.
    c->time_base = AVRational{1, timeScale};
    c->framerate = AVRational{std::max(1, settings.expectedFrameRate), 1};
    c->gop_size = settings.maxKeyFrameInterval;
    c->max_b_frames = settings.allowFrameReordering ? 3 : 0;
    c->profile = FF_PROFILE_H264_HIGH;
    c->thread_count = 0;  // x264's own choice: frame threads over the processors
    if (settings.averageBitRate > 0) c->bit_rate = settings.averageBitRate;
    // The private options have to be set before avcodec_open2, which reads them.
    AVUTIL(av_opt_set)(c->priv_data, "preset", settings.preset.c_str(), 0);
    AVUTIL(av_opt_set)(c->priv_data, "profile", settings.profile.c_str(), 0);
    AVUTIL(av_opt_set)(c->priv_data, "coder", settings.entropyCABAC ? "cabac" : "cavlc", 0);
    // The 8×8 transform keeps the stream in the High profile whatever the preset.
    AVUTIL(av_opt_set)(c->priv_data, "x264-params",
               settings.allowFrameReordering ? "8x8dct=1" : "8x8dct=1:bframes=0:b-pyramid=none", 0);
    // MP4 keeps the codec's parameter sets in its header instead of in the stream; the encoder
    // must know this before it is opened.
    if (e.format->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((rc = AVCODEC(avcodec_open2)(c, h264, nullptr)) < 0) return fail("Could not start the H.264 encoder: " + avReason(rc));
    // Only after opening does the codec context hold the parameter sets to be copied.
    if ((rc = AVCODEC(avcodec_parameters_from_context)(e.stream->codecpar, c)) < 0)
        return fail("Could not describe the video stream: " + avReason(rc));
    // Only a wish: avformat_write_header may choose another time base, which is why encode()
    // rescales each packet.
    e.stream->time_base = c->time_base;
    // The duration of a movie's only frame: 600 ticks at 30 frames a second give 20. A time scale
    // of 1 would give 0 and is raised to 1.
    e.lastInterval = std::max(1, timeScale / std::max(1, settings.expectedFrameRate));

    if ((rc = AVFORMAT(avio_open)(&e.format->pb, w->partialPath_.c_str(), AVIO_FLAG_WRITE)) < 0)
        return fail("Could not create the movie file " + path + ": " + avReason(rc));
    e.fileOpen = true;
    if ((rc = AVFORMAT(avformat_write_header)(e.format, nullptr)) < 0) {
        w->cancel();
        return fail("Could not start writing the movie: " + avReason(rc));
    }
    e.headerWritten = true;
    // The raw pointer stays good when the unique_ptr is moved, and the destructor joins the thread
    // before the object goes.
    w->thread_ = std::thread([raw = w.get()] { raw->run(); });
    return w;
}

MovieWriter::~MovieWriter() {
    // A writer dropped without finish() leaves no partial file behind.
    if (!finished_) cancel();
    stopThread();
    encoder_.reset();  // a picture the encoder still holds goes back to spent_ while it lives
}

// Lets the thread encode what is queued and end; waiting appenders wake and return false. A second
// call finds nothing to join. It must not run on the writer's thread, which cannot join itself, so
// an observer called there may not call finish() or cancel().
void MovieWriter::stopThread() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        closing_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

// The first reason is kept, as later failures tend to follow from it. Call it without lock_, which
// it takes itself. The observer runs after lock_ is released, so it may ask
// isReadyForMoreMediaData().
void MovieWriter::failWith(const std::string& why) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (!failed_) error_ = why;
        failed_ = true;
        queue_.clear();
        changed_.notify_all();
    }
    readinessChanged();
}

// Waits for a running observer call to end, so the old observer is not called after this returns.
// For the same reason an observer must not call it itself.
void MovieWriter::observeReadyForMoreMediaData(std::function<void()> observer) {
    std::lock_guard<std::mutex> guard(observerLock_);
    observer_ = std::move(observer);
}

void MovieWriter::readinessChanged() {
    std::lock_guard<std::mutex> guard(observerLock_);
    if (observer_) observer_();
}

bool MovieWriter::hasFailed() const {
    std::lock_guard<std::mutex> guard(lock_);
    return failed_;
}

std::string MovieWriter::error() const {
    std::lock_guard<std::mutex> guard(lock_);
    return error_;
}

// Hands out planes the encoder is done with, so that their memory is used again. They still hold
// an old picture; with none kept, the result is empty planes of size 0.
moviepixels::Planes MovieWriter::spentPlanes() {
    std::lock_guard<std::mutex> guard(lock_);
    if (spent_.empty()) return {};
    moviepixels::Planes planes = std::move(spent_.back());
    spent_.pop_back();
    return planes;
}

bool MovieWriter::isReadyForMoreMediaData() const {
    std::lock_guard<std::mutex> guard(lock_);
    // A capacity of 0 counts as 1; otherwise no frame could ever be queued and appendPlanes would
    // wait without end.
    return !failed_ && !closing_ && queue_.size() < std::max<size_t>(1, settings_.queueCapacity);
}

// Also returns when the movie failed or is closing, so a return does not promise that the next
// frame is taken.
void MovieWriter::waitUntilReadyForMoreMediaData() {
    std::unique_lock<std::mutex> guard(lock_);
    changed_.wait(guard, [&] {
        return failed_ || closing_ || queue_.size() < std::max<size_t>(1, settings_.queueCapacity);
    });
}

bool MovieWriter::appendARGB(const uint8_t* argb, int64_t stride, int64_t pts) {
    // A stride shorter than a row, below 2564 bytes for 641 pixels, fails the whole movie and not
    // just this frame.
    if (!argb || stride < int64_t{4} * settings_.width) {
        failWith("A movie frame was handed over without its pixels");
        return false;
    }
    // The encoder's planes are made on the caller's thread, so that the
    // encoder is not held up by them.
    moviepixels::Planes planes;
    moviepixels::toYUV420(argb, stride, settings_.width, settings_.height, planes);
    return appendPlanes(std::move(planes), pts);
}

bool MovieWriter::appendPlanes(moviepixels::Planes planes, int64_t pts) {
    // The encoder reads the planes through bare pointers, so their sizes must be exact: a 641 ×
    // 479 movie needs 642 × 480 = 308160 bytes of luma and 321 × 240 = 77040 of each chroma.
    if (planes.width != codedWidth_ || planes.height != codedHeight_ ||
        planes.y.size() != size_t(codedWidth_) * codedHeight_ ||
        planes.u.size() != size_t(codedWidth_ / 2) * (codedHeight_ / 2) || planes.v.size() != planes.u.size()) {
        failWith("A movie frame of " + std::to_string(planes.width) + " x " + std::to_string(planes.height) +
                 " pixels does not fit the movie's " + std::to_string(codedWidth_) + " x " +
                 std::to_string(codedHeight_));
        return false;
    }
    Frame frame{std::move(planes), pts};
    std::unique_lock<std::mutex> guard(lock_);
    changed_.wait(guard, [&] {
        return failed_ || closing_ || queue_.size() < std::max<size_t>(1, settings_.queueCapacity);
    });
    if (failed_ || closing_) {
        // Sets the text alone and not failed_, so a late frame does not turn a finished movie into
        // a failed one.
        if (!failed_) error_ = "The movie was already finished";
        return false;
    }
    // Equal times are refused too: durations are keyed by time, and a frame would last 0 ticks.
    if (pts <= lastPts_) {
        // failWith() locks lock_ again, which would deadlock if it were still held here.
        guard.unlock();
        failWith("Movie frames must come in the order of their times");
        return false;
    }
    lastPts_ = pts;
    queue_.push_back(std::move(frame));
    // Wakes all, because the thread and the waiting appenders share changed_ and a single wake-up
    // could reach the wrong one.
    changed_.notify_all();
    return true;
}

struct MovieWriter::Lent {
    MovieWriter* writer;
    moviepixels::Planes planes;
};

// Called by libavutil when the last reference to the picture's buffer goes, possibly on a thread
// of the encoder. It takes lock_, so no picture may be released while lock_ is held.
void MovieWriter::giveBack(void* lent, uint8_t*) {
    const std::unique_ptr<Lent> back(static_cast<Lent*>(lent));
    MovieWriter& w = *back->writer;
    // A few frames' worth, for the threads that render the next ones.
    std::lock_guard<std::mutex> guard(w.lock_);
    // With a capacity of 3, up to 7 sets of planes are kept; further ones are freed.
    if (w.spent_.size() < w.settings_.queueCapacity + 4) w.spent_.push_back(std::move(back->planes));
}

void MovieWriter::run() {
    Encoder& e = *encoder_;
    for (;;) {
        Frame frame;
        {
            std::unique_lock<std::mutex> guard(lock_);
            changed_.wait(guard, [&] { return !queue_.empty() || closing_; });
            // Empty after the wait means closing_, so frames queued before finish() are still
            // encoded. A failure alone does not end the thread, it only empties the queue.
            if (queue_.empty()) return;
            frame = std::move(queue_.front());
            queue_.pop_front();
        }
        changed_.notify_all();
        readinessChanged();
        // The encoder copies the picture into frames of its own: it reads
        // the planes where they are rather than a copy of them.
        auto lent = std::make_unique<Lent>(Lent{this, std::move(frame.planes)});
        moviepixels::Planes& p = lent->planes;
        AVFrame* picture = e.picture;
        // Set anew for each frame, since av_frame_unref resets the fields.
        picture->format = e.codec->pix_fmt;
        picture->width = p.width;
        picture->height = p.height;
        uint8_t* planes[3] = {p.y.data(), p.u.data(), p.v.data()};
        for (int i = 0; i < 3; ++i) {
            picture->data[i] = planes[i];
            picture->linesize[i] = i == 0 ? p.width : p.width / 2;
        }
        // The buffer names only the luma bytes, but its opaque pointer owns the Lent with all
        // three planes, so the chroma lives as long. Without a buffer, the library would copy the
        // picture.
        picture->buf[0] = AVUTIL(av_buffer_create)(p.y.data(), p.y.size(), &MovieWriter::giveBack, lent.get(), 0);
        if (!picture->buf[0]) {
            AVUTIL(av_frame_unref)(picture);
            failWith("Out of memory for a movie frame");
            continue;
        }
        lent.release();  // the buffer's now
        picture->pts = frame.pts;
        // Comes before encode(), which may give back the previous frame's packet and then needs
        // the interval that ends here.
        e.presented(frame.pts);
        std::string why = encode(e, picture);
        AVUTIL(av_frame_unref)(picture);
        if (!why.empty()) failWith(why);
    }
}

bool MovieWriter::finish() {
    if (finished_) return !hasFailed();
    stopThread();  // drains the queue first: the thread leaves only when it is empty
    finished_ = true;
    Encoder& e = *encoder_;
    if (!hasFailed()) {
        // The null picture makes the encoder give out the frames it still holds back.
        if (std::string why = encode(e, nullptr); !why.empty()) failWith(why);
    }
    if (!hasFailed()) {
        // The trailer carries the MP4 index, without which the file cannot be played.
        const int rc = AVFORMAT(av_write_trailer)(e.format);
        if (rc < 0) failWith("Could not finish the movie: " + avReason(rc));
    }
    if (e.fileOpen) {
        // Closing writes out what is still buffered, so its failure, on a full disk for instance,
        // fails the movie.
        const int rc = AVFORMAT(avio_closep)(&e.format->pb);
        e.fileOpen = false;
        if (rc < 0) failWith("Could not finish the movie: " + avReason(rc));
    }
    std::error_code ec;
    if (!hasFailed()) {
        // Comes last, so path_ never shows a half-written movie; an existing file there is
        // replaced in one step.
        std::filesystem::rename(partialPath_, path_, ec);
        if (ec) failWith("Could not put the movie in place at " + path_ + ": " + ec.message());
    }
    if (hasFailed()) std::filesystem::remove(partialPath_, ec);
    return !hasFailed();
}

// Marks the failure and empties the queue before joining, so that at most the frame in hand is
// still encoded. An earlier error keeps its text.
void MovieWriter::cancel() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (!failed_) error_ = "The movie was cancelled";
        failed_ = true;
        queue_.clear();
    }
    readinessChanged();
    stopThread();
    finished_ = true;
    Encoder& e = *encoder_;
    if (e.fileOpen) {
        AVFORMAT(avio_closep)(&e.format->pb);
        e.fileOpen = false;
    }
    std::error_code ec;
    std::filesystem::remove(partialPath_, ec);
}

}  // namespace platform
