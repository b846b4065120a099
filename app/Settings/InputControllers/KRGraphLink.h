#pragma once
// A graph as the settings and the document's questions see it: its command
// list (by drawing-command number, by list index and by serial number), the
// selection of a command, and the style sheet's answers to the colour, line,
// font and label settings. The graph base answers it; it sits above the
// settings, which know graphs only through this class.
//
// The lookups answer command links; the graph base's own lookups of the same
// meaning answer its command class, so the two carry different names.
#include <cstdint>
#include <optional>

#include "app/Foundation/Utilities/Dependency/KRDependencyBase.h"

class KRCommandLink;
class KRStyleInputSource;
class VQDraggableViewsController;

class KRGraphLink : public KRDependencyBase {
public:
    // The drawing commands are the list from whereDrawingCommandsStart on.
    virtual int64_t numberOfDrawingCommands() const = 0;
    // The n-th drawing command (0 the first); none outside the list.
    virtual KRCommandLink* drawingCommandLinkNumber(int64_t n) const = 0;
    virtual KRCommandLink* commandLinkWithSerialNumber(int64_t serial) const = 0;
    // The whole list, style sheet and canvas included.
    virtual int64_t numberOfCommandsInList() const = 0;
    virtual KRCommandLink* commandLinkAtIndex(int64_t index) const = 0;
    // The drawing-command number of a command; none when it is not one of them.
    virtual std::optional<int64_t> locationOfDrawingCommand(const KRCommandLink* command) const = 0;
    // The list index of a command; none when absent.
    virtual std::optional<int64_t> numberOfCommand(const KRCommandLink* command) const = 0;
    virtual std::optional<int64_t> whereDrawingCommandsStart() const = 0;
    virtual void selectCommandLinkWithEvent(KRCommandLink* command) = 0;
    // The list model of the commands (copies and pastes of entries name it).
    virtual VQDraggableViewsController& commandController() = 0;
    // The style sheet's answers; none while the list is empty.
    virtual KRStyleInputSource* styleInputSource() const = 0;
};
