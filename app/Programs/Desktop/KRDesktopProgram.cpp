/*
 * Runs the streaming program with two callbacks that start and stop the desktop around it.
 */
#include "app/Programs/Desktop/KRDesktopProgram.h"

#include "app/Foundation/Shell/KRWorkTicketHandOff.h"
#include "app/Programs/Desktop/KRDesktop.h"
#include "app/Programs/Streaming/KRStreamingProgram.h"

bool KRDesktopProgram::openDisplay(std::string* reason) { return KRDesktop::openDisplay(reason); }

int KRDesktopProgram::run(const std::vector<std::string>& files) {
    KRProgramDisplay display;
    // Holds files by reference, so it may be called only while run() is still waiting in
    // KRStreamingProgram::run.
    display.start = [&files](VQAmbrelApp& app, platform::RunLoop& loop) {
        KRDesktop::start(app, loop, files);
        // A job the batch mode handed over was opened with the files.
        KRForgetHandedTicket(files);
    };
    display.stop = [] { KRDesktop::stop(); };
    return KRStreamingProgram::run(&display);
}
