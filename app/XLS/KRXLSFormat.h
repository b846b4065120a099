#pragma once
// A cell format of a workbook: its number format, font, alignment, fill and
// borders, and the texts of numbers and dates it formats.
#include <memory>
#include <string>

#include "platform/Spreadsheet/Spreadsheet.h"
#include "shared/Support/Misc/Container/VQColor.h"

class KRXLSDocument;
class KRXLSFont;

class KRXLSFormat {
public:
    KRXLSFormat(const platform::Spreadsheet::Format& format, const KRXLSDocument& document)
        : format_(format), document_(document) {}

    const platform::Spreadsheet::Format& formatHandle() const { return format_; }
    const KRXLSDocument& document() const { return document_; }
    KRXLSFont* font() const;
    int numberFormat() const { return format_.numFormat; }
    int alignH() const { return format_.alignH; }
    int alignV() const { return format_.alignV; }
    int fillPattern() const { return format_.fillPattern; }
    int leftBorder() const { return format_.left.style; }
    int rightBorder() const { return format_.right.style; }
    int topBorder() const { return format_.top.style; }
    int bottomBorder() const { return format_.bottom.style; }
    VQColor foregroundColor(bool defaultIsWhite) const;
    VQColor backgroundColor(bool defaultIsWhite) const;

    // The display text of a number: the program's 15-digit text for
    // built-in formats and "General", the custom format's own text otherwise.
    std::string formatDoubleNumber(double value) const;
    // The display text of a date given in seconds since 1970.
    std::string formatDate(double secondsSince1970) const;

private:
    const platform::Spreadsheet::Format& format_;
    const KRXLSDocument& document_;
};

class KRXLSFont {
public:
    KRXLSFont(const platform::Spreadsheet::Font& font, const KRXLSDocument& document)
        : font_(font), document_(document) {}
    const platform::Spreadsheet::Font& fontHandle() const { return font_; }
    const KRXLSDocument& document() const { return document_; }
    // The font's name ("Calibri" when the workbook names none) and size.
    std::string name() const;
    int size() const { return font_.size; }
    VQColor color() const;

private:
    const platform::Spreadsheet::Font& font_;
    const KRXLSDocument& document_;
};
