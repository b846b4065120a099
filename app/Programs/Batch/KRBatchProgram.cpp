#include "app/Programs/Batch/KRBatchProgram.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <new>

#include "app/Foundation/Shell/KRWorkTicketHandOff.h"
#include "app/Programs/Batch/KRBatchMemoryFloor.h"
#include "app/Programs/Batch/KRBatchThreadFloor.h"
#include "app/Model/DataTable/Import/KRDelimitedReadAhead.h"
#include "app/Model/DataTable/ImportFormats/KRImportFormats.h"
#include "app/Programs/Batch/KRCommandLine.h"
#include "app/Programs/Batch/KRCommandLineArguments.h"
#include "app/Windows/Application/VQAmbrelApp.h"
#include "platform/GraphicsContext/GraphicsFontSystem.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/SystemLog/PhaseLog.h"
#include "platform/Threads/MemoryHolder.h"
#include "platform/Threads/MemoryRoom.h"
#include "platform/Threads/Thread.h"
#include "platform/Threads/ThreadRoom.h"
#include "shared/Arrays/Storage/VQArrayMemory.h"
#include "shared/Support/Errors/VQTemporaryArea.h"

namespace {

std::string currentDirectory() {
    std::error_code ec;
    auto cwd = std::filesystem::current_path(ec);
    return ec ? std::string() : cwd.string();
}

// A job that writes a picture of its first data file, a delimited text the
// parallel reader reads, has the file read on the other processors while
// this thread reads the fonts and the template. A job handed on, or that
// cannot read its files, reads nothing ahead; nor does a job under a process
// limit, whose threads the font library must find first (loadFontSystem), or
// under an address-space limit, where the reading's thread keeps its stack
// mapped and a reading the import does not take leaves less room for its own.
void startReadingAhead(const std::vector<std::string>& args, const std::string& cwd) {
    if (platform::processLimit() || platform::addressSpaceLeft() >= 0) return;
    std::ostream nowhere(nullptr);
    const KRCommandLineArguments job = KRCommandLineArguments::read(args, cwd, nowhere);
    if (job.accessFailure || !job.templatePath || !job.output() || job.dataFiles.empty()) return;
    const std::string& first = job.dataFiles.front();
    if (first == KRCommandLineArguments::kStandardInput) return;
    if (KRImportFormats::of(first).reader != KRImportReader::DelimitedText) return;
    KRDelimitedReadAhead::start(first);
}

// What was read ahead and not taken is let go before the job's end.
struct ReadAheadLetGo {
    ~ReadAheadLetGo() { KRDelimitedReadAhead::abandon(); }
};

}  // namespace

std::optional<std::string> KRBatchProgram::refusal(int threadsToBeHad) {
    if (auto memory = KRBatchMemoryRefusal()) return memory;
    return KRBatchThreadRefusal(threadsToBeHad);
}

int KRBatchProgram::run(const std::vector<std::string>& args) {
    const ReadAheadLetGo letGo;
    startReadingAhead(args, currentDirectory());
    // The font library starts a thread of its own when it first configures
    // the fonts: here, before any thread of the program's takes the room.
    platform::loadFontSystem();
    platform::PhaseLog::mark("fonts");
    VQTemporaryArea::initializeTemporary();
    VQAmbrelApp::registerKinds();
    std::string area = VQTemporaryArea::nameOfGlobalTemporaryDirectory();
    // A job without output is handed to the application on the display.
    KRInstallTicketHandOff();
    // The document's columns and caches go with the process's memory, which
    // endProcess hands on: giving them back first is time the job's caller waits.
    if (platform::memoryMayBeHeldPastTheEnd()) VQLargeBlockRelease::leaveBlocksToTheEnd();
    platform::PhaseLog::mark("kinds");
    int status = 1;
    try {
        // A job that names nothing to work on says so on the standard error, as a command's usage errors go.
        status = KRCommandLine(args, currentDirectory(), area, std::cout, std::cerr);
    } catch (const std::bad_alloc&) {
        // Memory that ran out where no step of the job answered for it: the
        // job ends with a message, not a crash.
        std::cout << "ambrl: There is not enough memory to finish the job\n";
    }
    std::cout.flush();
    platform::RunLoop::main().drain();
    // Folders of earlier runs are being removed in the background; give that a
    // moment so that it does not stop half way (the next run would finish it).
    platform::Thread::waitForDetached(std::chrono::seconds(10));
    platform::PhaseLog::mark("job");
    VQTemporaryArea::removeTemporaryDirectory();
    return status;
}

void KRBatchProgram::endProcess(int status) {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
#if defined(AMBREL_SANITIZED) || defined(__SANITIZE_ADDRESS__)
    std::exit(status);
#else
    // What the system frees at the end, the document's memory among it, is
    // freed by the holder after the process's end is reported.
    platform::holdMemoryPastTheEnd();
    std::_Exit(status);
#endif
}
