#include "app/Settings/InputControllers/KRDocumentStripViews.h"

#include <map>

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "platform/UI/View.h"

namespace {
// Main thread only, as the windows are. Never destroyed: documents still
// open when the program ends take their strips out while static objects
// are being destroyed, after a static map would have gone.
std::map<const KRDocumentLink*, KRDocumentStripViews::Finder>& finders() {
    static auto* all = new std::map<const KRDocumentLink*, KRDocumentStripViews::Finder>;
    return *all;
}

platform::View* shownEntry(KRDocumentLink& document, int64_t location) {
    const std::optional<KRGraphListEntryInfo> info = document.graphListEntryAtLocation(location);
    if (!info) return nullptr;
    platform::View* view = KRDocumentStripViews::viewFor(&document, info->serialNumber);
    return view && view->window() ? view : nullptr;
}
}  // namespace

void KRDocumentStripViews::install(const KRDocumentLink* document, Finder finder) {
    if (finder)
        finders()[document] = std::move(finder);
    else
        finders().erase(document);
}

platform::View* KRDocumentStripViews::viewFor(const KRDocumentLink* document, int64_t serialNumber) {
    auto it = finders().find(document);
    return it == finders().end() ? nullptr : it->second(serialNumber);
}

platform::View* KRDocumentStripViews::shownViewAtOrAround(KRDocumentLink& document, int64_t location) {
    if (platform::View* view = shownEntry(document, location)) return view;
    // Outward through the enclosing groups: closers met on the way belong to
    // complete inner groups, whose openers they cancel.
    int inner = 0;
    for (int64_t i = location - 1; i >= 0; --i) {
        const std::optional<KRGraphListEntryInfo> info = document.graphListEntryAtLocation(i);
        if (!info) continue;
        if (info->kind == 2) {
            ++inner;
        } else if (info->kind == 1) {
            if (inner > 0) {
                --inner;
                continue;
            }
            if (platform::View* view = shownEntry(document, i)) return view;
        }
    }
    return nullptr;
}
