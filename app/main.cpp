// The program: it prepares its temporary area, lets the main run loop finish
// what was posted to it, and removes the area again before it exits. The
// command line, the batch mode and the streamed command server arrive on top
// of this.
#include <chrono>

#include "platform/RunLoop/RunLoop.h"
#include "platform/Threads/Thread.h"
#include "shared/Quartz/Text/VQDrawingTextLibrary.h"
#include "shared/Support/DataStorage/VQDataFileFormats.h"
#include "shared/Support/Temporary/VQTemporaryArea.h"

int main() {
    VQTemporaryArea::initializeTemporary();
    VQDataFileFormats::registerAll();
    VQDrawingTextInitialization();

    platform::RunLoop::main().drain();
    // Folders of earlier runs are being removed in the background; give that a
    // moment so that it does not stop half way (the next run would finish it).
    platform::Thread::waitForDetached(std::chrono::seconds(10));
    VQTemporaryArea::removeTemporaryDirectory();
    return 0;
}
