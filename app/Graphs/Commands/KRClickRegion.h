#pragma once
// The click regions a drawing pass collects for the graph's mouse handling.
// A hit region ("Hit Rects": "Rect", "Type", "Delegate") names what a click
// or the context menu at that rectangle reaches; a double-click region
// ("Double Click": "Rect", "Controller") names the command or setting whose
// details a double click there opens. The objects are references, not
// ownership: the graph drops the lists at the start of every pass.
#include <optional>
#include <string>
#include <vector>

#include "platform/PropertyList/PropertyList.h"
#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQRect.h"

class KRDependencyBase;

struct KRClickRegion {
    VQRect rect;
    // The kind of a hit region ("X Axis", "Y Axis Click", ...); empty for a double-click region.
    std::string type;
    // The delegate of a hit region, the controller of a double-click region.
    KRDependencyBase* target = nullptr;
    // A double-click region may be turned by an angle in radians about a
    // point ("Rotate", "Rotate Around") and carry an argument for the setting it opens.
    std::optional<double> rotate{};
    _Point2D rotateAround{0, 0};
    platform::PropertyList argument{};
};

// The two lists of a pass, in the order the commands added them.
struct KRClickRegions {
    std::vector<KRClickRegion> doubleClick;
    std::vector<KRClickRegion> hitRects;

    bool empty() const { return doubleClick.empty() && hitRects.empty(); }
    void clear() {
        doubleClick.clear();
        hitRects.clear();
    }
    // Appends the other's entries to the matching lists.
    void append(const KRClickRegions& other) {
        doubleClick.insert(doubleClick.end(), other.doubleClick.begin(), other.doubleClick.end());
        hitRects.insert(hitRects.end(), other.hitRects.begin(), other.hitRects.end());
    }
};
