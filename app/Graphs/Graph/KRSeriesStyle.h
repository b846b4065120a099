#pragma once
// A new series (a plot or points command made from the menus) is told apart
// from the series the graph already holds: the second and later ones follow
// the next of the style sheet's line colours (colour entries 11 to 16,
// "Color 1" to "Color 6") that no other command follows, for their points,
// line and error bars, and the points command takes the next open marker.
// The first series keeps its own defaults; stored commands are never changed.
#include <cstdint>
#include <set>

class DataDrawingCommand;
class DataDocumentDrawing;

namespace KRSeriesStyle {

inline constexpr int32_t kFirstLineColor = 11;  // "Color 1"
inline constexpr int32_t kLineColors = 6;       // "Color 1" ... "Color 6"

// Whether the command draws a series (a y column, and a point colour or a line).
bool isASeries(const DataDrawingCommand& command);
// The line colour entries that the graph's commands other than `except` follow.
std::set<int32_t> lineColorsInUse(const DataDocumentDrawing& graph, const DataDrawingCommand* except);
// The colour entry for a new series given the entries in use and the number of series before it.
int32_t nextLineColor(const std::set<int32_t>& inUse, int64_t seriesBefore);
// The open marker for the series at this place (0 the first).
int32_t markerForSeries(int64_t seriesBefore);
// Gives a command just made by the menus its colour and marker.
void styleNewSeries(DataDrawingCommand& command, const DataDocumentDrawing& graph);

}  // namespace KRSeriesStyle
