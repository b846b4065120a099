/*
 * Turns the values found along a JSON path into the rows of one column. A block hands each parser
 * an object, the parser's chain of extracters walks from it to a value, and the virtual
 * appendValue() stores that value as one row in the form the column needs. A value that cannot be
 * stored still takes a row, because columns that are filled side by side must keep the same number
 * of rows. The last row stays at hand so that replicateLastEntry() can repeat it beside the rows
 * of a nested array. When all rows are in, saveIntoDataFileWithName() writes the kind and the data
 * under related names.
 */
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromJSON_Parser.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Utilities/VQUTF8StringList.h"

namespace json_values {
namespace {
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The number at the start of `text` and how many characters it took (0: none).
std::pair<double, size_t> readNumber(std::string_view text) {
    // For "  +12 kg" start becomes 2 and at becomes 3, and the result is 12 with 5 characters
    // taken, so the count includes the blanks and the sign.
    size_t start = 0;
    while (start < text.size() && isSpace(text[start])) ++start;
    size_t at = start;
    if (at < text.size() && text[at] == '+') ++at;  // from_chars takes no plus sign
    double value = 0;
    auto [end, ec] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    // A count of 0 tells a text without a number apart from one that reads as 0, which gives the
    // same value.
    if (end == text.data() + at) return {0.0, 0};
    // Out of range: the closest value, as the C library's reading gives it.
    if (ec == std::errc::result_out_of_range) {
        const bool negative = text[at] == '-';
        const bool tiny = std::fabs(value) < 1;
        value = tiny ? 0.0 : (negative ? -HUGE_VAL : HUGE_VAL);
    }
    return {value, size_t(end - text.data())};
}
}  // namespace

double leadingNumber(std::string_view text) { return readNumber(text).first; }

// Blanks before the number are already in the count, so only those after it are skipped here. "12
// " passes, while "12 kg" stops at the k and fails, and so does an empty text.
bool stringIsANumber(std::string_view text) {
    size_t end = readNumber(text).second;
    if (end == 0) return false;
    while (end < text.size() && isSpace(text[end])) ++end;
    return end == text.size();
}
}  // namespace json_values

void KRDataColumnGroupFromJSON_Parser::setLocationRelativeTo(const platform::PropertyList& path, size_t prefixLength) {
    // The blocks above have already walked the first prefixLength steps, so the chain must start
    // at the object of this parser's own level. A path that is not an array leaves the chain
    // empty.
    chain_ = path.isArray() ? KRDataColumnGroupFromJSON_Extracter::createExtracters(path.asArray(), prefixLength)
                            : KRDataColumnGroupFromJSON_Extracter::Chain();
}

// ---- texts --------------------------------------------------------------------------------

KRDataColumnGroupFromJSON_ParserString::KRDataColumnGroupFromJSON_ParserString()
    : list_(VQMutableUTF8StringList::initWithCapacity(10)) {}

void KRDataColumnGroupFromJSON_ParserString::appendValue(const platform::PropertyList* value) {
    if (value && value->isString()) {
        lastString_ = value->asString();
    } else if (value && (value->isNumber() || value->isBoolean())) {
        auto text = VQUTF8String::createEmptyUTF8String();
        text->appendDouble(value->asReal());  // 15 significant digits, no trailing zeros
        lastString_ = std::string(text->UTF8String(), size_t(text->length()));
    } else {
        // Cleared rather than left alone, since replicateLastEntry() would otherwise repeat the
        // text of an earlier row beside this one.
        lastString_.clear();
    }
    list_->append(lastString_);
}

void KRDataColumnGroupFromJSON_ParserString::replicateLastEntry(int64_t n) {
    for (int64_t i = 0; i < n; ++i) list_->append(lastString_);
}

// Every row counts, empty ones at the end too (the list's own row count leaves those out).
int64_t KRDataColumnGroupFromJSON_ParserString::howManyRows() const { return list_->count(); }

std::shared_ptr<VQUTF8StringList> KRDataColumnGroupFromJSON_ParserString::stringList() const {
    return list_->compactListAllowSharing();
}

bool KRDataColumnGroupFromJSON_ParserString::saveIntoDataFileWithName(VQDataStorage& file,
                                                                       const std::string& name) const {
    if (!file.writeString("UTF8", name + "_T")) return false;
    auto bytes = list_->utf8ByteStream();
    if (!bytes) return false;
    auto packed = VQCharacterArrayContainer::createArrayOfLength(list_->lengthOfData());
    std::copy(bytes->mutableCharPointer(), bytes->mutableCharPointer() + list_->lengthOfData(),
              packed->mutableCharPointer());
    return file.writeCharacterArray(*packed, name);
}

// ---- numbers and dates ----------------------------------------------------------------------

void KRDataColumnGroupFromJSON_Number::append(double value, char present) {
    values_.push_back(value);
    mask_.push_back(present);
}

// A text gives its leading number, so "12 kg" is stored as 12 with mask 1. A missing row still
// pushes NaN, which keeps the row count in step with the other columns.
void KRDataColumnGroupFromJSON_Number::appendValue(const platform::PropertyList* value) {
    if (value && (value->isNumber() || value->isBoolean()))
        append(value->asReal(), 1);
    else if (value && value->isString())
        append(json_values::leadingNumber(value->asString()), 1);
    else
        append(std::numeric_limits<double>::quiet_NaN(), 0);
}

void KRDataColumnGroupFromJSON_Number::replicateLastEntry(int64_t n) {
    // A negative n would turn into a huge count in the size_t casts below.
    if (n <= 0) return;
    const double value = values_.empty() ? std::numeric_limits<double>::quiet_NaN() : values_.back();
    const char present = mask_.empty() ? 0 : mask_.back();
    values_.insert(values_.end(), size_t(n), value);
    mask_.insert(mask_.end(), size_t(n), present);
}

bool KRDataColumnGroupFromJSON_Number::saveIntoDataFileWithName(VQDataStorage& file, const std::string& name) const {
    auto values = VQDoubleArrayContainer::createArrayOfLength(int64_t(values_.size()));
    std::copy(values_.begin(), values_.end(), values->mutableDoublePointer());
    auto mask = VQCharacterArrayContainer::createArrayOfLength(int64_t(mask_.size()));
    std::copy(mask_.begin(), mask_.end(), mask->mutableCharPointer());
    // kind() is virtual, so date columns are saved by this same code under their own kind. The
    // first write that fails stops the ones after it.
    return file.writeString(kind(), name + "_T") && file.writeCharacterArray(*mask, name + "_mask") &&
           file.writeDoubleArray(*values, name);
}

void KRDataColumnGroupFromJSON_Date::appendValue(const platform::PropertyList* value) {
    // Only texts are dates here: a JSON number gives a missing row, as does a column without a
    // converter.
    if (!value || !value->isString() || !converter_) {
        append(std::numeric_limits<double>::quiet_NaN(), 0);
        return;
    }
    const double seconds = converter_->convertFromString(value->asString());
    // The mask follows the converter's result, so a reading that is NaN or infinite counts as
    // missing.
    append(seconds, std::isfinite(seconds) ? 1 : 0);
}
