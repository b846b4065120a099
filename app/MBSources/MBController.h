#pragma once
// The object through which a host program embeds one document: it makes or
// loads the document, keeps it for its own life, writes it, hands out one
// wrapper per column, and answers the document's delegate questions (the
// undo manager) for the host. Made with create…(); held by shared_ptr, so
// that calls recorded on other threads can find it or learn that it went.
//
// Threads. The document lives on the main thread. A change called elsewhere
// is recorded (the controller's own list or its wrapper's); sync() commits
// what was recorded and schedules one replay on the main run loop, where
// column wrappers replay first and the controller's own calls last. Reads
// called elsewhere are refused with a report and a neutral answer.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "app/Document/AmbrelDocumentDelegate.h"
#include "app/MBSources/Actions/MBActionList.h"
#include "app/MBSources/Actions/MBControllerLink.h"
#include "app/MBSources/Actions/MBErrorChannel.h"
#include "platform/PropertyList/PropertyList.h"

namespace platform {
class UndoManager;
}
class AmbrelColumn;
class DataDocumentDrawingGraph;
class DataDrawingCommand;
class KRDrawingView;
class KRCommandLink;
class MBCommand;
class KRVariable;
class MBDataColumn;
class MBVariable;

class MBController : public AmbrelDocumentDelegate,
                     public MBControllerLink,
                     public std::enable_shared_from_this<MBController> {
public:
    // An empty document: one graph with its default commands and the column "#".
    static std::shared_ptr<MBController> createEmpty();
    // None for an empty path (silently) or a document that cannot be read (reported).
    static std::shared_ptr<MBController> controllerWithContentsOfFile(const std::string& path);
    ~MBController() override;
    MBController(const MBController&) = delete;
    MBController& operator=(const MBController&) = delete;

    // The document of the bundle's "Contents/<folder>/<name>", searched in the
    // folders "Ambrel", "Library/Ambrel", "Resources/Ambrel", "Library",
    // "Resources"; a name without extension gets ".ambrl". None, reported, when no folder has it.
    static std::optional<std::string> resolveScriptNameInBundle(const std::string& name);
    static std::shared_ptr<MBController> controllerWithFileInBundle(const std::string& name);
    bool overwriteWithScriptFileInBundle(const std::string& name);

    AmbrelDocument& document() { return *data_; }
    // Replaces the document by the package at `path` (none: a new empty one).
    // Every wrapper handed out before is detached. False, reported, when it
    // cannot be read; the old document then stays.
    bool replaceWithFile(const std::optional<std::string>& path);
    // Writes a copy; a path that does not end in ".ambrl" gets it added.
    bool writeToPath(const std::string& path, std::string* error = nullptr);

    platform::PropertyList propertyListForCommandsAndVariables();
    // The document takes commands and variables from the list; the undo steps of the old ones go.
    void restoreCommandsAndVariablesFromPropertyList(const platform::PropertyList& list);
    void clearUndoActions();

    // ---- the host's view ----
    // The current graph draws into the view (none unbinds it); a view bound
    // before is emptied. Replacing the document moves the view to the new
    // document's current graph. The view is the host's: it must outlive its binding.
    void setDrawingView(KRDrawingView* view);
    // The view of the document's current graph.
    KRDrawingView* drawingView();
    void setHideBackground(bool flag);

    // ---- restoring and the change streams ----
    void startingRestore();
    void endingRestore();
    void startingAnUndoStream() override;
    void endingAnUndoStream() override;
    void startingAChangeEvent() override;
    void endingAChangeEvent() override;

    // ---- the undo manager of the embedding ----
    // The host's delegate's, when it gives one; else the controller's own, made on first need.
    platform::UndoManager* undoManager() override;
    void setUndoManagerSource(std::function<platform::UndoManager*()> source) { undoSource_ = std::move(source); }
    bool answersDelegateOperation(AmbrelDocumentDelegateOperation operation) const override;

    // ---- columns ----
    // The one wrapper of a column of this document; none for none.
    std::shared_ptr<MBDataColumn> columnFrom(AmbrelColumn* column) override;
    int64_t numberOfDataColumns();
    std::shared_ptr<MBDataColumn> dataColumnAtIndex(int64_t index);
    std::shared_ptr<MBDataColumn> columnWithName(const std::string& name);
    // Recorded off the main thread.
    void removeDataColumn(const std::shared_ptr<MBDataColumn>& column);
    void redrawNow();
    size_t cachedColumnCount();

    // ---- drawing commands ----
    // The one wrapper of a command of this document; none for none.
    std::shared_ptr<MBCommand> commandFrom(DataDrawingCommand* command);
    int64_t numberOfDrawingCommands();
    // The command at a position of the current graph's list; none outside it.
    std::shared_ptr<MBCommand> drawingCommand(int64_t index);
    // Recorded off the main thread.
    void removeDrawingCommand(const std::shared_ptr<MBCommand>& command);
    size_t cachedCommandCount();

    // ---- variables ----
    // The one wrapper of a variable of this document; none for none or another document's.
    std::shared_ptr<MBVariable> variableFrom(KRVariable* variable);
    int64_t numberOfVariables();
    std::shared_ptr<MBVariable> variableNumber(int64_t index);

    // ---- the action queue ----
    static bool runningInMainThread();
    // Commits what every thread recorded so far; schedules at most one replay. Any thread.
    void sync();
    // The main-thread replay step.
    void syncControllerOnMainThread();
    // A call that counts as committed: it runs at the next replay a sync schedules.
    void addStreamingCall(std::function<void()> call) { lists_.waitingToBeApplied().record(std::move(call)); }
    // Runs `work` on the main thread after everything committed before it,
    // and hands its result back to the waiting caller. Any thread.
    template <class F>
    auto fullySyncAndCall(F work) -> decltype(work()) {
        using R = decltype(work());
        auto self = shared_from_this();
        if constexpr (std::is_void_v<R>) {
            runOnMainAndWait([self, &work] {
                self->syncControllerOnMainThread();
                work();
            });
        } else {
            std::optional<R> result;
            runOnMainAndWait([self, &work, &result] {
                self->syncControllerOnMainThread();
                result.emplace(work());
            });
            return result ? std::move(*result) : R{};
        }
    }

    // A text for debugging: the view, the columns, variables and commands by index.
    std::string description();

    // ---- errors ----
    static void errorMessage(const std::string& text) { MBErrorChannel::errorMessage(text); }
    static void setErrorCallbackDelegate(MBErrorCallback* callback) { MBErrorChannel::setErrorCallbackDelegate(callback); }

private:
    MBController();
    void observe();
    void disconnectAndDeleteData();
    void removedDataColumn(const AmbrelColumn* column);
    void removedDrawingCommand(const KRCommandLink* command);
    void adopt(std::unique_ptr<AmbrelDocument> document);
    DataDocumentDrawingGraph* currentGraphView();
    static void runOnMainAndWait(const std::function<void()>& task);
    // Takes out of a cache, under the lock, the wrapper that matches (none when none does).
    template <class Map, class Matches>
    typename Map::mapped_type takeCached(Map& cache, Matches matches) {
        std::lock_guard<std::mutex> guard(accessLock_);
        for (auto it = cache.begin(); it != cache.end(); ++it)
            if (matches(*it->second)) {
                auto wrapper = it->second;
                cache.erase(it);
                return wrapper;
            }
        return nullptr;
    }

    std::unique_ptr<AmbrelDocument> data_;
    KRDrawingView* drawingView_ = nullptr;
    std::unique_ptr<platform::UndoManager> localUndoManager_;
    std::function<platform::UndoManager*()> undoSource_;
    std::mutex accessLock_;
    std::map<int64_t, std::shared_ptr<MBDataColumn>> columnsThatHaveBeenCreated_;
    std::map<int64_t, std::shared_ptr<MBCommand>> commandsThatHaveBeenCreated_;
    std::map<int64_t, std::shared_ptr<MBVariable>> variablesThatHaveBeenCreated_;
    bool isWaitingForSync_ = false;
    bool currentlySettingState_ = false;
    MBActionLists lists_;
};
