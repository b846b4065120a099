#pragma once
// Post-processing steps: each turns the raw text of a parsed field into the
// text that goes into the output column. A step writes into a working text
// that it reuses, so its answer holds until it is applied again. A text that
// does not fit gives an empty answer, which the parser reads as a missing
// value.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class VQNumberFormatter;
class VQUTF8String;

class DataDocumentTable_Parser_PostProcess {
public:
    virtual ~DataDocumentTable_Parser_PostProcess() = default;
    // The base answers its argument.
    virtual std::string_view applyTo(std::string_view text) { return text; }

protected:
    std::string workString;
};

// Cleans a plain number out of surrounding text.
class DataDocumentTable_PostProcess_Number final : public DataDocumentTable_Parser_PostProcess {
public:
    static std::shared_ptr<DataDocumentTable_PostProcess_Number> createWithDecimalIsPeriod(bool flag);
    std::string_view applyTo(std::string_view text) override;

private:
    bool decimalIsPeriod = true;
};

// Hexadecimal digits (an optional "-" and "0x") to the decimal text.
class DataDocumentTable_PostProcess_ConvertFromHex final : public DataDocumentTable_Parser_PostProcess {
public:
    std::string_view applyTo(std::string_view text) override;
};

// "Last, First" to "First Last".
class DataDocumentTable_PostProcess_Name final : public DataDocumentTable_Parser_PostProcess {
public:
    static std::shared_ptr<DataDocumentTable_PostProcess_Name> create();
    std::string_view applyTo(std::string_view text) override;

private:
    std::string additionalWork;
    std::shared_ptr<VQUTF8String> unquoted;
};

// The value of the first pair whose match text occurs in the field.
class DataDocumentTable_PostProcess_Map final : public DataDocumentTable_Parser_PostProcess {
public:
    static std::shared_ptr<DataDocumentTable_PostProcess_Map> createWithMatchValuesFallBack(
        const std::vector<std::string>& match, const std::vector<std::string>& values, const std::string* fallBack);
    std::string_view applyTo(std::string_view text) override;

private:
    std::vector<std::string> matchList, valuesList;
    std::string fallBackString;
};

// Steps that print a number with 15 significant digits.
class DataDocumentTable_PostProcess_Formatted : public DataDocumentTable_Parser_PostProcess {
protected:
    DataDocumentTable_PostProcess_Formatted();
    std::string_view answerNumber(double x);
    std::shared_ptr<VQNumberFormatter> formatter;
};

// A value with units, converted into the unit given when it was made; unit
// texts are expressions over the number columns' unit table ("km/h").
class DataDocumentTable_PostProcess_Unit final : public DataDocumentTable_PostProcess_Formatted {
public:
    static std::shared_ptr<DataDocumentTable_PostProcess_Unit> createWithScale(const std::string& unit);
    std::string_view applyTo(std::string_view text) override;
    double scale() const { return scaleBy; }

private:
    double scaleBy = 1;
};

class DataDocumentTable_PostProcess_ScaleBy final : public DataDocumentTable_PostProcess_Formatted {
public:
    static std::shared_ptr<DataDocumentTable_PostProcess_ScaleBy> createWithScale(double scale);
    std::string_view applyTo(std::string_view text) override;

private:
    double scaleBy = 1;
};

// "N 45 30" (compass letter, degrees, minutes) to signed degrees.
class DataDocumentTable_PostProcess_Degrees final : public DataDocumentTable_PostProcess_Formatted {
public:
    static std::shared_ptr<DataDocumentTable_PostProcess_Degrees> create();
    std::string_view applyTo(std::string_view text) override;
};

// "m:s" or "h:m:s" to seconds.
class DataDocumentTable_PostProcess_Time final : public DataDocumentTable_PostProcess_Formatted {
public:
    static std::shared_ptr<DataDocumentTable_PostProcess_Time> create();
    std::string_view applyTo(std::string_view text) override;
};
