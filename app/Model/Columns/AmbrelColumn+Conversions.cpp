// Conversions between the stored kinds (the table's column type changes);
// kinds with a better form override them.
#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRDataColumnBinary.h"
#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "shared/Inputs/VQNumberFormatter.h"

namespace {
// Uses the ready-made list of row texts when the column has one, and otherwise builds one string
// per row in row order.
AmbrelColumn::Strings textsOf(AmbrelColumn& c) {
    if (auto texts = c.stringVersionForRows()) return *texts;
    AmbrelColumn::Strings out;
    for (int64_t i = 0; i < c.howManyEntries(); ++i) out.push_back(c.stringVersionToCopy(i));
    return out;
}
}  // namespace

// The order of the cases matters: a column that isn't text is rendered row by row, a text column
// with a list of unique strings passes on that list with its own copy of the row references, and
// one with UTF-8 bytes and offsets passes those on without building strings. Plain row strings are
// the last resort.
std::shared_ptr<AmbrelColumn> AmbrelColumn::convertToStringColumn() {
    std::shared_ptr<KRDataColumnString> c;
    if (!isStringColumn())
        c = KRDataColumnString::createFromListForDocument(textsOf(*this), document());
    else if (uniqueStringValuesExist())
        c = KRDataColumnString::createFromListReferencesForDocument(uniqueStringValues(),
                                                                    numberOfStringInUniqueList()->mutableCopy(), document());
    else if (utf8OffsetVersionExists())
        c = KRDataColumnString::createWithUTF8OffsetsForDocument(utf8Bytes(), utf8Offsets(), document());
    else
        c = KRDataColumnString::createFromListForDocument(stringVersionForRows().value_or(Strings()), document());
    if (c) c->setName(displayName());
    return c;
}

// A column that isn't numeric goes through text first. The text column needs its own version of
// this method, because running this one again would convert to text without end.
std::shared_ptr<AmbrelColumn> AmbrelColumn::convertToSpecifiedColumn() {
    if (!isNumberColumn()) {
        auto text = convertToStringColumn();
        return text ? text->convertToSpecifiedColumn() : nullptr;
    }
    // Fifteen significant digits is what a double can reliably hold in decimal. Asking for 17
    // would turn 0.1 into 0.10000000000000001.
    auto f = VQNumberFormatter::createWithSignificantDigits(15);
    f->setUseUnicodeMinus(false);
    Numbers v = numberVersion();
    Bytes m = whichAreIncluded();
    Strings texts;
    const int64_t n = std::min({howManyEntries(), krcol::lengthOf(v), krcol::lengthOf(m)});
    // An excluded row becomes an empty string instead of being dropped, so later rows keep their
    // positions. Values 1.5, 2, 3 with mask 1, 0, 1 give "1.5", "", "3".
    for (int64_t i = 0; i < n; ++i)
        texts.push_back(m->valueAtIndex(uint64_t(i)) == 1 ? f->convertNumber(v->valueAtIndex(uint64_t(i))) : std::string());
    auto c = KRDataColumnSpecified::createFromListForDocument(texts, document());
    c->setName(displayName());
    return c;
}

std::shared_ptr<AmbrelColumn> AmbrelColumn::convertToDateColumn() {
    std::shared_ptr<KRDataColumnDate> c;
    if (utf8OffsetVersionExists())
        c = KRDataColumnDate::createWithUTF8OffsetsForDocument(utf8Bytes(), utf8Offsets(), document());
    else
        c = KRDataColumnDate::createFromListForDocument(textsOf(*this), document());
    if (!c) return nullptr;
    c->setName(displayName());
    // The format is picked after the column has been filled, so there is data to judge by.
    c->pickAGoodFormat();
    return c;
}

std::shared_ptr<AmbrelColumn> AmbrelColumn::convertToBinaryColumn() {
    const int64_t n = howManyEntries();
    // Values and mask are both brought to the row count. With 4 rows and 3 stored values, the
    // fourth becomes 0.0 with mask 0, so the padding isn't taken for data.
    auto c = KRDataColumnBinary::createWithNumbersMaskLength(krcol::resized(numberVersion(), n, 0.0),
                                                             krcol::resized(whichAreIncluded(), n, 0), n, document());
    c->setName(displayName());
    return c;
}
