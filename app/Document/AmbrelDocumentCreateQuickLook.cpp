// Rendering the preview of a document on its own thread, and handing it to
// the writer without holding up autosaves.
#include "app/Document/AmbrelDocumentCreateQuickLook.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/Threads/Thread.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Support/Errors/VQTemporaryArea.h"

namespace {

// Tells whether the whole file reached the disk layer: a failed open, a short write and a failed
// flush all leave the stream in a failed state, so the one test after the flush covers them.
bool writeAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out.flush());
}

}  // namespace

// Disconnecting comes first: with the serial number at 0, newGraphic starts no thread and the loop
// drops a waiting drawing, so the join below waits for one rendering at most.
AmbrelDocumentCreateQuickLook::~AmbrelDocumentCreateQuickLook() {
    disconnect();
    std::thread worker;
    {
        std::lock_guard<std::mutex> lock(accessLock_);
        worker = std::move(worker_);
    }
    // Joined outside the lock: the rendering thread takes it to store its result.
    if (worker.joinable()) worker.join();
    if (file_) VQTemporaryArea::stoppedUsingTemporaryFile(file_);
}

std::optional<AmbrelDocumentCreateQuickLook::Bytes> AmbrelDocumentCreateQuickLook::previewPNG(
    const VQDrawingGroup::Ptr& drawing) {
    if (!drawing) return std::nullopt;
    const VQRect frame = drawing->groupFrame();
    const double width = frame.width, height = frame.height;
    // The smaller ratio wins so that both sides fit: 1600 x 600 gives min(0.5, 1) = 0.5, an image
    // of 800 x 300 points.
    const double s = width > 800 || height > 600 ? std::min(800 / width, 600 / height) : 1;
    // Tested after scaling, so a long thin drawing can fail too: 1000 x 2 becomes 800 x 1.6.
    // Written as a negated "greater than" so that a frame with NaN sides is turned away as well,
    // before lround sees it.
    if (!(width * s > 2 && height * s > 2)) return std::nullopt;
    const int w = int(std::lround(width * s)), h = int(std::lround(height * s));

    auto background = VQDrawingPathRectangle::createWithRect(frame);
    background->setCurveStyle(VQDrawingStyleCurve::fillWithColor(VQColor::rgb(1, 1, 1)));
    // Background and drawing share one group, so a single scaling keeps them aligned.
    auto inner = VQDrawingGroup::create();
    inner->addObject(background);
    inner->addObject(drawing);
    inner->shiftByAndScale({0, 0}, s);
    auto outer = VQDrawingGroup::create();
    outer->addObject(inner);

    // Twice as many pixels as points each way: 800 x 300 points are drawn on 1600 x 600 pixels.
    // The size set on the image further down is again in points.
    auto context = platform::GraphicsContext::createBitmap(2 * w, 2 * h, w, h);
    if (!context) return std::nullopt;
    platform::GraphicsContextScope current(context.get());
    auto drawingContext = VQDrawingContext::createWithContext(context.get());
    drawingContext->setMinimumLineWidth(0.5);
    drawingContext->setFontSettings();
    outer->drawThisObject(*drawingContext);
    auto image = context->bitmapImage();
    if (!image) return std::nullopt;
    image->setSize(w, h);
    return platform::ImageIO::encodePNG(*image);
}

// At most one thread renders at a time. A non-null currentlyComputing_ means its loop is still
// going and will look at waitingToBeComputed_ before it leaves; otherwise a new thread is started
// here.
void AmbrelDocumentCreateQuickLook::newGraphic(VQDrawingGroup::Ptr drawing) {
    if (!drawing) return;
    std::lock_guard<std::mutex> lock(accessLock_);
    if (serialNumber_ == 0) return;
    if (currentlyComputing_) {
        // Overwrites a drawing that waited already: if B and then C arrive while A renders, B is
        // never rendered.
        waitingToBeComputed_ = std::move(drawing);
        return;
    }
    currentlyComputing_ = drawing;
    // The last rendering thread has left its loop (nothing was computing);
    // it needs no lock any more to finish.
    if (worker_.joinable()) worker_.join();
    {
        // Set before the thread exists. Set afterwards, it could overwrite the thread's own reset,
        // and takeResult would then wait for a start that had already happened.
        std::lock_guard<std::mutex> state(stateLock_);
        pendingStart_ = true;
    }
    try {
        worker_ = platform::Thread::start([this, next = std::move(drawing)]() mutable { renderLoop(std::move(next)); });
    } catch (const std::system_error&) {
        // No thread to render on: the document goes without a new preview
        // this time, and nobody waits for one.
        currentlyComputing_ = nullptr;
        {
            std::lock_guard<std::mutex> state(stateLock_);
            pendingStart_ = false;
        }
        computationState_.notify_all();
    }
}

// Runs on the worker thread, one pass for each drawing. computationRunning_ is held during a pass
// and released between passes, while accessLock_ is taken only for the short exchange of results,
// so newGraphic need not wait for a rendering.
void AmbrelDocumentCreateQuickLook::renderLoop(VQDrawingGroup::Ptr drawing) {
    while (drawing) {
        // Locked before pendingStart_ is cleared: a save woken by the notification then finds the
        // mutex taken and knows that a rendering runs. The other way round it could slip in and
        // read the previous result.
        computationRunning_.lock();
        {
            std::lock_guard<std::mutex> state(stateLock_);
            haveStartedComputation_ = true;
            pendingStart_ = false;
        }
        computationState_.notify_all();
        std::optional<Bytes> png;
        try {
            png = previewPNG(drawing);
        } catch (const std::exception&) {
            // Memory that ran out while rendering: no preview, rather than an
            // exception that would end the process from this thread.
        }
        std::optional<std::string> path;
        if (png) {
            path = VQTemporaryArea::checkOutTemporaryNameWithExtension("png");
            // When writing fails only the file is given up; the bytes are still stored, so
            // getQLData has a preview while getQLFile has none.
            if (!writeAll(*path, *png)) {
                VQTemporaryArea::stoppedUsingTemporaryFile(path);
                path.reset();
            }
        }
        VQDrawingGroup::Ptr next;
        {
            std::lock_guard<std::mutex> lock(accessLock_);
            // The previous file goes even when this pass gave no preview, so an old image doesn't
            // stay with a newer drawing.
            if (file_) VQTemporaryArea::stoppedUsingTemporaryFile(file_);
            file_ = path;
            content_ = std::move(png);
            // Only the newest drawing handed over meanwhile is rendered next.
            if (serialNumber_ != 0) next = std::move(waitingToBeComputed_);
            waitingToBeComputed_ = nullptr;
            // Changed under the same lock as the choice of the next drawing. newGraphic therefore
            // sees either a loop that will still pick up its drawing or null, and no drawing falls
            // between the two.
            currentlyComputing_ = next;
        }
        ++finished_;
        computationRunning_.unlock();
        drawing = std::move(next);
    }
}

// Shared by both getters, with read choosing the field. The stored result is returned in every
// branch; the branches differ only in how long they wait for a newer one.
template <class Result>
Result AmbrelDocumentCreateQuickLook::takeResult(bool autosave, Result (AmbrelDocumentCreateQuickLook::*read)() const) {
    {
        // A rendering launched a moment ago: let it begin first, so that the
        // wait below is for it and not for the previous result.
        std::unique_lock<std::mutex> state(stateLock_);
        computationState_.wait(state, [this] { return !pendingStart_; });
    }
    Result result;
    auto readLocked = [&] {
        std::lock_guard<std::mutex> lock(accessLock_);
        result = (this->*read)();
    };
    if (computationRunning_.try_lock()) {
        readLocked();
        computationRunning_.unlock();
    } else if (autosave && !waitNextTime_) {
        // Reading without computationRunning_ is possible because accessLock_ alone guards the
        // fields; the result is that of the last finished rendering.
        readLocked();
    } else if (computationRunning_.try_lock_for(std::chrono::milliseconds(400))) {
        readLocked();
        computationRunning_.unlock();
    } else {
        // The time is up and the rendering still runs, so the save takes the previous preview, or
        // none if there was none.
        readLocked();
    }
    // The request holds for one fetch, whichever getter makes it.
    waitNextTime_ = false;
    return result;
}

std::optional<AmbrelDocumentCreateQuickLook::Bytes> AmbrelDocumentCreateQuickLook::getQLData(bool autosave) {
    return takeResult(autosave, &AmbrelDocumentCreateQuickLook::readData);
}

std::optional<std::string> AmbrelDocumentCreateQuickLook::getQLFile(bool autosave) {
    return takeResult(autosave, &AmbrelDocumentCreateQuickLook::readFile);
}

void AmbrelDocumentCreateQuickLook::setQLFile(const std::string& path) {
    std::optional<std::string> copy = VQTemporaryArea::checkOutTemporaryNameWithExtension("png");
    std::error_code error;
    // A hard link avoids copying the bytes, but it can't be made across volumes, for instance;
    // then the file is copied.
    std::filesystem::create_hard_link(path, *copy, error);
    if (error) {
        error.clear();
        std::filesystem::copy_file(path, *copy, error);
    }
    if (error) {
        // The name is handed back, and the preview held so far stays in place.
        VQTemporaryArea::stoppedUsingTemporaryFile(copy);
        return;
    }
    std::lock_guard<std::mutex> lock(accessLock_);
    if (file_) VQTemporaryArea::stoppedUsingTemporaryFile(file_);
    file_ = copy;
    // These bytes belong to an earlier rendering, not to the new file; getQLData returns none
    // until the next rendering.
    content_.reset();
}

void AmbrelDocumentCreateQuickLook::disconnect() { serialNumber_ = 0; }
