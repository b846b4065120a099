// Opens arbitrary bytes as a movie frames file the way the movie window
// does: the required entries and the time list, every frame's description
// read back into a drawing (through the frame cache), and the first frames
// rendered as movie pixels.
#include <cstdint>
#include <string>

#include "app/Foundation/Utilities/Movies/KRMovieFileGeneration.h"
#include "app/Foundation/Utilities/Movies/KRMovieFrameRenderer.h"
#include "app/Foundation/Utilities/Movies/KRMovieFramesFile.h"
#include "fuzz/FuzzFonts.h"
#include "fuzz/FuzzMessages.h"
#include "fuzz/FuzzScratch.h"
#include "shared/Support/DataStorage/VQDataFileBinary.h"
#include "shared/Support/Errors/VQMessageCenter.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ambrelFuzzFonts();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    VQMessageCenter::resetForTesting();
    const std::string path = ambrel_fuzz::privateScratchPath("movieframes_fuzz", "input.dframes");
    ambrel_fuzz::writeBytes(path, data, size);
    auto window = KRMovieFileGeneration::initWithFile(path);
    if (!window) {
        ambrel_fuzz::forgetMessages();
        return 0;
    }
    window->openWindow();
    const auto& times = window->timeValues();
    for (size_t i = 0; i < times.size() && i < 32; ++i) window->drawingContentAt(times[i]);
    window->goToNextTimeStep();
    window->goToPreviousTimeStep();
    // Rendering as the movie does, for frames small enough to stay quick.
    const auto box = window->frame();
    if (box.width > 0 && box.height > 0 && box.width * box.height <= 256 * 256)
        if (auto file = VQDataFileBinary::initWithName(path))
            if (file->readInContentOfFile(nullptr))
                for (long i = 0; i < long(times.size()) && i < 4; ++i)
                    KRMovieFrameRenderer::render(*file, KRMovieFramesFile::frameName(i), box.width, box.height, 1);
    window.reset();
    ambrel_fuzz::forgetMessages();
    return 0;
}
