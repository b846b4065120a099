/*
 * Enters the "Expression" kind in the shared column registry, with one factory for columns with an
 * interface and one for those without.
 */
#include "app/DataTable/Columns/KRComputedColumns.h"

#include <mutex>

#include "app/DataTable/Columns/KRColumnRegistry.h"
#include "app/DataTable/Columns/KRDataColumnExpression.h"

namespace {
template <class T>
KRColumnRegistry::Factory factory() {
    return [](KRDocumentLink* d) -> std::shared_ptr<AmbrelColumn> { return T::createEmptyFor(d); };
}
template <class T>
KRColumnRegistry::Factory nonGraphical() {
    return [](KRDocumentLink* d) -> std::shared_ptr<AmbrelColumn> { return T::createNonGraphicalEmptyFor(d); };
}
}  // namespace

void KRComputedColumns::registerKinds() {
    static std::once_flag once;
    // call_once makes a concurrent second caller wait until the kind is registered, so it does not
    // return too early.
    std::call_once(once, [] {
        KRColumnRegistry& r = KRColumnRegistry::shared();
        r.registerKind("Expression", factory<KRDataColumnExpression>(), nonGraphical<KRDataColumnExpression>());
    });
}
