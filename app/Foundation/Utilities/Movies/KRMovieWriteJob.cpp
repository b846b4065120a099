/*
 * Passes each frame from run(), which hands the renders to the worker queue, through rendered(),
 * which parks the result in ready_, to appendDue(), which adds the frames whose turn has come. The
 * counters, ready_, bitmaps_ and failure_ are shared between threads under lock_, and changed_
 * wakes run() when they move on. The job's own thread does the waiting, so neither the caller of
 * start() nor a worker is held up by it.
 */
#include "app/Foundation/Utilities/Movies/KRMovieWriteJob.h"

#include "app/Foundation/Utilities/Movies/KRMovieAddFrameToMovie.h"
#include "app/Foundation/Utilities/Movies/KRMovieComputeFinish.h"
#include "app/Foundation/Utilities/Movies/KRMovieFileGeneration.h"
#include "platform/OperationQueue/OperationQueue.h"
#include "platform/Threads/ParallelParts.h"

namespace {

// Frames rendered ahead of the movie: enough to keep every worker busy,
// few enough that memory stays bounded.
size_t aheadLimit() { return size_t(2 * KRMovieFileGeneration::workerQueue().maxConcurrentOperationCount() + 2); }

}  // namespace

KRMovieWriteJob::KRMovieWriteJob(KRMovieFileGeneration* controller, std::vector<KRMovieCreatePixels> renders)
    : controller_(controller), renders_(std::move(renders)) {}

KRMovieWriteJob::~KRMovieWriteJob() {
    cancel();
    // The queued operations capture this, so the members must outlive them; run() returns only
    // after they have reported back. A job that was never started has no thread to join.
    if (thread_.joinable()) thread_.join();
}

void KRMovieWriteJob::start() {
    thread_ = std::thread([this] { run(); });
}

void KRMovieWriteJob::cancel() {
    std::lock_guard<std::mutex> guard(lock_);
    // An earlier failure keeps its message, and a cancel after the last append sets none, so a
    // movie with all its frames still finishes as a success.
    if (failure_.empty() && nextToAppend_ < renders_.size()) failure_ = "The movie was cancelled";
    cancelled_ = true;
    changed_.notify_all();
}

void KRMovieWriteJob::run() {
    platform::OperationQueue& queue = KRMovieFileGeneration::workerQueue();
    const size_t ahead = aheadLimit();
    for (size_t j = 0; j < renders_.size(); ++j) {
        std::unique_lock<std::mutex> guard(lock_);
        // With a limit of 10, frame 10 waits until frame 0 is in the movie: 10 < 0 + 10 fails, 10
        // < 1 + 10 holds.
        changed_.wait(guard, [&] { return cancelled_ || !failure_.empty() || j < nextToAppend_ + ahead; });
        if (cancelled_ || !failure_.empty()) break;
        ++handedOut_;
        guard.unlock();
        queue.addOperation([this, j] {
            bool skip;
            {
                std::lock_guard<std::mutex> guard(lock_);
                skip = cancelled_ || !failure_.empty();
            }
            if (!skip) {
                // The workers already render a frame each on every processor at hand.
                const platform::OnePartScope onePart;
                std::vector<uint32_t> bitmap = takeBitmapMemory();
                renders_[j].main(controller_->assetInputAdaptor()->spentPlanes(), &bitmap);
                giveBackBitmapMemory(std::move(bitmap));
            }
            // Skipped frames report too, or the wait at the end of run() would never see the two
            // counts meet.
            rendered(j);
        });
    }
    // Every frame handed out comes back (rendered, or left out after a failure).
    std::unique_lock<std::mutex> guard(lock_);
    // A render is counted before its frame is appended, so equal counts alone could let finish()
    // run during an append.
    changed_.wait(guard, [&] { return finishedRenders_ == handedOut_ && !appending_; });
    guard.unlock();
    finish();
}

std::vector<uint32_t> KRMovieWriteJob::takeBitmapMemory() {
    std::lock_guard<std::mutex> guard(lock_);
    if (bitmaps_.empty()) return {};
    std::vector<uint32_t> memory = std::move(bitmaps_.back());
    bitmaps_.pop_back();
    return memory;
}

void KRMovieWriteJob::giveBackBitmapMemory(std::vector<uint32_t> memory) {
    std::lock_guard<std::mutex> guard(lock_);
    bitmaps_.push_back(std::move(memory));
}

void KRMovieWriteJob::rendered(size_t index) {
    std::unique_lock<std::mutex> guard(lock_);
    ++finishedRenders_;
    if (failure_.empty() && !cancelled_) {
        if (!renders_[index].hasPixelBuffer()) failure_ = "Frame " + std::to_string(index + 1) + " could not be rendered";
        // A frame without pixels goes in as well: appendDue() sees the failure and empties the
        // whole set.
        ready_.insert(index);
        appendDue(guard);
    } else {
        renders_[index].takePixelBuffer();
    }
    changed_.notify_all();
}

// Appends the frames whose turn has come, one worker at a time.
void KRMovieWriteJob::appendDue(std::unique_lock<std::mutex>& guard) {
    // The frame just parked is not lost: the appending worker looks in ready_ again under the lock
    // before it clears appending_.
    if (appending_) return;
    appending_ = true;
    while (failure_.empty() && !cancelled_) {
        auto it = ready_.find(nextToAppend_);
        if (it == ready_.end()) break;
        ready_.erase(it);
        KRMovieCreatePixels& render = renders_[nextToAppend_];
        // Adding a frame runs unlocked so that other workers can go on reporting; appending_ keeps
        // them from appending meanwhile.
        guard.unlock();
        const bool ok = KRMovieAddFrameToMovie(render.takePixelBuffer(), controller_, render.time()).main();
        guard.lock();
        if (!ok) {
            failure_ = controller_->assetInputAdaptor()->error();
            if (failure_.empty()) failure_ = "A frame could not be added to the movie";
            break;
        }
        ++nextToAppend_;
        changed_.notify_all();
    }
    appending_ = false;
    if (!failure_.empty() || cancelled_) {
        // Parked frames will have no turn now, so their pixel buffers are taken out and dropped.
        for (size_t index : ready_) renders_[index].takePixelBuffer();
        ready_.clear();
    }
    changed_.notify_all();
}

void KRMovieWriteJob::finish() {
    std::string failure;
    {
        std::lock_guard<std::mutex> guard(lock_);
        failure = failure_;
    }
    KRMovieComputeFinish(controller_, std::move(failure)).main();
}
