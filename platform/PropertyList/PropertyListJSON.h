#pragma once
// JSON text for PropertyList values, beside the XML and binary codecs.
//
// Reading: objects become dictionaries (in the text's key order; a repeated
// key keeps its last value), arrays arrays, strings strings, whole numbers
// integers (above INT64_MAX unsigned), other numbers reals, true and false
// booleans, null none. Bad JSON, text that is not UTF-8, and arrays or
// objects nested more than kMaximumDepth deep answer std::nullopt, with
// lastError() saying why; nothing is thrown.
//
// Writing: pretty-printed (four spaces) or compact. Dates, data, reals that
// are not finite and nones at the top cannot be written: the result is
// empty and lastError() says why. A none inside an array or dictionary is
// written as null.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/PropertyList/PropertyList.h"

namespace platform::PropertyListJSON {

constexpr int kMaximumDepth = 512;

const std::string& lastError();

std::optional<PropertyList> fromJSON(std::string_view text);
std::optional<PropertyList> fromJSON(const void* bytes, size_t length);

std::string toJSON(const PropertyList& value, bool pretty = true);

// The whole file: none when it cannot be read or is not JSON.
std::optional<PropertyList> readFile(const std::filesystem::path& path);
// Pretty-printed JSON written beside the file and renamed into place, so a
// failed write leaves an existing file whole; false (lastError() says why)
// when the value cannot be written or the file cannot.
bool writeFile(const std::filesystem::path& path, const PropertyList& value);

}  // namespace platform::PropertyListJSON
