#pragma once
// The debug window of a streaming engine, as a model: what the streamed
// commands did (the received lines with their results, failures in red),
// what may be typed now, the settings of the focus controller with their
// values in the syntax "set" takes, its numeric outputs, and the buttons
// that reveal the focused objects. Made on first show and kept; closing
// only hides it. Main thread only.
#include <array>
#include <cstdint>
#include <string>

class KRStreamingCommunication;

class KRStreamingDebugWindow {
public:
    enum class Button { File, Graph, Command, Column, Variable };
    enum class Table { CommandList, AvailableCommands, CurrentKeys, CurrentOutput };
    enum class TextColor { Control, Red };
    // The reference of the language, shown in the window's help view.
    static const char* kStreamingInformation;

    explicit KRStreamingDebugWindow(KRStreamingCommunication& engine);

    // ---- the window ----
    void show();
    void close() { visible_ = false; }
    bool isVisible() const { return visible_; }
    int timesBroughtToFront() const { return broughtToFront_; }
    const std::string& title() const { return title_; }
    const std::string& helpDescription() const { return help_; }

    // ---- the buttons and the inside-focus field ----
    bool isEnabled(Button button) const { return enabled_[size_t(button)]; }
    // Written only when it differs; answers how often a state was written (for the tests).
    void setEnabled(Button button, bool enabled);
    int buttonWrites() const { return buttonWrites_; }
    const std::string& commandFocusField() const { return commandFocusField_; }
    void setCommandFocusField(std::string text) { commandFocusField_ = std::move(text); }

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

private:
    void reload(Table table, bool rowCountChanged);
    std::string keyValue(const std::string& key);
    std::string outputValue(const std::string& name);

    KRStreamingCommunication& engine_;
    bool visible_ = false;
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
