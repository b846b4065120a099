#pragma once
// A double click on a Cartesian graph: offered to the commands drawn in the
// top layer, then to the other drawn commands, then to the double-click
// areas that axes and commands entered during the last drawing pass. The
// first taker ends it; an area usually opens the mini panel of its setting.
#include <functional>
#include <optional>
#include <vector>

#include "platform/PropertyList/PropertyList.h"
#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQRect.h"

class DataDrawingCommand;
class KRDependencyBase;
class KRVariable;

// One double-click area ("Rect", "Rotate", "Rotate Around", "Controller",
// "Argument"): a rectangle in drawing coordinates, optionally turned by an
// angle in radians about a point, and the setting (or command) it opens.
struct KRDoubleClickRegion {
    VQRect rect;
    std::optional<double> rotate;
    _Point2D rotateAround{0, 0};
    KRDependencyBase* controller = nullptr;  // not owned
    platform::PropertyList argument;
};

class KRGraphDoubleClick {
public:
    // What the graph and its document answer; every hook may be left empty
    // (a command then takes nothing, every change is allowed, no panel opens).
    struct Hooks {
        // The embedding delegate's answer; false skips everything.
        bool allowHitTestingForCommands = true;
        bool commandLine = false;
        std::function<bool(DataDrawingCommand&)> offerToCommand;
        std::function<bool(DataDrawingCommand&)> allowChangeForCommand;
        std::function<bool(KRVariable&)> allowChangeForVariable;
        std::function<bool(KRDependencyBase& controller, const platform::PropertyList& argument)> openMiniPanel;
    };

    // commands: the graph's list; areas: none when the graph was never drawn.
    static bool handle(_Point2D point, const std::vector<DataDrawingCommand*>& commands,
                       const std::vector<KRDoubleClickRegion>* areas, const Hooks& hooks);
    // The first area whose (turned) rectangle holds the point.
    static const KRDoubleClickRegion* areaAt(_Point2D point, const std::vector<KRDoubleClickRegion>& areas);
    // The point turned about the centre by minus the angle.
    static _Point2D unrotate(_Point2D p, double angle, _Point2D center);

private:
    static bool offerToCommands(const std::vector<DataDrawingCommand*>& commands, bool topLayer, const Hooks& hooks);
    static bool openArea(const KRDoubleClickRegion& area, const Hooks& hooks);
};
