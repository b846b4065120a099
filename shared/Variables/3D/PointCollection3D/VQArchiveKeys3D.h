#pragma once
// Reading the keys of the space containers' archives with a kind check: the
// keyed unarchiver answers 0 or nothing for a value of another kind, which
// would pass a damaged archive off as an empty one. Here a missing key is
// silent and a key of the wrong kind is reported; both give nothing.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/PropertyList/KeyedArchive.h"

// The nested archive under the key (a dictionary), or none.
std::optional<platform::KeyedUnarchiver> DecodeNestedArchive(const platform::KeyedUnarchiver& coder,
                                                             const std::string& key, const std::string& owner);
// The serial number "SN": none when missing or not an integer (reported).
std::optional<int64_t> DecodeArchivedSerialNumber(const platform::KeyedUnarchiver& coder, const std::string& owner);
