#pragma once
// The controls of the mapping tables in settings lines: more than a line
// high, they grow and shrink with their rows. Whoever places one hears of
// each change of its height, and asks it to lay itself out again when the
// setting's rows changed behind it (a line added through a line's own
// plus button, an undo).
#include <functional>
#include <memory>

#include "platform/UI/View.h"

class KRIntervalMappingTable;
class KRStringMappingTable;

class KRGrowingControl : public platform::View {
public:
    // Told the new height each time it changes.
    void setHeightChanged(std::function<void()> told) { heightChanged_ = std::move(told); }
    // Places its parts for the rows as they are now; tells of a new height.
    virtual void layOut() = 0;

protected:
    void setHeight(double height);

private:
    std::function<void()> heightChanged_;
};

namespace KRMappingControls {
// The text mapping table: the rows as key and value fields (a remove button
// on each, the empty last row takes a new one), the missing text under them
// and, under that, the rows the maps cannot use and why.
std::shared_ptr<KRGrowingControl> stringTableControl(KRStringMappingTable& table);
// The interval mapping table: its lines (range, ends, text, the end slider,
// plus and minus buttons), the missing text and the lines left out.
std::shared_ptr<KRGrowingControl> intervalTableControl(KRIntervalMappingTable& table);
}  // namespace KRMappingControls
