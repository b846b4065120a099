#pragma once
// The ".dobject" package of a data object, written without the data store:
// the columns of a group as one table element (texts as binary property
// lists "%d.strings", numbers as little-endian doubles "%d.little"), its
// checksums (SHA-256, lower-case hex), one version "0.plist" and the object
// "DataObject.plist". The package is built beside an existing one and swapped
// in only when every file was written, so a failed export leaves the old one
// whole. The element names the user's full name under "Created By", as the
// format asks.
//
// Reading gives the structure and the columns of each element of the latest
// version, every checksum verified and every name reduced to one plain
// component inside the package; files are read through a fetch function, so
// that a package over "http://" reads the same way as one on disk.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/PropertyList/PropertyList.h"

class AmbrelColumn;
class DSObject;

namespace KRDataObjectPackage {

// What a package file's column contributes: its kind and data file.
enum class FileKind { None, Strings, Binary };
FileKind fileKindFor(AmbrelColumn& column);

// Writes the columns (group markers, text blocks, dividers skipped) as a
// package at `path`. False with "Column names are repeated" (names missing,
// empty or repeated), "Write error" with the reason, or a message when the
// data is larger than the package's 32-bit "Size" can count.
bool write(const std::vector<AmbrelColumn*>& columns, const std::string& path);

// The full name of the user running the program (the login name without one).
std::string userFullName();

// One column of an element: numbers for "Binary", texts for "String".
struct Column {
    std::string name;
    std::string type;
    std::variant<std::vector<double>, std::vector<std::string>> data;
};
struct Element {
    std::string uuid;
    std::string description;
    std::vector<Column> columns;
};
struct Object {
    // The structure of the latest version: name and type per column.
    std::vector<std::pair<std::string, std::string>> structure;
    std::vector<Element> elements;
    // The object's parameter records ("Parameters" of DataObject.plist).
    std::vector<platform::PropertyList> parameters;
};

// The bytes of a file of the package by its path relative to the package;
// none when it cannot be had.
using Fetch = std::function<std::optional<std::vector<uint8_t>>(const std::string& relative)>;
Fetch fetchFromFolder(const std::string& package);
// The object, or none with a message naming what is wrong.
std::optional<Object> read(const Fetch& fetch);
// The latest version of a data-store object; none, with a message, when it
// has no version or an element of it cannot be had.
std::optional<Object> fromStoreObject(DSObject& object);

}  // namespace KRDataObjectPackage
