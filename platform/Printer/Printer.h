#pragma once
// Hands a printed document (PDF) to a printer through the system's print
// service (CUPS). Where the program was built without it, every request
// answers that printing is not available.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class Printer {
public:
    // Whether this build can reach a print service at all.
    static bool available();
    // The names of the printers the print service offers; empty when it
    // offers none or cannot be reached.
    static std::vector<std::string> printerNames();
    // The default printer's name, none without one.
    static std::optional<std::string> defaultPrinterName();
    // Job options by their print-service names ("copies", "page-ranges", "media").
    using Options = std::vector<std::pair<std::string, std::string>>;
    // Queues the PDF on the named printer (the default one when the name is
    // empty) with the options. The job number, or none with *error saying why.
    static std::optional<int> printPDF(const std::vector<uint8_t>& pdf, const std::string& printer,
                                       const std::string& title, std::string* error = nullptr,
                                       const Options& options = {});
};

}  // namespace platform
