/*
 * Turns a keyed object archive into number columns. The bytes are opened as an archive, the data
 * sets of its views (or of the top object when it counts none) are decoded into plain vectors, and
 * those are then added to the result with their labels. Only a failed read or an archive that does
 * not open gives none; objects lacking the expected class or keys are passed over.
 */
#include "app/Model/DataTable/OtherDocuments/KRConvertPlotDocument.h"

#include <algorithm>
#include <cstring>

#include "app/Model/DataTable/OtherDocuments/KROtherDocumentFile.h"
#include "platform/PropertyList/KeyedObjectArchive.h"

namespace {

using platform::KeyedObjectArchive;
using platform::PropertyList;

// A view holds at most this many data sets, a document this many views:
// far beyond what the program writes, and a bound on hostile counts.
constexpr int64_t kMostViews = 100000;

// An error array that is absent adds no column, while one that is present but empty is still
// added.
struct DataSet {
    KRImportedColumns::Numbers x, y;
    std::optional<KRImportedColumns::Numbers> ex, ey;
    std::optional<std::string> comment;
};

// Bytes after the last whole group of eight are dropped, so 20 bytes give 2 values. Copying
// through v avoids reading doubles from unaligned storage.
KRImportedColumns::Numbers doublesOf(const std::vector<uint8_t>& bytes, bool swap) {
    KRImportedColumns::Numbers values(bytes.size() / 8);
    for (size_t i = 0; i < values.size(); ++i) {
        unsigned char v[8];
        std::memcpy(v, bytes.data() + 8 * i, 8);
        if (swap) std::reverse(v, v + 8);
        std::memcpy(&values[i], v, 8);
    }
    return values;
}

// A "DataBuffer" object; none when it lacks X or Y.
std::optional<DataSet> dataSetOf(const KeyedObjectArchive& archive, const PropertyList& object) {
    if (archive.className(object) != "DataBuffer") return std::nullopt;
    auto x = archive.data(object, "X");
    auto y = archive.data(object, "Y");
    if (!x || !y) return std::nullopt;
    // A missing "byteorder" compares unequal to 1, so the bytes are then taken in the machine's
    // own order.
    const bool swap = archive.integer(object, "byteorder") == 1;
    DataSet set;
    set.x = doublesOf(*x, swap);
    set.y = doublesOf(*y, swap);
    if (auto ex = archive.data(object, "EX")) set.ex = doublesOf(*ex, swap);
    if (auto ey = archive.data(object, "EY")) set.ey = doublesOf(*ey, swap);
    set.comment = archive.text(object, "comment");
    return set;
}

// None means there is no "buffer" array; members that are not usable data sets are skipped, which
// closes up the numbering of those after them.
std::optional<std::vector<DataSet>> bufferOf(const KeyedObjectArchive& archive, const PropertyList& owner) {
    auto members = archive.array(owner, "buffer");
    if (!members) return std::nullopt;
    std::vector<DataSet> sets;
    for (const PropertyList* member : *members)
        if (auto set = dataSetOf(archive, *member)) sets.push_back(std::move(*set));
    return sets;
}

void addViewColumns(KRImportedColumns& result, const std::vector<DataSet>& sets, std::optional<size_t> view) {
    for (size_t i = 0; i < sets.size(); ++i) {
        const DataSet& set = sets[i];
        // Without a comment the label is the set's position from 1: the second set of view 2 gives
        // "(2)2 X".
        const std::string label = set.comment && !set.comment->empty() ? *set.comment : std::to_string(i + 1);
        const std::string prefix = view ? "(" + std::to_string(*view) + ")" + label : label;
        result.addNumbers(prefix + " X", set.x);
        result.addNumbers(prefix + " Y", set.y);
        if (set.ex) result.addNumbers(prefix + " X Error", *set.ex);
        if (set.ey) result.addNumbers(prefix + " Y Error", *set.ey);
    }
}

}  // namespace

std::optional<KRImportedColumns> KRConvertPlotBytes(std::string_view bytes, std::string* why) {
    auto archive = KeyedObjectArchive::fromData(bytes.data(), bytes.size(), why);
    if (!archive) return std::nullopt;
    const PropertyList& top = archive->top();
    KRImportedColumns result;
    result.binary = true;
    const int64_t views = archive->integer(top, "subviews").value_or(0);
    if (views > 0) {
        std::vector<std::vector<DataSet>> decoded;
        for (int64_t v = 0; v < std::min(views, kMostViews); ++v) {
            const PropertyList* view = archive->value(top, "subview" + std::to_string(v));
            if (!view || archive->className(*view) != "PlotDocument") continue;
            // A view without a buffer is kept as an empty list so that it still uses up a view
            // number, unlike one skipped above. If subview1 is missing, the sets of subview2 are
            // labelled "(2)".
            decoded.push_back(bufferOf(*archive, *view).value_or(std::vector<DataSet>()));
        }
        for (size_t v = 0; v < decoded.size(); ++v) addViewColumns(result, decoded[v], v + 1);
        return result;
    }
    if (auto sets = bufferOf(*archive, top)) addViewColumns(result, *sets, std::nullopt);
    return result;
}

std::optional<KRImportedColumns> KRConvertPlotDocument(const std::string& path, std::string* why) {
    auto bytes = KROtherDocumentFile::readWhole(path, why);
    if (!bytes) return std::nullopt;
    return KRConvertPlotBytes(*bytes, why);
}
