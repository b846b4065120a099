#pragma once
// A command's settings panel is the views of its named inputs: a fresh
// twin's views move over input by input, and let go the same way.
class DataDrawingCommand;
class KRInputController;

void KRMoveInputViews(DataDrawingCommand& to, const DataDrawingCommand& from);
void KRDisconnectInputViews(DataDrawingCommand& command);
// Fresh controls for a twin's input: a pop-up for a menu, a field for a
// number, point or text; other kinds keep none.
void KRGiveInputViews(KRInputController& input);
void KRGiveInputViews(DataDrawingCommand& twin);
