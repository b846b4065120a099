#pragma once
// Where a document's window shows the entries of its graph list: the
// thumbnail of a graph or the row of a group marker, by the entry's serial
// number. The strip lives in a module above the settings; a document's
// window installs its strip here and takes it out when it goes, so that a
// reference menu can point at a graph. A document without a window has none.
#include <cstdint>
#include <functional>

namespace platform {
class View;
}
class KRDocumentLink;

class KRDocumentStripViews {
public:
    // The view of the list entry with the serial number; none when the strip shows none.
    using Finder = std::function<platform::View*(int64_t serialNumber)>;
    // An empty finder takes the document's strip out.
    static void install(const KRDocumentLink* document, Finder finder);
    static platform::View* viewFor(const KRDocumentLink* document, int64_t serialNumber);
    // The view of the entry at a place of the document's list when it lies
    // in a window, else that of the nearest enclosing group of graphs whose
    // view does; none when no enclosing entry is shown.
    static platform::View* shownViewAtOrAround(KRDocumentLink& document, int64_t location);
};
