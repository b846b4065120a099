#include "platform/Symbols/Symbols.h"

#include <cxxabi.h>
#include <elfutils/libdwfl.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/Loading/LazyLibrary.h"

namespace platform::Symbols {
namespace {

// elfutils' library, opened by the first stack described: a run that
// describes none (nearly every one) does not load it and the four libraries
// it loads at its start.
platform::LazyLibrary dwLibrary(AMBREL_SONAME_DW);
#define DW(fn) AMBREL_LAZY_CALL(dwLibrary, fn)

std::string hex(uintptr_t value) {
    char text[2 + 2 * sizeof(uintptr_t) + 1];
    std::snprintf(text, sizeof text, "0x%lx", static_cast<unsigned long>(value));
    return text;
}

std::string demangled(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && plain ? std::string(plain.get()) : std::string(name);
}

struct Session {
    Dwfl* dwfl = nullptr;
    Dwfl_Callbacks callbacks{};
    char* debugPath = nullptr;

    // Without the library (or one of its functions) the addresses are shown alone.
    Session() {
        try {
            open();
        } catch (const platform::LazyLibraryMissing&) {
            dwfl = nullptr;
        }
    }
    void open() {
        if (!dwLibrary.available()) return;
        callbacks.find_elf = DW(dwfl_linux_proc_find_elf);
        callbacks.find_debuginfo = DW(dwfl_standard_find_debuginfo);
        callbacks.debuginfo_path = &debugPath;
        // Every function a session calls is looked up before it begins.
        const auto end = DW(dwfl_end);
        for (const char* name : {"dwfl_addrmodule", "dwfl_module_addrinfo", "dwfl_module_info", "dwfl_module_getsrc",
                                 "dwfl_lineinfo", "dwfl_linux_proc_report", "dwfl_report_end"})
            dwLibrary.function(name);
        dwfl = DW(dwfl_begin)(&callbacks);
        if (!dwfl) return;
        // The modules mapped into this process, from its own memory map.
        if (DW(dwfl_linux_proc_report)(dwfl, ::getpid()) != 0 || DW(dwfl_report_end)(dwfl, nullptr, nullptr) != 0) {
            end(dwfl);
            dwfl = nullptr;
        }
    }
    ~Session() {
        if (dwfl) DW(dwfl_end)(dwfl);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // `address` is shown; `at` is looked up.
    std::string line(uintptr_t address, uintptr_t at) const {
        std::string text = hex(address);
        if (!dwfl) return text;
        Dwfl_Module* module = DW(dwfl_addrmodule)(dwfl, at);
        if (!module) return text;
        GElf_Off offset = 0;
        GElf_Sym symbol;
        if (const char* name = DW(dwfl_module_addrinfo)(module, at, &offset, &symbol, nullptr, nullptr, nullptr))
            text += "  " + demangled(name) + " + " + hex(offset);
        if (const char* moduleName = DW(dwfl_module_info)(module, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                      nullptr))
            text += std::string("  (") + moduleName + ")";
        if (Dwfl_Line* where = DW(dwfl_module_getsrc)(module, at)) {
            int lineNumber = 0;
            if (const char* file = DW(dwfl_lineinfo)(where, nullptr, &lineNumber, nullptr, nullptr, nullptr))
                text += std::string("  ") + file + ":" + std::to_string(lineNumber);
        }
        return text;
    }
};

}  // namespace

// The stack starts at our caller: the frames above it (this function, and
// an interceptor of backtrace that a sanitizer build puts in) are found by
// the return address into the caller, not counted.
[[gnu::noinline]] std::vector<uintptr_t> currentAddresses(int skip) {
    void* frames[128];
    const int count = ::backtrace(frames, 128);
    void* const caller = __builtin_return_address(0);
    int first = 1;
    for (int k = 0; k < count; ++k)
        if (frames[k] == caller) {
            first = k;
            break;
        }
    std::vector<uintptr_t> addresses;
    for (int k = first + std::max(skip, 0); k < count; ++k) addresses.push_back(reinterpret_cast<uintptr_t>(frames[k]));
    return addresses;
}

std::vector<std::string> describe(const std::vector<uintptr_t>& addresses) {
    const Session session;
    std::vector<std::string> lines;
    lines.reserve(addresses.size());
    // A return address points after its call: one byte back lies within the
    // calling line, which is what the file and line should name.
    for (uintptr_t address : addresses) lines.push_back(session.line(address, address > 0 ? address - 1 : address));
    return lines;
}

}  // namespace platform::Symbols
