/*
 * Keeps the windows of open data objects and 3D scenes and answers menu commands and close boxes
 * for whichever of them is concerned. Data object documents are listed by MBDocumentController and
 * only pointed to here, and followObjectWindows brings the local list in line with the
 * controller's; scene windows are owned here. The Close command, the close box and the review
 * before quitting go through closeAsked, which asks about unsaved changes, and then
 * closeDataObject, which closes without asking. Both lists are static and have no lock, so all
 * calls belong on one thread.
 */
#include "app/Programs/Desktop/KRDesktopObjectWindows.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <vector>

#include "app/Model/DataTable/DataSource/KRDataObjectDocument.h"
#include "app/Windows/DataObject/KRDataObjectCellsController.h"
#include "app/Windows/DataObject/KRDataObjectWindow.h"
#include "app/Windows/DataStore/KRGroupLinkWindow.h"
#include "app/Windows/DocumentController/MBDocumentController.h"
#include "app/Windows/SceneView/KRSceneWindow.h"
#include "platform/RunLoop/RunLoop.h"
#include "app/Programs/Desktop/KRDesktopPresenter.h"
#include "platform/UI/View.h"
#include "platform/Undo/UndoManager.h"

namespace fs = std::filesystem;

namespace {

// The document is pointed to, not owned; the window is owned, so erasing an entry destroys its
// KRDataObjectWindow.
struct ShownDataObject {
    KRDataObjectDocument* document;
    std::unique_ptr<KRDataObjectWindow> window;
};

std::vector<ShownDataObject>& dataObjects() {
    static std::vector<ShownDataObject> shown;
    return shown;
}

// Held by unique_ptr, so a KRSceneWindow keeps its address when the vector grows or other entries
// are erased.
std::vector<std::unique_ptr<KRSceneWindow>>& scenes() {
    static std::vector<std::unique_ptr<KRSceneWindow>> shown;
    return shown;
}

ShownDataObject* dataObjectIn(const platform::Window* window) {
    // The test for a null window matters: with no key window, a document that has no window either
    // would otherwise match, null against null.
    for (ShownDataObject& shown : dataObjects())
        if (window && shown.document->window().get() == window) return &shown;
    return nullptr;
}

// A closed window is no longer any of these (the key window may still name it);
// a scene's zoom window is the scene's.
KRSceneWindow* sceneIn(const platform::Window* window) {
    for (const auto& shown : scenes())
        if (shown->shows(window)) return shown.get();
    return nullptr;
}

// Compares addresses and never reads through the pointer, so it can be asked about a document that
// is already gone.
bool isOpen(const KRDataObjectDocument* document) {
    const std::vector<KRDataObjectDocument*> open =
        MBDocumentController::sharedDocumentController().dataObjectDocuments();
    return std::find(open.begin(), open.end(), document) != open.end();
}

void closeDataObject(KRDataObjectDocument* document);

// Finds the document's entry or makes one, so a second call for the same document adds no second
// window. Adding an entry may move the vector's storage, which ends references returned by earlier
// calls.
ShownDataObject& windowFor(KRDataObjectDocument& document) {
    for (ShownDataObject& shown : dataObjects())
        if (shown.document == &document) return shown;
    // Escape closes it after the key's event, not inside it.
    auto window = std::make_unique<KRDataObjectWindow>(document, [&document] {
        // The document may have been closed another way before this queued block runs; isOpen then
        // no longer finds it and nothing is closed twice.
        platform::RunLoop::main().perform([&document] {
            if (isOpen(&document)) closeDataObject(&document);
        });
    });
    dataObjects().push_back({&document, std::move(window)});
    document.window()->orderFront();
    return dataObjects().back();
}

// The conditions run left to right, so no write is tried for an object that is missing or has no
// url. Each of these failures gives the alert and false, which makes closeAsked keep the window.
bool save(ShownDataObject& shown) {
    KRDataObjectDocument& document = *shown.document;
    const std::shared_ptr<DSObject>& object = document.object();
    if (!object || !object->url() || !document.writeToURL(object->url()->where)) {
        KRDesktopPresenter::alertOnScreen(document.window().get(), "The data object could not be saved.", "");
        return false;
    }
    shown.window->refresh();
    return true;
}

void forget(KRDataObjectDocument* document) {
    std::erase_if(dataObjects(), [&](const ShownDataObject& shown) { return shown.document == document; });
}

// Asks about unsaved changes first; Cancel keeps the window.
bool closeAsked(ShownDataObject& shown) {
    KRDataObjectDocument& document = *shown.document;
    if (document.isDocumentEdited()) {
        platform::ScreenPresenter* screen = KRDesktopPresenter::screenPresenter();
        // The answer is the button's index: 0 Save, 1 Don't Save, 2 Cancel. Without a presenter
        // nobody can be asked, so 1 is assumed and the window closes unsaved. A negative answer
        // counts as Cancel.
        const int answer = screen ? screen->runAlert(document.window().get(),
                                                     "Do you want to save the changes made to the data object \u201C" +
                                                         document.displayName() + "\u201D?",
                                                     "Your changes will be lost if you don't save them.",
                                                     {"Save", "Don't Save", "Cancel"})
                                  : 1;
        if (answer == 2 || answer < 0) return false;
        if (answer == 0 && !save(shown)) return false;
    }
    // This erases the entry that shown refers to, so neither shown nor document may be used after
    // it.
    closeDataObject(&document);
    return true;
}

// The order matters. The window's shared_ptr is copied while the document is still there to give
// it, the entry goes before close() so that whatever close() sets off no longer finds it in the
// list, and the controller lets go of the document last because the steps before still use it.
void closeDataObject(KRDataObjectDocument* document) {
    document->windowWillClose();
    std::shared_ptr<platform::Window> window = document->window();
    forget(document);
    if (window && !window->isClosed()) window->close();
    MBDocumentController::sharedDocumentController().closeDataObjectDocument(document);
}

}  // namespace

bool KRDesktopObjectWindows::showDataObjectOnScreen(const std::string& path) {
    std::string error;
    KRDataObjectDocument* document =
        MBDocumentController::sharedDocumentController().openDataObjectWithContentsOfURL(path, &error);
    if (!document) {
        KRDesktopPresenter::alertOnScreen(
            nullptr, "\u201C" + fs::path(path).filename().string() + "\u201D could not be opened.", error);
        return false;
    }
    ShownDataObject& shown = windowFor(*document);
    shown.window->refresh();
    document->window()->orderFront();
    return true;
}

void KRDesktopObjectWindows::openDataObjectWithPanel(platform::Window* parent) {
    platform::ScreenPresenter* screen = KRDesktopPresenter::screenPresenter();
    if (!screen) return;
    if (std::optional<std::string> path = screen->runOpenFolderPanel(parent, "Open Data Object"))
        KRDesktopObjectWindows::showDataObjectOnScreen(*path);
}

void KRDesktopObjectWindows::openSceneWithPanel(platform::Window* parent) {
    platform::ScreenPresenter* screen = KRDesktopPresenter::screenPresenter();
    if (!screen) return;
    std::optional<std::string> path = screen->runOpenPanel(parent, "Open 3D Scene", {"qxbin"});
    if (!path) return;
    std::string error;
    std::unique_ptr<KRSceneWindow> scene = KRSceneWindow::openFile(*path, &error);
    if (!scene) return KRDesktopPresenter::alertOnScreen(parent, "The 3D scene could not be opened.", error);
    std::erase_if(scenes(), [](const auto& shown) { return shown->window()->isClosed(); });
    scenes().push_back(std::move(scene));
    scenes().back()->window()->orderFront();
}

void KRDesktopObjectWindows::followObjectWindows() {
    for (KRDataObjectDocument* document : MBDocumentController::sharedDocumentController().dataObjectDocuments())
        windowFor(*document);
    // Gathered first and removed afterwards, since forget erases from the vector this loop walks.
    std::vector<KRDataObjectDocument*> gone;
    for (const ShownDataObject& shown : dataObjects())
        if (!isOpen(shown.document)) gone.push_back(shown.document);
    for (KRDataObjectDocument* document : gone) forget(document);
    std::erase_if(scenes(), [](const auto& shown) { return shown->window()->isClosed(); });
    KRGroupLinkWindow::shared().follow();
}

namespace {
// What the application does whichever window is in front.
bool isApplicationAction(const std::string& action) {
    // The whole name has to match, colon included: "openDocument:" is left to the caller,
    // "saveDocument:" is not.
    for (const char* any : {"terminate:", "openDocument:", "newDocument:", "openDataObject:", "openScene:", "showHelp:",
                            "orderFrontStandardAboutPanel:", "showPreferences:", "newFromTemplate:",
                            "showDocumentSearch:"})
        if (action == any) return true;
    return false;
}
}  // namespace

// True means the command is used up, even when nothing was done: with a scene in front,
// "saveDocument:" returns true and has no effect. False leaves the command to the caller.
bool KRDesktopObjectWindows::performInObjectWindow(const platform::Window* key, const std::string& action) {
    if (isApplicationAction(action)) return false;
    if (KRSceneWindow* scene = sceneIn(key)) {
        if (action == "performClose:") scene->performClose(key);
        return true;
    }
    ShownDataObject* shown = dataObjectIn(key);
    if (!shown) return false;
    KRDataObjectDocument& document = *shown->document;
    if (action == "undo:" || action == "redo:") {
        // An edit still open in a cell is dropped first, so that it does not stand over values the
        // undo or redo is about to change; the refresh then shows the result.
        shown->window->cells().cancelEditing();
        action == "undo:" ? document.undoManager().undo() : document.undoManager().redo();
        shown->window->refresh();
    } else if (action == "saveDocument:") {
        save(*shown);
    } else if (action == "paste:") {
        shown->window->paste();
    } else if (action == "deleteSelection:") {
        shown->window->deleteSelectedRows();
    } else if (action == "performClose:") {
        closeAsked(*shown);
    }
    // A document's other commands wait for its own window.
    return true;
}

// No value leaves the decision to the caller, while false disables the item. With a data object in
// front, "copy:" matches none of the tests and gets false from the last line, in step with
// performInObjectWindow, which takes it and does nothing.
std::optional<bool> KRDesktopObjectWindows::validateInObjectWindow(const platform::Window* key,
                                                                   const std::string& action) {
    if (isApplicationAction(action)) return std::nullopt;
    if (sceneIn(key)) return action == "performClose:";
    ShownDataObject* shown = dataObjectIn(key);
    if (!shown) return std::nullopt;
    platform::UndoManager& undo = shown->document->undoManager();
    if (action == "undo:") return undo.canUndo();
    if (action == "redo:") return undo.canRedo();
    if (action == "saveDocument:") return shown->document->object() != nullptr;
    if (action == "paste:") return shown->document->displayedElement() != nullptr;
    if (action == "deleteSelection:") return !shown->window->cells().selectedRows().empty();
    return action == "performClose:";
}

// The result of closeAsked is dropped on purpose: after Cancel the answer is still true, because
// the request was dealt with here and the window is to stay.
bool KRDesktopObjectWindows::closeObjectWindow(const platform::Window& window) {
    if (KRSceneWindow* scene = sceneIn(&window)) {
        scene->performClose(&window);
        return true;
    }
    ShownDataObject* shown = dataObjectIn(&window);
    if (!shown) return false;
    closeAsked(*shown);
    return true;
}

bool KRDesktopObjectWindows::reviewObjectWindowsBeforeQuit() {
    std::vector<KRDataObjectDocument*> edited;
    for (const ShownDataObject& shown : dataObjects())
        if (shown.document->isDocumentEdited()) edited.push_back(shown.document);
    // closeAsked erases from the list, so each document is looked up afresh, and the break leaves
    // the inner loop before its invalidated iterator is used again. With three edited documents
    // and Cancel at the second, the first is already closed and the other two stay open.
    for (KRDataObjectDocument* document : edited)
        for (ShownDataObject& shown : dataObjects())
            if (shown.document == document) {
                if (!closeAsked(shown)) return false;
                break;
            }
    return true;
}

// Asks nothing, so unsaved changes are lost unless reviewObjectWindowsBeforeQuit ran before. The
// pointers are copied because closeDataObject shortens the list.
void KRDesktopObjectWindows::closeObjectWindows() {
    std::vector<KRDataObjectDocument*> open;
    for (const ShownDataObject& shown : dataObjects()) open.push_back(shown.document);
    for (KRDataObjectDocument* document : open) closeDataObject(document);
    for (const auto& scene : scenes()) scene->window()->close();
    scenes().clear();
}
