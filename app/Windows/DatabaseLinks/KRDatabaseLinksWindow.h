#pragma once
// The database-link manager on a display, over its model
// (KRDataBaseManagerWindow): the links on the left; the shown link's name,
// script address and master secret with Reload; the FTP and database
// accounts with Install Script, which uploads the filled-in link script;
// the link's tables (whether the selected users may read each), the columns
// of the selected table and the users with their secrets, a user renamed
// with the name typed below the list (a double click on one puts its name
// there); several users or tables chosen with Shift- and Ctrl-clicks, the
// check box below the tables then giving or taking every selected table to
// every selected user, Remove taking every selected user away; and the request
// log with its switch, Clear and Resend. The master secret, the passwords
// and the users' secrets are shown as bullets only (Copy Secret puts the
// selected user's secret on the clipboard). The model's messages
// show in red next to what they are about; network work reports back to
// the model, which the window follows on a timer while it is shown.
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Foundation/Utilities/DataBaseLink/Manager/KRDataBaseManagerWindow.h"
#include "app/Windows/Panels/KRPanelWindow.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Button.h"
#include "platform/UI/Control.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"

class KRTextRowsView;

class KRDatabaseLinksWindow : public KRPanelWindow {
public:
    static KRDatabaseLinksWindow& shared() { return neverDestroyed<KRDatabaseLinksWindow>(); }

    // Shows the manager (its model made the first time over the shared
    // request manager); the link script template is the file given.
    void show(const std::filesystem::path& scriptTemplate);
    void close() override;
    const std::shared_ptr<KRDataBaseManagerWindow>& model() const { return model_; }

    // The field of one of the model's fields (none before the window is shown).
    platform::TextField* fieldFor(KRDataBaseManagerWindow::Field f) const { return fields_[static_cast<size_t>(f)].get(); }
    // The texts of the three message lines (the link, the installation, the lists).
    std::string linkMessage() const;
    std::string installMessage() const;
    std::string listsMessage() const;
    // Where each model message goes: 0 the link, 1 the installation, 2 the lists.
    static int messageLineFor(const std::string& control);
    // The users' secrets and every password are bullets on the screen.
    static std::string hidden(const std::string& secret);

    // Brings the controls up to the model when it changed.
    void follow();
    void performAction(const std::string& action, platform::ActionSender& sender) override;

private:
    using Field = KRDataBaseManagerWindow::Field;
    void build();
    void buildLinkPart();
    void buildInstallPart();
    void buildListsPart();
    void buildLogPart();
    std::shared_ptr<platform::TextField> field(Field f, const platform::GraphicsRect& frame, bool secure = false);
    void showFields();
    void showMessages();
    void showStatus();
    std::string signature() const;
    // The one user chosen in the list, none for none or several.
    std::optional<int64_t> singleUser() const;
    void userChosenForRenaming(int64_t row);
    void addUser();
    void renameUser();

    std::shared_ptr<KRDataBaseManagerWindow> model_;
    std::shared_ptr<KRTextRowsView> links_, tables_, columns_, users_, log_, response_;
    std::array<std::shared_ptr<platform::TextField>, 11> fields_{};
    std::shared_ptr<platform::TextField> linkName_, newUser_, status_, uploadStatus_;
    std::array<std::shared_ptr<platform::TextField>, 3> messages_{};
    std::shared_ptr<platform::PopUpButton> databaseType_;
    std::shared_ptr<platform::Button> reload_, install_, include_, logRequests_, resend_;
    std::string shown_;
    size_t alertsShown_ = 0;
    std::array<std::string, 3> messageTexts_{};
};
