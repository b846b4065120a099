#pragma once
// The application's windows on a display beside the document windows: the
// about window drawn from the application's about model, and the open and
// save sheets the models begin (an import, a data export) shown as the
// desktop's file chooser, whose answer goes back to the sheet's model.
#include <string>

class AmbrelDocument;
class VQAmbrelApp;

class KRDesktopWindows {
public:
    // Brings the about window to the front (made the first time).
    static void showAboutWindowOnScreen(VQAmbrelApp& app);
    // Brings the help browser to the front at the help site's first page.
    static void showHelpWindowOnScreen(VQAmbrelApp& app);
    // File › Export Data…: the sheet of the export's options over the document's
    // window; its Export… goes on to the file chooser. `menuTitle` is the menu
    // item's validated title, which names what the export takes.
    static void showExportDataSheetOnScreen(AmbrelDocument& document, const std::string& menuTitle);
    // A JSON file's own viewer window, brought to the front.
    static void showJSONViewerOnScreen(const std::string& path);
    // The window of the search across documents (the search made the first time).
    static void showDocumentSearchOnScreen();
    // Runs the file chooser for an open or save sheet a model has begun, once
    // at a time; nothing when none is shown.
    static void runModelSheets();
    // Closes the window when it is one of this file's and still shown (Close
    // in a window of no document); false when it is none of them.
    static bool closeApplicationWindow(const void* window);
    // Takes the windows of this file off the display.
    static void closeApplicationWindows();
};
