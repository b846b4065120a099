#pragma once
// Puts the link script, filled in by the program for the test database, where
// php -S serves it.
#include "app/Foundation/Utilities/DataBaseLink/KRDataBaseManager.h"
#include "tests/support/DatabaseLinkServer.h"

namespace ambrel_test {

inline void installLinkScript() {
    auto& server = DatabaseLinkServer::shared();
    if (!server.failure().empty()) return;
    KRDataBaseManager::LinkAccount account{"MySQL",   "127.0.0.1;port=" + std::to_string(server.databasePort()),
                                           "linkdb",  "link",
                                           "link pw", DatabaseLinkServer::kMasterSecret};
    server.install(KRDataBaseManager::filledLinkScript(DatabaseLinkServer::scriptTemplate(), account));
}

}  // namespace ambrel_test
