/*
 * Builds the property list of a batch job and passes it to the interactive application. A caller
 * makes the list with content and gives it to openFile, which writes it as XML and asks the
 * workspace to open that file. With the ticket hand-off registered, this open call moves the file,
 * starts the program and watches it for up to 60 seconds, so openFile can block that long.
 */
#include "app/Foundation/Shell/KRWorkTicket.h"

#include "app/Foundation/Shell/KRWorkTicketHandOff.h"
#include "platform/Digest/UUID.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/Workspace/Workspace.h"
#include "shared/Support/Errors/VQTemporaryArea.h"

namespace {

platform::PropertyList texts(const std::vector<std::string>& list) {
    platform::PropertyList::Array items;
    for (const auto& text : list) items.push_back(platform::PropertyList::string(text));
    return platform::PropertyList::array(std::move(items));
}

platform::PropertyList textMap(const std::map<std::string, std::string>& map) {
    platform::PropertyList::Dictionary entries;
    for (const auto& [key, value] : map) entries.emplace_back(key, platform::PropertyList::string(value));
    return platform::PropertyList::dictionary(std::move(entries));
}

}  // namespace

platform::PropertyList KRWorkTicket::content(const std::optional<std::string>& templatePath,
                                   const std::map<std::string, std::string>& switches,
                                   const std::vector<std::string>& dataFiles,
                                   const std::map<std::string, std::string>& variables,
                                   const std::vector<std::string>& colourSchemes,
                                   const std::string& workDirectory) {
    platform::PropertyList::Dictionary entries;
    entries.emplace_back("Switches", textMap(switches));
    if (templatePath) {
        std::string path = *templatePath;
        // A relative path is joined to the work directory: "plots/a" with "/data/run" becomes
        // "/data/run/plots/a", while "/x/a" stays as it is. An empty path stays empty, and its
        // entry is still written.
        if (!path.empty() && path[0] != '/') path = workDirectory + "/" + path;
        entries.emplace_back("Script", platform::PropertyList::string(path));
    }
    entries.emplace_back("File Names", texts(dataFiles));
    // Left out when empty, unlike the lists and maps, which are written even without items.
    if (!workDirectory.empty()) entries.emplace_back("Work Directory", platform::PropertyList::string(workDirectory));
    entries.emplace_back("Parameters", textMap(variables));
    entries.emplace_back("Color Schemes", texts(colourSchemes));
    return platform::PropertyList::dictionary(std::move(entries));
}

int KRWorkTicket::openFile(const std::string& folder, const platform::PropertyList& ticket, std::string* error) {
    std::string path = folder + "/" + VQTemporaryArea::applicationIdentifier() + ".ambrl." +
                       platform::makeUUIDString() + ".ambrlticket";
    if (!platform::PropertyListCodec::writeFile(path, ticket, platform::PropertyListCodec::Format::XML)) {
        if (error) *error = "the work ticket could not be written to \"" + path + "\": " + platform::PropertyListCodec::lastError();
        return -1;
    }
    // The hand-off handler compares this application name and declines any other, so the two must
    // stay the same.
    if (!platform::Workspace::openFileWithApplication(path, "Ambrel")) {
        // Taken even when error is null: taking the reason clears it, and a later failure that
        // stores none would otherwise report this one.
        const std::optional<std::string> failure = KRTakeHandOffFailure();
        if (error)
            *error = failure ? *failure
                             : "the interactive application could not be started with it (it is shown on a display: "
                               "DISPLAY or WAYLAND_DISPLAY names none)";
        return -1;
    }
    return 1;
}
