// The polar style sheet's settings panel "Style Definitions Polar" as a
// model: made on first use from a fresh twin whose controls the command
// takes over, and shown by its row while open.
#include "app/Graphs/Polar/Commands/KRStyleSettingsPolar.h"

#include "app/Graphs/Commands/Shared/KRSettingsPanelTwin.h"

template class KRTwinPanelCommand<KRStyleSettingsPolar, KRStyleSettings>;
