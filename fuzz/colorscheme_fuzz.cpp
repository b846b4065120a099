// The "-cs" values of the batch mode: "name;key#N=value;...", applied to
// the colour scheme of that name. The first byte gives the number of lines
// of the scheme "Fuzz" (0 to 15); the rest, cut at line feeds, is the list
// of values. Checked besides crashes: the parser only sets one of the five
// keys of a line that exists, and only for the scheme it found.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "app/Document/AmbrelDocument.h"
#include "fuzz/FuzzFonts.h"

namespace {

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "colorscheme_fuzz: %s\n", why.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The document's graph lays out text.
    ambrelFuzzFonts();
    // Every refused record prints a line.
    if (!std::freopen("/dev/null", "w", stdout)) return 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto doc = AmbrelDocument::makeEmpty(true);
    if (size == 0) return 0;
    const int64_t lines = data[0] % 16;
    doc->setColorSchemeFinder([lines](const std::string& name) -> std::optional<AmbrelDocument::ColorSchemeLines> {
        if (name != "Fuzz") return std::nullopt;
        AmbrelDocument::ColorSchemeLines scheme;
        scheme.lineCount = lines;
        scheme.set = [lines](const std::string& key, int64_t n, const std::string& value) {
            static const std::set<std::string> keys{"range", "value", "title", "match", "color"};
            if (!keys.count(key)) fail("set the key \"" + key + "\"");
            if (n < 1 || n > lines) fail("set line " + std::to_string(n) + " of " + std::to_string(lines));
            return value.find('!') == std::string::npos;  // some values refused
        };
        return scheme;
    });
    std::vector<std::string> values;
    std::string current;
    for (size_t i = 1; i < size; ++i) {
        if (data[i] == '\n') {
            values.push_back(current);
            current.clear();
        } else {
            current.push_back(char(data[i]));
        }
    }
    values.push_back(current);
    doc->overwriteColorSchemesFromCommandLine(values);
    return 0;
}
