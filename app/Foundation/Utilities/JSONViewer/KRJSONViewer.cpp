/*
 * Feeds the text and outline views from a string, a parsed object, a file or a server's reply.
 * Text goes through setContent, which keeps it and parses it, and showObject then replaces the
 * whole tree. The outline asks for rows with a null item for the top level, which the two classes
 * answer differently. A request is fetched on its own thread, but the window is filled on the main
 * run loop.
 */
#include "app/Foundation/Utilities/JSONViewer/KRJSONViewer.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Foundation/Utilities/DataBaseLink/KRDataBaseManager.h"
#include "platform/Files/SpecialFile.h"
#include "platform/Compression/TextEncoding.h"
#include "platform/PropertyList/PropertyListJSON.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Threads/Thread.h"

// A bare value such as 42 or "abc" is turned down as well, since the outline needs a container as
// its root.
std::optional<platform::PropertyList> KRJSONViewer::parse(const std::string& text) {
    auto object = platform::PropertyListJSON::fromJSON(text);
    if (!object || !(object->isArray() || object->isDictionary())) return std::nullopt;
    return object;
}

// Each call counts as a reload, also when there is no object and the tree becomes empty. The
// selection has to go with the old tree, because its entries hold plain pointers to parents that
// may be destroyed with it.
void KRJSONViewer::showObject(std::optional<platform::PropertyList> object) {
    jsonObject_ = std::move(object);
    topEntry_ = jsonObject_ ? Entry::createWithKeyParentObject("Root", nullptr, *jsonObject_) : nullptr;
    selected_.clear();
    ++reloads_;
}

void KRJSONViewer::setContent(const std::string& text) {
    text_ = text;
    showObject(parse(text));
}

void KRJSONViewer::setPropertyList(const platform::PropertyList& object) { showObject(object); }

int64_t KRJSONViewer::numberOfChildrenOfItem(const Entry* item) const {
    if (!item) return topEntry_ ? topEntry_->numberOfChildren() : 0;
    return item->numberOfChildren();
}

std::shared_ptr<KRJSONDebugEntry> KRJSONViewer::childOfItem(int64_t index, const Entry* item) const {
    if (!item) return topEntry_ ? topEntry_->objectAtIndex(index) : nullptr;
    return item->objectAtIndex(index);
}

std::string KRJSONViewer::objectValueForTableColumnByItem(const std::string& column, const Entry* item) {
    if (column == "Key") return item ? item->key() : "Root";
    return item ? item->valueString() : std::string();
}

// The root is itself a row here, so the top level has one row or none, and the root's children
// appear only below it.
int64_t KRJSONDebug::numberOfChildrenOfItem(const Entry* item) const {
    if (!item) return topEntry() ? 1 : 0;
    return item->numberOfChildren();
}

std::shared_ptr<KRJSONDebugEntry> KRJSONDebug::childOfItem(int64_t index, const Entry* item) const {
    if (!item) return index == 0 ? topEntry() : nullptr;
    return item->objectAtIndex(index);
}

std::shared_ptr<KRJSONDebug> KRJSONDebug::openForRequest(const std::string& address) {
    auto window = std::make_shared<KRJSONDebug>();
    window->url_ = address;
    window->title_ = "JSON - Waiting for response";
    window->waiting_ = true;
    // The thread holds only a weak pointer, so a window released before the reply arrives is not
    // kept alive, and the reply is dropped.
    std::weak_ptr<KRJSONDebug> weak = window;
    // A counted thread, so that the program (and a test) can wait at its end
    // until the request's thread is gone, with its TLS library's state.
    platform::Thread::detach([weak, address] {
        auto manager = KRDataBaseManager::sharedManager();
        auto text = manager->getStringFromServer(address, {{"Accept", ""}});
        // The second request, with another Accept header, is sent only if the first gave no text.
        // If both give none, the window stops waiting and gets an empty text.
        if (!text) text = manager->getStringFromServer(address, {{"Accept", "text/json"}});
        platform::RunLoop::main().performAndWait([weak, text] {
            auto self = weak.lock();
            if (!self) return;
            self->waiting_ = false;
            self->setContent(text.value_or(""));
        });
    });
    return window;
}

std::shared_ptr<KRJSONDebug> KRJSONDebug::createWithFile(const std::string& path) {
    auto window = std::make_shared<KRJSONDebug>();
    window->title_ = std::filesystem::path(path).filename().string();
    window->url_ = path;
    // A pipe nobody writes to would hold the program up for good.
    if (platform::isSpecialFile(path)) {
        window->text_ = "File could not be opened: " + std::string(platform::kSpecialFileReason);
        return window;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::optional<std::string> text;
    // An empty file sets the fail bit on bytes, not on in, so it still counts as read and shows an
    // empty text. A file that could not be opened fails here.
    if (in) {
        // Bytes that are not valid UTF-8 are taken as ISO-8859-1, where a single byte E9 stands
        // for "é".
        const std::string raw = bytes.str();
        text = platform::TextEncoding::isValidUTF8(raw) ? std::optional(raw)
                                                         : platform::TextEncoding::convertToUTF8(raw, "ISO-8859-1");
    }
    if (!text) {
        window->text_ = "File could not be opened";
        return window;
    }
    window->setContent(*text);
    return window;
}
