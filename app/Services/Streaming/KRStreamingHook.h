#pragma once
// The connector endpoint: the named connection "AmbrelConnector-<login>"
// through which the connector tool finds the running application, and the
// streaming engine "Connector" that its requests feed.
//
// The connection is a platform::LocalConnection (a private Unix-domain
// socket whose every message is signed under a fresh secret written when
// the endpoint starts; peers of another user are dropped). Each message is
// a list of byte strings whose first names the operation:
//
//   sendInfoOver PLIST   the request dictionary as a property list; waits
//                        for the main thread, answers "reply"
//   sendDataOver BYTES   bytes for the engine's thread; no answer
//   temporaryDirectory   answers "reply" PATH (the application's temporary folder)
//   waitUntilDone        waits for the engine's thread, the main thread and
//                        the output thread; answers "reply" "yes"
//   setCallback          output goes to this client from now on; answers "reply"
//
// and output reaches the client as "sendOutputData" BYTES (in pieces of at
// most kOutputPiece bytes). A message of an unknown operation, a frame that
// fails its signature or its lengths, ends the client's connection without
// anything run. Each client's input and requests are its own: the output of
// what they ran goes to that client alone. When a client goes, its callback
// is dropped (and a streamed block it left open is queued as its last part);
// a last line it sent without a line feed runs at its waitUntilDone (or
// when it goes), answered to it.
//
// No client can hold up another. The connection thread never waits: an
// operation that needs another thread (sendInfoOver, waitUntilDone,
// setCallback) is handed on, and only that client's next messages wait for
// its answer. Everything sent to a client goes through its own outgoing
// queue, written as its socket takes it, so the output thread never waits
// for a client that stopped reading. Each client has its own input: its
// bytes reach the engine in whole lines, and its unfinished last line is
// ended with a line feed when it goes, so two clients' lines never join.
// What clients may make the program hold is bounded (Limits); a client past
// a bound is told why ("refused" TEXT), the message centre hears it, and its
// connection is closed.
//
// When another program holds the name, the endpoint stays silent: its
// engine exists, nothing reaches it, nothing is reported.
#include <cstddef>
#include <memory>
#include <string>

class KRStreamingCommunication;

class KRStreamingHook {
public:
    static constexpr const char* kNamePrefix = "AmbrelConnector-";
    static constexpr size_t kOutputPiece = size_t(16) << 20;

    // "AmbrelConnector-" and the user's login name.
    static std::string connectionName();
    // The program's endpoint, made once (later calls answer it).
    static KRStreamingHook& startConnector();
    // Stops the program's endpoint (its socket and secret go); at the program's end.
    static void stopConnector();
    // What clients may make the endpoint hold.
    struct Limits {
        // One message of a client (the tool sends its input in pieces of 64 KB).
        size_t largestRequest = size_t(8) << 20;
        // One client's received and unserved messages with its unfinished line.
        size_t clientBuffer = size_t(16) << 20;
        // The same for all clients together, with their data the engine has still to read.
        size_t allBuffers = size_t(64) << 20;
        // A client's data handed to the engine and not yet read: past it the
        // endpoint reads nothing more from the client until the engine caught up.
        size_t dataInEngine = size_t(4) << 20;
        // Output waiting for one client: an export is sent whole, so this is large.
        size_t queuedOutput = size_t(256) << 20;
        // Output waiting for all clients together: past it the client with the
        // most unread output (the slowest reader) is closed, and the log says so.
        size_t allQueuedOutput = size_t(512) << 20;
    };
    // An endpoint of its own under a name (tests, and startConnector).
    static std::unique_ptr<KRStreamingHook> startThread(const std::string& name);
    static std::unique_ptr<KRStreamingHook> startThread(const std::string& name, const Limits& limits);

    ~KRStreamingHook();
    KRStreamingHook(const KRStreamingHook&) = delete;
    KRStreamingHook& operator=(const KRStreamingHook&) = delete;

    // Whether the name was taken by this endpoint.
    bool isListening() const;
    // What the clients' received messages and unfinished lines hold now.
    size_t bufferedBytes() const;
    KRStreamingCommunication& communication() const { return *communication_; }
    // Stops the connection thread and the engine; safe on the main thread
    // while a client waits for it.
    void stop();

private:
    KRStreamingHook();
    struct Connection;
    struct State;
    std::shared_ptr<KRStreamingCommunication> communication_;
    std::shared_ptr<State> state_;
};
