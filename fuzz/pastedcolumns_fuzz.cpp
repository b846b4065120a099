// Reads any bytes as the "QXDataColumns" pasteboard form of other programs.
// An accepted payload must keep within the reader's bounds, and written
// again in the same form (numbers in the raw dictionary form, texts as lists)
// it must read back to the same columns and titles.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <variant>
#include <vector>

#include "app/Model/DataTable/KRPastedColumns.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

namespace {

using platform::PropertyList;

[[noreturn]] void fail(const char* why) {
    std::fprintf(stderr, "pastedcolumns_fuzz: %s\n", why);
    std::abort();
}

// Turns an accepted list back into the property list that KRPastedColumns::read takes, with one
// entry in Columns per column in the same order, so that the reread columns can be compared by
// index.
PropertyList written(const KRColumnDescriptionList& list) {
    PropertyList columns = PropertyList::array();
    for (const auto& column : list.columns) {
        if (const auto* numbers = std::get_if<KRColumnDescription::Numbers>(&column)) {
            columns.push((*numbers)->convertToRawFormat());
        } else {
            PropertyList texts = PropertyList::array();
            for (const auto& t : std::get<KRColumnDescription::Strings>(column)) texts.push(PropertyList::string(t));
            columns.push(texts);
        }
    }
    PropertyList root = PropertyList::dictionary({{"Columns", columns}});
    // With no headers the Titles key is left out altogether, and the second read must then give an
    // empty header list again.
    if (!list.headers.empty()) {
        PropertyList titles = PropertyList::array();
        for (const auto& h : list.headers) titles.push(PropertyList::string(h));
        root.set("Titles", titles);
    }
    return root;
}

bool sameColumn(const KRColumnDescriptionList::ParallelContent& a, const KRColumnDescriptionList::ParallelContent& b) {
    // The kinds are compared first because std::get throws when the variant holds the other
    // alternative.
    if (a.index() != b.index()) return false;
    if (const auto* texts = std::get_if<KRColumnDescription::Strings>(&a))
        return *texts == std::get<KRColumnDescription::Strings>(b);
    const auto& x = std::get<KRColumnDescription::Numbers>(a);
    const auto& y = std::get<KRColumnDescription::Numbers>(b);
    // Equal lengths are required before memcmp, which reads the same number of bytes from both;
    // two empty columns are equal without their pointers being looked at.
    if (x->length() != y->length()) return false;
    // Bit for bit: NaN payloads included.
    return x->length() == 0 || std::memcmp(x->constDoublePointer(), y->constDoublePointer(),
                                           size_t(x->length()) * sizeof(double)) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> payload(data, data + size);
    auto list = KRPastedColumns::read(payload);
    // A refusal is a valid outcome for arbitrary bytes, so the checks below apply to accepted
    // payloads alone.
    if (!list) return 0;
    if (list->columns.size() > KRPastedColumns::kMaxColumns) fail("more columns than allowed");
    // The bound is on the sum over the columns, not on the longest one: a column of 3 numbers and
    // one of 5 texts count as 8 cells.
    int64_t cells = 0;
    for (const auto& c : list->columns)
        cells += std::holds_alternative<KRColumnDescription::Numbers>(c)
                     ? std::get<KRColumnDescription::Numbers>(c)->length()
                     : int64_t(std::get<KRColumnDescription::Strings>(c).size());
    if (cells > KRPastedColumns::kMaxCells) fail("more cells than allowed");
    const std::vector<uint8_t> again = platform::PropertyListCodec::toBinary(written(*list));
    // An empty vector is how toBinary reports a value it cannot write.
    if (again.empty()) fail("an accepted payload cannot be written again");
    auto reread = KRPastedColumns::read(again);
    if (!reread) fail("what was written does not read back");
    // The column counts must agree before the loop, which indexes both lists up to the first one's
    // size.
    if (reread->headers != list->headers || reread->columns.size() != list->columns.size()) fail("titles or count differ");
    for (size_t i = 0; i < list->columns.size(); ++i)
        if (!sameColumn(list->columns[i], reread->columns[i])) fail("a column differs after the round trip");
    return 0;
}
