/*
 * Keeps the one registered opener of the process behind a mutex and forwards each request to open
 * a template to it.
 */
#include "app/Foundation/Shell/KRBatchDocument.h"

#include <mutex>

namespace {
std::mutex& lock() {
    static std::mutex m;
    return m;
}
KRBatchDocument::Opener& opener() {
    static KRBatchDocument::Opener o;
    return o;
}
}  // namespace

void KRBatchDocument::setOpener(Opener o) {
    std::lock_guard<std::mutex> guard(lock());
    opener() = std::move(o);
}

std::unique_ptr<KRBatchDocument> KRBatchDocument::open(const std::string& templatePath, std::string* error) {
    Opener o;
    {
        // Only the copy is made under the lock; the opener runs after its release, so a slow
        // opening blocks nobody and may itself call setOpener.
        std::lock_guard<std::mutex> guard(lock());
        o = opener();
    }
    // Calling an empty std::function would throw.
    if (!o) {
        if (error) *error = "this build of Ambrel cannot open documents";
        return nullptr;
    }
    return o(templatePath, error);
}
