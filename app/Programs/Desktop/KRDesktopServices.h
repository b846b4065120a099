#pragma once
// What the application on a display does with the desktop's services:
// printing the current graph through the print dialog, files dropped from
// other programs, the hover readout over the graph view, and a display
// that goes away with documents unsaved. KRDesktop.cpp hands them to the
// presenter.
#include <functional>
#include <string>
#include <vector>

class AmbrelDocument;
class DataDocument;
class KRDrawingView;
class VQAmbrelApp;

namespace platform {
class GraphicsContext;
class View;
class Window;
struct Event;
}  // namespace platform

class KRDesktopServices {
public:
    // The document's window on the display (none before it has one).
    static DataDocument* documentWindowOf(AmbrelDocument* document);

    // The current graph printed as the print command prints it, through the
    // desktop's print dialog over the window; failures shown in an alert.
    static void printCurrentGraph(AmbrelDocument& document, platform::Window* window);

    // What the message centre is told while `work` runs, each message with
    // its details (an import's counts of what it could not read).
    static std::vector<std::string> reportsWhile(const std::function<void()>& work);
    // A file chosen in an open panel and taken by `take` (File > Import
    // Data): what the readers report meanwhile is shown in one alert.
    static void chooseReporting(platform::Window* window, const std::string& file, const std::function<void()>& take);
    // `work` run, what is reported meanwhile shown in one alert under the heading.
    static void performReporting(platform::Window* window, const std::string& heading,
                                 const std::function<void()>& work);

    // Files dropped onto the window: a file that cannot be read refuses the
    // drop with an alert naming it (nothing changes); what the views report
    // while they take the others is shown in an alert too.
    static void dropCheckedFiles(platform::Window& window, const std::vector<std::string>& files,
                                 const std::function<bool()>& drop);

    // A file opened through `open` (which answers whether it opened, and why
    // not): a refusal, and what the readers report while it opens (a damaged
    // package, a ticket's data not read to its end, a data file's cells not
    // read), each shown in one alert.
    static bool openReporting(platform::Window* window, const std::string& file,
                              const std::function<bool(std::string*)>& open);

    // The display went away: every document with unsaved changes is kept as
    // the program keeps them when nobody can be asked (saved in its file, an
    // untitled one in the recovered-documents folder), each said on stderr.
    static void keepDocumentsOfLostDisplay(VQAmbrelApp& app);

    // The pointer moved over the graph area (none: it left): the document's
    // hover window follows it, the window's content standing for the screen.
    // True when the bubble shown changed and the area is to be drawn again.
    static bool followHover(platform::View& area, KRDrawingView& drawing, AmbrelDocument& document,
                            const platform::Event* moved);
    // The graph was laid out again under a pointer at rest: the bubble is asked
    // again for where the pointer last was; false when no bubble is shown.
    static bool refreshHover(AmbrelDocument& document);
    // The hover bubble drawn over the graph area (the area's coordinates).
    static void drawHoverBubble(platform::GraphicsContext& context, platform::View& area, AmbrelDocument& document);
};
