/*
 * Ties the stored type names of the database columns to functions that create an empty column of
 * the matching class, in the shared column registry.
 */
#include "app/Model/Columns/Database/KRDatabaseColumns.h"

#include <mutex>

#include "app/Model/Columns/Database/KRDataColumnDatabaseGroup.h"
#include "app/Model/Columns/Database/KRDataColumnDatabaseNumber.h"
#include "app/Model/Columns/Database/KRDataColumnDatabaseTable.h"
#include "app/Model/Columns/KRColumnRegistry.h"

namespace {
// T needs a static createEmptyFor whose result converts to a shared AmbrelColumn; the lambda
// captures nothing, so it can be kept for the life of the process.
template <class T>
KRColumnRegistry::Factory factory() {
    return [](KRDocumentLink* d) -> std::shared_ptr<AmbrelColumn> { return T::createEmptyFor(d); };
}
}  // namespace

void KRDatabaseColumns::registerKinds() {
    static std::once_flag once;
    // A second thread arriving here waits until the first has registered all kinds.
    std::call_once(once, [] {
        KRColumnRegistry& r = KRColumnRegistry::shared();
        r.registerKind("Open Database", factory<KRDataColumnDatabaseGroup>(), factory<KRDataColumnDatabaseGroup>());
        r.registerKind("Open Database Table", factory<KRDataColumnDatabaseTable>(),
                       factory<KRDataColumnDatabaseTable>());
        r.registerKind("Database Number", factory<KRDataColumnDatabaseNumber>(), factory<KRDataColumnDatabaseNumber>());
        r.registerKind("Database Date", factory<KRDataColumnDatabaseDate>(), factory<KRDataColumnDatabaseDate>());
        r.registerKind("Database Text", factory<KRDataColumnDatabaseText>(), factory<KRDataColumnDatabaseText>());
    });
}
