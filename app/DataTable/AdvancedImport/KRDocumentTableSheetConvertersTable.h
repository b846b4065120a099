#pragma once
// The converter table of the Import Special sheet: Delete and Forward
// Delete delete the current converter (into its trash).
#include "platform/UI/TableView.h"

class DataDocumentTable_Import;
namespace platform {
struct Event;
}

class KRDocumentTableSheetConvertersTable : public platform::TableView {
public:
    explicit KRDocumentTableSheetConvertersTable(DataDocumentTable_Import& controller);
    void keyDown(const platform::Event& event) override;

private:
    DataDocumentTable_Import& controller_;
};
