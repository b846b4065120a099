/*
 * Sets up an open panel for a single choice and passes the outcome to a callback, watching through
 * a weak pointer whether the owner still exists.
 */
#include "app/DataTable/Columns/GroupFromFile/KRDataFileChooser.h"

#include <memory>

#include "app/Utilities/Dependency/KRDependencyBase.h"
#include "app/Utilities/Dependency/KRDocumentLink.h"
#include "platform/UI/OpenPanel.h"

void KRChooseDataFile(KRDependencyBase& owner, KRDocumentLink* document, const std::vector<std::string>& types,
                      bool folders, std::function<void(const std::string* path)> then) {
    auto panel = platform::OpenPanel::openPanel();
    panel->setAllowedFileTypes(types);
    panel->setCanChooseDirectories(folders);
    panel->setAllowsMultipleSelection(false);
    // A weak pointer keeps the pending panel from holding the owner alive.
    std::weak_ptr<KRDependencyBase> self = owner.weak_from_this();
    panel->beginSheetForWindow(document ? document->window() : nullptr,
                               [self, then = std::move(then)](platform::OpenPanel& chosen, int code) {
                                   if (self.expired()) return;
                                   // OK with an empty list counts as no choice, so front() is not
                                   // called on an empty list. The path handed on is a pointer, so
                                   // a callback that keeps it must copy the text.
                                   const bool chose = code == platform::OpenPanel::kOK && !chosen.filenames().empty();
                                   then(chose ? &chosen.filenames().front() : nullptr);
                               });
}
