// The call stack of the calling thread, as the platform describes it.
#include "shared/Support/Errors/VQMessageCenter.h"

#include <cstdlib>

#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define VQ_HAS_BACKTRACE 1
#endif

std::vector<std::string> VQMessageCenter::callStackSymbols() {
    std::vector<std::string> lines;
#ifdef VQ_HAS_BACKTRACE
    void* frames[128];
    int count = ::backtrace(frames, 128);
    if (count <= 0) return lines;
    char** symbols = ::backtrace_symbols(frames, count);
    if (!symbols) return lines;
    for (int k = 0; k < count; ++k) lines.emplace_back(symbols[k] ? symbols[k] : "");
    std::free(symbols);
#endif
    return lines;
}
