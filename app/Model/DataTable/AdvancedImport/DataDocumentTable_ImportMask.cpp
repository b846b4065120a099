/*
 * Turns the settings of one mask item into a test and runs it on parsed records or on preview
 * rows. testFor reads an option tag and builds the matching entry. For conversion,
 * createForParsingArrays binds that entry to the parser of the chosen column, and checkMatch later
 * reads the parser's latest field; for the preview, maskCheckForValue hands text and value
 * straight to passesRow. Number and string comparisons meet in passes on both routes, so a change
 * there affects both. The choice is stored as a plain index, so removals, moves and replacements
 * in the list must be reported here to keep it on its entry.
 */
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportMask.h"

#include <fnmatch.h>

#include <cmath>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportEntry.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Parser.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQExpression/Expression/VQExpression.h"

using platform::PropertyList;

namespace {

// Tags whose test reads the number: ranges 1 and 2, comparisons 3 and 5 to 9, expression 11. Tags
// 12 to 14 are in neither set, so testFor turns them down.
bool isValueTag(int tag) { return (tag >= 1 && tag <= 3) || (tag >= 5 && tag <= 9) || tag == 11; }
bool isTextTag(int tag) { return tag == 4 || tag == 10 || (tag >= 15 && tag <= 20); }

// A view need not end in a zero byte, so the text is copied before fnmatch reads it. The pattern
// must cover the whole text: "ab" does not match "abc", "ab*" does. An fnmatch error is non-zero
// too and counts as no match.
bool patternMatches(const std::string& pattern, std::string_view text) {
    return fnmatch(pattern.c_str(), std::string(text).c_str(), 0) == 0;
}

// NaN stands for a text that gives no number. As a range bound it makes the inside comparison
// false for every value.
double evaluate(const std::string& text) {
    VQExprValue v = VQExpression::evaluateNumberFromString(text);
    return v.isNumber() ? v.doubleValue() : std::nan("");
}

}  // namespace

std::shared_ptr<DataDocumentTable_SingleMaskEntrySingleValue>
DataDocumentTable_SingleMaskEntrySingleValue::createWithValueType(double v, int type) {
    auto test = std::make_shared<DataDocumentTable_SingleMaskEntrySingleValue>();
    test->v = v;
    test->type_ = type;
    return test;
}

bool DataDocumentTable_SingleMaskEntrySingleValue::passes(double x) const {
    switch (type_) {
        // NaN is unequal even to itself, so two NaNs need their own check to count as equal.
        case 3: return x == v || (std::isnan(x) && std::isnan(v));
        case 5: return x < v;
        case 6: return x <= v;
        case 7: return x > v;
        case 8: return x >= v;
        // The exact negation of 3, so a value passes one of the two and never both: NaN against a
        // setting of 5 fails 3 and passes 9.
        case 9: return !(x == v || (std::isnan(x) && std::isnan(v)));
        default: VQMessageCenter::addMessage(""); return true;
    }
}

// Without a parser, or when it has no value to give, the test fails before passes is asked,
// whatever the type.
bool DataDocumentTable_SingleMaskEntrySingleValue::checkMatch() const {
    double x = 0;
    return column_ && column_->lastParsedValue(x) && passes(x);
}

std::shared_ptr<DataDocumentTable_SingleMaskEntryValueRange>
DataDocumentTable_SingleMaskEntryValueRange::createWithMinValueMaxValueType(double minV, double maxV, int type) {
    auto test = std::make_shared<DataDocumentTable_SingleMaskEntryValueRange>();
    test->minV = minV;
    test->maxV = maxV;
    test->type_ = type;
    return test;
}

bool DataDocumentTable_SingleMaskEntryValueRange::passes(double x) const {
    // Both bounds are inside: for 1 to 5, the values 1 and 5 pass type 1. If the minimum exceeds
    // the maximum nothing is inside, so type 1 fails everything and type 2 passes everything.
    bool inside = minV <= x && x <= maxV;
    return type_ == 2 ? !inside : inside;
}

bool DataDocumentTable_SingleMaskEntryValueRange::checkMatch() const {
    double x = 0;
    return column_ && column_->lastParsedValue(x) && passes(x);
}

std::shared_ptr<DataDocumentTable_SingleMaskEntryValueExpression>
DataDocumentTable_SingleMaskEntryValueExpression::createWithExpressionType(const std::string& text, int type) {
    auto test = std::make_shared<DataDocumentTable_SingleMaskEntryValueExpression>();
    test->expression = VQExpression::createFromString(text);
    test->type_ = type;
    return test;
}

// The value is bound to the name "v". An expression amounting to v - 3 gives 0 at 3 and fails, and
// gives 1 at 4 and passes. A null expression lets every value through.
bool DataDocumentTable_SingleMaskEntryValueExpression::passes(double x) const {
    if (!expression) return true;
    VQExprValue r = expression->evaluateNumberWithArguments(VQArgumentMap{{"v", VQExprValue(x)}});
    return !r.isNumber() || r.doubleValue() != 0;
}

bool DataDocumentTable_SingleMaskEntryValueExpression::checkMatch() const {
    double x = 0;
    return column_ && column_->lastParsedValue(x) && passes(x);
}

std::shared_ptr<DataDocumentTable_SingleMaskEntryCheckString>
DataDocumentTable_SingleMaskEntryCheckString::createWithStringType(const std::string& text, int type) {
    auto test = std::make_shared<DataDocumentTable_SingleMaskEntryCheckString>();
    test->string = text;
    test->type_ = type;
    return test;
}

// Comparisons are by byte and so case-sensitive. Tags 18 and 19 do not belong here; testFor sends
// them to the check for emptiness.
bool DataDocumentTable_SingleMaskEntryCheckString::passes(std::string_view text) const {
    switch (type_) {
        case 4: return patternMatches(string, text);
        case 10: return !patternMatches(string, text);
        case 15: return text == string;
        case 16: return text.find(string) != std::string_view::npos;
        case 17: return text.starts_with(string);
        case 20: return text != string;
        default: VQMessageCenter::addMessage(""); return true;
    }
}

bool DataDocumentTable_SingleMaskEntryCheckString::checkMatch() const {
    return column_ && passes(column_->lastParsedString());
}

std::shared_ptr<DataDocumentTable_SingleMaskEntryCheckEmpty> DataDocumentTable_SingleMaskEntryCheckEmpty::createWithType(
    int type) {
    auto test = std::make_shared<DataDocumentTable_SingleMaskEntryCheckEmpty>();
    test->type_ = type;
    return test;
}

bool DataDocumentTable_SingleMaskEntryCheckEmpty::checkMatch() const {
    // A missing parser counts as an empty field, so it passes 18 and fails 19.
    bool empty = !column_ || column_->lastParsedString().empty();
    return type_ == 19 ? !empty : empty;
}

std::shared_ptr<DataDocumentTable_Mask> DataDocumentTable_Mask::createWithEntriesType(Entries entries, int type) {
    auto mask = std::make_shared<DataDocumentTable_Mask>();
    mask->maskEntries_ = std::move(entries);
    mask->type_ = type;
    return mask;
}

// Types 1 to 4 mean all, at least one, none, and not all. Answers true, false give false, true,
// false, true for the four. Asking stops at the first answer that decides, so the callback must
// not rely on being called for each index. With no entries types 1 and 3 include the record and
// types 2 and 4 exclude it.
bool DataDocumentTable_Mask::combine(int type, size_t count, const std::function<bool(size_t)>& passes) {
    switch (type) {
        case 1: for (size_t i = 0; i < count; ++i) if (!passes(i)) return false; return true;
        case 2: for (size_t i = 0; i < count; ++i) if (passes(i)) return true; return false;
        case 3: for (size_t i = 0; i < count; ++i) if (passes(i)) return false; return true;
        case 4: for (size_t i = 0; i < count; ++i) if (!passes(i)) return true; return false;
        default: return true;
    }
}

// Entries are called without a null check. createForParsingArrays can answer null, so such results
// must be left out of the list given to the mask.
bool DataDocumentTable_Mask::shouldInclude() const {
    return combine(type_, maskEntries_.size(), [this](size_t i) { return maskEntries_[i]->checkMatch(); });
}

int DataDocumentTable_ImportMask::whichColumnNumberSelected() const {
    int index = tag("Column", kNoColumn);
    return index < 0 ? kNoColumn : index;
}

void DataDocumentTable_ImportMask::setSelectedColumn(int index) { setTag("Column", index < 0 ? kNoColumn : index); }

// With 4 chosen, removing 2 makes it 3, removing 4 clears it and removing 6 leaves it. A negative
// index must not shift anything, or a choice of 0 would become -1 and be cleared.
int DataDocumentTable_ImportMask::willRemoveColumn(int index) {
    const int chosen = whichColumnNumberSelected();
    if (chosen == index) setSelectedColumn(kNoColumn);
    else if (chosen > index && index >= 0) setSelectedColumn(chosen - 1);
    return chosen;
}

// `to` is the index the entry has after the move. Moving 1 to 4 takes a choice of 1 to 4 and
// choices 2 to 4 down by one; moving 4 to 1 takes 4 to 1 and choices 1 to 3 up by one. Choices
// outside that span stay.
int DataDocumentTable_ImportMask::columnMovedFromTo(int from, int to) {
    const int chosen = whichColumnNumberSelected();
    if (chosen < 0 || from < 0 || to < 0 || from == to) return chosen;
    if (chosen == from) setSelectedColumn(to);
    else if (from < chosen && chosen <= to) setSelectedColumn(chosen - 1);
    else if (to <= chosen && chosen < from) setSelectedColumn(chosen + 1);
    return chosen;
}

int DataDocumentTable_ImportMask::columnListReplacedWith(int from, int to) {
    const int chosen = whichColumnNumberSelected();
    // Without the check for a real choice, a `from` of kNoColumn would equal an unset choice and
    // select `to`.
    if (chosen >= 0 && chosen == from) setSelectedColumn(to >= 0 ? to : kNoColumn);
    return chosen;
}

std::pair<double, double> DataDocumentTable_ImportMask::range() const {
    // "a,b": two expressions, split at the comma outside parentheses.
    std::string all = text("Number Range");
    // Depth keeps commas inside calls from splitting: "max(1,2),5" gives "max(1,2)" and "5". Only
    // the first outer comma splits; later ones stay in the second part.
    int depth = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i] == '(' || all[i] == '[') ++depth;
        else if (all[i] == ')' || all[i] == ']') --depth;
        else if (all[i] == ',' && depth == 0) return {evaluate(all.substr(0, i)), evaluate(all.substr(i + 1))};
    }
    // No outer comma was found, so both bounds are 0 and only the value 0 lies inside.
    return {0, 0};
}

// Null means that the kind is unknown or the tag does not fit it. Both callers turn that into a
// pass, which keeps conversion and preview in step.
std::shared_ptr<DataDocumentTable_SingleMaskEntry> DataDocumentTable_ImportMask::testFor(const std::string& kind) const {
    const bool isText = kind == "Text";
    if (!isText && kind != "Number" && kind != "Date") return nullptr;
    const int t = tag(isText ? "Text Options" : kind == "Number" ? "Number Options" : "Date Options", 1);
    // Numbers and dates also have a text, so they accept text tags; a text entry accepts no value
    // tags.
    if (isText ? !isTextTag(t) : !(isValueTag(t) || isTextTag(t))) return nullptr;
    switch (t) {
        case 1:
        case 2: {
            auto [lo, hi] = range();
            return DataDocumentTable_SingleMaskEntryValueRange::createWithMinValueMaxValueType(lo, hi, t);
        }
        case 11: return DataDocumentTable_SingleMaskEntryValueExpression::createWithExpressionType(text("Number Logical"), t);
        case 4:
        case 10: return DataDocumentTable_SingleMaskEntryCheckString::createWithStringType(text("Text Match"), t);
        case 18:
        case 19: return DataDocumentTable_SingleMaskEntryCheckEmpty::createWithType(t);
        case 15: case 16: case 17: case 20:
            return DataDocumentTable_SingleMaskEntryCheckString::createWithStringType(text("Text String"), t);
        // After the check above only 3 and 5 to 9 arrive here, the tags SingleValue compares.
        default: return DataDocumentTable_SingleMaskEntrySingleValue::createWithValueType(number("Number Value"), t);
    }
}

std::shared_ptr<DataDocumentTable_SingleMaskEntry> DataDocumentTable_ImportMask::createForParsingArrays(
    const std::vector<std::shared_ptr<DataDocumentTable_Parser>>& parsers) const {
    const int index = whichColumnNumberSelected();
    // The sign is tested before the cast, since a negative index would become a huge size_t. Null
    // here means there is nothing to test, unlike the always-passing entry below.
    if (index < 0 || size_t(index) >= parsers.size() || !parsers[size_t(index)]) return nullptr;
    const auto& parser = parsers[size_t(index)];
    auto kind = parser->fromEntry() ? parser->fromEntry()->columnType() : std::nullopt;
    std::shared_ptr<DataDocumentTable_SingleMaskEntry> test = kind ? testFor(*kind) : nullptr;
    if (!test) {
        // A tag the table does not list, or an entry of another kind.
        VQMessageCenter::addMessage("");
        test = std::make_shared<DataDocumentTable_SingleMaskEntryAlwaysPasses>();
    }
    // Binding comes last so that the substitute gets its parser as well.
    test->setColumn(parser);
    return test;
}

// The two failures differ: no chosen column rejects the row, while a test that cannot be built
// accepts it.
bool DataDocumentTable_ImportMask::maskCheckForValue(const std::string& kind, const std::optional<std::string>& text,
                                                     double value) const {
    if (!specifiesMask()) {
        VQMessageCenter::addMessage("");
        return false;
    }
    auto test = testFor(kind);
    if (!test) {
        VQMessageCenter::addMessage("");
        return true;
    }
    return test->passesRow(text, value);
}

bool DataDocumentTable_ImportMask::maskCheckForRow(int64_t row, const ColumnReader& stringValueForColumn) const {
    const int chosen = whichColumnNumberSelected();
    if (chosen < 0) return maskCheckForValue("", std::nullopt, 0);  // reported there
    std::optional<std::string> kind;
    // A reader that sets no value leaves NaN, which is not mistaken for a real 0.
    double value = std::nan("");
    const auto text = stringValueForColumn(chosen, row, &kind, &value);
    if (!kind) {
        VQMessageCenter::addMessage("");
        return true;
    }
    return maskCheckForValue(*kind, text, value);
}

// Missing and empty texts differ only for patterns: a missing text passes 4 with "a*", an empty
// one fails it. The other tags see a missing text as empty.
bool DataDocumentTable_SingleMaskEntryCheckString::passesRow(const std::optional<std::string>& text, double) const {
    // A row without a text passes the pattern test 4 (and fails 10).
    if (!text && (type_ == 4 || type_ == 10)) return type_ == 4;
    return passes(text ? std::string_view(*text) : std::string_view());
}

bool DataDocumentTable_SingleMaskEntryCheckEmpty::passesRow(const std::optional<std::string>& text, double) const {
    return (!text || text->empty()) == (type_ == 18);
}
