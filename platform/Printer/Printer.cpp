#include "platform/Printer/Printer.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#ifdef AMBREL_HAVE_CUPS
#include <cups/cups.h>

#include "platform/Loading/LazyLibrary.h"
#endif

namespace platform {
namespace {

void fail(std::string* error, const std::string& why) {
    if (error) *error = why;
}

#ifdef AMBREL_HAVE_CUPS
// The document goes through a private temporary file that is removed again
// whatever happens: the print service copies it when the job is queued.
class TemporaryPDF {
public:
    explicit TemporaryPDF(const std::vector<uint8_t>& bytes) {
        const char* dir = std::getenv("TMPDIR");
        // An empty TMPDIR counts as unset. The six X characters must end the path, since mkstemp
        // overwrites them in place with a unique suffix.
        path_ = std::string(dir && *dir ? dir : "/tmp") + "/ambrel-print-XXXXXX";
        const int fd = mkstemp(path_.data());
        if (fd < 0) {
            // An empty path tells the destructor that there is no file to remove.
            path_.clear();
            return;
        }
        size_t done = 0;
        while (done < bytes.size()) {
            // A write may take fewer bytes than asked, so each round goes on from where the last
            // one stopped.
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        // Some write errors show only on close, so its result counts too. The descriptor is closed
        // exactly once: with 6 of 10 bytes written the comparison fails, this close is skipped and
        // the next line does it.
        written_ = done == bytes.size() && ::close(fd) == 0;
        if (done != bytes.size()) ::close(fd);
    }
    ~TemporaryPDF() {
        // Runs for a partly written file too, since the path is set as soon as the file exists.
        if (!path_.empty()) std::remove(path_.c_str());
    }
    TemporaryPDF(const TemporaryPDF&) = delete;
    TemporaryPDF& operator=(const TemporaryPDF&) = delete;
    bool ok() const { return written_; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    bool written_ = false;
};
#endif

}  // namespace

#ifdef AMBREL_HAVE_CUPS

namespace {
// The print system's library, opened the first time printers are asked for.
LazyLibrary cupsLibrary(AMBREL_SONAME_CUPS);
}  // namespace

// Gives the named CUPS function through the lazily loaded library; the methods below check that it
// is available before their first call.
#define CUPS(fn) AMBREL_LAZY_CALL(cupsLibrary, fn)

bool Printer::available() { return cupsLibrary.available(); }

std::vector<std::string> Printer::printerNames() {
    if (!available()) return {};
    cups_dest_t* dests = nullptr;
    const int n = CUPS(cupsGetDests)(&dests);
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i)
        if (dests[i].name) names.emplace_back(dests[i].name);
    CUPS(cupsFreeDests)(n, dests);
    return names;
}

std::optional<std::string> Printer::defaultPrinterName() {
    if (!available()) return std::nullopt;
    cups_dest_t* dests = nullptr;
    const int n = CUPS(cupsGetDests)(&dests);
    std::optional<std::string> name;
    // Null for both name and instance asks for the default destination. The result points into
    // dests, so the name is copied before the list is freed.
    if (cups_dest_t* d = CUPS(cupsGetDest)(nullptr, nullptr, n, dests); d && d->name) name = d->name;
    CUPS(cupsFreeDests)(n, dests);
    return name;
}

std::optional<int> Printer::printPDF(const std::vector<uint8_t>& pdf, const std::string& printer,
                                     const std::string& title, std::string* error, const Options& jobOptions) {
    if (pdf.empty()) {
        fail(error, "Nothing to print");
        return std::nullopt;
    }
    // Asked with a string, unlike available(), to pass on why loading failed.
    if (std::string why; !cupsLibrary.available(&why)) {
        fail(error, "Printing is not available: " + why);
        return std::nullopt;
    }
    std::string name = printer;
    if (name.empty()) {
        auto fallback = defaultPrinterName();
        if (!fallback) {
            fail(error, "No printer is set up");
            return std::nullopt;
        }
        name = *fallback;
    }
    // Must outlive the cupsPrintFile call, which reads the file by its path.
    TemporaryPDF file(pdf);
    if (!file.ok()) {
        fail(error, "Could not write the document for the printer");
        return std::nullopt;
    }
    cups_option_t* options = nullptr;
    // Each call takes the count so far and returns the new one, and may move the array. Starting
    // from 0 and null, this option and two distinct job options give 3.
    int count = CUPS(cupsAddOption)("document-format", "application/pdf", 0, &options);
    for (const auto& [key, value] : jobOptions) count = CUPS(cupsAddOption)(key.c_str(), value.c_str(), count, &options);
    const int job = CUPS(cupsPrintFile)(name.c_str(), file.path().c_str(), title.c_str(), count, options);
    CUPS(cupsFreeOptions)(count, options);
    // CUPS answers 0 for a job it did not accept; real job numbers are positive.
    if (job <= 0) {
        const char* why = CUPS(cupsLastErrorString)();
        fail(error, why && *why ? why : "The printer refused the document");
        return std::nullopt;
    }
    return job;
}

#undef CUPS

#else

bool Printer::available() { return false; }
std::vector<std::string> Printer::printerNames() { return {}; }
std::optional<std::string> Printer::defaultPrinterName() { return std::nullopt; }
std::optional<int> Printer::printPDF(const std::vector<uint8_t>&, const std::string&, const std::string&,
                                     std::string* error, const Options&) {
    fail(error, "Printing is not available in this build");
    return std::nullopt;
}

#endif

}  // namespace platform
