/*
 * Loads a file into memory under a size limit and turns bytes into UTF-8, trying the most telling
 * signs of an encoding first. Loading and decoding share no state, so either can be used alone.
 */
#include "app/Model/DataTable/OtherDocuments/KROtherDocumentFile.h"

#include <filesystem>
#include <fstream>

#include "platform/Compression/TextEncoding.h"

namespace KROtherDocumentFile {

std::optional<std::string> readWhole(const std::string& path, std::string* why) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        if (why) *why = "it is no file that can be read";
        return std::nullopt;
    }
    const uint64_t size = std::filesystem::file_size(path, ec);
    // Tested before the string of that length is made, so an oversized file costs no memory;
    // exactly kMaximumBytes still passes.
    if (ec || size > kMaximumBytes) {
        if (why) *why = ec ? ec.message() : "it is larger than 2 GB";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes(size_t(size), '\0');
    // A read that ends short of the size fails as a whole, while an empty file gives an empty
    // string, not none.
    if (!in || !in.read(bytes.data(), std::streamsize(size))) {
        if (why) *why = "it could not be read";
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> decodeText(std::string_view bytes) {
    namespace te = platform::TextEncoding;
    if (te::detectByteOrderMark(bytes.data(), bytes.size()) != te::ByteOrderMark::None)
        return te::decodeWithByteOrderMark(bytes.data(), bytes.size());
    const te::WideText wide = te::detectWideText(bytes.data(), bytes.size());
    if (wide.encoding) return te::convertToUTF8(bytes.substr(wide.markLength), wide.encoding);
    // UTF-8 has to be tried before Latin-1, which accepts every byte sequence and so would hide
    // it.
    if (te::isValidUTF8(bytes)) return std::string(bytes);
    return te::convertToUTF8(bytes, "ISO-8859-1");
}

std::string fromSingleByte(std::string_view bytes, const char* encoding) {
    return platform::TextEncoding::convertToUTF8(bytes, encoding).value_or(std::string());
}

}  // namespace KROtherDocumentFile
