// The per-context dictionaries. Views on several drawing threads may ask at
// once, so the registry is kept under a lock of its own.
#include <mutex>
#include <unordered_map>

#include "shared/VQGL/VQGLGraphic.h"

namespace {
struct ContextRegistry {
    std::mutex lock;
    std::unordered_map<const void*, std::shared_ptr<platform::PropertyList>> dictionaries;
};

ContextRegistry& registry() {
    static ContextRegistry shared;
    return shared;
}
}  // namespace

std::shared_ptr<platform::PropertyList> VQGLGraphic::dictionaryForContext(const void* context) {
    ContextRegistry& r = registry();
    std::lock_guard guard(r.lock);
    auto& slot = r.dictionaries[context];
    if (!slot) slot = std::make_shared<platform::PropertyList>(platform::PropertyList::dictionary());
    return slot;
}

void VQGLGraphic::contextIsRemoved(const void* context) {
    ContextRegistry& r = registry();
    std::lock_guard guard(r.lock);
    r.dictionaries.erase(context);
}
