// libFuzzer target for the command-line helpers of the base library: the
// input, split at zero bytes, is the command line; every switch named by an
// argument is looked up as a text, an integer, a number and a point.
// AddressSanitizer catches any read past a text; the numbers must be what
// the lookups promise (an integer within 32 bits, a point of three doubles).
#include <cstdint>
#include <string>
#include <vector>

#include "core/Support/Arguments/QXArguments.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> texts{"prog"};
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            texts.push_back(current);
            current.clear();
        } else {
            current.push_back(char(data[i]));
        }
    }
    texts.push_back(current);
    std::vector<const char*> argv;
    for (const std::string& t : texts) argv.push_back(t.c_str());
    QXSetArguments(int(argv.size()), argv.data());
    for (int32_t i = 0; i < QXHowManyArguments(); ++i) {
        const std::string entry = QXGetArgumentNumber(i);
        if (entry.empty() || entry[0] != '-') continue;
        const std::string name = entry.substr(1);
        QXArgumentIncludesFlag(name);
        QXArgumentFlagEntry(name);
        QXArgumentIntegerEntry(name);
        QXArgumentIntegerEntry(name, 7);
        QXArgumentNumericalEntry(name);
        QXArgumentPoint3D(name);
    }
    QXSetArguments(0, nullptr);
    return 0;
}
