#pragma once
// The keys older documents wrote for a line plot, which functions and
// histograms wrote alike, turned into today's: the line style, fill and error
// types of the current form.
#include "platform/PropertyList/PropertyList.h"

class KROldPlotKeys {
public:
    // The current keys of an older list; an old graphic fill is handed back
    // through `graphicFill` (when given) for the conversion after loading.
    static platform::PropertyList convertOldPropertyList(const platform::PropertyList& list,
                                                         platform::PropertyList* graphicFill = nullptr);
};
