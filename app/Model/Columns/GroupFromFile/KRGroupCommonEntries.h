#pragma once
// The entries every column group's gear menu carries (pasting and copying
// columns, appending rows and subgroups, normalising, the background). They
// act through the data table, which lies above the linked groups, so the
// program registers the maker at start-up; without it a linked group's menu
// goes without them.
#include <functional>
#include <memory>

#include "platform/UI/Menu.h"

class KRDataColumnCollapserOpen;

class KRGroupCommonEntries {
public:
    // Adds the entries to the menu and answers the target they act on,
    // which the group keeps while its menu may be used.
    using Maker = std::function<std::shared_ptr<platform::ControlTarget>(KRDataColumnCollapserOpen& group,
                                                                         platform::Menu& menu)>;
    static void setMaker(Maker maker);
    // The entries added (none without a maker); the target to keep.
    static std::shared_ptr<platform::ControlTarget> addTo(KRDataColumnCollapserOpen& group, platform::Menu& menu);
};
