#pragma once
// The JSON viewer: a text view and an outline of keys and values. KRJSONViewer
// is the pair that other windows embed (its top rows are the root's
// children); KRJSONDebug is a window of its own for a request or a file (its
// one top row is the root).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Foundation/Utilities/JSONViewer/KRJSONDebugEntry.h"
#include "platform/PropertyList/PropertyList.h"

class KRJSONViewer {
public:
    using Entry = KRJSONDebugEntry;

    // Shows a JSON text and its tree (a text that is not a JSON list or
    // dictionary shows with an empty tree).
    void setContent(const std::string& text);
    // Shows the tree of an object already parsed; the text stays.
    void setPropertyList(const platform::PropertyList& object);
    const std::optional<platform::PropertyList>& jsonObject() const { return jsonObject_; }
    const std::shared_ptr<Entry>& topEntry() const { return topEntry_; }
    const std::string& textVersion() const { return text_; }
    int64_t outlineReloads() const { return reloads_; }

    // Outline data source; a null item is the top level.
    virtual int64_t numberOfChildrenOfItem(const Entry* item) const;
    virtual std::shared_ptr<Entry> childOfItem(int64_t index, const Entry* item) const;
    bool isItemExpandable(const Entry* item) const { return item && item->isExpandable(); }
    static std::string objectValueForTableColumnByItem(const std::string& column, const Entry* item);

    void setSelectedObjects(std::vector<std::shared_ptr<Entry>> rows) { selected_ = std::move(rows); }
    const std::vector<std::shared_ptr<Entry>>& selectedObjects() const { return selected_; }

    // A JSON list or dictionary, or none.
    static std::optional<platform::PropertyList> parse(const std::string& text);

    virtual ~KRJSONViewer() = default;

protected:
    void showObject(std::optional<platform::PropertyList> object);
    std::string text_;

private:
    std::optional<platform::PropertyList> jsonObject_;
    std::shared_ptr<Entry> topEntry_;
    std::vector<std::shared_ptr<Entry>> selected_;
    int64_t reloads_ = 0;
};

class KRJSONDebug : public KRJSONViewer, public std::enable_shared_from_this<KRJSONDebug> {
public:
    // A window filled when the reply of the address arrives (run the main
    // run loop to receive it).
    static std::shared_ptr<KRJSONDebug> openForRequest(const std::string& address);
    static std::shared_ptr<KRJSONDebug> createWithFile(const std::string& path);

    const std::string& title() const { return title_; }
    const std::string& url() const { return url_; }
    bool waiting() const { return waiting_; }

    int64_t numberOfChildrenOfItem(const Entry* item) const override;
    std::shared_ptr<Entry> childOfItem(int64_t index, const Entry* item) const override;

private:
    std::string title_;
    std::string url_;
    bool waiting_ = false;
};
