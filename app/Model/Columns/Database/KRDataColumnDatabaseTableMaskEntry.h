#pragma once
// One row-filter line of a database table group: a column of the table (or
// other.column of a table joined through the shared key), and the comparison
// for its kind — a text option and match for text columns, a number option
// with a value or a range for number and date columns. The line is a setting
// of its table group: the group owns it, hears its changes and builds the
// column menu it shows.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/Columns/Database/KRDatabaseRowFilter.h"
#include "app/Model/Columns/KRColumnListLine.h"

class KRDataColumnDatabaseTable;
class KRDynamicMenuInputController;
class KRMenuInputController;
class KRTextInputController;

class KRDataColumnDatabaseTableMaskEntry : public KRColumnListLine {
public:
    using Ptr = std::shared_ptr<KRDataColumnDatabaseTableMaskEntry>;
    static constexpr const char* kDragType = "KRColumnDatabaseTableMask";
    // The tab pages of the comparison.
    enum class Page { Nothing, Number, Text };

    KRDataColumnDatabaseTableMaskEntry();
    ~KRDataColumnDatabaseTableMaskEntry() override;
    std::string className() const override { return "KRDataColumnDatabaseTableMaskEntry"; }
    static Ptr createFor(KRDataColumnDatabaseTable* table);
    void finishConnections() override;
    KRDataColumnDatabaseTable* parent() const;

    // ---- the settings ----
    KRDataColumnDatabaseTableMaskEntry& setColumn(const std::string& name);
    KRDataColumnDatabaseTableMaskEntry& setText(int32_t option, const std::string& match);
    KRDataColumnDatabaseTableMaskEntry& setNumber(int32_t option, const std::string& value);
    KRDataColumnDatabaseTableMaskEntry& setRange(int32_t option, const std::string& range);
    std::string columnName() const;
    // The settings as the row filter reads them.
    KRDatabaseFilterLine filterLine() const;

    // ---- what the line shows ----
    // The column menu (from the table group) refreshed quietly, and the tab
    // page for the chosen column's kind.
    void newTableInformation();
    Page page() const { return page_; }
    std::optional<std::vector<std::string>> namesForDynamicMenu(KRDynamicMenuInputController& input) override;
    bool answers(KROwnerQuestion question) const override;

    // ---- the buttons (their model) ----
    void addLine();
    void removeLine();

private:
    std::shared_ptr<KRDynamicMenuInputController> column_;
    std::shared_ptr<KRMenuInputController> textOption_;
    std::shared_ptr<KRTextInputController> textMatch_;
    std::shared_ptr<KRMenuInputController> numberOption_;
    std::shared_ptr<KRTextInputController> numberValue_;
    std::shared_ptr<KRTextInputController> numberRange_;
    Page page_ = Page::Nothing;
};
