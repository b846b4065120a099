#pragma once
// The work ticket: a batch job without output of its own, handed to the
// interactive application as an XML property list ("ambrlticket") with
// "Switches", "Script", "File Names", "Work Directory", "Parameters" and
// "Color Schemes". It is written atomically into the process's own
// temporary area, where no other user or process can replace it.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/PropertyList/PropertyList.h"

struct KRWorkTicket {
    static platform::PropertyList content(const std::optional<std::string>& templatePath,
                                const std::map<std::string, std::string>& switches,
                                const std::vector<std::string>& dataFiles,
                                const std::map<std::string, std::string>& variables,
                                const std::vector<std::string>& colourSchemes,
                                const std::string& workDirectory);
    // Writes the ticket into `folder` and hands it to the application:
    // 1 when it was taken, -1 when writing or the hand-off failed (*error says why).
    static int openFile(const std::string& folder, const platform::PropertyList& ticket, std::string* error);
};
