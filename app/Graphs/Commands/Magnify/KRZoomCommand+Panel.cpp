// The Magnify command's settings panel "Zoom Command" as a model: made on
// first use from a fresh twin whose controls the command takes over, and
// shown by its row while open.
#include "app/Graphs/Commands/Shared/KRSettingsPanelTwin.h"
#include "app/Graphs/Commands/Magnify/KRZoomCommand.h"

template class KRTwinPanelCommand<KRZoomCommand, KRDrawingCommand>;
