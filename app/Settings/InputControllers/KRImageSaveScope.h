#pragma once
// While a document save writes the settings of its graphs, the pictures of
// picture settings go into the document itself: a single-file document's
// data file (blocks named by their SHA-256, each written once) or a
// package's "Graphics" folder (numbered files; the folder made once per
// save). The save opens a scope around each command it writes; a picture
// that cannot be placed fails the scope, and the save with it. Outside a
// scope, settings write their in-memory form. One scope per thread at a time.
#include <string>

#include "platform/PropertyList/PropertyList.h"

class VQDataStorage;

class KRImageSaveScope {
public:
    // The save's shared context ("Wrapper", "GraphicsCreated", "Next
    // Graphics Number", "Created Dictionaries") and, for a single file, its
    // data file. A scope without either writes nothing differently.
    KRImageSaveScope(platform::PropertyList* saveContext, VQDataStorage* dataFile);
    ~KRImageSaveScope();
    KRImageSaveScope(const KRImageSaveScope&) = delete;
    KRImageSaveScope& operator=(const KRImageSaveScope&) = delete;

    static KRImageSaveScope* current();
    platform::PropertyList* saveContext() const { return context_; }
    VQDataStorage* dataFile() const { return dataFile_; }
    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }
    void fail(std::string why) {
        if (failure_.empty()) failure_ = std::move(why);
    }

private:
    platform::PropertyList* context_;
    VQDataStorage* dataFile_;
    KRImageSaveScope* outer_;
    std::string failure_;
};
