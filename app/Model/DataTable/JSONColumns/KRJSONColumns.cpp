/*
 * Connects the JSON group and its three column kinds to the column registry, and tells the table
 * how to turn a dropped web address into a group. It has to run before these stored types are
 * looked up or an address is dropped.
 */
#include "app/Model/DataTable/JSONColumns/KRJSONColumns.h"

#include <mutex>

#include "app/Model/DataTable/JSONColumns/KRDataColumnJSON.h"
#include "app/Model/DataTable/JSONColumns/KRDataColumnJSONTable.h"
#include "app/Model/Columns/KRColumnRegistry.h"
#include "app/Model/DataTable/DataDocumentTable.h"

namespace {
// Wraps a kind's own creator so that its result is returned as the base column pointer the
// registry expects.
template <class T>
KRColumnRegistry::Factory factory() {
    return [](KRDocumentLink* d) -> std::shared_ptr<AmbrelColumn> { return T::createEmptyFor(d); };
}
}  // namespace

void KRJSONColumns::registerKinds() {
    // Callers on other threads wait here until the first registration has finished, so none
    // returns to a half-filled registry.
    static std::once_flag once;
    std::call_once(once, [] {
        KRColumnRegistry& r = KRColumnRegistry::shared();
        r.registerKind("Open JSON Table", factory<KRDataColumnJSONTable>(), factory<KRDataColumnJSONTable>());
        r.registerKind("JSON Number", factory<KRDataColumnJSONNumber>(), factory<KRDataColumnJSONNumber>());
        r.registerKind("JSON Text", factory<KRDataColumnJSONText>(), factory<KRDataColumnJSONText>());
        r.registerKind("JSON Date", factory<KRDataColumnJSONDate>(), factory<KRDataColumnJSONDate>());
        // A web address dropped on the column list becomes a JSON table group reading it.
        DataDocumentTable::setAddressDropMaker([](KRDocumentLink* document, const std::string& address) {
            // The group is an opening column, so it is returned together with its closing column,
            // in that order.
            auto group = KRDataColumnJSONTable::createEmptyFor(document);
            group->setNameAndURLAtCreation(address);
            return std::vector<DataDocumentTable::ColumnPtr>{group, KRDataColumnCollapserClose::createEmptyFor(document)};
        });
    });
}
