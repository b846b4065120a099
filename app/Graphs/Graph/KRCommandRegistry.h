#pragma once
// Command kinds by their stored "Type": one factory per kind, making a
// command for a graph (placed, defaults, connected). The kinds of this
// module are registered on first use; later kinds register themselves at
// start-up. A name read from a file is only ever looked up here.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class DataDrawingCommand;
class DataDocumentDrawing;

class KRCommandRegistry {
public:
    using Factory = std::function<std::shared_ptr<DataDrawingCommand>(DataDocumentDrawing*)>;
    static KRCommandRegistry& shared();

    void registerKind(const std::string& type, Factory factory);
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
