#pragma once
// The base of the application object: what every program of this kind
// answers whatever its interface. The processor count (cached when the
// object is made), saving in place, the per-process temporary folder and the
// folder of the program's own resources (the "bundle"), whose
// "Contents/Library" holds the build marks and the built-in templates.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Windows/Application/VQApplicationWindow.h"
#include "platform/PropertyList/PropertyList.h"
#include "platform/UI/Application.h"

namespace platform {
class BitmapImage;
class GraphicsPDFDocument;
}  // namespace platform

class VQDataApp {
public:
    VQDataApp();
    virtual ~VQDataApp() = default;
    VQDataApp(const VQDataApp&) = delete;
    VQDataApp& operator=(const VQDataApp&) = delete;

    // The processors of the machine, cached after the first query (never fewer than one).
    static int64_t howManyProcessors();
    // The system-version questions of the drawing code: this platform has
    // everything those versions brought.
    static bool runningOn107OrLater() { return true; }
    static bool runningOn108OrLater() { return true; }
    static bool runningOn1010OrLater() { return true; }
    static bool runningOn1014OrLater() { return true; }
    // The desktop's dark appearance.
    static bool usingDarkMode() { return platform::Application::usingDarkMode(); }
    // Whether documents are autosaved in place: never here. The document
    // controller autosaves them aside, in the user's autosave folder; only a
    // save writes a document's own file.
    static bool shouldSaveInPlace() { return false; }
    static std::string nameOfTempDirectory();

    // The program's resource folder: set by the program at start (from where
    // it is installed) and by tests.
    static void setBundleFolder(const std::string& folder);
    static std::string bundleFolder();
    // "Contents/Library" inside it.
    static std::string libraryFolder();

    // An image of several resolutions, decoded from "Contents/Resources":
    // each representation a bitmap (PNG, TIFF or JPEG) or a PDF page, in the
    // order they were added. A file that does not decode adds nothing.
    struct ImageRepresentation {
        std::string file;
        std::shared_ptr<const platform::BitmapImage> bitmap;
        std::shared_ptr<const platform::GraphicsPDFDocument> pdf;
        // The size it is drawn at, in points.
        double width = 0, height = 0;
    };
    struct MultiResolutionImage {
        std::string name;
        std::vector<ImageRepresentation> representations;
    };
    // The image named so, then its variants "<name>16", 24, 32, 48 and 64,
    // then "<name>.pdf" (written to the log as a fall-back); none without any.
    // Asked again, the same image (main thread).
    static std::shared_ptr<const MultiResolutionImage> multiResolutionImage(const std::string& name);
    // "<name>24", then "<name>32" or, without it, the image named so.
    static std::shared_ptr<const MultiResolutionImage> multiResolutionImage24and32(const std::string& name);

    // Nothing: the temporary folder is removed by the program's exit.
    virtual void applicationIsTerminating() {}

    // ---- requests from other programs ----
    // An open-address request as the system hands it over: its parameters by
    // keyword; the address is the direct object ("----"). Passed on to
    // handleURLRequestString.
    void getUrlWithReplyEvent(const platform::PropertyList& event);
    // What the program does with an address it is asked to open; the base
    // has nothing to do and says so.
    virtual std::optional<std::string> handleURLRequestString(const std::string& text);
    // The menus the application object builds never claim a key equivalent,
    // so they are built only when opened.
    static bool menuHasKeyEquivalent() { return false; }

    // ---- the application's own windows ----
    VQApplicationWindow& aboutWindow() { return aboutWindow_; }
    // The licence text's window.
    VQApplicationWindow& eulaWindow() { return eulaWindow_; }
    // The small window shown while a document opens at launch, naming the file.
    VQApplicationWindow& openingFileWindow() { return openingFileWindow_; }
    // The window of the update text (the newer version's news).
    VQApplicationWindow& updateWindow() { return updateWindow_; }

private:
    VQApplicationWindow aboutWindow_{"About Ambrel"};
    VQApplicationWindow eulaWindow_{"License"};
    VQApplicationWindow openingFileWindow_{"Opening"};
    VQApplicationWindow updateWindow_{"Update"};
};

// The same count as howManyProcessors, without the cache.
int64_t numcpu();
