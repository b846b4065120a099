/*
 * The one factory is a function-local static, made on first use; until one is installed, createFor
 * answers null.
 */
#include "app/Model/Columns/KRGroupDataSource.h"

namespace {
KRGroupDataSource::Factory& factory() {
    static KRGroupDataSource::Factory f;
    return f;
}
}  // namespace

void KRGroupDataSource::setFactory(Factory f) { factory() = std::move(f); }

std::shared_ptr<KRGroupDataSource> KRGroupDataSource::createFor(KRDataColumnCollapserOpen& group) {
    return factory() ? factory()(group) : nullptr;
}
