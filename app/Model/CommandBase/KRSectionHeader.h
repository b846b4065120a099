#pragma once
// The header line of a section of a kind's settings panel (KRSection): its
// triangle, right while closed and down while open, sending the section's
// action to the command (its togglePanelSection: by default), the triangle
// read out by the section's name; and its title beside it where the lines'
// titles begin. The panel builder draws the layout's sections with it; a
// kind whose own rows open and close as sections (a plots row's card) draws
// their headings with it too.
class DataDrawingCommand;
struct KRPanelEntry;
namespace platform {
class View;
}  // namespace platform

// The header at the height `y` of the area, as wide as the area.
void KRAddSectionHeader(DataDrawingCommand& command, platform::View& area, const KRPanelEntry& section, double y);
// The header's height.
double KRSectionHeaderHeight();
