#pragma once
// Stands in for a command whose stored "Type" no command kind of this
// version knows (a newer document, a removed kind). It keeps the whole
// stored list and writes it back with only what the bases manage (switches,
// axis, magnify option, open state, note) brought up to date, so the
// command survives a round trip. It draws nothing and adds nothing to the
// axis ranges.
#include <string>

#include "app/Graphs/Commands/KRDrawingCommand.h"

class KRUnknownCommand : public KRDrawingCommand {
public:
    std::string className() const override { return "KRUnknownCommand"; }
    std::string type() const override { return myType_; }
    std::optional<std::string> helpDocument() const override { return std::string("Commands/Unknown"); }
    int64_t memoryUsed() const override { return 0; }

    // The switches, then the magnify option (tag 1); no "Crop With".
    void createForCommandLine() override;
    // Keeps the list and its "Type", then lets the bases read what they know.
    void fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) override;
    // The stored list with the bases' entries written over it.
    platform::PropertyList propertyList(const platform::PropertyList& saveInformation) override;
    const platform::PropertyList& storedList() const { return propertyToReturn_; }

    // ---- its row (KRUnknownCommand+Row.cpp) ----
    // The kind it stands for, and that it is not drawn.
    std::string rowTitle() const override;
    // The open row says what the command is and that its settings are kept,
    // listing the stored settings by name; Exclude and Hide stay the row's.
    std::shared_ptr<platform::View> settingsPanel() override;
    double settingsAreaHeight() override;
    // What the open row says, line by line: what it is, and the names of
    // its own settings (those the bases do not write), which it keeps.
    std::vector<std::string> rowExplanation();

private:
    std::shared_ptr<platform::View> panel_;
    std::string myType_;
    platform::PropertyList propertyToReturn_ = platform::PropertyList::dictionary();
};
