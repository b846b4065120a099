#pragma once
// The program's two modes and the command-line batch mode: read the
// arguments, open the template, import data files, set variables and colour
// schemes, then export the current graph (or every flagged graph), save the
// filled-in document, or hand the job to the interactive application.
//
// Exit statuses: 0 for help, nothing to do, access refusals and a batch job
// that did all it was asked; 1 for a missing or unreadable template, an
// unsupported output ending, a folder for flagged graphs that cannot be made
// (the job stops before reading data), a data file that could not be read
// and an export that wrote nothing (the run still does everything else it
// can), and for a job during which a serious error or an exception was
// reported; 1 or -1 from the hand-off to the interactive application.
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

#include "app/Shell/KRCommandLineArguments.h"

class KRBatchDocument;

struct KRProgramMode {
    bool batch = false;
    bool printTiming = false;  // "-timing" anywhere
};

// "-cmdline" as the first argument (exactly), or "-script"/"-file" in any
// case anywhere (the program name included), chooses the batch mode.
KRProgramMode KRChooseProgramMode(const std::vector<std::string>& args);

// Runs one batch job; all messages go to `out`. `ticketFolder` is where a
// work ticket is written (the process's temporary area).
int KRCommandLine(const std::vector<std::string>& args, const std::string& currentDirectory,
                  const std::string& ticketFolder, std::ostream& out);

// The template opened with everything of the job applied; none when the
// template cannot be opened. *failed is set when a data file could not be read.
std::unique_ptr<KRBatchDocument> KROpenGraphDocument(const KRCommandLineArguments& job, std::ostream& out,
                                                     bool* failed);
