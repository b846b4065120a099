/*
 * Keeps one program-wide map from type name to factory and makes commands from it. The first call
 * of shared() builds the registry and fills it from the linked families; later calls can add, swap
 * or remove kinds. One mutex guards the map in each method that touches it.
 */
#include "app/Graphs/Graph/KRCommandRegistry.h"

#include "app/Graphs/Graph/KRCommandFamilies.h"

KRCommandRegistry& KRCommandRegistry::shared() {
    static KRCommandRegistry registry;
    return registry;
}

// Families must register on the object passed in: calling shared() from here would re-enter the
// static initialiser that is still running.
KRCommandRegistry::KRCommandRegistry() { registerCommandFamilies(*this); }

void KRCommandRegistry::registerKind(const std::string& type, Factory factory) {
    std::lock_guard<std::mutex> guard(lock_);
    // Registering a type twice keeps the later factory.
    kinds_[type] = std::move(factory);
}

KRCommandRegistry::Factory KRCommandRegistry::replaceKind(const std::string& type, Factory factory) {
    std::lock_guard<std::mutex> guard(lock_);
    Factory old;
    auto it = kinds_.find(type);
    // The emptied entry does not stay behind: it is overwritten or erased below.
    if (it != kinds_.end()) old = std::move(it->second);
    if (factory)
        kinds_[type] = std::move(factory);
    else if (it != kinds_.end())
        kinds_.erase(it);
    return old;
}

bool KRCommandRegistry::knows(const std::string& type) const {
    std::lock_guard<std::mutex> guard(lock_);
    return kinds_.count(type) > 0;
}

std::vector<std::string> KRCommandRegistry::kinds() const {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<std::string> types;
    for (const auto& entry : kinds_) types.push_back(entry.first);
    return types;
}

std::shared_ptr<DataDrawingCommand> KRCommandRegistry::create(const std::string& type,
                                                              DataDocumentDrawing* graph) const {
    Factory factory;
    {
        std::lock_guard<std::mutex> guard(lock_);
        auto it = kinds_.find(type);
        if (it == kinds_.end()) return nullptr;
        // The factory is copied so that it runs after the lock is released; the mutex is not
        // recursive, so a factory that used the registry would otherwise deadlock.
        factory = it->second;
    }
    return factory(graph);
}
