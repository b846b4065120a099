/*
 * Keeps a single process-wide inserter behind a mutex and forwards insertions to it.
 */
#include "app/Model/Columns/KRColumnInsertion.h"

#include <mutex>

namespace {
std::mutex& lock() {
    static std::mutex m;
    return m;
}
KRColumnInsertion::Inserter& registered() {
    static KRColumnInsertion::Inserter inserter;
    return inserter;
}
}  // namespace

void KRColumnInsertion::setInserter(Inserter inserter) {
    std::lock_guard guard(lock());
    registered() = std::move(inserter);
}

bool KRColumnInsertion::insert(KRDataTableLink& table, const std::shared_ptr<AmbrelColumn>& column, int64_t position) {
    Inserter inserter;
    {
        // Copied under the lock but called after its release, so an inserter that calls
        // setInserter itself does not deadlock.
        std::lock_guard guard(lock());
        inserter = registered();
    }
    return inserter && column && inserter(table, column, position);
}
