#pragma once
// Dictionaries read from and written as JSON (JSON sources, the JSON viewer,
// settings kept as JSON). The readers answer none for bad JSON and for JSON
// whose top level is not an object; a missing source is a serious error.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/PropertyList/PropertyList.h"

std::optional<platform::PropertyList> VQDictionaryWithContentsOfJSONData(const std::vector<uint8_t>* data);
std::optional<platform::PropertyList> VQDictionaryWithContentsOfJSONFile(const std::filesystem::path* path);
std::optional<platform::PropertyList> VQDictionaryWithContentsOfJSONString(const std::string& text);
// Pretty-printed JSON; empty when the dictionary holds what JSON cannot.
std::vector<uint8_t> VQDictionaryDataForJSONFile(const platform::PropertyList& dictionary);
// Written beside the file and renamed into place (always: a save never
// leaves a half-written file); false, with a message, when it fails.
bool VQDictionaryWriteToJSONFileAtomically(const platform::PropertyList& dictionary, const std::filesystem::path& path,
                                           bool atomically = true);
