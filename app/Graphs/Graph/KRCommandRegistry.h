#pragma once
// Command kinds by their stored "Type": one factory per kind, making a
// command for a graph (placed, defaults, connected). Every command family
// the program links registers its kinds when the registry is first used
// (KRCommandFamilies.h); a name read from a file is only ever looked up here.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/Graphs/Commands/KRCommandKinds.h"

class DataDrawingCommand;
class DataDocumentDrawing;

class KRCommandRegistry final : public KRCommandKinds {
public:
    using Factory = KRCommandKinds::Factory;
    static KRCommandRegistry& shared();

    void registerKind(const std::string& type, Factory factory) override;
    // Installs a factory (an empty one removes the kind) and answers the one it replaces.
    Factory replaceKind(const std::string& type, Factory factory);
    bool knows(const std::string& type) const;
    // Every registered type, in name order.
    std::vector<std::string> kinds() const;
    // None for a type no kind has registered.
    std::shared_ptr<DataDrawingCommand> create(const std::string& type, DataDocumentDrawing* graph) const;

private:
    KRCommandRegistry();
    mutable std::mutex lock_;
    std::map<std::string, Factory> kinds_;
};
