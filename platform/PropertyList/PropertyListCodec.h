#pragma once
// XML and binary property-list text for PropertyList values, through libplist.
// Writing fails (empty result) when the value holds a none anywhere, since
// neither format can express it. Reading and writing never throw (running out
// of memory included) or crash on bad input: a read answers std::nullopt, a
// write an empty result, and lastError() says why. Arrays and dictionaries
// nested more than 512 deep are refused both ways. Binary input whose objects,
// with every shared object copied at each reference to it (as libplist
// expands them), would make more values than maxBinaryValues() allows for its
// size is refused too, and so is input whose data and texts would expand
// past maxBinaryExpandedBytes(). Codecs run in the C locale whatever the process
// locale is.
//
// Limits of the formats as libplist handles them: dates lie between 1933 and
// 2069 (32-bit seconds from 2001; others cannot be written); XML keeps whole
// seconds of a date (as the XML format does); binary keeps a date to within
// 2 microseconds, as libplist truncates the microseconds when reading (and a
// date in the one second before 2001 reads back as after it);
// strings and keys must be UTF-8 without NUL characters (writing fails
// otherwise; reading refuses input holding a NUL);
// an integer above INT64_MAX comes back unsigned, every other signed; a
// dictionary read back keeps the file's key order.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/PropertyList/PropertyList.h"

namespace platform::PropertyListCodec {

enum class Format { XML, Binary };

// Why the last read or write of this thread failed (empty after one that
// succeeded).
const std::string& lastError();

// The text as both formats can store it: each NUL character and each byte
// that is no part of well-formed UTF-8 becomes U+FFFD; other text unchanged.
// For texts from outside (a data file's titles) before they are kept.
std::string storableText(std::string_view text);
// Whether both formats store the text as it is (no NUL, well-formed UTF-8).
bool isStorableText(std::string_view text);

// The most values a binary property list of `length` bytes may expand to: a
// few thousand per byte, and 4 million at most (some 600 MB once read).
uint64_t maxBinaryValues(size_t length);
// The bytes of data and text that binary input of that length may expand to
// through shared objects.
uint64_t maxBinaryExpandedBytes(size_t length);

std::string toXML(const PropertyList& value);
std::vector<uint8_t> toBinary(const PropertyList& value);

std::optional<PropertyList> fromXML(std::string_view text);
std::optional<PropertyList> fromBinary(const void* bytes, size_t length);
std::optional<PropertyList> fromBinary(const std::vector<uint8_t>& bytes);
// Binary when the bytes start with "bplist00", XML otherwise.
std::optional<PropertyList> fromData(const void* bytes, size_t length);
std::optional<PropertyList> fromData(const std::vector<uint8_t>& bytes);
// The same, with each UID (a keyed archive's object reference) read as the
// dictionary {"CF$UID": integer} that the XML form writes for it, so that
// references stay apart from integers.
std::optional<PropertyList> fromDataKeepingUIDs(const void* bytes, size_t length);

// Whole-file helpers. Writing saves atomically (platform/Files): a failed
// write leaves an existing file whole, and concurrent saves never mix.
std::optional<PropertyList> readFile(const std::filesystem::path& path);
bool writeFile(const std::filesystem::path& path, const PropertyList& value,
               Format format = Format::XML);

}  // namespace platform::PropertyListCodec
