// The engine's threads: its own run loop that reads the input descriptor
// and parses, and the output thread that writes in order.
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "app/Services/Streaming/KRStreamingCommunication.h"
#include "app/Services/Streaming/KRStreamingDebugWindow.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/RunLoop/RunLoop.h"

struct KRStreamingCommunication::Threads {
    platform::RunLoop engineLoop;
    std::thread engine;
    platform::RunLoop outputLoop;
    std::thread output;
    std::mutex startLock;
    platform::RunLoop::Token inputWatch = 0;
    std::vector<char> readBuffer;
    bool outputBroken = false;  // the reader of the output went away
};

namespace {

constexpr int kReadBytes = 1 << 20;

double mainLoopSeconds() {
    const auto since = platform::RunLoop::main().now().time_since_epoch();
    return std::chrono::duration<double>(since).count();
}

std::thread runLoopThread(platform::RunLoop& loop, std::string name) {
    return std::thread([&loop, name] {
        // Thread names are limited to 15 bytes.
        pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
        loop.run();
    });
}

}  // namespace

std::shared_ptr<KRStreamingCommunication> KRStreamingCommunication::create(const std::string& name,
                                                                           KRStreamingReader::Limits limits) {
    return std::shared_ptr<KRStreamingCommunication>(new KRStreamingCommunication(name, limits));
}

KRStreamingCommunication::KRStreamingCommunication(std::string name, KRStreamingReader::Limits limits)
    : name_(std::move(name)), clock_(mainLoopSeconds), reader_(limits) {}

KRStreamingCommunication::~KRStreamingCommunication() { stop(); }

platform::RunLoop& KRStreamingCommunication::engineLoop() {
    if (!threads_) threads_ = std::make_unique<Threads>();
    return threads_->engineLoop;
}

void KRStreamingCommunication::start() {
    engineLoop();
    std::lock_guard<std::mutex> guard(threads_->startLock);
    if (threads_->engine.joinable()) return;
    threads_->engine = runLoopThread(threads_->engineLoop, name_);
    std::weak_ptr<KRStreamingCommunication> self = weak_from_this();
    platform::NotificationCenter::defaultCenter().addObserver(
        this, "MBForceViewReset", nullptr, [self](const platform::Notification& note) {
            if (auto engine = self.lock()) engine->undoStreamEnded(note.object);
        });
}

void KRStreamingCommunication::connectToInput(int fd) {
    platform::RunLoop& loop = engineLoop();
    loop.perform([this, fd, &loop] {
        // A pipe holds 64 KB unless asked for more: a writer of megabytes then
        // waits for every 64 KB read. With a megabyte it waits far less often
        // (the system may refuse; the pipe then stays as it is).
        struct stat info;
        if (::fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode)) (void)::fcntl(fd, F_SETPIPE_SZ, kReadBytes);
        threads_->readBuffer.resize(kReadBytes);
        threads_->inputWatch = loop.watchDescriptor(fd, platform::RunLoop::Readable, [this, &loop](int d, unsigned) {
            std::vector<char>& buffer = threads_->readBuffer;
            const ssize_t n = ::read(d, buffer.data(), buffer.size());
            if (n > 0) return receiveBytes(std::string_view(buffer.data(), size_t(n)));
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
            inputEnded_ = true;
            // A terminal may go on after its end of input (what is typed next
            // is read as it comes); a pipe or file has nothing more, and the
            // engine waits on without reading.
            if (n == 0 && ::isatty(d)) return;
            loop.unwatchDescriptor(threads_->inputWatch);
        });
    });
}

void KRStreamingCommunication::startOutput(int fd) {
    {
        std::lock_guard<std::mutex> guard(outputLock_);
        outputFd_ = fd;
    }
    engineLoop();
    std::lock_guard<std::mutex> guard(threads_->startLock);
    if (!threads_->output.joinable()) threads_->output = runLoopThread(threads_->outputLoop, "Output thread");
}

void KRStreamingCommunication::stop() {
    if (!threads_) return;
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    flushOutput();
    for (auto [loop, thread] : {std::pair{&threads_->engineLoop, &threads_->engine},
                                std::pair{&threads_->outputLoop, &threads_->output}}) {
        if (!thread->joinable()) continue;
        // Posted, so that a thread that has not begun to run its loop yet still stops.
        loop->perform([loop] { loop->stop(); });
        thread->join();
    }
}

void KRStreamingCommunication::waitUntilDoneWithInputQue() {
    platform::RunLoop& loop = engineLoop();
    if (threads_->engine.joinable())
        loop.performAndWait([this] { checkAndExecute(); });
    else
        checkAndExecute();
}

// ---- output ----

void KRStreamingCommunication::sendDataToOutput(Bytes bytes) {
    if (!threads_ || !threads_->output.joinable()) return;  // no callback and no descriptor: nowhere
    threads_->outputLoop.perform([this, owner = executingFor_, bytes = std::move(bytes)] {
        OutputCallback callback;
        int fd;
        {
            std::lock_guard<std::mutex> guard(outputLock_);
            if (auto it = outputCallbacks_.find(owner); it != outputCallbacks_.end()) callback = it->second;
            fd = outputFd_;
        }
        if (callback) return callback(bytes);
        if (fd < 0 || threads_->outputBroken) return;
        size_t written = 0;
        while (written < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                threads_->outputBroken = true;
                return;
            }
            written += size_t(n);
        }
    });
}

void KRStreamingCommunication::afterOutput(std::function<void()> then) {
    engineLoop();
    {
        std::lock_guard<std::mutex> guard(threads_->startLock);
        if (threads_->output.joinable()) return threads_->outputLoop.perform(std::move(then));
    }
    then();
}

void KRStreamingCommunication::flushOutput() {
    if (!threads_ || !threads_->output.joinable()) return;
    threads_->outputLoop.performAndWait([] {});
}

void KRStreamingCommunication::setOutputCallbackFor(Owner owner, OutputCallback callback) {
    const bool removing = !callback;
    {
        std::lock_guard<std::mutex> guard(outputLock_);
        if (removing)
            outputCallbacks_.erase(owner);
        else
            outputCallbacks_[owner] = std::move(callback);
    }
    if (!removing) {
        engineLoop();
        std::lock_guard<std::mutex> guard(threads_->startLock);
        if (!threads_->output.joinable()) threads_->output = runLoopThread(threads_->outputLoop, "Output thread");
        return;
    }
    // The client went: the streamed block it opened ends with what it sent.
    // The input buffer is the engine thread's, so this happens under the queue lock.
    bool handOver = false;
    {
        std::lock_guard<std::mutex> guard(accessToCommandStack_);
        if (blockOwner_ == owner) handOver = reader_.closeStreamedBlock(commandStack_);
    }
    if (handOver) addedSomethingToCommandStackInThread();
}

// ---- the standard-input listener ----

namespace {
std::shared_ptr<KRStreamingCommunication>& standardIn() {
    static std::shared_ptr<KRStreamingCommunication> engine;
    return engine;
}
}  // namespace

void KRStreamingCommunication::stopSTDIN() { standardIn().reset(); }

KRStreamingCommunication& KRStreamingCommunication::startSTDIN() {
    std::shared_ptr<KRStreamingCommunication>& engine = standardIn();
    if (!engine) {
        engine = create(kStandardInName);
        engine->start();
        engine->startOutput(STDOUT_FILENO);
        engine->connectToInput(STDIN_FILENO);
    }
    return *engine;
}
