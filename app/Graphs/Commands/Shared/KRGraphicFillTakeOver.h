#pragma once
// Older documents kept a picture as the "Graphic" fill of a plot, function,
// histogram or bars; today an anchored image right before the command shows
// it. The command asks its graph for the image by the kind's name, and the
// image reads the fill from the command's list.
#include "platform/PropertyList/PropertyList.h"

class KRDrawingCommand;

// The command that takes an older "Graphic" fill over (the anchored image).
class KRGraphicFillTarget {
public:
    virtual ~KRGraphicFillTarget() = default;
    // Reads the fill of the older command's list `stored`, cropped by
    // `command`; false when nothing could be taken over.
    virtual bool readGraphicFillOf(const platform::PropertyList& stored, KRDrawingCommand& command) = 0;
};

class KRGraphicFillTakeOver {
public:
    // An older command's "Graphic" fill that names a file, as a new anchored
    // image right before that command (cropped by it); false when the fill
    // names no file.
    static bool extractGraphicFillForCommand(const platform::PropertyList& stored, KRDrawingCommand& command);
    // The same for the list a command keeps for its update: a fill that
    // became an image leaves it, any other stays to be written back.
    static void takeOverGraphicFill(platform::PropertyList& kept, KRDrawingCommand& command);
};
