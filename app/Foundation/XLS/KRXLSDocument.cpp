/*
 * Opens a workbook, trying the loaders in an order set by the file's ending, and hands out
 * wrappers for its parts. A sheet is wrapped anew on each request, while formats and fonts come
 * from maps that const methods fill on first use without a lock, so simultaneous calls on one
 * document must be serialised by the caller. Two free functions convert day counts to seconds and
 * workbook bytes to UTF-8 for the sheet and format code.
 */
#include "app/Foundation/XLS/KRXLSDocument.h"

#include <new>

#include "app/Foundation/XLS/KRXLSFormat.h"
#include "app/Foundation/XLS/KRXLSSheet.h"
#include "platform/Compression/TextEncoding.h"
#include "platform/Text/AsciiCase.h"
#include "shared/Utilities/VQUTF8String.h"

namespace {

std::string loweredExtension(const std::string& path) {
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a directory: "/a.xls/book" has no ending, while
    // "/a/book.XLS" gives "xls".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return platform::asciiLowercase(path.substr(dot + 1));
}

}  // namespace

std::optional<std::string> KRXLSDecodeText(const std::string& bytes) {
    if (platform::TextEncoding::isValidUTF8(bytes)) return bytes;
    return platform::TextEncoding::convertToUTF8(bytes, "CP1250");
}

double KRXLSSecondsOfDateCell(double days, bool dateFrom1904) {
    if (days < 1.0 / 24) return days * 86400;
    // 25569 is the day count of 1 January 1970 in the 1900 system, and 1462 the days by which the
    // 1904 system starts later. Day 25570, or 24108 with `dateFrom1904`, gives 86400.
    return ((dateFrom1904 ? days + 1462 : days) - 25569) * 3600 * 24;
}

KRXLSDocument::KRXLSDocument(std::unique_ptr<platform::Spreadsheet::Book> book) : book_(std::move(book)) {}
// Defined here, where KRXLSFormat and KRXLSFont are complete types, as destroying the maps of
// unique_ptr requires.
KRXLSDocument::~KRXLSDocument() = default;

std::unique_ptr<KRXLSDocument> KRXLSDocument::createWithPath(const std::string& path, std::string* error) {
    using platform::Spreadsheet::Book;
    std::string why;
    std::unique_ptr<Book> book;
    try {
        // "xls" is tried as xls first; every other ending only as xlsx. An
        // xlsx workbook saved under an xls name opens by the second attempt.
        const bool xls = loweredExtension(path) == "xls";
        if (xls) book = Book::loadXls(path, &why);
        if (!book) {
            std::string xlsxWhy;
            book = Book::loadXlsx(path, &xlsxWhy);
            // For an xls name the first loader's reason is kept; the xlsx reason replaces it only
            // when it is empty.
            if (!xls || why.empty()) why = xlsxWhy;
        }
    } catch (const std::bad_alloc&) {
        book.reset();
        why = "it is too large to be read into memory";
    }
    if (!book) {
        if (error) *error = why;
        return nullptr;
    }
    return std::unique_ptr<KRXLSDocument>(new KRXLSDocument(std::move(book)));
}

bool KRXLSDocument::sheetIsStandard(int index) const {
    const auto* sheet = book_->sheet(index);
    return sheet && sheet->isStandard;
}

std::unique_ptr<KRXLSSheet> KRXLSDocument::sheetNumber(int index) const {
    const auto* sheet = book_->sheet(index);
    return sheet ? std::make_unique<KRXLSSheet>(*sheet, *this) : nullptr;
}

KRXLSFormat* KRXLSDocument::formatNumber(int index) const {
    return index < 0 ? nullptr : formatFor(book_->format(uint32_t(index)));
}

KRXLSFormat* KRXLSDocument::formatFor(const platform::Spreadsheet::Format* format) const {
    if (!format) return nullptr;
    // Keyed by the address of the book's own object. The wrapper lives on the heap, so pointers
    // already handed out stay valid as the map grows.
    auto& slot = formats_[format];
    if (!slot) slot = std::make_unique<KRXLSFormat>(*format, *this);
    return slot.get();
}

KRXLSFont* KRXLSDocument::fontFor(const platform::Spreadsheet::Font* font) const {
    if (!font) return nullptr;
    auto& slot = fonts_[font];
    if (!slot) slot = std::make_unique<KRXLSFont>(*font, *this);
    return slot.get();
}

std::shared_ptr<VQUTF8String> KRXLSDocument::convertToTabDelimited() const {
    auto text = VQUTF8String::createWithCapacity(100);
    for (int i = 0; i < numberOfSheets(); ++i) {
        if (!sheetIsStandard(i)) continue;
        if (auto sheet = sheetNumber(i)) sheet->appendTabDelimitedTo(*text);
    }
    return text;
}
