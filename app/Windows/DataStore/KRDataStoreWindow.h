#pragma once
// The local data store on a display: the data objects kept in the store's
// folder ("~/Data.datastorage"), each with its name and column count, and
// the columns (name and kind) of the one selected. "Save Selected Columns"
// keeps the front document's selected table columns as a new object in the
// store; "Add to Table" puts the selected object into the front document's
// table as a column group linked to it (one undo step). Without the store's
// folder the window says so and offers neither. Refusals show in red.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Windows/Panels/KRPanelWindow.h"
#include "platform/UI/Button.h"
#include "platform/UI/TextField.h"

class DataDocumentTable;
class DSObject;
class KRTextRowsView;

class KRDataStoreWindow : public KRPanelWindow {
public:
    static KRDataStoreWindow& shared() { return neverDestroyed<KRDataStoreWindow>(); }

    // The table of the front document (none without one), asked each time
    // an action needs it.
    using FrontTable = std::function<DataDocumentTable*()>;
    // Shows the window, the store read again.
    void show(FrontTable frontTable);
    void close() override { closeWindow(); }

    // The objects listed: those kept inside the store, by name.
    const std::vector<std::shared_ptr<DSObject>>& objects() const { return objects_; }
    // Whether the store's folder (with its two areas) is there.
    static bool storeExists();
    const std::string& message() const { return messageText_; }
    const std::string& note() const { return noteText_; }

    // Reads the store again and shows what it holds.
    void reload();
    void performAction(const std::string& action, platform::ActionSender& sender) override;

private:
    void build();
    void say(const std::string& message);
    void saveSelection();
    void addToTable();

    FrontTable frontTable_;
    std::shared_ptr<KRTextRowsView> list_, structure_;
    std::shared_ptr<platform::TextField> note_, message_;
    std::shared_ptr<platform::Button> save_, add_;
    std::vector<std::shared_ptr<DSObject>> objects_;
    std::string messageText_, noteText_;
};
