#pragma once
// Numbers, texts and byte blocks as saved values: written into a data
// storage, appended to a text file one per line and read back from one,
// Base64 text of bytes, and the memory estimates of memory reports.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/PropertyList/PropertyList.h"

class VQDataStorage;

// Numbers: the storage's number entry; "%.16lg" and a line feed; one
// number read at the stream's position (none when there is none). The
// texts are the same whatever the locale.
bool VQNumberSaveIntoFileWithName(VQDataStorage& storage, double value, const std::string& name);
bool VQNumberAppendAsText(double value, std::FILE* stream);
std::optional<double> VQNumberCreateFromTextFile(std::FILE* stream);

// Texts: the storage's text entry; the UTF-8 bytes and a line feed; the rest
// of the current line up to and including its line feed, carriage return,
// byte 0xFF or the end of the stream (none when nothing can be read).
bool VQStringSaveIntoFileWithName(VQDataStorage& storage, const std::string& text, const std::string& name);
bool VQStringAppendAsText(const std::string& text, std::FILE* stream);
std::optional<std::string> VQStringCreateFromTextFile(std::FILE* stream);

// Standard Base64 with "=" padding and no line breaks; decoding ignores
// characters outside the alphabet (none when what remains is not Base64).
std::string VQDataBase64Encoding(const std::vector<uint8_t>& bytes);
std::optional<std::vector<uint8_t>> VQDataFromBase64(std::string_view text);

// Bytes a value holds: a text its UTF-16 length + 8, data its length + 8, a
// number (or boolean, date) 16, an array the sum of its items, a dictionary
// the sum of its keys (as texts) and values.
int64_t VQMemoryUsed(const platform::PropertyList& value);
int64_t VQMemoryUsedOfText(std::string_view text);
