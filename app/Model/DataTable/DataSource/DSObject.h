#pragma once
// A data object: a named, versioned table kept as a folder with
// "DataObject.plist", one "N.plist" per version and "DataObject.sha256"
// written last, read from the store, from a folder elsewhere ("dobject") or
// from a folder on a web server. Versions are loaded on demand and kept.
// Every change of its "VersionID" posts "DSObjectChanged" on the default
// notification centre with the object.
//
// Saving builds the whole folder beside the old one, every version loaded
// first, and renames it into place only when every file was written; a
// failure is reported and leaves the old folder whole.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/DataTable/DataSource/DSLocation.h"
#include "app/Model/DataTable/DataSource/DSObjectInstance.h"
#include "app/Model/DataTable/DataSource/DSStructure.h"
#include "platform/PropertyList/PropertyList.h"

class DSObject {
public:
    static constexpr const char* kChangedNotification = "DSObjectChanged";
    struct Version {
        platform::PropertyList info;
        std::shared_ptr<DSObjectInstanceSequence> object;
    };

    // Opens an object folder: the object in memory when it has the file's
    // "UUID" and "VersionID", else a new one that the registry takes.
    static std::shared_ptr<DSObject> objectWithURL(const std::string& url);
    // From a parsed "DataObject.plist"; none, with a message, when its
    // "UUID" is not a UUID.
    static std::shared_ptr<DSObject> fromContent(std::optional<DSLocation> url, const platform::PropertyList& content,
                                                 std::string checkSum, bool inStorage);
    // An object whose only version is `instance`; a fresh UUID when `uuid`
    // is empty. None ("Invalid instance") without a version.
    static std::shared_ptr<DSObject> createWithInstance(std::shared_ptr<DSObjectInstanceSequence> instance,
                                                        std::string uuid);
    DSObject();
    virtual ~DSObject();
    DSObject(const DSObject&) = delete;
    DSObject& operator=(const DSObject&) = delete;

    void reloadFromURL();
    // Writes the object as the folder `path`; false, reported, when it
    // could not be written whole.
    bool saveWithName(const std::string& path, bool insideDataStore);

    // ---- versions ----
    std::shared_ptr<DSObjectInstanceSequence> versionNumber(int64_t n);
    std::shared_ptr<DSObjectInstanceSequence> latestVersion();
    int64_t numberOfVersions() const { return int64_t(versions_.size()); }
    int64_t sizeOfVersionNumber(int64_t n) const;
    void instanceChanged(const DSObjectInstance* version);

    // ---- what describes it ----
    std::string name() const { return name_.value_or(""); }
    void setName(const std::string& name);
    std::string descriptionName() const;
    std::string shortInfo() const { return shortInfo_.value_or(""); }
    void setShortInfo(const std::string& text);
    int64_t numberOfParameters() const { return parameters_ ? int64_t(parameters_->size()) : 0; }
    platform::PropertyList parameterNumber(int64_t n) const;
    void addParameter(platform::PropertyList parameter);
    // Takes the last parameter away; nothing without one.
    void removeLastParameter();
    void changeParameter(int64_t n, platform::PropertyList parameter);
    void metaDataChanged();

    const std::string& uuid() const { return uuid_; }
    const std::string& versionUUID() const { return versionUUID_; }
    const std::shared_ptr<DSStructureTable>& structure() const { return structure_; }
    const std::optional<DSLocation>& url() const { return url_; }
    const std::optional<std::string>& checkSum() const { return checkSum_; }
    bool savedInsideDataStore() const { return inStore_; }
    bool locationIsOnline() const { return url_ && url_->online; }
    std::string typeString() const { return structure_ ? structure_->type() : std::string(); }
    double createdSeconds() const { return created_; }
    double modifiedSeconds() const { return modified_; }

protected:
    // Takes the fields of a parsed "DataObject.plist", its versions unloaded.
    void takeContent(const platform::PropertyList& content, std::string checkSum);
    void posted();
    void setURL(std::optional<DSLocation> url) { url_ = std::move(url); }
    void setUUID(std::string uuid) { uuid_ = std::move(uuid); }
    void clearContent();

private:
    bool loadAllVersions(std::string& why);
    bool fillFolder(const std::string& folder, bool insideDataStore);

    std::optional<DSLocation> url_;
    std::string uuid_;
    std::string versionUUID_;
    std::shared_ptr<DSStructureTable> structure_;
    std::vector<Version> versions_;
    std::optional<std::string> checkSum_;
    std::optional<std::string> name_;
    std::optional<std::string> shortInfo_;
    std::optional<platform::PropertyList::Array> parameters_;
    double created_ = 0;
    double modified_ = 0;
    bool inStore_ = false;
};
