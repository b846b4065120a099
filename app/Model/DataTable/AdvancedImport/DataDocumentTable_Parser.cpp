/*
 * Holds what the parser kinds share: the raw field goes into returnString, then the empty-field
 * rule and up to two steps give the final text, and a number is made from that on request. A read
 * must call emptyParsedString first, which makes the cached result stale; the first request works
 * it out and later ones reuse it. Kept fields gather in an optional list that can be handed over
 * whole.
 */
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Parser.h"

#include <cmath>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Parser_PostProcess.h"
#include "app/Foundation/Utilities/KRDateStringToNumber.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Utilities/VQBigTextFileStream.h"

void DataDocumentTable_Parser::setEmptySettingString(int setting, std::string_view text) {
    missingType = setting;
    string_.assign(text);
    // A value carried from before this call must not fill the first empty field.
    if (setting == 3) lastString.clear();
}

bool DataDocumentTable_Parser::parseFileLineNumberPosition(VQBigTextFileStream& stream, int32_t& line,
                                                           int32_t& position,
                                                           const DataDocumentTable_SubHeaderCheck* check) {
    DataDocumentTable_StreamLines lines(stream);
    return read(lines, line, position, check, nullptr);
}

std::optional<DataDocumentTable_ParseResult> DataDocumentTable_Parser::parseLineNumberPosition(
    const Lines& lines, int32_t& line, int32_t& position, const DataDocumentTable_SubHeaderCheck* check) {
    DataDocumentTable_ArrayLines source(lines);
    DataDocumentTable_ParseResult result;
    // The range starts out empty at the cursor, before read moves it. A missing field leaves it
    // so, and a field that runs over several lines still finds its first line in stL.
    result.st = result.en = position;
    result.stL = result.enL = line;
    if (!read(source, line, position, check, &result)) return std::nullopt;
    return result;
}

bool DataDocumentTable_Parser::read(DataDocumentTable_ImportLines& lines, int32_t&, int32_t&,
                                    const DataDocumentTable_SubHeaderCheck*, DataDocumentTable_ParseResult*) {
    if (!lines.isPreview()) VQMessageCenter::addMessage("");
    return false;
}

std::string DataDocumentTable_Parser::type() const {
    VQMessageCenter::addMessage("");
    return "Unknown";
}

// Clearing the flag is what drops the old result; without it lastParsedString would go on
// returning the previous field's text.
void DataDocumentTable_Parser::emptyParsedString() {
    returnString.clear();
    haveAppliedPostProcess = false;
}

void DataDocumentTable_Parser::applyPostProcess() {
    // The empty-field rule comes first, so a replacement or a repeated value
    // is post-processed like a field that was read.
    std::string_view text = returnString;
    suppliedText = false;
    // With setting 3 the fields "A", empty, "B" give "A", "A", "B"; empty fields before the first
    // value stay empty. lastString keeps the raw field, so the steps never work on their own
    // earlier output.
    if (missingType == 3) {
        if (!returnString.empty()) lastString = returnString;
        text = lastString;
        suppliedText = returnString.empty();
    } else if ((missingType == 1 || missingType == 2) && returnString.empty()) {
        text = string_;
        suppliedText = true;
    }
    if (postProcessString) {
        text = postProcessString->applyTo(text);
        suppliedText = true;
    }
    if (secondPostProcessString) {
        text = secondPostProcessString->applyTo(text);
        suppliedText = true;
    }
    // A field read as it stands is not copied again.
    finalIsReturnString = text.data() == returnString.data() && text.size() == returnString.size();
    if (!finalIsReturnString) finalString.assign(text);
    haveAppliedPostProcess = true;
    // -1 means not worked out yet, 0 no number, 1 a number.
    valueIsValid = -1;
}

// Only a preview needs the text at once; a conversion leaves at the first line and the steps wait
// for lastParsedString. With `changedWhenSupplied` the mark is set when the rule or a step gave
// the text, even if it equals the raw field.
void DataDocumentTable_Parser::describeField(DataDocumentTable_ParseResult* preview, bool changedWhenSupplied) {
    if (!preview) return;
    applyPostProcess();
    preview->string = finalText();
    preview->changed = changedWhenSupplied ? suppliedText : finalText() != returnString;
    preview->attribute = true;
}

bool DataDocumentTable_Parser::answerMissingField(DataDocumentTable_ParseResult* preview, bool changedWhenSupplied) {
    if (!preview) return false;
    describeField(preview, changedWhenSupplied);
    return true;
}

std::string_view DataDocumentTable_Parser::lastParsedString() {
    if (!haveAppliedPostProcess) applyPostProcess();
    return finalText();
}

// An empty text counts as no number without asking the converter. Whenever the answer is false,
// `value` is set to NaN.
bool DataDocumentTable_Parser::lastParsedValue(double& value) {
    if (!haveAppliedPostProcess) applyPostProcess();
    if (valueIsValid == -1) {
        if (finalText().empty()) {
            cachedValue = std::nan("");
            valueIsValid = 0;
        } else if (convertToNumber) {
            cachedValue = convertToNumber->convertFromUTF8(finalText());
            valueIsValid = std::isnan(cachedValue) ? 0 : 1;
        } else {
            int64_t used = 0;
            cachedValue = ImportText::leadingNumber(finalText(), &used);
            valueIsValid = used > 0 ? 1 : 0;
            if (!valueIsValid) cachedValue = std::nan("");
        }
    }
    value = cachedValue;
    return valueIsValid == 1;
}

void DataDocumentTable_Parser::shouldAccumulateContent(size_t expectedBytes, bool numbers) {
    if (accumulated_) VQMessageCenter::addMessage("");
    accumulated_.emplace();
    if (numbers) accumulated_->keepCompactNumbers();
    if (expectedBytes) accumulated_->reserveBytes(expectedBytes);
}

int64_t DataDocumentTable_Parser::appendLastParsedString() {
    if (!accumulated_) accumulated_.emplace();
    std::string_view text = lastParsedString();
    accumulated_->push_back(text);
    return int64_t(text.size());
}

// Steps and carried values would be passed over here, hence the keepsFieldsAsCut condition. With
// setting 1 and the text "NA", an empty field is kept as "NA" and the answer is 2 bytes.
int64_t DataDocumentTable_Parser::appendCutField(std::string_view field) {
    if (!accumulated_) accumulated_.emplace();
    // The empty-field rule is all that applies to such a field.
    const bool replaced = field.empty() && (missingType == 1 || missingType == 2);
    const std::string_view text = replaced ? std::string_view(string_) : field;
    accumulated_->push_back(text);
    return int64_t(text.size());
}

DataDocumentTable_ImportList DataDocumentTable_Parser::takeAccumulatedStringList() {
    if (!accumulated_) return {};
    DataDocumentTable_ImportList out = std::move(*accumulated_);
    // The list was just moved from, so it is cleared to give later fields a definite empty start.
    accumulated_->clear();
    return out;
}

void DataDocumentTable_Parser::setNumberOfRows(int64_t n) {
    // A negative count is turned away before the cast, which would make it a huge size.
    if (accumulated_ && n >= 0) accumulated_->truncate(size_t(n));
}
