#pragma once
// One nesting level of a JSON path run. The entries of one run follow a
// single chain of nested arrays: each level gathers the columns whose values
// sit at that level, outside any deeper array, and hands every element of
// its one nested array to the block below. A level's values are repeated
// beside every row its nested array gave, so all columns stay aligned.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromJSON_Extracter.h"

class KRDataColumnGroupFromJSON_Entry;
class KRDataColumnGroupFromJSON_Parser;

class KRDataColumnGroupFromJSON_ParserBlock {
public:
    using Ptr = std::unique_ptr<KRDataColumnGroupFromJSON_ParserBlock>;
    // The root block of entries that have their parsers attached; none when
    // the entries do not form one chain of arrays.
    static Ptr initWithEntries(const std::vector<KRDataColumnGroupFromJSON_Entry*>& entries);
    // The rows of this level in the object, at most `cap` (a record whose
    // nested array gives no rows is kept as one row, missing below, when it
    // has values of its own).
    int64_t runParserCap(const platform::PropertyList* object, int64_t cap);

private:
    static Ptr initWithEntriesStart(const std::vector<KRDataColumnGroupFromJSON_Entry*>& entries,
                                    const platform::PropertyList::Array& prefix);
    // One missing row in every column of this level and the levels below.
    void appendMissingRow();

    std::vector<KRDataColumnGroupFromJSON_Parser*> parsersForValuesAtThisLevel_;
    KRDataColumnGroupFromJSON_Extracter::Chain referenceForArray_;
    Ptr arrayParser_;
};
