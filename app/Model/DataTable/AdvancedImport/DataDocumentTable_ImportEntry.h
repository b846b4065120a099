#pragma once
// The entries of a converter's sub-header and record sections: number, date
// and text fields that become output columns, and searches and skips that
// move over text. Every conversion or preview asks each entry for a fresh
// parser built from its current settings.
#include <memory>
#include <optional>
#include <string>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportItem.h"
#include "app/Model/Columns/KRDataColumnDate.h"

class DataDocumentTable_Parser;
class KRDateStringToNumber;
namespace platform {
struct TableCell;
}

class DataDocumentTable_ImportEntry : public DataDocumentTable_ImportItem {
public:
    // "Number", "Date" or "Text" for the value kinds; none for the others.
    virtual std::optional<std::string> columnType() const { return std::nullopt; }
    virtual std::shared_ptr<DataDocumentTable_Parser> parser() const = 0;
    // The output column's description: "Name", and "Type" for value kinds.
    virtual platform::PropertyList columnInformation() const;

    // Whether a parsed text reads as the kind's value; the preview shows the
    // others in red. Text entries take every text.
    virtual bool textFitsKind(const std::optional<std::string>& text) const { return true; }
    // The text as the preview shows it.
    virtual std::string displayString(const std::string& text) const { return text; }
    // The preview cell of the text: the table's text colour, or red for a
    // text that does not read as the kind's value.
    void modifyCell(platform::TableCell& cell, const std::string& text) const;

    std::string name() const { return text("Name"); }
    bool isIncluded() const { return flag("Include", true); }
    bool isOpen() const { return flag("Open", false); }
    void setOpen(bool flag) { setFlag("Open", flag); }
};

// What the three value kinds share: how the field is cut and what an empty
// field becomes.
class DataDocumentTable_ImportValueEntry : public DataDocumentTable_ImportEntry {
public:
    std::shared_ptr<DataDocumentTable_Parser> parser() const override;
    // "Fixed Width": 1 to 20, whole numbers.
    std::optional<SliderRange> rangeOfSliderFor(std::string_view key) const override;

protected:
    // The cutting parser for "Choice"; text entries may cross lines.
    std::shared_ptr<DataDocumentTable_Parser> cuttingParser(bool mayCrossLines) const;
    virtual void addSteps(DataDocumentTable_Parser& parser) const = 0;
    virtual bool mayCrossLines() const { return false; }
};

class DataDocumentTable_ImportNumber final : public DataDocumentTable_ImportValueEntry {
public:
    std::string type() const override { return "Number"; }
    std::optional<std::string> columnType() const override { return "Number"; }
    platform::PropertyList columnInformation() const override;
    // A number followed only by spaces, or an expression that gives one.
    bool textFitsKind(const std::optional<std::string>& text) const override;
    // "Scale by" ranges around its value, rounded to 3 significant digits.
    std::optional<SliderRange> rangeOfSliderFor(std::string_view key) const override;
    double valueForSliderForRangeProposedValue(std::string_view key, SliderRange range, double proposed) const override;
    // The leading number of a text (C conventions); NaN when none.
    static double convertToDoubleNumber(const std::string& text);

protected:
    void addSteps(DataDocumentTable_Parser& parser) const override;
};

class DataDocumentTable_ImportDate final : public DataDocumentTable_ImportValueEntry {
public:
    std::string type() const override { return "Date"; }
    std::optional<std::string> columnType() const override { return "Date"; }
    platform::PropertyList columnInformation() const override;
    void setFromPropertyList(const platform::PropertyList& value) override;
    // The date format's converter (text to seconds).
    std::shared_ptr<const KRDateStringToNumber> dateToNumberConverter() const;
    double convertToDoubleNumber(const std::string& text) const;
    bool textFitsKind(const std::optional<std::string>& text) const override;
    std::string displayString(const std::string& text) const override;

    // The date-format trial of the row's action menu: the formats that read
    // the preview's parsed texts, titled with how many of them each reads
    // ("%@   : %d/%d", or "%@   : All work").
    struct FormatChoice {
        std::string title;
        KRDataColumnDate::FormatEntry format;
    };
    std::vector<FormatChoice> formatsThatWorkFor(const std::vector<std::string>& parsedTexts) const;
    // Takes a format the trial found; "Settings" follows.
    void selectFormatThatWasFound(const KRDataColumnDate::FormatEntry& format);

protected:
    void addSteps(DataDocumentTable_Parser& parser) const override;

private:
    std::shared_ptr<KRDataColumnDate> dateColumn() const;
    mutable std::shared_ptr<KRDataColumnDate> dateColumn_;
};

class DataDocumentTable_ImportText final : public DataDocumentTable_ImportValueEntry {
public:
    std::string type() const override { return "Text"; }
    std::optional<std::string> columnType() const override { return "Text"; }
    platform::PropertyList columnInformation() const override;

protected:
    void addSteps(DataDocumentTable_Parser& parser) const override;
    bool mayCrossLines() const override { return flag("Cross Line Boundary", false); }
};

class DataDocumentTable_Search final : public DataDocumentTable_ImportEntry {
public:
    std::string type() const override { return "Search"; }
    std::shared_ptr<DataDocumentTable_Parser> parser() const override;
};

class DataDocumentTable_Skip final : public DataDocumentTable_ImportEntry {
public:
    std::string type() const override { return "Skip"; }
    std::shared_ptr<DataDocumentTable_Parser> parser() const override;
    // "Lines" and "Characters": 0 to 20, whole numbers.
    std::optional<SliderRange> rangeOfSliderFor(std::string_view key) const override;
};

// A count from a number setting: NaN, infinite and negative values count as
// 0; rounded to the nearest integer, at most INT32_MAX.
int DataDocumentTable_countFrom(double value);
