#include "app/Programs/Batch/KRCommandLine.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>

#include "app/Document/AmbrelDocument.h"
#include "app/Document/KRGraphListEntry.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Foundation/Views/KRExportSize.h"
#include "app/Programs/Batch/KRBatchExport.h"
#include "app/Programs/Batch/KRBatchImport.h"
#include "app/Programs/Batch/KRBatchMessages.h"
#include "app/Programs/Batch/KRBatchStandardInput.h"
#include "app/Programs/Batch/KRCommandLineHelp.h"
#include "app/Foundation/Shell/KRPreferencesController.h"
#include "app/Foundation/Shell/KRWorkTicket.h"
#include "app/Foundation/Views/KRExportFormats.h"
#include "app/Foundation/Views/KRFlaggedExportPaths.h"
#include "platform/SystemLog/PhaseLog.h"
#include "platform/Text/AsciiCase.h"
#include "shared/Arrays/Storage/VQArrayMemory.h"

namespace {

const char* const kAccessHint = "In Ambrel, go into Preferences and add read/write access as needed";

bool fileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// A data file is read from a regular file or a folder (of files); a pipe, a
// socket or a device would hang the import or never end it.
bool isFileOrFolder(const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    return std::filesystem::is_regular_file(status) || std::filesystem::is_directory(status);
}

std::vector<std::string> splitFormats(const std::string& list) {
    std::vector<std::string> formats;
    std::stringstream in(platform::asciiLowercase(list));
    for (std::string item; std::getline(in, item, ',');) formats.push_back(item);
    return formats;
}

// Whether the batch mode writes an output of this ending: a document, or a
// format it takes that has a writer.
bool canWrite(const std::string& ending) {
    if (ending == "ambrl" || ending == "ambrls") return true;
    const KRExportFormat* format = KRExportFormats::forCommandLine(ending, false);
    return format && format->writer;
}

// The name of the document's current graph; empty without one.
std::string nameOfGraph(AmbrelDocument& document) {
    KRGraphEntry* graph = document.currentGraphEntry();
    return graph ? graph->name() : std::string();
}

// The graph as messages name it: its name, else its place in the template.
std::string graphLabel(AmbrelDocument& document, std::optional<int> number, const KRCommandLineArguments& job) {
    const std::string name = nameOfGraph(document);
    if (!name.empty()) return "The graph \"" + name + "\"";
    const std::string place = number ? "The graph " + std::to_string(*number + 1) : std::string("The current graph");
    if (!job.templatePath) return place;
    return place + " of \"" + std::filesystem::path(*job.templatePath).filename().string() + "\"";
}

// Says why the current graph came out empty or not whole; false when it did.
bool reportProblems(AmbrelDocument& document, std::optional<int> number, const KRCommandLineArguments& job,
                    std::ostream& out) {
    const std::vector<std::string> problems = KRBatchProblemsOfCurrentGraph(document);
    if (problems.empty()) return false;
    out << "ambrl: " << graphLabel(document, number, job) << " was not drawn whole:\n";
    for (const auto& problem : problems) out << "ambrl:     " << problem << "\n";
    return true;
}

// Writes one graphic file of the current graph; false when nothing was written.
bool exportFile(AmbrelDocument& document, const KRCommandLineArguments& job, const std::string& path,
                std::ostream& out) {
    KRBatchExportOptions options = KRBatchExportOptionsFromSwitches(job.switches, KRBatchDrawingSize(document));
    std::string error;
    if (KRBatchExportCurrentGraph(document, path, KRLoweredEnding(path), options, &error)) return true;
    out << "ambrl: Nothing was written to \"" << path << "\": " << error << "\n";
    return false;
}

// The folder of a flagged export: the switch's value against the job's
// current directory, or that directory itself when the value is empty.
std::string flaggedFolder(const KRCommandLineArguments& job, const std::string& cwd) {
    std::filesystem::path folder(job.switches.at("flagged"));
    if (folder.empty()) return cwd;
    return folder.is_absolute() ? folder.string() : (std::filesystem::path(cwd) / folder).string();
}

// Makes the folder and any missing folders above it; answers why not when it
// cannot. A file standing where a folder is needed is named, since the
// system's own "Not a directory" does not say which part of the path is wrong.
std::optional<std::string> makeFolder(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (fs::path part = folder; !part.empty(); part = part.parent_path()) {
        fs::file_status status = fs::status(part, ec);
        if (fs::exists(status)) {
            if (!fs::is_directory(status)) return "\"" + part.string() + "\" is a file, not a folder";
            break;
        }
        if (part == part.parent_path()) break;
    }
    fs::create_directories(folder, ec);
    if (ec) return ec.message();
    return std::nullopt;
}

// A switch that took an existing file as its value has most likely
// swallowed a data file ("-alpha data.csv"): the graph would come out
// without those data and nobody would know why. Answers whether one did.
bool warnOfSwallowedFiles(const KRCommandLineArguments& job, const std::string& cwd, std::ostream& out) {
    bool swallowed = false;
    for (const auto& [name, value] : job.switches) {
        if (name == "output" || name == "flagged" || value.empty()) continue;
        std::filesystem::path file(value);
        if (file.is_relative() && !cwd.empty()) file = std::filesystem::path(cwd) / file;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        out << "ambrl: The switch -" << name << " took \"" << value
            << "\" as its value, so that file was not imported; put data files before the switches\n";
        swallowed = true;
    }
    return swallowed;
}

// Help, nothing to do, access refusals and the hand-off; answers the exit
// status when the run ends here.
std::optional<int> earlyExit(const KRCommandLineArguments& job, const std::string& cwd, const std::string& ticketFolder,
                             std::ostream& out, std::ostream& usage) {
    for (const char* key : {"help", "-help", "?", "-?"}) {
        if (auto topic = job.switchValue(key)) {
            KRPrintCommandLineHelp(*topic, out);
            out << "\n";
            return 0;
        }
    }
    if (const auto unknown = job.unknownSwitches(); !unknown.empty()) {
        for (const auto& name : unknown)
            out << "ambrl: Unknown switch -" << name << ". Use -? to see the switches\n";
        return 1;
    }
    // A size, resolution or quality that cannot be used would be dropped for the default.
    if (const auto problems = KRBatchSwitchValueProblems(job.switches); !problems.empty()) {
        for (const auto& problem : problems) out << "ambrl: " << problem << "\n";
        return 1;
    }
    if (!job.templatePath && job.dataFiles.empty()) {
        // Nothing was done: a failure, whatever the message calls it.
        usage << "Need to specify at least a Ambrel file or a data file.\n"
            << "Use the flag -? to get more help.\n";
        return 1;
    }
    auto output = job.output();
    if (output) {
        auto& prefs = KRPreferencesController::sharedPreferences();
        if (!prefs.haveWriteAccessTo(*output)) {
            out << "Need write access to the file " << *output << "\n" << kAccessHint << "\n";
            return 1;
        }
        prefs.allowAccessTo(*output);
    }
    if (job.accessFailure) {
        out << kAccessHint << "\n";
        return 1;
    }
    if (!output && !job.hasSwitch("flagged")) {
        platform::PropertyList ticket = KRWorkTicket::content(job.templatePath, job.switches, job.dataFiles, job.variables,
                                                    job.colourSchemes, cwd);
        std::string error;
        int status = KRWorkTicket::openFile(ticketFolder, ticket, &error);
        if (status != 1) out << "ambrl: The job could not be handed to Ambrel: " << error << "\n";
        return status;
    }
    if (!job.templatePath) {
        usage << "ambrl: Need to specify a Ambrel file -script pathname. -? for more help\n";
        return 1;
    }
    if (!fileExists(*job.templatePath)) {
        out << "ambrl: The Ambrel file \"" << *job.templatePath << "\" could not be found\n";
        return 1;
    }
    // A format without a writer (movies) is refused like any unknown ending
    // rather than accepted and left unwritten.
    if (output && !canWrite(KRLoweredEnding(*output))) {
        out << "ambrl: Unsupported file extension for \"" << *output << "\".  Use -? to see full list\n";
        return 1;
    }
    return std::nullopt;
}

int runJob(const std::vector<std::string>& args, const std::string& currentDirectory,
           const std::string& ticketFolder, std::ostream& out, std::ostream& usage);

// Says which of the template's columns the data did not reach: they keep
// the template's own rows, which the graph draws beside the user's.
void sayColumnsKept(AmbrelDocument& document, const std::vector<int>& open, const std::vector<std::string>& sources,
                    std::ostream& out) {
    if (sources.empty()) return;
    std::string from = sources.front();
    if (sources.size() > 1) {
        from = "the data files (";
        for (size_t i = 0; i < sources.size(); ++i) from += (i ? ", " : "") + sources[i];
        from += ")";
    }
    for (int column : open) {
        const int64_t rows = KRBatchRowsInColumn(document, column);
        if (rows <= 0) continue;
        out << "ambrl: The column \"" << KRBatchColumnName(document, column) << "\" was not in " << from
            << ": the template's " << rows << (rows == 1 ? " row was" : " rows were") << " kept\n";
    }
}

}  // namespace

KRProgramMode KRChooseProgramMode(const std::vector<std::string>& args) {
    KRProgramMode mode;
    mode.batch = args.size() > 1 && args[1] == "-cmdline";
    // Arguments after "--" are file names, never options.
    const auto end = std::find(args.begin() + std::min<size_t>(args.size(), 1), args.end(), "--");
    for (auto argument = args.begin(); argument != end; ++argument) {
        if (platform::asciiLowercase(*argument) == "-timing") {
            mode.printTiming = true;
            break;
        }
    }
    if (!mode.batch) {
        for (auto argument = args.begin(); argument != end; ++argument) {
            std::string lowered = platform::asciiLowercase(*argument);
            if (lowered == "-script" || lowered == "-file") mode.batch = true;
        }
    }
    return mode;
}

std::unique_ptr<AmbrelDocument> KROpenGraphDocument(const KRCommandLineArguments& job,
                                                     const std::string& scratchFolder, std::ostream& out,
                                                     KRBatchFaults* faults) {
    std::string error;
    const int64_t messagesBefore = KRBatchMessages::messagesPrintedByAllJobs();
    auto document = KRBatchOpenTemplate(*job.templatePath, &error);
    platform::PhaseLog::mark("template");
    if (!document) {
        // The reader has said why already ("The file ... has an invalid format."): said once.
        if (KRBatchMessages::messagesPrintedByAllJobs() == messagesBefore)
            out << "ambrl: The Ambrel file \"" << *job.templatePath << "\" could not be opened: " << error << "\n";
        return nullptr;
    }
    // What the reader said it left out or changed makes graphs other than the saved ones.
    if (KRBatchMessages::messagesPrintedByAllJobs() != messagesBefore) {
        out << "ambrl: The Ambrel file \"" << *job.templatePath
            << "\" was not read as it was saved (see above); its graphs may not be whole\n";
        faults->templateNotWhole = true;
    }
    std::vector<int> open = KRBatchImportableColumns(*document);
    std::optional<std::string> sheet = job.switchValue("sheet");
    std::vector<std::string> sources;  // the data read, as the messages name them
    bool standardInputRead = false;
    for (const auto& given : job.dataFiles) {
        std::string path = given;
        if (given == KRCommandLineArguments::kStandardInput) {
            if (standardInputRead) {
                out << "ambrl: The standard input is read only once; the second \"-\" was not used\n";
                faults->import = true;
                continue;
            }
            standardInputRead = true;
            error.clear();
            auto copy = KRCopyStandardInput(0, scratchFolder, &error);
            if (!copy) {
                out << "ambrl: The standard input could not be imported: " << error << "\n";
                faults->import = true;
                continue;
            }
            path = *copy;
        }
        const std::string file = given == KRCommandLineArguments::kStandardInput ? std::string("The standard input")
                                                                                  : "The file \"" + path + "\"";
        if (!fileExists(path)) {
            out << "ambrl: Could not find the file \"" << path << "\"\n";
            faults->import = true;
            continue;
        }
        if (!isFileOrFolder(path)) {
            out << "ambrl: The file \"" << path << "\" could not be imported: it is not a regular file\n";
            faults->import = true;
            continue;
        }
        error.clear();
        const int64_t saidBefore = KRBatchMessages::messagesPrintedByAllJobs();
        auto filled = KRBatchImportFile(*document, path, open, sheet, &error);
        if (!filled) {
            // The import's own alert ("… is not a text file …") has said why already: said once.
            if (KRBatchMessages::messagesPrintedByAllJobs() == saidBefore)
                out << "ambrl: " << file << " could not be imported: " << error << "\n";
            faults->import = true;
            continue;
        }
        // Rows from part of a file make a graph that looks whole: the job fails.
        if (!error.empty()) {
            out << "ambrl: " << file << " was not read to its end: " << error << "\n";
            faults->import = true;
        }
        sources.push_back(given == KRCommandLineArguments::kStandardInput
                              ? std::string("the standard input")
                              : std::filesystem::path(path).filename().string());
        // The next file fills the columns that are still open.
        std::erase_if(open, [&](int column) {
            return std::find(filled->begin(), filled->end(), column) != filled->end();
        });
    }
    document->dataTable().recomputeNumberOfRows();
    platform::PhaseLog::mark("imported");
    if (!faults->import) sayColumnsKept(*document, open, sources, out);
    const bool minusGiven = std::find(job.dataFiles.begin(), job.dataFiles.end(),
                                      KRCommandLineArguments::kStandardInput) != job.dataFiles.end();
    // Data waiting on the standard input of a job that names its data files
    // are not the job's: a loop over a list (while read f; … done < list)
    // hands every job the rest of the list.
    if (!minusGiven && job.dataFiles.empty() && KRStandardInputHasDataWaiting(0))
        out << "ambrl: The data piped into the job were not read: give \"-\" among the data files to read them\n";
    auto width = job.switchValue("width");
    auto height = job.switchValue("height");
    if (width || height) {
        // A graph read without a view has no size of its own: the side not
        // given is the one every export takes then.
        auto [w, h] = KRDrawingSizeOrDefault(KRBatchDrawingSize(*document));
        if (width) w = KRLeadingFloat(*width);
        if (height) h = KRLeadingFloat(*height);
        KRBatchSetDrawingSize(*document, w, h);
    }
    for (const auto& given : job.malformedVariables) {
        out << "ambrl: A variable is set as name=value, not \"" << given << "\"; it was not used\n";
        faults->settings = true;
    }
    for (const auto& [name, value] : job.variables) {
        // The batch mode names a variable it could not find itself.
        if (document->changeParameterWithValue(name, value, false)) continue;
        out << "ambrl: No variable is named \"" << name << "\"; " << name << "=" << value << " was not used\n";
        faults->settings = true;
    }
    // Overrides that could not be applied leave a graph that is not the one asked for.
    const std::string schemeFaults = document->overwriteColorSchemesFromCommandLine(job.colourSchemes);
    if (!schemeFaults.empty()) {
        out << schemeFaults;
        faults->settings = true;
    }
    return document;
}

bool KRBatchExportFlagged(AmbrelDocument& document, const KRCommandLineArguments& job, const std::string& folder,
                          std::ostream& out) {
    std::string formatList = job.switchValue("format").value_or("");
    std::vector<std::string> formats = splitFormats(formatList.empty() ? "pdf" : formatList);
    KRFlaggedExportPaths paths(folder, KRFlaggedExportPaths::Style::Batch);
    const std::vector<int64_t> flaggedGraphs = document.flaggedGraphNumbers();
    if (flaggedGraphs.empty()) {
        // Asked for the flagged graphs of a template that has none, the job would write nothing at all.
        const std::string name = job.templatePath ? std::filesystem::path(*job.templatePath).filename().string() : "";
        out << "ambrl: No graph of \"" << name << "\" is flagged, so -flagged wrote nothing; flag the graphs "
            << "to write in the application, or write the current graph with -output\n";
        return false;
    }
    bool ok = true;
    for (int64_t flagged : flaggedGraphs) {
        const int number = int(flagged);
        document.selectGraphNumber(number);
        std::string base = paths.basePathFor(nameOfGraph(document), number);
        bool drawn = false;
        for (const auto& format : formats) {
            const bool wrote = exportFile(document, job, base + "." + format, out);
            drawn = drawn || wrote;
            ok = wrote && ok;
        }
        // Said once per graph, whatever the number of formats.
        if (drawn && reportProblems(document, number, job, out)) ok = false;
    }
    return ok;
}

int KRCommandLine(const std::vector<std::string>& args, const std::string& currentDirectory,
                  const std::string& ticketFolder, std::ostream& out, std::ostream& usage) {
    KRBatchMessages messages(out);
    // Chosen by "-script" or "-file" without "-cmdline" first, the mode
    // switch the reader steps over is missing: the first argument is read
    // as any other (it is often the data file).
    std::vector<std::string> withMode = args;
    if (withMode.size() > 1 && withMode[1] != "-cmdline") withMode.insert(withMode.begin() + 1, "-cmdline");
    int status = runJob(withMode, currentDirectory, ticketFolder, out, usage);
    // A job that reported an internal fault or an exception did not do all it was asked.
    if (status == 0 && messages.seriousCount() > 0) status = 1;
    return status;
}

namespace {

int runJob(const std::vector<std::string>& args, const std::string& currentDirectory,
           const std::string& ticketFolder, std::ostream& out, std::ostream& usage) {
    KRCommandLineArguments job = KRCommandLineArguments::read(args, currentDirectory, out);
    if (auto status = earlyExit(job, currentDirectory, ticketFolder, out, usage)) return *status;
    const bool swallowed = warnOfSwallowedFiles(job, currentDirectory, out);

    // The flagged graphs' folder is made before the data are read, so that a
    // folder that cannot be made ends the job before a long import.
    std::string folder;
    if (job.hasSwitch("flagged")) {
        folder = flaggedFolder(job, currentDirectory);
        // An unknown current directory leaves the paths relative, as they were given.
        if (auto why = folder.empty() ? std::nullopt : makeFolder(folder)) {
            out << "ambrl: The folder \"" << folder << "\" for the flagged graphs could not be made: " << *why
                << "\n";
            return 1;
        }
    }
    KRBatchFaults faults;
    auto document = KROpenGraphDocument(job, ticketFolder, out, &faults);
    if (!document) return 1;
    bool failed = swallowed || faults.settings || faults.templateNotWhole;
    // A graph drawn without the data asked for must not replace what the
    // output files hold: nothing is written.
    if (faults.import) {
        out << "ambrl: Nothing was written, since not all the data could be imported\n";
        document->disconnectBeforeClosing();
        return 1;
    }
    if (job.hasSwitch("flagged")) {
        failed = !KRBatchExportFlagged(*document, job, folder, out) || failed;
    } else {
        std::string output = *job.output();
        if (const std::string ending = KRLoweredEnding(output); ending == "ambrl" || ending == "ambrls") {
            // The package, or the single file, whatever the ending's case.
            std::string error;
            if (!document->writeToPathOfType(output, ending == "ambrls" ? "Ambrel File" : "Ambrel Document",
                                             AmbrelDocument::SaveOperation::SaveTo, &error)) {
                out << "ambrl: The document could not be saved to \"" << output << "\": " << error << "\n";
                failed = true;
            }
        } else if (!exportFile(*document, job, output, out)) {
            failed = true;
        } else if (reportProblems(*document, std::nullopt, job, out)) {
            failed = true;
        }
    }
    platform::PhaseLog::mark("written");
    document->disconnectBeforeClosing();
    // Every output is written and reported: the document's columns and
    // caches go at once, their pages given back on every processor (or left
    // to the end of a process that ends now: VQLargeBlockRelease).
    {
        VQLargeBlockRelease release;
        document.reset();
    }
    platform::PhaseLog::mark("released");
    return failed ? 1 : 0;
}

}  // namespace
