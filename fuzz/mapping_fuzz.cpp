// Reads arbitrary bytes the ways the mapping tables of a "Map Text" column
// receive them: as a saved interval table, as a saved text table (both
// forms, "Match" keys), and as "AmbrelData" on the pasteboard pasted into a
// text table. Checked besides crashes: every row of a column is mapped to
// -1 or to a used text, the used texts are non-empty and in case-insensitive
// order; a table read back from its own saved form maps and lists the same;
// no edit or paste leaves an empty row at the end of a text table.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/Document/AmbrelDocument.h"
#include "app/Settings/InputControllers/KRInputSupport.h"
#include "app/Settings/InputControllers/KRIntervalMappingTable.h"
#include "app/Settings/InputControllers/KRStringMappingTable.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"

#include "fuzz/FuzzFonts.h"

namespace {

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "mapping_fuzz: %s\n", why.c_str());
    std::abort();
}

AmbrelDocument& document() {
    static std::unique_ptr<AmbrelDocument> doc = AmbrelDocument::makeEmpty(true);
    return *doc;
}

// Numbers with NaN, infinities, boundaries and an excluded row.
class Numbers : public KRColumnLink {
public:
    std::string name() const override { return "x"; }
    int64_t columnSerialNumber() const override { return 1; }
    int64_t howManyEntries() const override { return int64_t(values.size()); }
    std::optional<double> valueAtRow(int64_t row) const override { return values[size_t(row)]; }
    std::vector<std::optional<double>> values{0, 1, -1, 0.5, std::nan(""), 1e300, -1e300, std::nullopt, 5, 10, 2.5};
};

std::pair<std::vector<int32_t>, std::vector<std::string>> checkedMapping(KRIntervalMappingTable& table,
                                                                         KRColumnLink& column) {
    auto result = table.applyToColumn(column);
    if (!result || !result->indices) fail("no mapping");
    const int64_t rows = column.howManyEntries();
    if (result->indices->length() != rows) fail("a mapping of another length");
    std::vector<int32_t> indices(result->indices->constIntPointer(), result->indices->constIntPointer() + rows);
    std::vector<bool> used(result->uniqueStrings.size());
    for (int32_t i : indices) {
        if (i < -1 || i >= int32_t(used.size())) fail("an index outside the texts");
        if (i >= 0) used[size_t(i)] = true;
    }
    for (size_t i = 0; i < used.size(); ++i) {
        if (!used[i]) fail("a listed text no row uses");
        if (result->uniqueStrings[i].empty()) fail("the empty text listed");
        if (i > 0 && KRInputSupport::lessCaseInsensitive(result->uniqueStrings[i], result->uniqueStrings[i - 1]))
            fail("texts out of order");
    }
    return {indices, result->uniqueStrings};
}

void checkTail(const KRStringMappingTable& table) {
    if (!table.rows().empty() && table.rows().back().isDictionary() && !table.rows().back().contains("Key") &&
        !table.rows().back().contains("Value"))
        fail("an empty row at the end");
}

void intervals(KRInputController& owner, const platform::PropertyList& plist) {
    auto table = std::make_shared<KRIntervalMappingTable>();
    auto again = std::make_shared<KRIntervalMappingTable>();
    owner.connectWithName(table, "Interval Map");
    owner.connectWithName(again, "Again");
    table->setFromPropertyList(plist);
    table->establishDependencyConnections();
    Numbers column;
    const auto first = checkedMapping(*table, column);
    again->setFromPropertyList(table->propertyList(platform::PropertyList()));
    again->establishDependencyConnections();
    if (checkedMapping(*again, column) != first) fail("the saved interval table maps otherwise");
    owner.disconnect(table.get());
    owner.disconnect(again.get());
}

void texts(KRInputController& owner, const platform::PropertyList& plist, const uint8_t* data, size_t size) {
    auto table = std::make_shared<KRStringMappingTable>();
    auto again = std::make_shared<KRStringMappingTable>();
    owner.connectWithName(table, "Table");
    owner.connectWithName(again, "Again");
    table->setFromPropertyList(plist);
    checkTail(*table);
    (void)table->mapFromTextToText();
    (void)table->mapFromTextToValue();
    (void)table->mapFromValueToText();
    (void)table->mapFromValueToValue();
    again->setFromPropertyList(table->propertyList(platform::PropertyList()));
    if (again->keyStringList() != table->keyStringList() || again->valueStringList() != table->valueStringList() ||
        again->mapFromTextToText() != table->mapFromTextToText())
        fail("the saved text table reads back otherwise");
    // The same bytes as the column data of a paste, onto a selection and onto the whole table.
    auto board = platform::Pasteboard::generalPasteboard();
    board->declareTypes({KRStringMappingTable::kColumnDataType});
    board->setDataForType(platform::Pasteboard::Bytes(data, data + size), KRStringMappingTable::kColumnDataType);
    table->selectRows({0, 2});
    table->pasteFromTable();
    checkTail(*table);
    table->selectRows({});
    table->pasteFromTable();
    checkTail(*table);
    owner.disconnect(table.get());
    owner.disconnect(again.get());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ambrelFuzzFonts();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto plist = platform::PropertyListCodec::fromData(data, size);
    if (!plist) return 0;
    auto owner = std::make_shared<KRInputController>();
    owner->setDocument(&document());
    intervals(*owner, *plist);
    texts(*owner, *plist, data, size);
    owner->setDocument(nullptr);
    return 0;
}
