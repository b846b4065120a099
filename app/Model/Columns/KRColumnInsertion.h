#pragma once
// Inserting a column into a table's column list at a position, with undo,
// for the column kinds that make columns of their own (table groups): the
// table that can is registered by the program at start-up.
#include <cstdint>
#include <functional>
#include <memory>

class AmbrelColumn;
class KRDataTableLink;

class KRColumnInsertion {
public:
    using Inserter =
        std::function<bool(KRDataTableLink& table, const std::shared_ptr<AmbrelColumn>& column, int64_t position)>;
    static void setInserter(Inserter inserter);
    // False when no inserter is registered or the table is not one it knows.
    static bool insert(KRDataTableLink& table, const std::shared_ptr<AmbrelColumn>& column, int64_t position);
};
