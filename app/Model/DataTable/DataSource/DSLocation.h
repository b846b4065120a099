#pragma once
// Where a data-store folder is: a folder on disk or a folder on a web
// server, and the files read from it. Every name read from a store file is
// reduced to plain components before it becomes part of a path; a local
// file must be a regular file inside the folder (no link on the way) and no
// larger than the reader allows; a web file is fetched with one GET that
// gives up after 2 seconds.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/PropertyList/PropertyList.h"

namespace platform {
struct SafeFolderSave;
}

struct DSLocation {
    // A folder path, or an http(s) address ending in "/".
    std::string where;
    bool online = false;

    // From "file://" and a path, an http(s) address, or a plain path;
    // none for an empty text or another scheme.
    static std::optional<DSLocation> fromURL(const std::string& url);
    static DSLocation folder(const std::string& path);
    // The location of a sub-folder named by one plain component; none for
    // any other name.
    std::optional<DSLocation> child(const std::string& name) const;
    // The URL text ("file://" + path for a folder).
    std::string url() const;
    // The last component without its extension.
    std::string baseName() const;
};

namespace DSFiles {

using Bytes = std::vector<uint8_t>;
// The largest property list of the store that is read, and the largest
// column file.
constexpr uint64_t kLargestPlist = uint64_t(256) << 20;
constexpr uint64_t kLargestColumn = uint64_t(8) << 30;

// The bytes of a file of the location; none when the name is no plain name,
// the file is missing, refused or cannot be read.
std::optional<Bytes> read(const DSLocation& location, const std::string& name, uint64_t largest = kLargestPlist);
// A property-list file of the location that holds a dictionary, with the
// bytes it was read from in `bytes`; none when it cannot be read or parsed.
std::optional<platform::PropertyList> readDictionary(const DSLocation& location, const std::string& name, Bytes& bytes);
// Whether a name is one plain file-name component.
bool isPlainName(const std::string& name);
// Writes the whole file; false with the reason in `error`.
bool write(const std::string& path, const Bytes& bytes, std::string& error);
// Writes the value as a binary property list; the bytes written in
// `written`. False with the reason in `error`, also when the value cannot
// be encoded (a file of no bytes is never written).
bool writePlist(const std::string& path, const platform::PropertyList& value, Bytes& written, std::string& error);
// Writes the SHA-256 text of `of` (a ".sha256" file, no line end); the text,
// or none with the reason in `error`.
std::optional<std::string> writeDigest(const std::string& path, const Bytes& of, std::string& error);
// True for a saved folder; otherwise reports "Write error" with what
// failed and why (unless the fill reported it), and answers false.
bool reportFolderSave(const platform::SafeFolderSave& result, const std::string& what);
// 36 characters, hexadecimal digits and "-" in the places of 8-4-4-4-12.
bool isUUID(const std::string& text);
// "N.little" / "N.strings" with N decimal digits.
bool isColumnFileName(const std::string& name, const std::string& ending);
std::string sha256Text(const Bytes& bytes);
double now();
// The full name of the user running the program (the login name without one).
std::string userFullName();

}  // namespace DSFiles
