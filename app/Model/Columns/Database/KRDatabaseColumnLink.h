#pragma once
// What every database column keeps besides its content: the column's name
// and type in the database table, and its content file. The content file
// ("<identifier>.qxbin" in the package's "Ascii" folder, named by "Saved
// into") is how a document saved with its fetched content opens with it.
#include <functional>
#include <optional>
#include <string>

#include "platform/PropertyList/PropertyList.h"

class AmbrelColumn;
class KRDataColumnDatabaseTable;
class VQDataStorage;
struct KRSaveInfo;

class KRDatabaseColumnLink {
public:
    const std::string& columnName() const { return columnName_; }
    const std::string& columnType() const { return columnType_; }
    void setColumnNameColumnType(std::string name, std::string type) {
        columnName_ = std::move(name);
        columnType_ = std::move(type);
    }

    // "Database Column Name" and "Database Column Type".
    void addTo(platform::PropertyList& list) const;
    void readFrom(const platform::PropertyList& list);
    // Removes what makes a copy a database column, so that it pastes as an
    // ordinary column of `ordinaryType`.
    static void makeOrdinary(platform::PropertyList& copy, const std::string& ordinaryType);

    // Saves the column's content file into the package and adds "Saved
    // into"; writeEntries fills a new content file. Inside a link group
    // whose "Save Columns" is off nothing is saved.
    void saveContent(AmbrelColumn& column, const KRSaveInfo* info, platform::PropertyList& list,
                     const std::function<bool(VQDataStorage&)>& writeEntries) const;
    // The nearest enclosing table group, none outside one.
    static KRDataColumnDatabaseTable* belongsToTable(AmbrelColumn& column);
    // The enclosing table group queues the column for its next fetch.
    static void askForContent(AmbrelColumn& column, const std::string& name);
    // "%d entries.  From the table %@" (the table group's name, empty outside one).
    static std::string toolTipFor(AmbrelColumn& column);
    // A single-file document cannot hold the content: says so, naming the column.
    static void reportContentNotSaved(AmbrelColumn& column);
    // Opens the content file named by "Saved into" in the package ("Columns",
    // then "Ascii"); readEntries takes the content. The name is reduced to
    // one plain component inside those folders.
    void openContent(AmbrelColumn& column, const platform::PropertyList& list, const std::string& package,
                     const std::function<void(VQDataStorage&)>& readEntries) const;

private:
    std::string columnName_;
    std::string columnType_;
};
