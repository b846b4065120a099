#pragma once
// The label formatter a command's number-format menu names: 1 the column's
// own texts (none), 12–14 and 18 significant digits, 50–56 digits after the
// point, 102–115 scientific notation, 201–204 currency (202 and 204 with
// cents); numbers typeset with the Unicode minus and the style sheet's
// separators. The suffix follows every number.
#include <cstdint>
#include <memory>
#include <string>

class KRLabelFormatterInstance;
class KRStyleSettings;

std::shared_ptr<KRLabelFormatterInstance> KRNumberMenuFormatter(int32_t tag, const KRStyleSettings* style,
                                                                 const std::string& suffix);
