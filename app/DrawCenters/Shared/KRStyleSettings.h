#pragma once
// The style settings of a graph (the first entry of its command list), as
// far as labels need them so far: the decimal and thousands separators and
// the language of dates and names.
#include <cstdint>
#include <string>

#include "app/DrawCenters/Shared/DataDrawingCommand.h"

class KRStyleSettings : public DataDrawingCommand {
public:
    KRStyleSettings() { setType("Style"); }
    std::string className() const override { return "KRStyleSettings"; }

    // "." when the decimal menu has tag 1, else ",".
    std::string decimalSeparator() const { return decimalTag_ == 1 ? "." : ","; }
    // With the thousands menu at tag 1, the other of "." and "," than the
    // decimal separator; otherwise a blank.
    std::string thousandsSeparator() const {
        if (thousandsTag_ != 1) return " ";
        return decimalSeparator() == "." ? "," : ".";
    }
    int32_t decimalTag() const { return decimalTag_; }
    void setDecimalTag(int32_t tag) { decimalTag_ = tag; }
    int32_t thousandsTag() const { return thousandsTag_; }
    void setThousandsTag(int32_t tag) { thousandsTag_ = tag; }
    // The tag of the localization menu (1 English, 2 German, …; 0 the user's).
    int64_t language() const { return language_; }
    virtual void setLanguage(int64_t tag) { language_ = tag; }

private:
    int32_t decimalTag_ = 1;
    int32_t thousandsTag_ = 1;
    int64_t language_ = 0;
};
