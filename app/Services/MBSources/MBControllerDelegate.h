#pragma once
// What a host may answer for an embedding controller. The protocol is
// informal: the controller sends a question or notice only when answers()
// says the delegate has it (asked each time); otherwise the default listed
// with the controller's hook applies. Whether the delegate answers
// "undoManager" also stands for the host's support of undo.
#include <optional>
#include <string>

#include "platform/PropertyList/PropertyList.h"
#include "shared/Classes/VQRect.h"

namespace platform {
class Menu;
class UndoManager;
}  // namespace platform
class MBController;
class MBVariable;

class MBControllerDelegate {
public:
    virtual ~MBControllerDelegate() = default;
    virtual bool answers(const std::string& callback) const = 0;

    virtual platform::UndoManager* undoManagerForMB(MBController&) { return nullptr; }
    virtual platform::UndoManager* undoManager() { return nullptr; }
    virtual void animationStarted(MBController&) {}
    virtual void animationStopped(MBController&) {}
    virtual bool allowChangeInVariable(MBController&, MBVariable*) { return true; }
    virtual bool allowChangeInCommandFullInformation(MBController&) { return true; }
    virtual bool allowChangeInCommand(MBController&) { return true; }
    virtual bool catchUserClickInBackgroundWithClickInfo(const platform::PropertyList& info) { return false; }
    virtual bool allowContextMenu(MBController&) { return true; }
    virtual void modifyContextMenu(MBController&, platform::Menu&) {}
    virtual bool interceptMouseDown(MBController&, const platform::PropertyList& event) { return false; }
    virtual void drawOverlayForRect(MBController&, const VQRect&) {}
    virtual bool allowCommandChanges(MBController&) { return true; }
    virtual bool allowAxisChanges(MBController&) { return true; }
    virtual bool allowInteractiveCropInXAxis(MBController&, int64_t axis) { return true; }
    virtual bool allowInteractiveCropInYAxis(MBController&, int64_t axis) { return true; }
    // A click on a picture's content ("catchUserClickInDrawingContent:clickInfo:"); yes takes it.
    virtual bool catchUserClickInDrawingContent(const platform::PropertyList& content,
                                                const platform::PropertyList& clickInfo) {
        return false;
    }
    // "allowContextMenuFor:": a notice before a context menu of a view of the host's.
    virtual void allowContextMenuFor(MBController&) {}
};
