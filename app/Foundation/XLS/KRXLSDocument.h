#pragma once
// One opened workbook (xls or xlsx) and the wrappers of its formats and
// fonts, made once per format or font and kept while the document lives.
// Sheets, formats and fonts refer back to the document without owning it:
// the document must outlive everything obtained from it.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/Spreadsheet/Spreadsheet.h"
#include "shared/Support/Misc/Container/VQColor.h"

class KRXLSFont;
class KRXLSFormat;
class KRXLSSheet;
class VQUTF8String;

class KRXLSDocument {
public:
    // None when the file opens neither as the kind its ending names nor,
    // for an ".xls" name, as xlsx; nothing is reported (the callers decide
    // what to tell the user). `error` says why when given.
    static std::unique_ptr<KRXLSDocument> createWithPath(const std::string& path, std::string* error = nullptr);
    ~KRXLSDocument();
    KRXLSDocument(const KRXLSDocument&) = delete;
    KRXLSDocument& operator=(const KRXLSDocument&) = delete;

    const platform::Spreadsheet::Book& bookHandle() const { return *book_; }
    int numberOfSheets() const { return book_->sheetCount(); }
    bool sheetIsStandard(int index) const;
    // None when there is no sheet there.
    std::unique_ptr<KRXLSSheet> sheetNumber(int index) const;
    bool dateFrom1904() const { return book_->isDate1904(); }
    int numberOfFormats() const { return int(book_->formats().size()); }
    KRXLSFormat* formatNumber(int index) const;
    // The wrapper of that format or font, made on the first request; none
    // for a missing one.
    KRXLSFormat* formatFor(const platform::Spreadsheet::Format* format) const;
    KRXLSFont* fontFor(const platform::Spreadsheet::Font* font) const;

    // A palette index or packed colour value; 0 or less is white when
    // `defaultIsWhite`, else black.
    static VQColor colorFromDefaultIsWhite(int value, bool defaultIsWhite);

    // The tab-delimited text of every standard sheet, one after the other.
    std::shared_ptr<VQUTF8String> convertToTabDelimited() const;

private:
    explicit KRXLSDocument(std::unique_ptr<platform::Spreadsheet::Book> book);
    std::unique_ptr<platform::Spreadsheet::Book> book_;
    mutable std::map<const void*, std::unique_ptr<KRXLSFormat>> formats_;
    mutable std::map<const void*, std::unique_ptr<KRXLSFont>> fonts_;
};

// A day count of a date-formatted cell as seconds: below 1/24 a time of
// day, otherwise seconds since 1970 in the workbook's date system.
double KRXLSSecondsOfDateCell(double days, bool dateFrom1904);
// Names and texts of a workbook as UTF-8: valid UTF-8 as it is, else read
// as Windows code page 1250; none when neither fits.
std::optional<std::string> KRXLSDecodeText(const std::string& bytes);
