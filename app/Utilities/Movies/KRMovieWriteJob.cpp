/*
 * Writes the movie with three kinds of threads: the job's own thread hands out frames, queue
 * workers render them, and a worker that finds the next frame due appends it and its ready
 * successors. The counters, flags and waiting frames are shared under one lock, and a condition
 * variable announces their changes. Progress and the final outcome are passed to the main loop.
 */
#include "app/Utilities/Movies/KRMovieWriteJob.h"

#include "app/Utilities/Movies/KRMovieFileGeneration.h"
#include "platform/OperationQueue/OperationQueue.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Threads/ParallelParts.h"

namespace {

// Frames rendered ahead of the movie: enough to keep every worker busy,
// few enough that memory stays bounded.
size_t aheadLimit() { return size_t(2 * KRMovieFileGeneration::workerQueue().maxConcurrentOperationCount() + 2); }

}  // namespace

KRMovieWriteJob::KRMovieWriteJob(std::shared_ptr<VQDataFileBinary> file, std::unique_ptr<platform::MovieWriter> writer,
                                 std::vector<Frame> frames, double width, double height, double scale,
                                 Progress progress, Done done)
    : file_(std::move(file)), writer_(std::move(writer)), frames_(std::move(frames)), width_(width), height_(height),
      scale_(scale), progress_(std::move(progress)), done_(std::move(done)) {}

KRMovieWriteJob::~KRMovieWriteJob() {
    // Queued operations hold a bare pointer to this job. Joining waits for run(), which in turn
    // waits for each operation it handed out.
    cancel();
    if (thread_.joinable()) thread_.join();
}

void KRMovieWriteJob::start() {
    thread_ = std::thread([this] { run(); });
}

void KRMovieWriteJob::cancel() {
    std::lock_guard<std::mutex> guard(lock_);
    // Once the last frame is appended no failure is set, so a late cancel still lets the movie be
    // finished.
    if (failure_.empty() && nextToAppend_ < frames_.size()) failure_ = "The movie was cancelled";
    cancelled_ = true;
    changed_.notify_all();
}

void KRMovieWriteJob::run() {
    platform::OperationQueue& queue = KRMovieFileGeneration::workerQueue();
    // With 4 workers the limit is 10: frame 10 is held back until frame 0 has been appended.
    const size_t ahead = aheadLimit();
    for (size_t j = 0; j < frames_.size(); ++j) {
        std::unique_lock<std::mutex> guard(lock_);
        changed_.wait(guard, [&] { return cancelled_ || !failure_.empty() || j < nextToAppend_ + ahead; });
        if (cancelled_ || !failure_.empty()) break;
        ++handedOut_;
        guard.unlock();
        queue.addOperation([this, j] {
            std::unique_ptr<KRMoviePixels> pixels;
            bool skip;
            {
                std::lock_guard<std::mutex> guard(lock_);
                skip = cancelled_ || !failure_.empty();
            }
            if (!skip) {
                // The workers already render a frame each on every processor at hand.
                const platform::OnePartScope onePart;
                std::vector<uint32_t> bitmap = takeBitmapMemory();
                pixels = KRMovieFrameRenderer::render(*file_, frames_[j].entry, width_, height_, scale_,
                                                      writer_->spentPlanes(), &bitmap);
                giveBackBitmapMemory(std::move(bitmap));
            }
            // A skipped frame is reported too, because run() waits until as many frames have come
            // back as were handed out.
            rendered(j, std::move(pixels));
        });
    }
    // Every frame handed out comes back (rendered, or left out after a failure).
    std::unique_lock<std::mutex> guard(lock_);
    // The counts alone are not enough: a render is counted before its frame is appended, and the
    // writer must not be finished during an append.
    changed_.wait(guard, [&] { return finishedRenders_ == handedOut_ && !appending_; });
    guard.unlock();
    const std::string outcome = finish();
    // The callback is copied because the job may be gone when the main loop gets to it.
    platform::RunLoop::main().perform([done = done_, outcome] {
        if (done) done(outcome);
    });
}

std::vector<uint32_t> KRMovieWriteJob::takeBitmapMemory() {
    std::lock_guard<std::mutex> guard(lock_);
    // A new buffer arises only when none is free, so the pool grows no larger than the number of
    // frames rendered at once.
    if (bitmaps_.empty()) return {};
    std::vector<uint32_t> memory = std::move(bitmaps_.back());
    bitmaps_.pop_back();
    return memory;
}

void KRMovieWriteJob::giveBackBitmapMemory(std::vector<uint32_t> memory) {
    std::lock_guard<std::mutex> guard(lock_);
    bitmaps_.push_back(std::move(memory));
}

void KRMovieWriteJob::rendered(size_t index, std::unique_ptr<KRMoviePixels> pixels) {
    std::unique_lock<std::mutex> guard(lock_);
    ++finishedRenders_;
    if (failure_.empty() && !cancelled_) {
        // Skipped frames do not reach this line, so null means that rendering itself failed. The
        // message counts from one: index 0 is "Frame 1".
        if (!pixels) failure_ = "Frame " + std::to_string(index + 1) + " could not be rendered";
        ready_[index] = std::move(pixels);
        appendDue(guard);
    }
    changed_.notify_all();
}

// Appends the frames whose turn has come, one worker at a time.
void KRMovieWriteJob::appendDue(std::unique_lock<std::mutex>& guard) {
    // The worker already appending will find this frame, since it looks for the next one and
    // clears the flag under the same lock. If frames 1 and 2 arrive before 0, they wait, and the
    // worker that brings 0 appends all three.
    if (appending_) return;
    appending_ = true;
    while (failure_.empty() && !cancelled_) {
        auto it = ready_.find(nextToAppend_);
        if (it == ready_.end()) break;
        std::unique_ptr<KRMoviePixels> pixels = std::move(it->second);
        ready_.erase(it);
        const int64_t at = frames_[nextToAppend_].presentation;
        // Other workers can deliver frames during the slow writer calls; appending_ still keeps
        // them away from the writer.
        guard.unlock();
        writer_->waitUntilReadyForMoreMediaData();
        const bool ok = writer_->appendPlanes(std::move(pixels->planes), at);
        pixels.reset();  // the frame's buffer goes as soon as it is in the movie
        if (ok && progress_) platform::RunLoop::main().perform(progress_);
        guard.lock();
        if (!ok) {
            failure_ = writer_->error();
            if (failure_.empty()) failure_ = "A frame could not be added to the movie";
            break;
        }
        // Moving on by one also lets run() hand out one more frame.
        ++nextToAppend_;
        changed_.notify_all();
    }
    appending_ = false;
    // Waiting frames will not be appended any more, so their memory is released now.
    if (!failure_.empty() || cancelled_) ready_.clear();
    changed_.notify_all();
}

std::string KRMovieWriteJob::finish() {
    std::string failure;
    {
        std::lock_guard<std::mutex> guard(lock_);
        failure = failure_;
    }
    if (!failure.empty()) {
        writer_->cancel();
        return failure;
    }
    if (!writer_->finish()) return writer_->error();
    return {};
}
