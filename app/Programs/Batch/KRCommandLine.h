#pragma once
// The program's two modes and the command-line batch mode: read the
// arguments, open the template, import data files, set variables and colour
// schemes, then export the current graph (or every flagged graph), save the
// filled-in document, or hand the job to the interactive application.
//
// Exit statuses: 0 for help, nothing to do, access refusals and a batch job
// that did all it was asked; 1 for every job that did not, each reason said
// on `out`: an unknown switch, a missing or unreadable template (or one the
// reader posted a message about while opening it), an
// unsupported output ending, a folder for flagged graphs that cannot be made
// (the job stops before reading data), a data file that could not be read
// whole (nothing is written then, so earlier output files stay as they
// were), a variable or colour-scheme line that could not be set, an export
// that wrote nothing, a graph that came out empty or not whole, and a
// serious error or an exception reported during the job; 1 or -1 from the
// hand-off to the interactive application.
//
// Every message posted to the message centre while the job runs is printed
// to `out` as it arrives (KRBatchMessages).
//
// A flagged export's folder ("-flagged dir") is taken against the current
// directory and made, with the folders above it, when it is missing.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/Programs/Batch/KRCommandLineArguments.h"

class AmbrelDocument;

struct KRProgramMode {
    bool batch = false;
    bool printTiming = false;  // "-timing" anywhere
};

// "-cmdline" as the first argument (exactly), or "-script"/"-file" in any
// case anywhere (the program name included), chooses the batch mode.
KRProgramMode KRChooseProgramMode(const std::vector<std::string>& args);

// Runs one batch job; its messages go to `out`, but for those of a job that
// names nothing to work on (no data file and no template, or no template),
// which go to `usage`. `ticketFolder` is where a work ticket is written
// (the process's temporary area).
int KRCommandLine(const std::vector<std::string>& args, const std::string& currentDirectory,
                  const std::string& ticketFolder, std::ostream& out, std::ostream& usage);
// All messages to `out`.
inline int KRCommandLine(const std::vector<std::string>& args, const std::string& currentDirectory,
                         const std::string& ticketFolder, std::ostream& out) {
    return KRCommandLine(args, currentDirectory, ticketFolder, out, out);
}

// What went wrong while a template was filled in: a template whose reader
// said it left something out or changed it, a data file that could not be
// read (whole), and a variable or colour-scheme override that could not be
// applied. Each was said on the job's output.
struct KRBatchFaults {
    bool templateNotWhole = false;
    bool import = false;
    bool settings = false;
};

// The template opened with everything of the job applied; none when the
// template cannot be opened. The standard input ("-") is copied into
// `scratchFolder` to be imported.
std::unique_ptr<AmbrelDocument> KROpenGraphDocument(const KRCommandLineArguments& job,
                                                    const std::string& scratchFolder, std::ostream& out,
                                                    KRBatchFaults* faults);

// Writes every flagged graph of the document into `folder`, one file per
// format of "-format" (PDF without it), named by the graph; false when a
// file was not written or a graph was not drawn whole (each said on `out`).
bool KRBatchExportFlagged(AmbrelDocument& document, const KRCommandLineArguments& job, const std::string& folder,
                          std::ostream& out);
