#pragma once
// A command's settings panel is the views of its named inputs: a fresh
// twin's views move over input by input, and let go the same way.
class DataDrawingCommand;

void KRMoveInputViews(DataDrawingCommand& to, const DataDrawingCommand& from);
void KRDisconnectInputViews(DataDrawingCommand& command);
