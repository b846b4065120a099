#pragma once
// XML escaping of text for the SVG writers, its reverse, and the reading of
// a two-digit hexadecimal number (colour texts such as "ff8000").
#include <cstdint>
#include <string>

// Escapes &, ", ', > and < in place (ampersands first, so no entity is
// escaped twice) and answers the same string.
std::string& xmlEscape(std::string& text);
// Replaces &quot;, &#x27; (and the &#x92;, &#x96; some writers use for an
// apostrophe), &gt;, &lt; and last &amp;, so an escaped ampersand never
// forms a new entity.
std::string& xmlUnescape(std::string& text);
std::string xmlUnescapeString(const std::string& text);

// 16·d(high) + d(low) for two hexadecimal digits (either case); -1 when
// either is not one.
int32_t EightByteInt(char16_t high, char16_t low);
