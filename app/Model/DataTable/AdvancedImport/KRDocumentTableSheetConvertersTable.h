#pragma once
// The converter table of the Import Special sheet: it shows the
// controller's rows (headings and converters), a chosen converter row makes
// that converter current, headings cannot be chosen, and Delete and Forward
// Delete delete the current converter (into its trash).
#include <cstdint>
#include <string>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/TableView.h"

class DataDocumentTable_Import;
namespace platform {
struct Event;
}

class KRDocumentTableSheetConvertersTable : public platform::TableView, private platform::TableViewDataSource {
public:
    explicit KRDocumentTableSheetConvertersTable(DataDocumentTable_Import& controller);
    ~KRDocumentTableSheetConvertersTable() override;
    void keyDown(const platform::Event& event) override;
    // Headings are group rows: they are never selected.
    bool shouldSelectRow(int64_t row) const;
    // The user clicks a row: it is selected when it may be.
    void userSelectsRow(int64_t row);
    // Rows kRowHeight high from the top: headings in bold on grey, the
    // current converter highlighted, its ending at the right.
    static constexpr double kRowHeight = 18;
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;
    // A press on a row chooses it.
    void mouseDown(const platform::Event& event) override;

private:
    int64_t numberOfRowsInTableView(platform::TableView&) override;
    std::string tableViewObjectValue(platform::TableView&, const std::string& column, int64_t row) override;
    // The converter of the chosen row becomes current; the selection the
    // controller sets while it reloads the table is not a choice.
    void tableViewSelectionDidChange(platform::TableView&) override;

    DataDocumentTable_Import& controller_;
};
