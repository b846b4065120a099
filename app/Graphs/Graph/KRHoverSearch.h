#pragma once
// The nearest drawn item under a resting pointer, and the bubble that
// shows its text. The commands answer for their own items (hover answers
// {"Point", "Info", "Distance", "Serial", "Stop searching"}); the search asks
// them topmost first, each within the distance of the best answer so far.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/PropertyList/PropertyList.h"
#include "shared/Classes/PointRecords.h"
#include "shared/Quartz/VQDrawingGroup.h"

class DataDrawingCommand;
class VQ1DAdezDrawingInfo;

class KRHoverSearch {
public:
    // The drawing information of a command's axes in the last layout; none
    // skips the command.
    using InfoFor = std::function<std::shared_ptr<VQ1DAdezDrawingInfo>(DataDrawingCommand&)>;
    // The radius on the screen, whatever the magnification.
    static constexpr double kScreenRadius = 60;

    // The best answer of the commands (in list order; asked last to first)
    // for a point in drawing units at the view's scale; none when nothing
    // is near. Magnify commands drawn above everything are asked first.
    static platform::PropertyList bestAnswer(const std::vector<DataDrawingCommand*>& commands, const InfoFor& infoFor,
                                             _Point2D point, double scale);
    // The speech bubble for an anchor relative to the screen's lower left
    // corner, kept left of the screen width; none for an anchor beyond
    // ±10000 units or a text that makes no drawing.
    static VQDrawingGroup::Ptr bubble(_Point2D anchor, const std::string& text, double screenWidth);
    // The "Point" of an answer; none when missing or unreadable.
    static std::optional<_Point2D> pointOfAnswer(const platform::PropertyList& answer);
};
