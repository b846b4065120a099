/*
 * Maps a type name to up to four factories: plain or stored-settings ones, each with and without
 * an interface. The constructor fills in the built-in kinds, and later registrations add to or
 * replace them under the mutex. Creation looks the name up, copies the two factories of the wanted
 * form and runs one of them outside the lock.
 */
#include "app/Model/Columns/KRColumnRegistry.h"

#include "app/Model/Columns/KRDataColumnBinary.h"
#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/Columns/KRDataColumnDataObjectString.h"
#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Model/Columns/KRDataColumnDivider.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"

KRColumnRegistry& KRColumnRegistry::shared() {
    // Built on the first call, which C++ makes safe between threads; the constructor therefore
    // fills the map without taking the lock.
    static KRColumnRegistry registry;
    return registry;
}

namespace {
template <class T>
KRColumnRegistry::Factory factory() {
    // Adapts a class's createEmptyFor to the common factory signature, widening its result to the
    // base column pointer.
    return [](KRDocumentLink* d) -> std::shared_ptr<AmbrelColumn> { return T::createEmptyFor(d); };
}
}  // namespace

KRColumnRegistry::KRColumnRegistry() {
    // Both forms share one factory here, so `withInterface` makes no difference for the built-in
    // kinds.
    kinds_["Date"] = {factory<KRDataColumnDate>(), factory<KRDataColumnDate>()};
    kinds_["String"] = {factory<KRDataColumnString>(), factory<KRDataColumnString>()};
    kinds_["Ascii"] = {factory<KRDataColumnSpecified>(), factory<KRDataColumnSpecified>()};
    kinds_["Binary"] = {factory<KRDataColumnBinary>(), factory<KRDataColumnBinary>()};
    kinds_["Divider"] = {factory<KRDataColumnDivider>(), factory<KRDataColumnDivider>()};
    kinds_["Text Block"] = {factory<KRDataColumnTextBlock>(), factory<KRDataColumnTextBlock>()};
    kinds_["Open Collapser"] = {factory<KRDataColumnCollapserOpen>(), factory<KRDataColumnCollapserOpen>()};
    kinds_["Data Object Binary"] = {factory<KRDataColumnDataObjectBinary>(), factory<KRDataColumnDataObjectBinary>()};
    kinds_["Data Object String"] = {factory<KRDataColumnDataObjectString>(), factory<KRDataColumnDataObjectString>()};
    kinds_["Close Collapser"] = {factory<KRDataColumnCollapserClose>(), factory<KRDataColumnCollapserClose>()};
}

void KRColumnRegistry::registerKind(const std::string& type, Factory withInterface, Factory withoutInterface) {
    std::lock_guard<std::mutex> guard(lock_);
    // Registering a name again replaces its whole entry, including any stored-settings factories
    // it had.
    kinds_[type] = {std::move(withInterface), std::move(withoutInterface)};
}

void KRColumnRegistry::registerKindChoosingByStored(const std::string& type, StoredFactory withInterface,
                                                   StoredFactory withoutInterface) {
    std::lock_guard<std::mutex> guard(lock_);
    // The plain factories stay empty, so such a kind can only be made through its stored-settings
    // pair.
    kinds_[type] = {nullptr, nullptr, std::move(withInterface), std::move(withoutInterface)};
}

bool KRColumnRegistry::knows(const std::string& type) const {
    std::lock_guard<std::mutex> guard(lock_);
    return kinds_.count(type) > 0;
}

std::vector<std::string> KRColumnRegistry::types() const {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<std::string> names;
    for (const auto& [type, kind] : kinds_) names.push_back(type);
    return names;
}

std::shared_ptr<AmbrelColumn> KRColumnRegistry::create(const std::string& type, KRDocumentLink* document,
                                                       bool withInterface, const platform::PropertyList* stored) const {
    Factory f;
    StoredFactory s;
    {
        // The factories are copied out because the mutex is not recursive: one that called back
        // into the registry while it was held would deadlock.
        std::lock_guard<std::mutex> guard(lock_);
        auto it = kinds_.find(type);
        if (it == kinds_.end()) return nullptr;
        f = withInterface ? it->second.withInterface : it->second.withoutInterface;
        s = withInterface ? it->second.storedWithInterface : it->second.storedWithoutInterface;
    }
    // A stored-settings factory takes precedence and gets an empty dictionary when `stored` is
    // null; a plain one is never shown the settings.
    if (s) return s(document, stored ? *stored : platform::PropertyList::dictionary());
    return f ? f(document) : nullptr;
}
