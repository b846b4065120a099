#pragma once
// The fonts of a finished PDF as its text is written (inside the module
// only): how many bytes a character code of each takes, read from the font
// dictionaries cairo wrote.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace platform {

class GraphicsPDFFonts {
public:
    // Reads every font a resource dictionary among `objects` (the text of
    // each object that is not a stream, by number) names. A name given to
    // two different objects is left out.
    static GraphicsPDFFonts read(const std::map<uint64_t, std::string_view>& objects);

    // 1 for a simple font, 2 for a composite one of two-byte codes; 0 for
    // a name it does not know.
    int codeBytes(std::string_view name) const;

private:
    std::map<std::string, int, std::less<>> codeBytes_;
};

}  // namespace platform
