#include "app/Services/Streaming/KRStreamingHook.h"

#include <malloc.h>
#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <thread>

#include "app/Windows/Application/VQDataApp.h"
#include "app/Services/Streaming/KRStreamingCommunication.h"
#include "platform/LocalConnection/LocalConnection.h"
#include "platform/PropertyList/PropertyList.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/SystemLog/SystemLog.h"
#include "shared/Support/Errors/VQMessageCenter.h"

// One client, on the connection thread.
struct KRStreamingHook::Connection {
    std::shared_ptr<platform::LocalConnection> link;
    platform::RunLoop::Token watch = 0;
    unsigned watching = 0;
    // An operation of the client runs on another thread; its next messages wait for the answer.
    bool busy = false;
    // Its data handed to the engine and not read there yet.
    size_t dataInEngine = 0;
    // The bytes after its last line feed: they reach the engine once the line is whole.
    std::string openLine;
    // The open of the document it handed over failed (told at its waitUntilDone).
    std::optional<std::string> openFailure;

    // What it makes the program hold: received messages not yet served, its
    // unfinished line; with the data the engine has still to read.
    size_t held() const { return link->decoder().buffered() + openLine.size(); }
    size_t heldWithEngine() const { return held() + dataInEngine; }
};

// What the connection thread works with; shared so that the calls handed to
// other threads can find out that it is gone.
struct KRStreamingHook::State {
    Limits limits;
    std::unique_ptr<platform::LocalConnection::Listener> listener;
    platform::RunLoop loop;
    std::thread thread;
    std::map<uint64_t, Connection> clients;
    uint64_t nextClient = 1;
    std::atomic<size_t> buffered{0};
    std::weak_ptr<KRStreamingCommunication> engine;
    std::weak_ptr<State> self;

    // Runs `task` on the connection thread, from any thread, while the state lives.
    static void post(const std::weak_ptr<State>& state, std::function<void(State&)> task) {
        auto s = state.lock();
        if (!s) return;
        s->loop.perform([state, task = std::move(task)] {
            if (auto t = state.lock()) task(*t);
        });
    }
    void postToEngine(std::function<void(State&, KRStreamingCommunication&)> task) {
        auto e = engine.lock();
        if (!e) return;
        e->engineLoop().perform([state = self, task = std::move(task)] {
            auto s = state.lock();
            auto e = s ? s->engine.lock() : nullptr;
            if (e) task(*s, *e);
        });
    }

    void accept();
    void ready(uint64_t id, unsigned happened);
    void read(uint64_t id);
    void serve(uint64_t id);
    bool handle(uint64_t id, Connection& c, const platform::LocalMessage& message);
    void sendInfoOver(uint64_t id, const std::string& plist);
    // The client hears at its waitUntilDone that an open it asked for failed.
    static void reportOpen(const std::weak_ptr<State>& state, uint64_t id, const std::string& result);
    void waitUntilDone(uint64_t id);
    void receiveData(uint64_t id, Connection& c, const std::string& bytes);
    // The client's operation was answered elsewhere: its next messages run.
    void answered(uint64_t id, const platform::LocalMessage& reply);
    void send(uint64_t id, const platform::LocalMessage& message);
    bool makeRoomForOutput(uint64_t id, const platform::LocalMessage& message);
    void rewatch(uint64_t id);
    void checkBounds(uint64_t id);
    void countBuffered();
    void refuse(uint64_t id, const std::string& why);
    void drop(uint64_t id);
    KRStreamingCommunication::OutputCallback outputTo(uint64_t id);
};

namespace {

std::unique_ptr<KRStreamingHook>& shared() {
    static std::unique_ptr<KRStreamingHook> hook;
    return hook;
}

std::string bytes(size_t n) { return std::to_string(n) + " bytes"; }

}  // namespace

std::string KRStreamingHook::connectionName() { return kNamePrefix + platform::LocalConnection::loginName(); }

KRStreamingHook& KRStreamingHook::startConnector() {
    if (!shared()) shared() = startThread(connectionName());
    return *shared();
}

void KRStreamingHook::stopConnector() { shared().reset(); }

KRStreamingHook::KRStreamingHook() : state_(std::make_shared<State>()) { state_->self = state_; }

KRStreamingHook::~KRStreamingHook() { stop(); }

bool KRStreamingHook::isListening() const { return state_->listener != nullptr; }

size_t KRStreamingHook::bufferedBytes() const { return state_->buffered; }

std::unique_ptr<KRStreamingHook> KRStreamingHook::startThread(const std::string& name) {
    return startThread(name, Limits());
}

std::unique_ptr<KRStreamingHook> KRStreamingHook::startThread(const std::string& name, const Limits& limits) {
    std::unique_ptr<KRStreamingHook> hook(new KRStreamingHook());
    hook->communication_ = KRStreamingCommunication::create(KRStreamingCommunication::kConnectorName);
    hook->communication_->start();
    State& state = *hook->state_;
    state.limits = limits;
    state.engine = hook->communication_;
    hook->communication_->setOwnerFailureReport(
        [weak = std::weak_ptr<State>(hook->state_)](uint64_t id, const std::string& result) {
            State::reportOpen(weak, id, result);
        });
    std::string error;
    // A name already taken (another running instance): the endpoint stays silent.
    state.listener = platform::LocalConnection::listen(name, &error);
    if (!state.listener) return hook;
    const int fd = state.listener->descriptor();
    state.loop.watchDescriptor(fd, platform::RunLoop::Readable, [&state](int, unsigned) { state.accept(); });
    state.thread = std::thread([&state] {
        pthread_setname_np(pthread_self(), "Waiting for con");
        state.loop.run();
    });
    return hook;
}

void KRStreamingHook::stop() {
    State& state = *state_;
    if (state.thread.joinable()) {
        // Posted, so that a thread that has not begun to run its loop yet still stops.
        state.loop.perform([&state] { state.loop.stop(); });
        state.thread.join();
    }
    state.clients.clear();
    state.buffered = 0;
    state.listener.reset();
    if (communication_) {
        communication_->setOutputCallback(nullptr);
        communication_->stop();
    }
}

// ---- the connection thread ----

void KRStreamingHook::State::accept() {
    std::shared_ptr<platform::LocalConnection> client = listener->accept();
    if (!client) return;  // nobody waiting, or a peer of another user (dropped)
    client->setLargestIncomingFrame(limits.largestRequest);
    const uint64_t id = nextClient++;
    clients[id].link = std::move(client);
    rewatch(id);
}

// Reads while the client is not waiting for an answer; writes while output waits.
void KRStreamingHook::State::rewatch(uint64_t id) {
    auto it = clients.find(id);
    if (it == clients.end()) return;
    Connection& c = it->second;
    const bool reading = !c.busy && c.dataInEngine <= limits.dataInEngine;
    const unsigned wanted = (reading ? platform::RunLoop::Readable : 0u) |
                            (c.link->queuedBytes() > 0 ? platform::RunLoop::Writable : 0u);
    if (wanted == c.watching) return;
    if (c.watch) loop.unwatchDescriptor(c.watch);
    c.watch = 0;
    c.watching = wanted;
    if (wanted)
        c.watch = loop.watchDescriptor(c.link->descriptor(), wanted,
                                       [this, id](int, unsigned happened) { ready(id, happened); });
}

void KRStreamingHook::State::ready(uint64_t id, unsigned happened) {
    auto it = clients.find(id);
    if (it == clients.end()) return;
    if ((happened & platform::RunLoop::Writable) && !it->second.link->writeQueued()) return drop(id);
    if (it->second.watching & platform::RunLoop::Readable) {
        if (happened & (platform::RunLoop::Readable | platform::RunLoop::HangUp | platform::RunLoop::Error))
            return read(id);
    } else if (happened & (platform::RunLoop::HangUp | platform::RunLoop::Error)) {
        return drop(id);
    }
    rewatch(id);
}

void KRStreamingHook::State::read(uint64_t id) {
    platform::LocalConnection& link = *clients.at(id).link;
    if (link.readAvailable() == platform::LocalConnection::ReadResult::Closed) return drop(id);
    serve(id);
    checkBounds(id);
}

void KRStreamingHook::State::serve(uint64_t id) {
    for (auto it = clients.find(id); it != clients.end() && !it->second.busy; it = clients.find(id)) {
        platform::LocalMessage message;
        if (!it->second.link->nextMessage(message)) {
            const platform::LocalFrameDecoder& decoder = it->second.link->decoder();
            if (decoder.error() == "frame too large")
                return refuse(id, "A connector client sent a request larger than " + bytes(limits.largestRequest) +
                                      "; its connection was closed.");
            if (decoder.failed()) return drop(id);
            break;
        }
        if (!handle(id, it->second, message)) return drop(id);
    }
    rewatch(id);
}

void KRStreamingHook::State::countBuffered() {
    size_t all = 0;
    for (const auto& entry : clients) all += entry.second.heldWithEngine();
    buffered = all;
}

void KRStreamingHook::State::checkBounds(uint64_t id) {
    countBuffered();
    auto it = clients.find(id);
    const size_t own = it == clients.end() ? 0 : it->second.held();
    const size_t all = buffered;
    if (own > limits.clientBuffer)
        return refuse(id, "A connector client held more than " + bytes(limits.clientBuffer) +
                              " of unfinished input; its connection was closed.");
    if (all > limits.allBuffers)
        refuse(id, "The connector clients held more than " + bytes(limits.allBuffers) +
                       " of unfinished input together; the connection of the last was closed.");
}

void KRStreamingHook::State::send(uint64_t id, const platform::LocalMessage& message) {
    auto it = clients.find(id);
    if (it == clients.end()) return;
    // A client that stops reading is disconnected, not left with holes: output
    // with pieces missing (half an image) would look whole to it, while a
    // closed connection tells it at once that it lost what it asked for.
    if (!makeRoomForOutput(id, message)) return;
    switch (it->second.link->queue(message, limits.queuedOutput)) {
        case platform::LocalConnection::QueueResult::Queued: return rewatch(id);
        case platform::LocalConnection::QueueResult::Full:
            return refuse(id, "A connector client left more than " + bytes(limits.queuedOutput) +
                                  " of output unread; its connection was closed.");
        case platform::LocalConnection::QueueResult::Closed: return drop(id);
    }
}

// Output waiting for all clients together stays under its bound: the
// client that left the most unread goes first. False when that is `id`.
bool KRStreamingHook::State::makeRoomForOutput(uint64_t id, const platform::LocalMessage& message) {
    size_t incoming = 0;
    for (const std::string& part : message) incoming += part.size();
    for (;;) {
        size_t all = 0, most = 0;
        uint64_t slowest = 0;
        for (const auto& [other, c] : clients) {
            const size_t queued = c.link->queuedBytes();
            all += queued;
            if (queued > most) most = queued, slowest = other;
        }
        if (all + incoming <= limits.allQueuedOutput || slowest == 0) return true;
        const std::string why = "The connector clients left more than " + bytes(limits.allQueuedOutput) +
                                " of output unread together; the connection of the slowest reader (" + bytes(most) +
                                " unread) was closed.";
        platform::SystemLog::write(why);
        refuse(slowest, why);
        ::malloc_trim(0);  // what it held goes back to the system
        if (slowest == id) return false;
    }
}

void KRStreamingHook::State::answered(uint64_t id, const platform::LocalMessage& reply) {
    auto it = clients.find(id);
    if (it == clients.end()) return;
    it->second.busy = false;
    send(id, reply);
    serve(id);
}

void KRStreamingHook::State::refuse(uint64_t id, const std::string& why) {
    VQMessageCenter::addMessage(why);
    auto it = clients.find(id);
    if (it == clients.end()) return;
    // Told if it still reads; nothing waits for it.
    (void)it->second.link->queue({"refused", why}, SIZE_MAX);
    drop(id);
}

void KRStreamingHook::State::drop(uint64_t id) {
    auto it = clients.find(id);
    if (it == clients.end()) return;
    if (it->second.watch) loop.unwatchDescriptor(it->second.watch);
    std::shared_ptr<platform::LocalConnection> link = it->second.link;
    std::string rest = std::move(it->second.openLine);
    clients.erase(it);
    // Counted before the client can see its connection close, so that what
    // the endpoint says it holds never includes a client it let go.
    countBuffered();
    link->shutdown();
    // The client's input ends here: its unfinished line is a line of its own.
    // Then its callback goes (connectionDidDie), and a streamed block the
    // client left open is queued.
    postToEngine([id, rest = std::move(rest)](State&, KRStreamingCommunication& e) {
        if (!rest.empty()) e.receiveBytesFrom(id, rest + "\n");
        e.setOutputCallbackFor(id, nullptr);
    });
}

void KRStreamingHook::State::receiveData(uint64_t id, Connection& c, const std::string& data) {
    const size_t lastLF = data.rfind('\n');
    if (lastLF == std::string::npos) {
        c.openLine += data;
        return;
    }
    std::string lines = std::move(c.openLine);
    lines.append(data, 0, lastLF + 1);
    c.openLine.assign(data, lastLF + 1);
    const size_t n = lines.size();
    c.dataInEngine += n;
    postToEngine([id, n, lines = std::move(lines)](State& s, KRStreamingCommunication& e) {
        e.receiveBytesFrom(id, lines);
        post(s.self, [id, n](State& t) {
            auto it = t.clients.find(id);
            if (it == t.clients.end()) return;
            it->second.dataInEngine -= n;
            t.rewatch(id);
        });
    });
}

KRStreamingCommunication::OutputCallback KRStreamingHook::State::outputTo(uint64_t id) {
    return [state = self, id](const std::string& output) {
        post(state, [id, output](State& s) {
            for (size_t at = 0; at < output.size() && s.clients.count(id); at += kOutputPiece)
                s.send(id, {"sendOutputData", output.substr(at, kOutputPiece)});
        });
    };
}

bool KRStreamingHook::State::handle(uint64_t id, Connection& c, const platform::LocalMessage& message) {
    if (message.empty() || engine.expired()) return false;
    const std::string& operation = message[0];
    if (operation == "sendDataOver" && message.size() == 2) {
        receiveData(id, c, message[1]);
        return true;
    }
    if (operation == "temporaryDirectory" && message.size() == 1) {
        send(id, {"reply", VQDataApp::nameOfTempDirectory()});
        return true;
    }
    // The others are answered from another thread; the client's next messages wait.
    if (operation == "sendInfoOver" && message.size() == 2) {
        c.busy = true;
        sendInfoOver(id, message[1]);
        return true;
    }
    if (operation == "waitUntilDone" && message.size() == 1) {
        // The end of the client's input: a last line without its line feed
        // runs now, and its output is part of what the client waits for.
        if (!c.openLine.empty()) receiveData(id, c, "\n");
        c.busy = true;
        waitUntilDone(id);
        return true;
    }
    if (operation == "setCallback" && message.size() == 1) {
        c.busy = true;
        postToEngine([id](State& s, KRStreamingCommunication& e) {
            e.setOutputCallbackFor(id, s.outputTo(id));
            post(s.self, [id](State& t) { t.answered(id, {"reply"}); });
        });
        return true;
    }
    return false;
}

void KRStreamingHook::State::reportOpen(const std::weak_ptr<State>& state, uint64_t id, const std::string& result) {
    post(state, [id, result](State& s) {
        auto it = s.clients.find(id);
        if (it == s.clients.end()) return;
        if (result.rfind("error:", 0) == 0)
            it->second.openFailure = result;
        else
            it->second.openFailure.reset();
    });
}

void KRStreamingHook::State::sendInfoOver(uint64_t id, const std::string& plist) {
    const std::optional<platform::PropertyList> request =
        platform::PropertyListCodec::fromData(plist.data(), plist.size());
    const std::weak_ptr<State> state = self;
    // The open of a handed-over document is reported to this client.
    KRStreamingCommunication::ResultReport report = [state, id](const std::string& result) {
        reportOpen(state, id, result);
    };
    platform::RunLoop::main().perform([state, id, report, dictionary = request.value_or(platform::PropertyList())] {
        auto s = state.lock();
        auto e = s ? s->engine.lock() : nullptr;
        if (!e) return;
        e->sendInfoOver(dictionary, report, id);
        post(state, [id](State& t) { t.answered(id, {"reply"}); });
    });
}

// The engine reads what came before, the main thread runs what it queued,
// the output thread writes what that produced: then the answer, which names
// the failed open of a document the client handed over.
void KRStreamingHook::State::waitUntilDone(uint64_t id) {
    postToEngine([id](State& s, KRStreamingCommunication& e) {
        e.checkAndExecute();
        platform::RunLoop::main().perform([state = s.self, id] {
            auto t = state.lock();
            auto engine = t ? t->engine.lock() : nullptr;
            if (!engine) return;
            engine->emptyQueNow();
            engine->afterOutput([state, id] {
                post(state, [id](State& u) {
                    auto it = u.clients.find(id);
                    if (it == u.clients.end()) return;
                    platform::LocalMessage reply = {"reply", "yes"};
                    if (it->second.openFailure) reply.push_back(*it->second.openFailure);
                    it->second.openFailure.reset();
                    u.answered(id, reply);
                });
            });
        });
    });
}
