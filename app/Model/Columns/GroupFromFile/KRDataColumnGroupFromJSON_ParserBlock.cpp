/*
 * Builds and runs the tree of blocks that turns nested JSON arrays into flat rows. Building sorts
 * the entries by level, gives each parser the rest of its path, and recurses once for the next
 * array down. Running goes depth first: the nested array decides how many rows a record has, and
 * the record's own values are then repeated to that number. The parsers belong to the entries and
 * are held here as plain pointers, so the entries and their parsers must outlive the block.
 */
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromJSON_ParserBlock.h"

#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromJSON_Entry.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromJSON_Parser.h"

namespace {
bool isArrayStep(const platform::PropertyList& step) {
    const platform::PropertyList* t = step.get("Type");
    return t && t->isString() && t->asString() == "Array";
}
}  // namespace

KRDataColumnGroupFromJSON_ParserBlock::Ptr KRDataColumnGroupFromJSON_ParserBlock::initWithEntries(
    const std::vector<KRDataColumnGroupFromJSON_Entry*>& entries) {
    return initWithEntriesStart(entries, {});
}

KRDataColumnGroupFromJSON_ParserBlock::Ptr KRDataColumnGroupFromJSON_ParserBlock::initWithEntriesStart(
    const std::vector<KRDataColumnGroupFromJSON_Entry*>& entries, const platform::PropertyList::Array& prefix) {
    std::vector<KRDataColumnGroupFromJSON_Entry*> values, arrays;
    for (KRDataColumnGroupFromJSON_Entry* e : entries) {
        // An entry either ends at this level or goes on through a deeper array. One that does
        // neither lies on another branch, and the whole tree is refused.
        if (e->valueIsInsideArray(prefix))
            values.push_back(e);
        else if (e->hasPrefix(prefix))
            arrays.push_back(e);
        else
            return nullptr;
    }
    Ptr block(new KRDataColumnGroupFromJSON_ParserBlock());
    if (!arrays.empty()) {
        // The steps down to the next array of the first array entry; every
        // other array entry must go through the same array.
        const platform::PropertyList::Array& first = arrays.front()->steps();
        platform::PropertyList::Array extended = prefix;
        // With an empty prefix and the steps a, Array, b, Array, c this stops after a, Array. The
        // block below then starts from that prefix and finds b, Array.
        for (size_t i = prefix.size(); i < first.size(); ++i) {
            extended.push_back(first[i]);
            if (isArrayStep(first[i])) break;
        }
        for (KRDataColumnGroupFromJSON_Entry* e : arrays)
            if (!e->hasPrefix(extended)) return nullptr;
        // Only the added steps go into the chain, because at run time the object handed in already
        // sits at the end of prefix.
        platform::PropertyList::Array added(extended.begin() + std::ptrdiff_t(prefix.size()), extended.end());
        block->referenceForArray_ = KRDataColumnGroupFromJSON_Extracter::createExtracters(added);
        block->arrayParser_ = initWithEntriesStart(arrays, extended);
        if (!block->arrayParser_) return nullptr;
    }
    for (KRDataColumnGroupFromJSON_Entry* e : values) {
        KRDataColumnGroupFromJSON_Parser* parser = e->storedParser();
        if (!parser) return nullptr;
        parser->setLocationRelativeTo(e->reference(), prefix.size());
        block->parsersForValuesAtThisLevel_.push_back(parser);
    }
    return block;
}

void KRDataColumnGroupFromJSON_ParserBlock::appendMissingRow() {
    for (KRDataColumnGroupFromJSON_Parser* p : parsersForValuesAtThisLevel_) p->extractEntry(nullptr);
    if (arrayParser_) arrayParser_->appendMissingRow();
}

int64_t KRDataColumnGroupFromJSON_ParserBlock::runParserCap(const platform::PropertyList* object, int64_t cap) {
    int64_t total = 0;
    if (arrayParser_) {
        const platform::PropertyList* array = KRDataColumnGroupFromJSON_Extracter::run(referenceForArray_, object);
        if (array && array->isArray()) {
            for (const platform::PropertyList& element : array->asArray()) {
                if (total >= cap) break;
                // The block below gets what is left of the cap: with a cap of 5 and 3 rows from
                // the first element, the second may add 2.
                total += arrayParser_->runParserCap(&element, cap - total);
            }
        }
        // A record with values of its own whose nested array is missing or
        // empty stays one row, missing in the nested columns.
        if (total == 0 && !parsersForValuesAtThisLevel_.empty()) {
            arrayParser_->appendMissingRow();
            total = 1;
        }
    }
    // Each own value is read once, after the nested rows are counted. With 3 nested rows it is
    // appended here and repeated twice below.
    for (KRDataColumnGroupFromJSON_Parser* p : parsersForValuesAtThisLevel_) p->extractEntry(object);
    if (!arrayParser_) return 1;
    // Reached only when this level has no values of its own, so nothing was appended and the
    // record leaves no row in any column.
    if (total == 0) return 0;
    for (KRDataColumnGroupFromJSON_Parser* p : parsersForValuesAtThisLevel_) p->replicateLastEntry(total - 1);
    return total;
}
