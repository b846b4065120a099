/*
 * Serves a named local connection on a thread of its own and feeds what clients send to a
 * streaming engine. The listener's watch calls accept(), which gives each client a watch that
 * calls read(); read() passes whole messages to handle(), and a false from there ends in drop().
 * Handling then moves work to the engine's loop or the main thread, and output returns through a
 * callback set on the engine. The client table has no lock: the connection thread alone uses it
 * while it runs, and stop() clears it only after joining that thread.
 */
#include "app/Streaming/KRStreamingHook.h"

#include <pthread.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "app/Application/VQDataApp.h"
#include "app/Streaming/KRStreamingCommunication.h"
#include "platform/LocalConnection/LocalConnection.h"
#include "platform/PropertyList/PropertyList.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Threads/Thread.h"

struct KRStreamingHook::Connection {
    std::shared_ptr<platform::LocalConnection> link;
    platform::RunLoop::Token watch = 0;
};

// What the connection thread works with; shared so that the engine's output
// callback can outlive nothing it points to.
struct KRStreamingHook::State {
    std::unique_ptr<platform::LocalConnection::Listener> listener;
    platform::RunLoop loop;
    std::thread thread;
    // Set by the connection thread once its loop has returned; stop() polls it while it keeps the
    // main loop turning.
    std::atomic<bool> finished{false};
    // Keyed by the raw address, which stays valid because the entry's own link owns the
    // connection.
    std::map<platform::LocalConnection*, Connection> clients;
    // The client whose callback receives output (connection thread only).
    platform::LocalConnection* callbackConnection = nullptr;
    // Weak, because the hook owns the engine; when the lock fails, handle() answers false and the
    // client is dropped.
    std::weak_ptr<KRStreamingCommunication> engine;

    void accept();
    void read(platform::LocalConnection* client);
    bool handle(const std::shared_ptr<platform::LocalConnection>& client, const platform::LocalMessage& message);
    void drop(platform::LocalConnection* client);
};

namespace {

std::unique_ptr<KRStreamingHook>& shared() {
    static std::unique_ptr<KRStreamingHook> hook;
    return hook;
}

// The main loop runs the call; a loop that stops first answers false.
bool onMainThread(const std::function<void()>& task) { return platform::RunLoop::main().performAndWait(task); }

}  // namespace

std::string KRStreamingHook::connectionName() { return kNamePrefix + platform::LocalConnection::loginName(); }

KRStreamingHook& KRStreamingHook::startConnector() {
    // The hook is kept even when the name was taken, so later calls do not try to listen again
    // until stopConnector() has cleared it.
    if (!shared()) shared() = startThread(connectionName());
    return *shared();
}

void KRStreamingHook::stopConnector() { shared().reset(); }

KRStreamingHook::KRStreamingHook() : state_(std::make_shared<State>()) {}

KRStreamingHook::~KRStreamingHook() { stop(); }

bool KRStreamingHook::isListening() const { return state_->listener != nullptr; }

// The engine starts before the name is opened, so the first client already finds it. When the name
// is taken, the hook comes back with an engine but no thread, and isListening() answers false.
std::unique_ptr<KRStreamingHook> KRStreamingHook::startThread(const std::string& name) {
    std::unique_ptr<KRStreamingHook> hook(new KRStreamingHook());
    hook->communication_ = KRStreamingCommunication::create(KRStreamingCommunication::kConnectorName);
    hook->communication_->start();
    State& state = *hook->state_;
    state.engine = hook->communication_;
    std::string error;
    // A name already taken (another running instance): the endpoint stays silent.
    state.listener = platform::LocalConnection::listen(name, &error);
    if (!state.listener) return hook;
    const int fd = state.listener->descriptor();
    // The watch and the thread hold State by reference. That holds because the hook owns State and
    // its destructor calls stop(), which joins the thread before State can go.
    state.loop.watchDescriptor(fd, platform::RunLoop::Readable, [&state](int, unsigned) { state.accept(); });
    state.thread = std::thread([&state] {
        pthread_setname_np(pthread_self(), "Waiting for con");
        state.loop.run();
        state.finished = true;
    });
    return hook;
}

void KRStreamingHook::stop() {
    State& state = *state_;
    if (state.thread.joinable()) {
        // Posted, so that a thread that has not begun to run its loop yet still stops.
        state.loop.perform([&state] { state.loop.stop(); });
        // A client may be waiting for the main thread right now: keep it turning.
        if (platform::RunLoop::main().isLoopThread() || platform::Thread::isMainThread())
            while (!state.finished) platform::RunLoop::main().runOnce(std::chrono::milliseconds(5));
        // After this the connection thread is gone, so the clients and the listener can be
        // released without a lock.
        state.thread.join();
    }
    state.clients.clear();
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
    // Taken before the move below, which leaves `client` empty.
    platform::LocalConnection* key = client.get();
    Connection& c = clients[key];
    c.link = std::move(client);
    c.watch = loop.watchDescriptor(key->descriptor(), platform::RunLoop::Readable,
                                   [this, key](int, unsigned) { read(key); });
}

void KRStreamingHook::State::read(platform::LocalConnection* key) {
    auto it = clients.find(key);
    if (it == clients.end()) return;
    // This copy keeps the connection alive until read() returns, even after drop() has erased the
    // table's entry.
    std::shared_ptr<platform::LocalConnection> client = it->second.link;
    if (client->readAvailable() != platform::LocalConnection::ReadResult::Progress) return drop(key);
    platform::LocalMessage message;
    // One wake-up may bring several messages, and all that are complete are handled in order. A
    // reply that cannot be sent counts as false too and ends the client.
    while (client->nextMessage(message))
        if (!handle(client, message)) return drop(key);
    // Looked at after the loop, so messages taken before the bad frame have already been handled.
    if (client->decoder().failed()) drop(key);
}

// A key no longer in the table is ignored. The watch goes first, while the connection that owns
// the descriptor is still there.
void KRStreamingHook::State::drop(platform::LocalConnection* key) {
    auto it = clients.find(key);
    if (it == clients.end()) return;
    loop.unwatchDescriptor(it->second.watch);
    if (callbackConnection == key) {
        // connectionDidDie: the client that received output has gone.
        callbackConnection = nullptr;
        if (auto e = engine.lock()) e->setOutputCallback(nullptr);
    }
    it->second.link->shutdown();
    clients.erase(it);
}

// True keeps the client, false makes read() drop it. Each operation also demands its exact number
// of parts, so a known name with a missing or extra argument falls through to the final false.
bool KRStreamingHook::State::handle(const std::shared_ptr<platform::LocalConnection>& client,
                                    const platform::LocalMessage& message) {
    auto e = engine.lock();
    if (message.empty() || !e) return false;
    const std::string& operation = message[0];
    if (operation == "sendDataOver" && message.size() == 2) {
        KRStreamingCommunication* raw = e.get();
        // The bytes are copied into the task, because it may run after read() has reused or
        // released the message.
        e->engineLoop().perform([raw, bytes = message[1]] { raw->newDataAvailable(bytes); });
        return true;
    }
    if (operation == "sendInfoOver" && message.size() == 2) {
        const std::optional<platform::PropertyList> request =
            platform::PropertyListCodec::fromData(message[1].data(), message[1].size());
        // A request that does not decode goes on as a default property list, and the client still
        // gets its reply.
        const platform::PropertyList dictionary = request.value_or(platform::PropertyList());
        // Capturing by reference works because this thread waits here until the main loop has run
        // the call or stopped.
        onMainThread([&] { e->sendInfoOver(dictionary); });
        return client->send({"reply"});
    }
    if (operation == "temporaryDirectory" && message.size() == 1)
        return client->send({"reply", VQDataApp::nameOfTempDirectory()});
    if (operation == "waitUntilDone" && message.size() == 1) {
        // The order follows the work: the engine's input first, then what is queued for the main
        // thread, then the output. The reply goes out last, so the client receives it after all
        // three steps.
        e->waitUntilDoneWithInputQue();
        onMainThread([&] { e->emptyQueNow(); });
        e->flushOutput();
        return client->send({"reply", "yes"});
    }
    if (operation == "setCallback" && message.size() == 1) {
        // The latest client to ask gets the output. An earlier one stays connected, and its later
        // drop() leaves the callback alone because the key no longer matches.
        callbackConnection = client.get();
        // A strong pointer here would keep a dropped client alive inside the engine's callback;
        // with a weak one, output for a client that has gone is discarded.
        std::weak_ptr<platform::LocalConnection> to = client;
        e->setOutputCallback([to](const std::string& bytes) {
            auto link = to.lock();
            if (!link) return;
            // A piece is 16 MiB, so a 40 MiB block leaves as 16, 16 and 8, and an empty block
            // sends nothing. A failed send abandons the rest of the block.
            for (size_t at = 0; at < bytes.size(); at += kOutputPiece)
                if (!link->send({"sendOutputData", bytes.substr(at, kOutputPiece)})) return;
        });
        return client->send({"reply"});
    }
    return false;
}
