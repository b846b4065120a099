// The controller as a host's delegate: the selectors of the embedding
// protocol it answers itself, each with its fixed answer.
#include <algorithm>
#include <array>
#include <string_view>

#include "app/Services/MBSources/MBController.h"

namespace {

constexpr std::array<std::string_view, 19> kAnswered = {
    "undoManager",
    "undoManagerForMB:",
    "animationStarted:",
    "animationStopped:",
    "ambrel:allowChangeInVariable:",
    "ambrel:allowChangeInCommand:fullInformation:",
    "ambrel:allowChangeInCommand:",
    "catchUserClickInBackgroundWithClickInfo:",
    "catchUserClickInDrawingContent:clickInfo:",
    "ambrelAllowContextMenu:",
    "ambrel:modifyContextMenu:",
    "ambrel:interceptMouseDown:",
    "ambrel:drawOverlayForRect:",
    "ambrelAllowCommandChanges:",
    "ambrelAllowAxisChanges:",
    "ambrel:allowInteractiveCropInXAxis:",
    "ambrel:allowInteractiveCropInYAxis:",
    "allowContextMenuFor:",
    "MBerrorCallback:",
};

}  // namespace

bool MBController::answers(const std::string& callback) const {
    return std::find(kAnswered.begin(), kAnswered.end(), callback) != kAnswered.end();
}
