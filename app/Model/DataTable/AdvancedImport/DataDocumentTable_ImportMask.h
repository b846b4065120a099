#pragma once
// Masks decide, record by record, whether a parsed record becomes a row of
// the output. A mask entry tests the parsed value of one of the converter's
// value entries ("Column", its index among them; -2 for none); the mask
// type says how the tests combine.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportItem.h"

class DataDocumentTable_Parser;
class VQExpression;

// One test bound to the parser of the entry it reads.
class DataDocumentTable_SingleMaskEntry {
public:
    virtual ~DataDocumentTable_SingleMaskEntry() = default;
    void setColumn(std::shared_ptr<DataDocumentTable_Parser> parser) { column_ = std::move(parser); }
    const std::shared_ptr<DataDocumentTable_Parser>& column() const { return column_; }
    int type() const { return type_; }
    // Whether the parser's latest field passes.
    virtual bool checkMatch() const = 0;
    // The preview's test of a row's text (none when it has none) and value:
    // a value that is no number passes only the tests it satisfies (2, 9,
    // 3 with a not-a-number setting, 11 as the expression says).
    virtual bool passesRow(const std::optional<std::string>& text, double value) const = 0;

protected:
    int type_ = 0;
    std::shared_ptr<DataDocumentTable_Parser> column_;
};

class DataDocumentTable_SingleMaskEntrySingleValue final : public DataDocumentTable_SingleMaskEntry {
public:
    static std::shared_ptr<DataDocumentTable_SingleMaskEntrySingleValue> createWithValueType(double v, int type);
    bool checkMatch() const override;
    bool passesRow(const std::optional<std::string>&, double value) const override { return passes(value); }
    // The comparison for one value (tags 3, 5 to 9).
    bool passes(double value) const;

private:
    double v = 0;
};

class DataDocumentTable_SingleMaskEntryValueRange final : public DataDocumentTable_SingleMaskEntry {
public:
    static std::shared_ptr<DataDocumentTable_SingleMaskEntryValueRange> createWithMinValueMaxValueType(double minV,
                                                                                                   double maxV, int type);
    bool checkMatch() const override;
    bool passesRow(const std::optional<std::string>&, double value) const override { return passes(value); }
    bool passes(double value) const;

private:
    double minV = 0, maxV = 0;
};

class DataDocumentTable_SingleMaskEntryValueExpression final : public DataDocumentTable_SingleMaskEntry {
public:
    static std::shared_ptr<DataDocumentTable_SingleMaskEntryValueExpression> createWithExpressionType(
        const std::string& expression, int type);
    bool checkMatch() const override;
    bool passesRow(const std::optional<std::string>&, double value) const override { return passes(value); }
    // Not 0 at v = value; a result that is no number counts as not 0.
    bool passes(double value) const;

private:
    std::shared_ptr<const VQExpression> expression;
};

// Tags 15 equal, 16 contains, 17 starts with, 20 differs; 4 and 10 the
// shell pattern matches or not (fnmatch, no flags).
class DataDocumentTable_SingleMaskEntryCheckString final : public DataDocumentTable_SingleMaskEntry {
public:
    static std::shared_ptr<DataDocumentTable_SingleMaskEntryCheckString> createWithStringType(const std::string& text,
                                                                                          int type);
    bool checkMatch() const override;
    bool passesRow(const std::optional<std::string>& text, double value) const override;
    bool passes(std::string_view text) const;

private:
    std::string string;
};

// Tags 18 empty, 19 not empty.
class DataDocumentTable_SingleMaskEntryCheckEmpty final : public DataDocumentTable_SingleMaskEntry {
public:
    static std::shared_ptr<DataDocumentTable_SingleMaskEntryCheckEmpty> createWithType(int type);
    bool checkMatch() const override;
    bool passesRow(const std::optional<std::string>& text, double value) const override;
};

// A test of a tag its kind does not know: reported once, and it passes.
class DataDocumentTable_SingleMaskEntryAlwaysPasses final : public DataDocumentTable_SingleMaskEntry {
public:
    bool checkMatch() const override { return true; }
    bool passesRow(const std::optional<std::string>&, double) const override { return true; }
};

class DataDocumentTable_Mask {
public:
    using Entries = std::vector<std::shared_ptr<DataDocumentTable_SingleMaskEntry>>;
    static std::shared_ptr<DataDocumentTable_Mask> createWithEntriesType(Entries entries, int type);
    const Entries& maskEntries() const { return maskEntries_; }
    bool shouldInclude() const;
    // How a type combines answers asked in order (the preview's rows use it too).
    static bool combine(int type, size_t count, const std::function<bool(size_t)>& passes);

private:
    Entries maskEntries_;
    int type_ = 1;
};

class DataDocumentTable_ImportMask final : public DataDocumentTable_ImportItem {
public:
    static constexpr int kNoColumn = -2;
    std::string type() const override { return "Mask"; }

    // The chosen index; a negative or unreadable one reads as none.
    int whichColumnNumberSelected() const;
    void setSelectedColumn(int index);
    bool specifiesMask() const { return whichColumnNumberSelected() >= 0; }
    // The list of value entries changes: the choice follows its entry, and
    // is cleared when that entry goes. Answers the index chosen before, for
    // the caller's undo step.
    int willRemoveColumn(int index);
    int columnMovedFromTo(int from, int to);
    // An entry was replaced by one of another kind, at the index `from`
    // before and `to` after (kNoColumn when the new one makes no column):
    // a choice of the old entry becomes the new one.
    int columnListReplacedWith(int from, int to);
    // The test for the chosen entry, bound to its parser; `parsers` are the
    // parsers of the value entries in list order. None when nothing usable
    // is chosen.
    std::shared_ptr<DataDocumentTable_SingleMaskEntry> createForParsingArrays(
        const std::vector<std::shared_ptr<DataDocumentTable_Parser>>& parsers) const;
    // The preview's test of one row: the chosen entry's kind ("Number",
    // "Text" or "Date"), its text (none when the row has none) and value.
    bool maskCheckForValue(const std::string& kind, const std::optional<std::string>& text, double value) const;
    // The preview's test of record `row`: the reader answers the chosen
    // entry's text in it (none when the record has none) and gives its kind
    // and value; a record read without a kind is an internal error and passes.
    using ColumnReader = std::function<std::optional<std::string>(int column, int64_t row,
                                                                  std::optional<std::string>* kind, double* value)>;
    bool maskCheckForRow(int64_t row, const ColumnReader& stringValueForColumn) const;

private:
    std::shared_ptr<DataDocumentTable_SingleMaskEntry> testFor(const std::string& kind) const;
    std::pair<double, double> range() const;
};
