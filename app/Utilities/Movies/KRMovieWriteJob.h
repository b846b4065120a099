#pragma once
// Writing one movie from a frames file: frames are rendered on the
// process-wide queue, several at once but never far ahead of the movie, and
// appended strictly in frame order on whichever worker finishes the frame
// that is due. Every append and the finish are checked: the first failure
// stops the job, and the partial movie is removed. The outcome is handed to
// the main loop.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/Utilities/Movies/KRMovieFrameRenderer.h"
#include "platform/MovieWriter/MovieWriter.h"

class VQDataFileBinary;

class KRMovieWriteJob {
public:
    struct Frame {
        std::string entry;
        int64_t presentation;  // at the movie's time scale
    };
    // Called on the main loop: empty for success, else why it failed.
    using Done = std::function<void(const std::string& failure)>;
    using Progress = std::function<void()>;

    KRMovieWriteJob(std::shared_ptr<VQDataFileBinary> file, std::unique_ptr<platform::MovieWriter> writer,
                    std::vector<Frame> frames, double width, double height, double scale, Progress progress,
                    Done done);
    // Waits for the job (cancelling what is left of it).
    ~KRMovieWriteJob();
    KRMovieWriteJob(const KRMovieWriteJob&) = delete;
    KRMovieWriteJob& operator=(const KRMovieWriteJob&) = delete;

    void start();
    void cancel();

private:
    void run();
    void rendered(size_t index, std::unique_ptr<KRMoviePixels> pixels);
    void appendDue(std::unique_lock<std::mutex>& guard);
    std::string finish();
    // The bitmaps frames are drawn into, one per frame being rendered, kept
    // for the frames after it while the movie is written.
    std::vector<uint32_t> takeBitmapMemory();
    void giveBackBitmapMemory(std::vector<uint32_t> memory);

    std::shared_ptr<VQDataFileBinary> file_;
    std::unique_ptr<platform::MovieWriter> writer_;
    std::vector<Frame> frames_;
    double width_, height_, scale_;
    Progress progress_;
    Done done_;

    std::mutex lock_;
    std::condition_variable changed_;
    std::map<size_t, std::unique_ptr<KRMoviePixels>> ready_;  // rendered, waiting for their turn
    std::vector<std::vector<uint32_t>> bitmaps_;
    size_t nextToAppend_ = 0;
    size_t handedOut_ = 0;     // frames given to the queue
    size_t finishedRenders_ = 0;
    bool appending_ = false;   // a worker is appending: the others leave their frames
    bool cancelled_ = false;
    std::string failure_;
    std::thread thread_;
};
