// Setting up a window that has loaded its views, and what the window asks of
// its document afterwards: the undo manager, how far drops may go, and the
// thumbnails after the system's scroller style changed.
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableContentView.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableViews.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Document/KRDocumentToolbar.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Windows/DocumentWindow/DataDocument.h"
#include "app/Foundation/Shell/KRPreferencesController.h"
#include "app/Foundation/Views/KRHelpNoteView.h"
#include "platform/UI/ScrollView.h"
#include "platform/Settings/Settings.h"

namespace {

// A note at the top of a list that shows its views; nothing without them.
void addHelpNoteTo(VQDraggableViewsController& list, const std::string& layout) {
    VQViewList* views = list.viewListWithoutUpdate();
    if (!views) return;
    if (std::shared_ptr<KRHelpNoteView> note = KRHelpNoteView::create(layout)) views->addSubview(note);
}

}  // namespace

void DataDocument::windowControllerDidLoadNib(bool newDocument, double screenWidth) {
    minimumSize_ = {kLeastContentWidth, kLeastContentHeight};
    window_->setContentMinSize(minimumSize_);
    adjustViewsInContentView();
    // The toolbar keeps the configuration the user gave it under its identifier.
    Toolbar toolbar{.identifier = KRDocumentToolbar::kIdentifier,
                    .allowsUserCustomization = true,
                    .autosavesConfiguration = true,
                    .visible = true,
                    .iconAndLabel = true,
                    .smallSize = true,
                    .itemIdentifiers = KRDocumentToolbar::defaultItemIdentifiers()};
    toolbar_ = std::move(toolbar);
    if (newDocument) {
        // The left panel opens and the window takes its larger size on a wide screen.
        setUpNewWindow(screenWidth);
        resetDrawingViewSize();
    }
    document_.updateGraphicWhenPossible();
    definitionsDragTypes_ = {"KRParameter"};
    // The command list's pane tells of its frame changes (the list lays out its rows again).
    if (platform::View* pane = commands_->superview()) pane->setPostsFrameChangedNotifications(true);
    if (KRPreferencesController::sharedPreferences().openFilesInFocusMode() && !inFullScreenMode_) {
        inFullScreenMode_ = true;
        switchViewsToFullScreen();
    }
    if (newDocument && platform::Settings::boolean(KRHelpNoteView::kShowNotesKey)) addHelpNotes();
    setUpKeyPanes();
    // The table has the keyboard focus first.
    window_->makeFirstResponder(viewWhereDataTableIsDisplayed());
}

void DataDocument::setUpKeyPanes() {
    using Pane = platform::Window::KeyPane;
    const auto table = [this]() -> platform::View* { return viewWhereDataTableIsDisplayed(); };
    // Entered by the keys the cells show where they are: a cursor that had no place goes to the first cell.
    const auto tableEntry = [this]() -> platform::View* {
        if (spreadsheetViews_ && spreadsheetViews_->content && !spreadsheetViews_->content->cursor())
            spreadsheetViews_->content->placeCursor({0, 0});
        return viewWhereDataTableIsDisplayed();
    };
    // The graph area takes the keys in the view the program placed in it (the area itself without
    // one), inside the scroll view that holds it when there is one.
    const auto graph = [this]() -> platform::View* { return scroll_.get(); };
    const auto graphEntry = [this]() -> platform::View* {
        if (scroll_->subviews().empty()) return scroll_.get();
        platform::View* placed = scroll_->subviews().front().get();
        if (auto* scrolling = dynamic_cast<platform::ScrollView*>(placed); scrolling && scrolling->documentView())
            return scrolling->documentView();
        return placed;
    };
    // The command list: its first control takes the keys (else the list itself).
    const auto commands = [this]() -> platform::View* {
        return inFullScreenMode_ && tabCommands_ ? tabCommands_.get() : commands_.get();
    };
    window_->setKeyPanes({Pane{table, tableEntry}, Pane{graph, graphEntry}, Pane{commands, nullptr}});
}

platform::UndoManager* DataDocument::windowWillReturnUndoManager() { return document_.undoManager(); }

void DataDocument::preferredScrollerStyleChanged() { document_.updateListOfGraphs(); }

void DataDocument::addHelpNotes() {
    document_.dataTable().addHelp();
    helpNotesAdded_ = true;
    addHelpNoteTo(document_.definedObjectsController(), "Help for new users Variables");
    // The graph's note only while it is the document's one graph.
    if (document_.numberOfGraphs() == 1)
        if (DataDocumentDrawing* graph = document_.currentGraph())
            addHelpNoteTo(graph->commandController(), "Help for new users Commands");
    document_.setListOfGraphsNeedsToBeUpdated();
    document_.updateListOfGraphsIfNeeded();
}
