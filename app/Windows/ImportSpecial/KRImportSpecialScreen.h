#pragma once
// Import Special on a display: its sheet and the progress sheet of its
// background import shown as windows of their own while they are begun,
// and closed when they end. Closing the sheet's window is its Cancel;
// closing the progress window aborts the import, which leaves the table as
// it was. Installed once by the interactive program.
namespace platform {
class Window;
}
class KRDocumentTableSheetWindow;

namespace KRImportSpecialScreen {

void install();
// The Import Special sheet shown in the window, if it is one: the menu
// bar's commands go to it while it is the key window.
KRDocumentTableSheetWindow* sheetShownIn(const platform::Window* window);
// The sheet's or the progress sheet's window, if the window is one shown
// now: File > Close closes it (and so cancels the sheet or the import).
platform::Window* closableWindow(const platform::Window* window);

}  // namespace KRImportSpecialScreen
