#pragma once
// Writing one movie from a frames file: frames are rendered on the
// process-wide queue, several at once but never far ahead of the movie, and
// appended strictly in frame order on whichever worker finishes the frame
// that is due. Every append and the finish are checked: the first failure
// stops the job, and the partial movie is removed. The window writing the
// movie holds the writer; it is told the outcome on the main loop.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/Foundation/Utilities/Movies/KRMovieCreatePixels.h"

class KRMovieFileGeneration;

class KRMovieWriteJob {
public:
    // One render per frame, in frame order; `controller` (not owned) holds
    // the movie's writer and outlives the job.
    KRMovieWriteJob(KRMovieFileGeneration* controller, std::vector<KRMovieCreatePixels> renders);
    // Waits for the job (cancelling what is left of it).
    ~KRMovieWriteJob();
    KRMovieWriteJob(const KRMovieWriteJob&) = delete;
    KRMovieWriteJob& operator=(const KRMovieWriteJob&) = delete;

    void start();
    void cancel();

private:
    void run();
    void rendered(size_t index);
    void appendDue(std::unique_lock<std::mutex>& guard);
    void finish();
    // The bitmaps frames are drawn into, one per frame being rendered, kept
    // for the frames after it while the movie is written.
    std::vector<uint32_t> takeBitmapMemory();
    void giveBackBitmapMemory(std::vector<uint32_t> memory);

    KRMovieFileGeneration* controller_;
    std::vector<KRMovieCreatePixels> renders_;

    std::mutex lock_;
    std::condition_variable changed_;
    std::set<size_t> ready_;  // rendered, waiting for their turn
    std::vector<std::vector<uint32_t>> bitmaps_;
    size_t nextToAppend_ = 0;
    size_t handedOut_ = 0;     // frames given to the queue
    size_t finishedRenders_ = 0;
    bool appending_ = false;   // a worker is appending: the others leave their frames
    bool cancelled_ = false;
    std::string failure_;
    std::thread thread_;
};
