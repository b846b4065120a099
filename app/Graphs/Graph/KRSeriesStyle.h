#pragma once
// A new series (a command made from the menus that draws one or more data
// series) is told apart from the series the graph already holds: the second
// and later ones take the next of the style sheet's numbered colours that no
// other command follows. Plots, points and box plots draw with the line
// colours (colour entries 11 to 16, "Color 1" to "Color 6"): their points,
// line and error bars, a box plot's outline; the points command also takes
// the next open marker. Bars and histograms fill with the fill colours
// (entries 18 to 23, "Color 8" to "Color 13"). Simple bars, whose bar rows
// already follow the fill colours in turn, start their turn at the next free
// one. The first series keeps its own defaults; stored commands are never
// changed.
#include <cstdint>
#include <set>

class DataDrawingCommand;
class DataDocumentDrawing;

namespace KRSeriesStyle {

// A run of the style sheet's numbered colours, by colour entry.
struct Palette {
    int32_t first;
    int32_t count;
    bool holds(int32_t entry) const { return entry >= first && entry < first + count; }
    bool operator==(const Palette&) const = default;
};
inline constexpr Palette kLineColors{11, 6};  // "Color 1" ... "Color 6"
inline constexpr Palette kFillColors{18, 6};  // "Color 8" ... "Color 13"

// The colour entry for a new series given the entries in use and the number of series before it.
int32_t nextColor(const Palette& palette, const std::set<int32_t>& inUse, int64_t seriesBefore);
// The open marker for the series at this place (0 the first).
int32_t markerForSeries(int64_t seriesBefore);
// Gives a command just made by the menus its colours and marker.
void styleNewSeries(DataDrawingCommand& command, const DataDocumentDrawing& graph);

}  // namespace KRSeriesStyle
