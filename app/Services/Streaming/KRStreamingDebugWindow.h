#pragma once
// The debug window of a streaming engine, as a model: what the streamed
// commands did (the received lines with their results, failures in red),
// what may be typed now, the settings of the focus controller with their
// values in the syntax "set" takes, its numeric outputs, and the buttons
// that reveal the focused objects. Made on first show and kept; closing
// only hides it. Its window (+Layout.cpp) shows the four tables as lists
// under the buttons and the focus field, with the language's reference
// below them. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Foundation/Views/KRTextRowsView.h"
#include "platform/UI/Control.h"

class AmbrelDocument;
class KRStreamingCommunication;

namespace platform {
class Button;
class ScrollView;
class TextField;
class Window;
}  // namespace platform

class KRStreamingDebugWindow : public platform::ControlTarget {
public:
    enum class Button { File, Graph, Command, Column, Variable };
    enum class Table { CommandList, AvailableCommands, CurrentKeys, CurrentOutput };
    enum class TextColor { Control, Red };
    // The reference of the language, shown in the window's help view.
    static const char* kStreamingInformation;

    explicit KRStreamingDebugWindow(KRStreamingCommunication& engine);
    ~KRStreamingDebugWindow() override;
    KRStreamingDebugWindow(const KRStreamingDebugWindow&) = delete;
    KRStreamingDebugWindow& operator=(const KRStreamingDebugWindow&) = delete;

    // ---- the window ----
    void show();
    // Hides the window (the user's close does the same); it is kept.
    void close();
    bool isVisible() const;
    // Made on first show; none before.
    const std::shared_ptr<platform::Window>& window() const { return window_; }
    // Hides the engine's debug window that is `window` (the user's Close in
    // it); false when none is.
    static bool closeShownIn(const platform::Window* window);
    // What brings a document's window to the front (the program that shows
    // documents sets it); without one the File button has nothing to do.
    static void setDocumentRevealer(std::function<void(AmbrelDocument& document)> revealer);
    // The rows a table's list shows: its cells for the two columns, the
    // failures' results marked.
    std::vector<KRTextRowsView::Row> shownRows(Table table);
    int timesBroughtToFront() const { return broughtToFront_; }
    const std::string& title() const { return title_; }
    const std::string& helpDescription() const { return help_; }

    // ---- the buttons and the inside-focus field ----
    bool isEnabled(Button button) const { return enabled_[size_t(button)]; }
    // Written only when it differs; answers how often a state was written (for the tests).
    void setEnabled(Button button, bool enabled);
    int buttonWrites() const { return buttonWrites_; }
    const std::string& commandFocusField() const { return commandFocusField_; }
    void setCommandFocusField(std::string text);

    // ---- the tables: data source and display ----
    int64_t numberOfRows(Table table);
    // The value of a cell; the key and output tables show the name in any
    // column but "Value".
    std::string objectValue(Table table, const std::string& column, int64_t row);
    // Result texts that begin "error: " are drawn red; other tables keep their colour.
    TextColor textColor(Table table, const std::string& column, int64_t row);
    int reloads(Table table) const { return reloads_[size_t(table)]; }
    int rowCountChanges(Table table) const { return rowCountChanges_[size_t(table)]; }
    int64_t lastScrolledRow() const { return lastScrolledRow_; }

    // ---- what the engine tells it ----
    void commandListChanged();
    void availableCommandsChanged(bool rowCountChanged);
    void keyTablesChanged(bool rowCountsChanged);

    // ---- the reveal buttons ----
    void revealFile();
    void revealGraph();
    void revealCommand();
    void revealColumn();
    void revealVariable() {}
    // The reveal buttons' actions.
    void performAction(const std::string& action, platform::ActionSender& sender) override;

private:
    // Every engine's window, for the user's Close.
    static std::vector<KRStreamingDebugWindow*>& live();
    // ---- the window (+Layout.cpp) ----
    void layOut();
    // The table's list drawn again, as tall as its rows; the command list
    // shows its last row.
    void refreshList(Table table);
    void refreshButtons();

    void reload(Table table, bool rowCountChanged);
    std::string keyValue(const std::string& key);
    std::string outputValue(const std::string& name);

    KRStreamingCommunication& engine_;
    std::shared_ptr<platform::Window> window_;
    std::array<std::shared_ptr<KRTextRowsView>, 4> lists_;
    std::array<std::shared_ptr<platform::ScrollView>, 4> scrolls_;
    std::array<std::shared_ptr<platform::Button>, 5> buttons_;
    std::shared_ptr<platform::TextField> focusField_;
    int broughtToFront_ = 0;
    std::string title_;
    std::string help_;
    std::array<bool, 5> enabled_{};
    int buttonWrites_ = 0;
    std::string commandFocusField_;
    std::array<int, 4> reloads_{};
    std::array<int, 4> rowCountChanges_{};
    int64_t lastScrolledRow_ = -1;
};
