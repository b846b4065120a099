/*
 * Describes a job as a property list and hands it, as an XML file, to the interactive application.
 * content() only assembles the dictionary and touches no file; openFile() writes it to the given
 * folder and asks the workspace to open it, answering 1 when the application took it and -1 with a
 * reason when either step failed.
 */
#include "app/Shell/KRWorkTicket.h"

#include "platform/Digest/UUID.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/Workspace/Workspace.h"
#include "shared/Support/Errors/VQTemporaryArea.h"

namespace {

PropertyList texts(const std::vector<std::string>& list) {
    PropertyList::Array items;
    for (const auto& text : list) items.push_back(PropertyList::string(text));
    return PropertyList::array(std::move(items));
}

PropertyList textMap(const std::map<std::string, std::string>& map) {
    PropertyList::Dictionary entries;
    for (const auto& [key, value] : map) entries.emplace_back(key, PropertyList::string(value));
    return PropertyList::dictionary(std::move(entries));
}

}  // namespace

PropertyList KRWorkTicket::content(const std::optional<std::string>& templatePath,
                                   const std::map<std::string, std::string>& switches,
                                   const std::vector<std::string>& dataFiles,
                                   const std::map<std::string, std::string>& variables,
                                   const std::vector<std::string>& colourSchemes,
                                   const std::string& workDirectory) {
    PropertyList::Dictionary entries;
    entries.emplace_back("Switches", textMap(switches));
    if (templatePath) {
        std::string path = *templatePath;
        // With the work directory "/home/u", the template "plots/a" becomes "/home/u/plots/a"; a
        // path that starts with "/" and an empty one stay as they are. Data file names are written
        // unchanged, with the work directory beside them.
        if (!path.empty() && path[0] != '/') path = workDirectory + "/" + path;
        entries.emplace_back("Script", PropertyList::string(path));
    }
    entries.emplace_back("File Names", texts(dataFiles));
    if (!workDirectory.empty()) entries.emplace_back("Work Directory", PropertyList::string(workDirectory));
    entries.emplace_back("Parameters", textMap(variables));
    entries.emplace_back("Color Schemes", texts(colourSchemes));
    return PropertyList::dictionary(std::move(entries));
}

int KRWorkTicket::openFile(const std::string& folder, const PropertyList& ticket, std::string* error) {
    // The fresh UUID keeps tickets apart, so a second job in the same folder does not overwrite
    // the first one's file.
    std::string path = folder + "/" + VQTemporaryArea::applicationIdentifier() + ".ambrl." +
                       platform::makeUUIDString() + ".ambrlticket";
    if (!PropertyListCodec::writeFile(path, ticket, PropertyListCodec::Format::XML)) {
        if (error) *error = "the work ticket could not be written to \"" + path + "\": " + PropertyListCodec::lastError();
        return -1;
    }
    // Nothing here deletes the ticket, whether or not the application took it.
    if (!platform::Workspace::openFileWithApplication(path, "Ambrel")) {
        if (error) *error = "no running Ambrel application took the job (this build has no interactive application)";
        return -1;
    }
    return 1;
}
