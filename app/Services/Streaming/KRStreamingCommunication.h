#pragma once
// A streaming engine of the streamed command language. Text arrives as
// bytes on the engine's own thread (from standard input or the connector),
// is cut into lines and parsed into a queue under the queue lock, and is
// handed to the main thread, where a throttled timer executes the entries
// one by one against the focus: a document, a graph in it and at most one
// of a drawing command (or a setting inside it), a column or a variable,
// all held as serial numbers and looked up again at each use.
//
// Results never go back on the stream: each command line and its result
// text enter the result list that the debug window shows, and a failure
// ("error: ...") opens the window. Only "echo" texts and "output" exports
// reach the output, written in order on the engine's output thread. Each
// entry remembers the connection it came from (its owner); its output goes
// to that owner's callback when one is set, else to the output descriptor,
// so one connection never receives another's output.
//
// Threads: the engine's thread (reads, parses), the main thread (executes,
// owns every document) and the output thread. The queue lock guards the
// queue and everything the reader holds; a second lock the pending
// hand-over mark, so a burst of lines makes one hand-over.
#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/Services/Streaming/KRStreamingFocus.h"
#include "app/Services/Streaming/Reader/KRStreamingReader.h"

class AmbrelDocument;
class AmbrelColumn;
class DataDocumentDrawing;
class DataDocumentTable;
class DataDrawingCommand;
class KRGraphEntry;
class KRInputController;
class KRStreamingDebugWindow;
class KRVariable;
class VQCharacterArrayContainer;
namespace platform {
class PropertyList;
class RunLoop;
}

// A line of the result list: the raw command line and its result, each absent when missing.
struct KRStreamingResult {
    std::optional<std::string> command;
    std::optional<std::string> result;
    bool operator==(const KRStreamingResult&) const = default;
};

// A line of the table of what may be typed: "Command" (empty for a continuation) and "Reference".
struct KRStreamingHelpRow {
    std::string command;
    std::string reference;
    bool operator==(const KRStreamingHelpRow&) const = default;
};

class KRStreamingCommunication : public std::enable_shared_from_this<KRStreamingCommunication> {
public:
    using Bytes = std::string;
    // A block's bytes taken over from its buffer.
    using Lines = std::shared_ptr<VQCharacterArrayContainer>;
    // What receives output instead of the output descriptor (the connector client).
    using OutputCallback = std::function<void(const Bytes&)>;
    // A connection feeding the engine; 0 is the engine's own input.
    using Owner = uint64_t;
    static constexpr const char* kStandardInName = "standard in/out";
    static constexpr const char* kConnectorName = "Connector";

    // An engine named "standard in/out" or "Connector"; start() gives it its thread.
    static std::shared_ptr<KRStreamingCommunication> create(const std::string& name,
                                                            KRStreamingReader::Limits limits = {});
    ~KRStreamingCommunication();
    KRStreamingCommunication(const KRStreamingCommunication&) = delete;
    KRStreamingCommunication& operator=(const KRStreamingCommunication&) = delete;

    // ---- start-up and threads (KRStreamingCommunication+Threads.cpp) ----
    // The standard-input listener: one engine for the life of the program,
    // reading descriptor 0 and writing to descriptor 1; later calls answer it.
    static KRStreamingCommunication& startSTDIN();
    // The program's end: the standard-input engine stops (its output written first).
    static void stopSTDIN();
    // The engine's thread with its run loop; it observes "MBForceViewReset".
    void start();
    // Reads the descriptor on the engine's thread until it ends (the
    // descriptor stays the caller's). At the end of input the engine waits on.
    void connectToInput(int fd);
    // Output goes to the descriptor on the output thread, started here.
    void startOutput(int fd);
    // Stops the threads (the program's end, tests); output queued before is written first.
    void stop();
    const std::string& nameOfCommunication() const { return name_; }
    platform::RunLoop& engineLoop();
    bool inputEnded() const { return inputEnded_; }

    // ---- the engine's thread ----
    // Bytes received: buffered, then read (newDataAvailable). Any thread
    // that is the engine's, or a test's.
    void newDataAvailable(const Bytes& bytes) { receiveBytes(bytes); }
    void receiveBytes(std::string_view bytes) { receiveBytesFrom(0, bytes); }
    // Bytes of one connection: the entries read from them are its own. The
    // caller hands over whole lines, so no line joins two connections' bytes.
    void receiveBytesFrom(Owner owner, std::string_view bytes);
    void checkAndExecute();
    bool readAndExecute();
    // Runs on the engine's thread and waits (the connector's waitUntilDone).
    void waitUntilDoneWithInputQue();

    // ---- the main thread: hand-over and execution (KRStreamingCommunication.cpp) ----
    void somethingWasAddedToCommandStack();
    void performActions();
    bool popTheQue();
    // Every entry now, without the time budget, then focusChanged.
    void emptyQueNow();
    void addCommandResultShow(const std::optional<std::string>& raw, const std::optional<std::string>& result,
                              bool show);
    const std::vector<KRStreamingResult>& listOfCommandsAndResults() const { return results_; }
    size_t queueLength();
    // The keyword table: the command words of "focus on TYPE #" and "delete TYPE #" to command types.
    static const std::map<std::string, std::string>& commandTranslation();
    // The engine's time in seconds (the main loop's clock; tests may set their own).
    double now() const;
    void setClockForTesting(std::function<double()> clock) { clock_ = std::move(clock); }
    bool dataIsStreamed();
    bool currentlyReceivingData();

    // ---- output (KRStreamingCommunication+Output.cpp) ----
    // Queued to the output thread without waiting; in the order produced.
    void sendDataToOutput(Bytes bytes);
    // Waits until everything queued before has been written.
    void flushOutput();
    // Runs `then` once everything queued before has been written, without
    // waiting: on the output thread, or at once when there is none.
    void afterOutput(std::function<void()> then);
    // Sets (or with none removes) the output callback of the engine's own
    // input (owner 0).
    void setOutputCallback(OutputCallback callback) { setOutputCallbackFor(0, std::move(callback)); }
    // Sets (or with none removes) the callback of one owner. Removing it while
    // a streamed block that owner opened is open queues the block's last part,
    // under the queue lock.
    void setOutputCallbackFor(Owner owner, OutputCallback callback);

    // ---- the connector's request (KRStreamingCommunication+Connector.cpp) ----
    // {"Arguments": [strings]}: "-stream", "-file PATH", "-append LIST",
    // "-overwrite LIST", "-atomic" and the command lines after it. Main
    // thread. The open of the file reports its result text when it has run.
    using ResultReport = std::function<void(const std::string&)>;
    void sendInfoOver(const platform::PropertyList& request, ResultReport reportOpen = {}, Owner owner = 0);
    // Told (main thread) when an "open" line of a connection failed, with
    // the owner and the result text, so that the connection can say so.
    void setOwnerFailureReport(std::function<void(Owner, const std::string&)> report) {
        ownerFailure_ = std::move(report);
    }

    // ---- the focus (KRStreamingCommunication+Focus.cpp) ----
    const KRStreamingFocus& focus() const { return focus_; }
    static AmbrelDocument* documentWithSerialNumber(std::optional<int64_t> serial);
    AmbrelDocument* currentFile() const;
    KRGraphEntry* currentGraphEntry() const;
    DataDocumentDrawing* currentGraph() const;
    DataDrawingCommand* currentCommand() const;
    AmbrelColumn* currentColumn() const;
    KRVariable* currentVariable() const;
    void clearCommandFocus();
    // What "set" changes; notes whose keys the debug window shows.
    KRStreamingFocusController getFocusController();
    // The key list and the output names of the focus controller, built on demand.
    void updateInfoForCurrentKey();
    const std::optional<std::vector<std::string>>& listOfCurrentKeys() const { return currentKeys_; }
    const std::optional<std::vector<std::string>>& listOfAvailableOutput() const { return currentOutputs_; }
    void focusChanged();
    // A column by name or group path ("group/sub/name").
    static AmbrelColumn* columnWithNameInTable(const std::string& name, DataDocumentTable& table);
    // Revalidates the focus after the document reset its views (only while the debug window exists).
    void undoStreamEnded(const void* document);

    // ---- help and the debug window ----
    void setWhatIsAllowed();
    const std::vector<KRStreamingHelpRow>& listOfAvailableCommandsAndInfo() const { return help_; }
    // Made on first show; none before.
    KRStreamingDebugWindow* debugWindow() const { return debugWindow_.get(); }
    void showDebugWindow();

private:
    friend class KRStreamingDebugWindow;
    KRStreamingCommunication(std::string name, KRStreamingReader::Limits limits);

    // ---- hand-over ----
    void addedSomethingToCommandStackInThread();
    void scheduleTimer(double interval);
    double executionInterval();
    void record(const KRStreamingEntry& entry, const std::string& result, bool show) {
        addCommandResultShow(entry.raw, result, show);
    }
    void recordError(const KRStreamingEntry& entry, const std::string& result, bool show = true) {
        record(entry, result, show);
    }
    void execute(const KRStreamingEntry& entry);

    // ---- the commands it handles itself (KRStreamingCommunication+Commands.cpp) ----
    void handleOpen(const KRStreamingEntry& entry);
    void handleAppend(const KRStreamingEntry& entry);
    bool appendPlainNumbers(const KRStreamingEntry& entry, const Lines& taken, AmbrelDocument& document);
    void handleOverwrite(const KRStreamingEntry& entry);
    void handleClearUndo(const KRStreamingEntry& entry);
    void handleShow(const KRStreamingEntry& entry);
    std::optional<std::string> openPathFor(const std::string& file) const;
    // The columns a block names: the targets, or a refusal to record.
    struct BlockTargets {
        std::vector<AmbrelColumn*> columns;
        std::optional<std::string> refusal;
    };
    BlockTargets blockTargets(const std::string& list, DataDocumentTable& table, size_t limit);

    // ---- focus (KRStreamingCommunication+Focus.cpp) ----
    void handleFocusCommand(const KRStreamingEntry& entry);
    void focusOnGraphNumber(const KRStreamingEntry& entry, const std::string& text);
    void focusOnTargetCommand(const KRStreamingEntry& entry, DataDrawingCommand* target);
    void focusOnColumn(const KRStreamingEntry& entry, const std::string& text);
    void focusOnVariable(const KRStreamingEntry& entry, const std::string& text);
    void focusInside(const KRStreamingEntry& entry, const std::string& name, int32_t number);
    void focusOnTypedCommand(const KRStreamingEntry& entry, const std::string& type, const std::string& text);
    void setDocumentFocus(AmbrelDocument* document);
    void setCommandFocus(DataDrawingCommand* command);

    // ---- set (KRStreamingCommunication+Set.cpp) ----
    void handleSetCommand(const KRStreamingEntry& entry);
    void setVariableKey(const KRStreamingEntry& entry, KRVariable& variable, const std::string& key,
                        const std::string& value);
    void setSetting(const KRStreamingEntry& entry, KRInputController& setting, const std::string& value);
    bool setLineStyle(const KRStreamingEntry& entry, KRInputController& setting, const std::string& value);
    void setCommandSelector(const KRStreamingEntry& entry, KRInputController& setting, const std::string& value);
    void setColumnSelector(const KRStreamingEntry& entry, KRInputController& setting, const std::string& value);
    void setAxisSelector(const KRStreamingEntry& entry, KRInputController& setting, const std::string& value);

    // ---- new, delete, add and output (KRStreamingCommunication+New.cpp, +Delete.cpp, +Output.cpp) ----
    void handleNewCommand(const KRStreamingEntry& entry);
    bool newColumnOrVariable(const KRStreamingEntry& entry, const std::string& w, const std::string& W);
    void focusOnCreatedCommand(DataDrawingCommand* command);
    void handleDeleteCommand(const KRStreamingEntry& entry);
    void deleteCommandAt(const KRStreamingEntry& entry, DataDocumentDrawing& graph, int64_t index,
                         const char* removed, const char* refused);
    void deleteColumn(const KRStreamingEntry& entry, const std::string& text);
    void handleAddCommand(const KRStreamingEntry& entry);
    void handleOutputCommand(const KRStreamingEntry& entry);

    std::string name_;
    std::function<double()> clock_;

    // The queue and the reader, under the queue lock.
    std::mutex accessToCommandStack_;
    KRStreamingReader reader_;
    KRStreamingQueue commandStack_;
    // Whose bytes the reader holds, and who opened the block it has open.
    Owner readerOwner_ = 0;
    Owner blockOwner_ = 0;
    std::mutex addedSomethingLock_;
    bool waitingForCallbackToMoveEntries_ = false;

    // Main thread.
    Owner executingFor_ = 0;  // the owner of the entry being executed
    std::function<void(Owner, const std::string&)> ownerFailure_;
    double lastTimeFinished_ = -std::numeric_limits<double>::infinity();
    bool waitingForWorker_ = false;
    uint64_t timerToken_ = 0;
    std::vector<KRStreamingResult> results_;
    std::vector<KRStreamingHelpRow> help_;
    KRStreamingFocus focus_;
    std::optional<std::vector<std::string>> currentKeys_, currentOutputs_;
    // Whose keys the debug window's key tables show.
    struct KeysShownFor {
        int64_t command = KRStreamingFocus::kNone;
        int64_t column = KRStreamingFocus::kNone;
        int64_t variable = KRStreamingFocus::kNone;
    } keysShownFor_;
    std::unique_ptr<KRStreamingDebugWindow> debugWindow_;

    // Threads.
    struct Threads;
    std::unique_ptr<Threads> threads_;
    std::mutex outputLock_;
    std::map<Owner, OutputCallback> outputCallbacks_;
    int outputFd_ = -1;
    std::atomic<bool> inputEnded_{false};
};
