#pragma once
// The gear menu of a column of a JSON table group, as data: changing its
// kind in place ("Interpret as …", one undo step), the date formats that
// read its texts (date columns), the common map, mapping and client items,
// and copying the unique texts (text columns).
//
// Menus are built anew each time; the object must outlive the menus it
// built. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Model/DataTable/KRColumnMenus.h"
#include "platform/UI/Menu.h"

class AmbrelColumn;
class DataDocumentTable;

class KRJSONColumnMenus : public platform::ControlTarget {
public:
    KRJSONColumnMenus(DataDocumentTable& table, AmbrelColumn& column);

    std::shared_ptr<platform::Menu> gearMenuFor(bool fromGearButton);

    // The column replaced at its place by one of the kind ("JSON Number",
    // "JSON Text", "JSON Date") over the same texts, named after its source
    // column; a new date column takes the format that reads most of the
    // first 100 non-empty texts. One undo step; none in a read-only document,
    // for the column's own kind or another type.
    std::shared_ptr<AmbrelColumn> convertTo(const std::string& type);

    // The date formats offered by the last menu, in item order (the tag is the index).
    const std::vector<KRDataColumnDate::FormatEntry>& menuEntries() const { return menuEntries_; }
    // Takes the candidate of that tag into the date settings, as one undo step.
    bool selectFormatThatWasFound(int64_t tag);

    void performAction(const std::string& action, platform::ActionSender& sender) override;

    // The texts the date column's menu tries a candidate on: up to n
    // non-empty texts from the first rows, n being the row count up to 1100
    // rows and 1000 beyond.
    static int64_t textsTriedFor(int64_t rows) { return rows <= 1100 ? rows : 1000; }

private:
    bool readOnly() const;
    void addDateFormatItems(platform::Menu& menu);
    std::shared_ptr<platform::MenuItem> item(const std::string& title, const std::string& action, bool enabled,
                                             int tag = 0);

    DataDocumentTable& table_;
    AmbrelColumn& column_;
    KRColumnMenus common_;
    std::vector<KRDataColumnDate::FormatEntry> menuEntries_;
};
