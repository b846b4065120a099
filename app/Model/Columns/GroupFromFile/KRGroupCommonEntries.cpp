/*
 * Holds one process-wide maker and lets it fill a group's menu, answering null while none is set.
 */
#include "app/Model/Columns/GroupFromFile/KRGroupCommonEntries.h"

namespace {
// Built on first use, so start-up code may register early.
KRGroupCommonEntries::Maker& maker() {
    static KRGroupCommonEntries::Maker m;
    return m;
}
}  // namespace

void KRGroupCommonEntries::setMaker(Maker m) { maker() = std::move(m); }

std::shared_ptr<platform::ControlTarget> KRGroupCommonEntries::addTo(KRDataColumnCollapserOpen& group,
                                                                     platform::Menu& menu) {
    return maker() ? maker()(group, menu) : nullptr;
}
