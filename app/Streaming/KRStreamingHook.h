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
// anything run. When the client whose callback is set goes, the callback is
// dropped (and a streamed block it left open is queued as its last part).
//
// When another program holds the name, the endpoint stays silent: its
// engine exists, nothing reaches it, nothing is reported.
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
    // An endpoint of its own under a name (tests, and startConnector).
    static std::unique_ptr<KRStreamingHook> startThread(const std::string& name);

    ~KRStreamingHook();
    KRStreamingHook(const KRStreamingHook&) = delete;
    KRStreamingHook& operator=(const KRStreamingHook&) = delete;

    // Whether the name was taken by this endpoint.
    bool isListening() const;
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
