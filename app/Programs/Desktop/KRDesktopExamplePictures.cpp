#include "app/Programs/Desktop/KRDesktopExamplePictures.h"

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "app/Settings/TemplateMenus/MBFolderMenuController.h"
#include "platform/Workspace/Workspace.h"
#include "shared/Support/Errors/VQTemporaryArea.h"

namespace KRDesktopExamplePictures {

namespace {
constexpr auto kLongest = std::chrono::seconds(30);

// The child's end within the time; false when it ran out (the child is then ended and reaped).
bool endedWithin(int child, std::chrono::steady_clock::duration time, int& status) {
    const auto until = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < until) {
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child) return true;
        if (done < 0) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return false;
}
}  // namespace

std::optional<std::vector<uint8_t>> drawnByTheBatchMode(const std::string& document) {
    const std::string picture = VQTemporaryArea::checkOutTemporaryNameWithExtension("png");
    // The graph the document opens on at the size it keeps, as a saved
    // document's own picture shows it (the panel shrinks it to fit), at twice
    // its points, so that it is sharp on a display of double scale too.
    const std::vector<std::string> arguments{"-cmdline", "-script", document, "-output", picture, "-dpi", "144"};
    int child = 0, status = 0;
    std::optional<std::vector<uint8_t>> drawn;
    if (platform::Workspace::launchThisProgram(arguments, {}, nullptr, &child) && child > 0 &&
        endedWithin(child, kLongest, status) && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        if (std::ifstream in(picture, std::ios::binary); in) {
            std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            if (!bytes.empty()) drawn = std::move(bytes);
        }
    VQTemporaryArea::stoppedUsingTemporaryFile(picture);
    return drawn;
}

void install() { MBFolderMenuController::setPictureDrawer(drawnByTheBatchMode); }

}  // namespace KRDesktopExamplePictures
