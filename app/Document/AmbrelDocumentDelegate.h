#pragma once
// What a program that embeds a document answers (the embedding interface's
// controller): its undo manager, vetoes of interactive changes, the change
// reports of drawing commands it asks for, and the animation start and stop.
// The document asks only for the operations the delegate answers; each has
// a fixed answer without a delegate.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/PropertyList/PropertyList.h"
#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQRect.h"
#include "shared/Support/Misc/Container/VQColor.h"

namespace platform {
class Menu;
class UndoManager;
}  // namespace platform
class AmbrelDocument;
class KRCommandLink;
class KRGraphLink;
class KRVariableLink;

enum class AmbrelDocumentDelegateOperation {
    UndoManager,
    AllowInteractiveChangeForCommand,
    AllowInteractiveChangeForVariable,
    AllowUserToChangeVariable,
    ShouldReportChange,
    ReportChange,
    ShouldDisplayLoop,
    AnimationStarted,
    AnimationStopped,
    AllowCheckHitTesting,
    AllowContextMenu,
    AllowCropInAxis,
    ModifyContextMenu,
    // The graph-side questions of KREmbeddingGraphHooks.
    InterceptMouseDown,
    CheckHitInCommand,
    HandleClickInCommand,
    HandleClickInBackground,
    DrawOverlay,
    PrintTimingResults,
    AllowTrackingAreaForAxis,
    CanAddCommandInteractively,
    MagnifierBackground,
};

class AmbrelDocumentDelegate {
public:
    virtual ~AmbrelDocumentDelegate() = default;
    virtual bool answersDelegateOperation(AmbrelDocumentDelegateOperation operation) const = 0;

    virtual platform::UndoManager* undoManager() { return nullptr; }
    virtual bool allowInteractiveChangeInControllerForCommandInfo(AmbrelDocument& document, KRCommandLink& command,
                                                                  const platform::PropertyList& info) {
        return true;
    }
    virtual bool allowInteractiveChangeInControllerForVariable(AmbrelDocument& document, KRVariableLink& variable) {
        return true;
    }
    virtual bool allowUserToChangeVariable(KRVariableLink& variable) { return true; }
    virtual bool shouldReportChangeInControllerForCommand(AmbrelDocument& document, KRCommandLink& command) {
        return false;
    }
    virtual void reportChangeInControllerForCommandInfo(AmbrelDocument& document, KRCommandLink& command,
                                                        const platform::PropertyList& info) {}
    virtual bool shouldDisplayLoop(AmbrelDocument& document) { return false; }
    virtual void animationStartedForDocument(AmbrelDocument& document) {}
    virtual void animationStoppedForDocument(AmbrelDocument& document) {}
    // The pointer on a graph: clicks tested against commands, the context
    // menu, and cropping an axis interactively.
    virtual bool allowCheckHitTestingForCommands() { return true; }
    virtual bool allowContextMenu() { return true; }
    virtual bool allowCropInAxis(bool xAxis, int64_t axis) { return true; }
    virtual void modifyContextMenu(platform::Menu& menu) {}
    // A press on a graph's view before the graph sees it (true: taken); the
    // commands the delegate looks at first, and presses on them and in an
    // axes region that no command took (true: taken).
    virtual bool handleMouseDown(const platform::PropertyList& event) { return false; }
    virtual bool checkForHitInCommand(KRCommandLink& command) { return false; }
    virtual bool handleMouseClickInAtPointHitInfo(KRCommandLink& command, _Point2D point,
                                                  const platform::PropertyList& hitInfo) {
        return false;
    }
    virtual bool handleMouseClickInBackgroundHitInfo(const platform::PropertyList& clickInfo) { return false; }
    virtual void drawOverlayForRect(const VQRect& rect) {}
    virtual bool shouldPrintTimingResults() const { return false; }
    virtual bool allowAddingTrackingAreaForAxisTypeAxisNumber(int type, int64_t number) { return true; }
    virtual bool canAddDrawingCommandInteractively(const std::string& type) { return true; }
    virtual std::optional<VQColor> backgroundColorMagnificationWindowFor(KRGraphLink& graph) { return std::nullopt; }
};
