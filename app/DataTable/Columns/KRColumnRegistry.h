#pragma once
// Column kinds by their "Type" string: one factory with a user interface and
// one without (none where a kind is not made without one). The stored kinds
// are registered on first use; later kinds register themselves at start-up.
// A name read from a file is only ever looked up here.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

class AmbrelColumn;
class KRDocumentLink;

class KRColumnRegistry {
public:
    using Factory = std::function<std::shared_ptr<AmbrelColumn>(KRDocumentLink*)>;
    static KRColumnRegistry& shared();

    void registerKind(const std::string& type, Factory withInterface, Factory withoutInterface);
    bool knows(const std::string& type) const;
    // None for an unknown type, or one not made in that form.
    std::shared_ptr<AmbrelColumn> create(const std::string& type, KRDocumentLink* document, bool withInterface) const;

private:
    KRColumnRegistry();
    struct Kind {
        Factory withInterface;
        Factory withoutInterface;
    };
    mutable std::mutex lock_;
    std::map<std::string, Kind> kinds_;
};
