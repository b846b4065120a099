#pragma once
// The data-store link of a column group on a display: for the plain group
// the front table's selection is in (the group itself selected, or one of
// its columns; else the table's first group), where its data object is
// (URL Name: a folder path, "./" and a name beside the document, an
// "http://" address or "dstore://" and an object identifier) and which
// table of the object's latest version it serves (Sequence), both typed on
// Return as one undo step of the document (Select… picks a package in an
// open panel instead); the chosen table ("2/3" and its description); the
// object's columns (those the group holds already marked); buttons that
// make the group's columns for all or the selected structure column,
// connect or disconnect the link, and open the object in its editor.
// Refusals and what the link could not do show in red.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Windows/Panels/KRPanelWindow.h"
#include "platform/UI/Button.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"

class DataDocumentTable;
class KRDataColumnCollapserOpen;
class KRGroupDataLink;
class KRTextRowsView;

class KRGroupLinkWindow : public KRPanelWindow {
public:
    static KRGroupLinkWindow& shared() { return neverDestroyed<KRGroupLinkWindow>(); }

    using FrontTable = std::function<DataDocumentTable*()>;
    // Shows the window for the group of the front table's selection.
    void show(FrontTable frontTable);
    void close() override { closeWindow(); }

    // The plain group a table's selection is in: a selected group start, the
    // innermost group around the first selected column, else the first
    // group of the table; none without any.
    static KRDataColumnCollapserOpen* groupOfSelection(DataDocumentTable& table);
    // The group shown, none when it left its table (an undo took it away).
    KRDataColumnCollapserOpen* group() const;
    const std::string& message() const { return messageText_; }
    platform::TextField* urlField() const { return url_.get(); }
    platform::TextField* sequenceField() const { return sequence_.get(); }
    // The rows of the structure list: name, then kind and whether the group holds it.
    std::vector<std::pair<std::string, std::string>> structureRows() const;

    // The controls show the group's link again.
    void reload();
    // Reloads when the link changed since the controls last showed it (an
    // undo in the document, a fetch over http that ended); cheap otherwise.
    void follow();
    void performAction(const std::string& action, platform::ActionSender& sender) override;

private:
    void build();
    void say(const std::string& message);
    KRGroupDataLink* link() const;
    void setURLName(const std::string& text);
    void setSequence(const std::string& text);
    void createColumns(bool selectedOnly);
    void connect(bool on);
    // What the controls show of the group's link, to tell a change by.
    std::string shownState() const;

    FrontTable frontTable_;
    DataDocumentTable* table_ = nullptr;
    KRDataColumnCollapserOpen* group_ = nullptr;
    std::shared_ptr<KRTextRowsView> structure_;
    std::shared_ptr<platform::TextField> title_, url_, sequence_, info_, message_;
    std::shared_ptr<platform::Button> select_, createAll_, createSelected_, connect_, open_;
    std::string messageText_;
    std::string shownState_;
};
