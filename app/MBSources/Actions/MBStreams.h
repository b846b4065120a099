#pragma once
// What a wrapper asks of its controller around a change: the undo stream and
// change event brackets (passed to the document unless the controller is
// restoring a state). Wrappers hold it weakly: a controller that went away
// brackets nothing.
class MBStreams {
public:
    virtual ~MBStreams() = default;
    virtual void startingAnUndoStream() = 0;
    virtual void endingAnUndoStream() = 0;
    virtual void startingAChangeEvent() = 0;
    virtual void endingAChangeEvent() = 0;
};
