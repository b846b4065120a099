#pragma once
// Column kinds by their "Type" string: one factory with a user interface and
// one without (none where a kind is not made without one). The stored kinds
// are registered on first use; later kinds register themselves at start-up.
// A name read from a file is only ever looked up here. A kind whose class
// also depends on other stored settings (a file group picks its class by its
// "File Type") registers factories that are handed the stored settings.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/PropertyList/PropertyList.h"

class AmbrelColumn;
class KRDocumentLink;

class KRColumnRegistry {
public:
    using Factory = std::function<std::shared_ptr<AmbrelColumn>(KRDocumentLink*)>;
    using StoredFactory = std::function<std::shared_ptr<AmbrelColumn>(KRDocumentLink*, const platform::PropertyList&)>;
    static KRColumnRegistry& shared();

    void registerKind(const std::string& type, Factory withInterface, Factory withoutInterface);
    // Made with the stored settings they are read back from; a new column
    // (no settings) is made from an empty dictionary.
    void registerKindChoosingByStored(const std::string& type, StoredFactory withInterface,
                                      StoredFactory withoutInterface);
    bool knows(const std::string& type) const;
    // Every type registered, in name order.
    std::vector<std::string> types() const;
    // None for an unknown type, or one not made in that form. `stored` is the
    // column's saved settings when it is read back (they are not applied here).
    std::shared_ptr<AmbrelColumn> create(const std::string& type, KRDocumentLink* document, bool withInterface,
                                         const platform::PropertyList* stored = nullptr) const;

private:
    KRColumnRegistry();
    struct Kind {
        Factory withInterface;
        Factory withoutInterface;
        StoredFactory storedWithInterface = nullptr;
        StoredFactory storedWithoutInterface = nullptr;
    };
    mutable std::mutex lock_;
    std::map<std::string, Kind> kinds_;
};
