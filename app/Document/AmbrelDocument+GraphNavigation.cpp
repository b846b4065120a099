// Next and previous graph: group markers are stepped over and a closed
// group's content is skipped, so the user moves only between graphs the
// strip shows.
#include "app/Document/AmbrelDocument.h"

namespace {

bool isGroupStart(const DataDocumentDrawingProtocol* entry) { return dynamic_cast<const KRGraphGroupOpen*>(entry); }
bool isGroupEnd(const DataDocumentDrawingProtocol* entry) { return dynamic_cast<const KRGraphGroupClose*>(entry); }

}  // namespace

bool AmbrelDocument::canSelectNextGraph() const {
    const auto at = locationOfGraphOrGroup(current_);
    return at && *at < numberOfGraphs() - 1;
}

bool AmbrelDocument::canSelectPreviousGraph() const {
    const auto at = locationOfGraphOrGroup(current_);
    return at && *at > 0;
}

void AmbrelDocument::selectNextGraph() {
    const auto at = locationOfGraphOrGroup(current_);
    if (!at) return;
    const int64_t n = numberOfGraphs();
    int64_t p = *at + 1;
    while (p < n) {
        const DataDocumentDrawingProtocol* entry = graphs_[size_t(p)].get();
        if (isGroupStart(entry)) {
            ++p;
            if (static_cast<const KRGraphGroupOpen*>(entry)->isOpen()) continue;
            // Past the closed group's whole content, nested groups included.
            for (int depth = 1; p < n && depth > 0; ++p) {
                const DataDocumentDrawingProtocol* inside = graphs_[size_t(p)].get();
                if (isGroupStart(inside)) ++depth;
                if (isGroupEnd(inside)) --depth;
            }
        } else if (isGroupEnd(entry)) {
            ++p;
        } else {
            break;
        }
    }
    if (p < n) selectGraphNumber(p, true);
}

void AmbrelDocument::selectPreviousGraph() {
    const auto at = locationOfGraphOrGroup(current_);
    if (!at || *at == 0) return;
    int64_t p = *at - 1;
    while (p >= 0) {
        const DataDocumentDrawingProtocol* entry = graphs_[size_t(p)].get();
        if (isGroupStart(entry)) {
            --p;  // stepping out of the group
        } else if (isGroupEnd(entry)) {
            // The matching start; an unmatched end (never made by the list's
            // own operations) counts as an open group, so the walk still ends.
            int64_t start = p - 1;
            for (int depth = 1; start >= 0; --start) {
                const DataDocumentDrawingProtocol* inside = graphs_[size_t(start)].get();
                if (isGroupEnd(inside)) ++depth;
                if (isGroupStart(inside) && --depth == 0) break;
            }
            const auto* open = start >= 0 ? dynamic_cast<const KRGraphGroupOpen*>(graphs_[size_t(start)].get()) : nullptr;
            p = !open || open->isOpen() ? p - 1 : start - 1;
        } else {
            selectGraphNumber(p, true);
            return;
        }
    }
}
