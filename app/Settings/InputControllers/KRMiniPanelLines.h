#pragma once
// The compact views shown in the mini panel: one line per setting, its name
// at the left and its control right of it, the lines stacked from the top.
// A line whose control is hidden shows no name either, so a control that a
// choice hides leaves an empty line.
#include <memory>
#include <string>
#include <vector>

namespace platform {
class View;
}

namespace KRMiniPanelLines {
inline constexpr double kLineHeight = 24;
inline constexpr double kNameWidth = 76;
inline constexpr double kControlWidth = 132;
inline constexpr double kMargin = 6;
// A line's width: the margins, the name and the control.
inline constexpr double kWidth = kMargin + kNameWidth + kControlWidth + kMargin;

// One line: the name drawn while the control shows, the control beside it.
std::shared_ptr<platform::View> line(std::string name, std::shared_ptr<platform::View> control);
// A view holding the parts (lines, or views made by stack) one below the
// other from the top, as wide as a line, with a margin below the last.
std::shared_ptr<platform::View> stack(const std::vector<std::shared_ptr<platform::View>>& parts);
// A view holding lines in one place, one over the other, of which the owner
// shows the control of one at a time (a tab of choices).
std::shared_ptr<platform::View> overlaid(const std::vector<std::shared_ptr<platform::View>>& lines);
}  // namespace KRMiniPanelLines
