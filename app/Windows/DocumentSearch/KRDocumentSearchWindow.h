#pragma once
// The window of the search across documents: a field of words and one of
// a part of the file's name, what the search is doing (looking, how many
// documents it found) and the list of the documents found, each row with
// the document's name and a path control showing where it lies. Typing
// filters the list; a double click on a document or on its path (or Return
// on the selected one) opens it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/Foundation/Views/KRTextRowsView.h"
#include "platform/UI/TextField.h"

class KRDocument_SearchAllFiles;
class KRDocument_SearchAllFiles_Entry_Path;

namespace platform {
class Window;
}  // namespace platform

class KRDocumentSearchWindow : public platform::TextFieldDelegate {
public:
    explicit KRDocumentSearchWindow(std::shared_ptr<KRDocument_SearchAllFiles> search);
    ~KRDocumentSearchWindow() override;
    KRDocumentSearchWindow(const KRDocumentSearchWindow&) = delete;
    KRDocumentSearchWindow& operator=(const KRDocumentSearchWindow&) = delete;

    const std::shared_ptr<platform::Window>& window() const { return window_; }
    platform::TextField& searchField() const { return *field_; }
    platform::TextField& nameField() const { return *nameField_; }
    platform::TextField& statusText() const { return *status_; }
    KRTextRowsView& results() const { return *results_; }
    // The path controls of the rows shown, from the top.
    const std::vector<std::shared_ptr<KRDocument_SearchAllFiles_Entry_Path>>& pathCells() const { return cells_; }

    // The search's state brought to the window: the list filtered again
    // once the index is ready, the status line. Called by a timer while
    // the window is open.
    void follow();

    void controlTextDidChange(platform::TextField& field) override;
    void controlTextDidEndEditing(platform::TextField& field) override;

private:
    void filter();
    // One path control in each shown row's "Path" column.
    void showPathCells();
    std::string status() const;

    std::shared_ptr<KRDocument_SearchAllFiles> search_;
    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<platform::TextField> field_, nameField_, status_;
    std::shared_ptr<KRTextRowsView> results_;
    std::vector<std::shared_ptr<KRDocument_SearchAllFiles_Entry_Path>> cells_;
    bool wasReady_ = false;
};
