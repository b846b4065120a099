#pragma once
// A parser reads one field of a record from a structured text file, or moves
// past text that is not wanted (a search, a skip). Entries build a fresh one
// for every conversion or preview; the caller owns the cursor (line number,
// byte position in the line's UTF-8 text) and every parser advances it in
// place. One set of rules serves both forms: the conversion reads a forward
// stream and answers whether the parser did its work; the preview reads lines
// in memory and answers what it read, for highlighting.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportLines.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportList.h"

class DataDocumentTable_Parser_PostProcess;
class DataDocumentTable_SubHeaderCheck;
class DataDocumentTable_ImportEntry;
class KRDateStringToNumber;
class VQBigTextFileStream;

// What the preview form read: the post-processed text and the range to
// highlight.
struct DataDocumentTable_ParseResult {
    std::string string;
    bool changed = false;  // the text is not the raw field
    int32_t st = 0, stL = 0, en = 0, enL = 0;
    bool attribute = false;  // a field, shown in the parser's colour
    bool skipped = false;    // a search's passed-over text
    bool strike = false;     // a skip's passed-over text
};

class DataDocumentTable_Parser {
public:
    using Lines = std::vector<std::shared_ptr<VQUTF8String>>;
    virtual ~DataDocumentTable_Parser() = default;

    // Settings.
    void setProcessor(std::shared_ptr<DataDocumentTable_Parser_PostProcess> step) { postProcessString = std::move(step); }
    void setSecondProcessor(std::shared_ptr<DataDocumentTable_Parser_PostProcess> step) {
        secondPostProcessString = std::move(step);
    }
    // 0 nothing; 1 or 2 the text; 3 the last non-empty field.
    void setEmptySettingString(int setting, std::string_view text);
    void setDateConverter(std::shared_ptr<const KRDateStringToNumber> converter) { convertToNumber = std::move(converter); }
    void setEntry(const DataDocumentTable_ImportEntry* entry) { fromEntry_ = entry; }
    void setCreatesColumn(bool flag) { createsColumn_ = flag; }

    // Reading. The conversion form: true when the parser did its work and
    // the cursor moved.
    bool parseFileLineNumberPosition(VQBigTextFileStream& stream, int32_t& line, int32_t& position,
                                     const DataDocumentTable_SubHeaderCheck* check);
    // The preview form: none when a sub-header line stopped the parser.
    std::optional<DataDocumentTable_ParseResult> parseLineNumberPosition(const Lines& lines, int32_t& line,
                                                                         int32_t& position,
                                                                         const DataDocumentTable_SubHeaderCheck* check);
    // Both forms over one line source: what each kind implements.
    virtual bool read(DataDocumentTable_ImportLines& lines, int32_t& line, int32_t& position,
                      const DataDocumentTable_SubHeaderCheck* check, DataDocumentTable_ParseResult* preview);

    virtual std::string type() const;
    virtual bool isADataColumn() const { return true; }
    bool createsColumn() const { return createsColumn_; }
    virtual bool endsAtTheBeginningOfALine() const { return false; }

    void emptyParsedString();
    std::string_view lastParsedString();
    bool lastParsedValue(double& value);
    bool retainsLastResult() const { return missingType == 3; }

    // Keeps every field read from now on; `expectedBytes` is room to keep
    // them in without growing. With `numbers` the list starts compact
    // (DataDocumentTable_ImportList).
    void shouldAccumulateContent(size_t expectedBytes = 0, bool numbers = false);
    int64_t appendLastParsedString();
    // Whether a field is kept as it was cut (no steps, no value carried
    // forward), so that a caller that cut it itself may hand it over.
    bool keepsFieldsAsCut() const { return !postProcessString && !secondPostProcessString && missingType != 3; }
    // Keeps a field the caller cut for this parser (keepsFieldsAsCut), as
    // appendLastParsedString keeps the same field read by the parser.
    int64_t appendCutField(std::string_view field);
    const DataDocumentTable_ImportList* accumulatedStringList() const {
        return accumulated_ ? &*accumulated_ : nullptr;
    }
    // Hands the accumulated texts over; the parser keeps an empty list.
    DataDocumentTable_ImportList takeAccumulatedStringList();
    int64_t numberOfRows() const { return accumulated_ ? int64_t(accumulated_->size()) : 0; }
    void setNumberOfRows(int64_t n);
    const DataDocumentTable_ImportEntry* fromEntry() const { return fromEntry_; }

protected:
    void applyPostProcess();
    // Fills the preview's text and "Changed" for a field.
    void describeField(DataDocumentTable_ParseResult* preview, bool changedWhenSupplied);
    // Where a field kind cannot read: the conversion answers false, the
    // preview an empty field at the cursor.
    bool answerMissingField(DataDocumentTable_ParseResult* preview, bool changedWhenSupplied);

    std::string returnString;
    bool createsColumn_ = true;

private:
    std::shared_ptr<DataDocumentTable_Parser_PostProcess> postProcessString, secondPostProcessString;
    int missingType = 0;
    std::string string_;
    std::string lastString;
    const DataDocumentTable_ImportEntry* fromEntry_ = nullptr;
    bool haveAppliedPostProcess = false;
    bool suppliedText = false;  // the empty-field rule or a step gave the text
    int valueIsValid = -1;
    double cachedValue = 0;
    std::string finalString;
    bool finalIsReturnString = false;  // the field needed no change: finalString is not filled
    const std::string& finalText() const { return finalIsReturnString ? returnString : finalString; }
    std::shared_ptr<const KRDateStringToNumber> convertToNumber;
    std::optional<DataDocumentTable_ImportList> accumulated_;
};
