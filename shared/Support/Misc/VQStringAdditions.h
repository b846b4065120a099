#pragma once
// Operations added to UTF-8 text: an ordering of names as a file browser
// shows them (CompareLikeFinder) and escaping for URL query arguments and XML
// (URLsafety). Each is a pure function of its text.
#include <optional>
#include <string>
#include <string_view>

enum class VQComparisonResult { ascending = -1, same = 0, descending = 1 };

// Case-insensitive, with runs of digits compared by their numeric value:
// "File9" before "File10", "a" the same as "A".
VQComparisonResult finderCompare(std::string_view text, std::string_view other);

// Every UTF-8 byte except A-Z, a-z, 0-9 and "-_.~" as "%XX"; "invalid" when
// the text is not valid UTF-8.
std::string encodeAsURLArgument(std::string_view text);
// The same, but "&" and "=" stay as they are; none when the text is not valid UTF-8.
std::optional<std::string> encodeInsideURLArguments(std::string_view text);

// "&", "\"", "'", ">" and "<" as character entities.
std::string encodeForXML(std::string_view text);
// The entities that encodeForXML writes (and "&#39;", "&#x92;", "&#x96;",
// "&#13;&#10;") back to their characters, in one pass: a decoded "&" never
// starts another entity.
std::string decodeForXML(std::string_view text);
