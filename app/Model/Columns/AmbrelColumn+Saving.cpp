// The framework every kind saves in: the base keys of a column's property
// list, the single-file entry, the copy dictionary and the registry that
// turns a copy's type string back into a column, the cached column file of
// the package layout, and the conversions between the stored kinds.
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRColumnRegistry.h"
#include "app/Foundation/SerialRemap/KRPropertyListGroup.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/0D/FileName/VQContainerFileName.h"

namespace fs = std::filesystem;

// The inputs are written first and the fixed keys after them, so an input registered under a name
// such as "Type" or "Width" would be overwritten.
platform::PropertyList AmbrelColumn::propertyListDescription(const KRSaveInfo* info) {
    platform::PropertyList p = platform::PropertyList::dictionary();
    if (KRPropertyListGroup::globalDefined() && columnSerialNumber_)
        p.set("Serial Number of Column", platform::PropertyList::integer(*columnSerialNumber_));
    for (const auto& [n, input] : objectByName_) {
        platform::PropertyList value = input->propertyList(platform::PropertyList());
        // Inputs with nothing to save leave no key behind, and setFromPropertyListBase() treats a
        // missing key as an empty list.
        if (!value.isNone()) p.set(n, std::move(value));
    }
    p.set("Type", platform::PropertyList::string(type()));
    p.set("Open", platform::PropertyList::boolean(columnSettingOpen_));
    if (thisColumnIsLocked_) p.set("Locked", platform::PropertyList::string("YES"));
    p.set("Width", platform::PropertyList::real(width()));
    if (commentForComputation_ && !commentForComputation_->empty())
        p.set("Comment Note", platform::PropertyList::string(*commentForComputation_));
    return p;
}

// Reads back what propertyListDescription() writes. Missing keys are not all treated alike: "Open"
// and "Locked" fall back to false and the comment is cleared, but a missing width keeps the
// current one.
void AmbrelColumn::setFromPropertyListBase(const platform::PropertyList& list) {
    // Pairs the serial number in the file with the one this column has now, and does so before the
    // early returns below.
    if (KRPropertyListGroup::globalDefined()) {
        const platform::PropertyList* saved = list.get("Serial Number of Column");
        if (saved && saved->isNumber())
            KRPropertyListGroup::global()->mapNumberToNumber(saved->asInteger(), columnSerialNumber_);
    }
    if (list.isNone()) return;
    if (!list.isDictionary()) {
        emptyReport();
        return;
    }
    // Inputs without a saved entry are still called, with an empty list, so each one gets to react
    // to the absence.
    for (const auto& [n, input] : objectByName_) {
        const platform::PropertyList* entry = list.get(n);
        input->setFromPropertyList(entry ? *entry : platform::PropertyList());
    }
    const platform::PropertyList* open = list.get("Open");
    columnSettingOpen_ = open && (open->isNumber() || open->isBoolean()) && open->asBool();
    const platform::PropertyList* w = list.get("Width");
    if (w && w->isNumber()) setWidth(w->asReal());
    const platform::PropertyList* locked = list.get("Locked");
    // Locked is saved as the string "YES" and only when set, so another type or text reads as
    // unlocked.
    thisColumnIsLocked_ = locked && locked->isString() && locked->asString() == "YES";
    commentForComputation_.reset();
    const platform::PropertyList* note = list.get("Comment Note");
    if (note && note->isString()) commentForComputation_ = note->asString();
}

void AmbrelColumn::setFromPropertyList(const platform::PropertyList& list) { setFromPropertyListBase(list); }

// The base settings need nothing from the data file, so it goes unused here.
void AmbrelColumn::setFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage& file) {
    setFromPropertyListBase(list);
}

std::optional<platform::PropertyList> AmbrelColumn::saveIntoBinaryFile(KRSaveInfo& info) {
    // The settings of the base's description (not a kind's own), without the
    // serial number, which a binary file does not keep.
    platform::PropertyList p = AmbrelColumn::propertyListDescription(nullptr);
    p.remove("Serial Number of Column");
    // The list is passed by reference so that addIntoBinaryContent() can add its own keys next to
    // the settings. When it fails, the whole description is dropped.
    if (!addIntoBinaryContent(info, p)) return std::nullopt;
    return p;
}

bool AmbrelColumn::addUTF8IntoBinaryContent(const Bytes& stream, const std::string& prefix, KRSaveInfo& info,
                                            platform::PropertyList& content) {
    if (!stream) {
        VQMessageCenter::seriousErrorMessage("No utf8 buffer");
        return true;
    }
    if (!info.dataFile) return false;
    // The array name joins the prefix and a running number, so prefix "t" with number 7 gives
    // "t7". The number advances before the write, so a failed write doesn't free the name for
    // reuse, and the name under "utf8" links the settings to the array.
    std::string name = prefix + std::to_string(info.nextNumber);
    info.nextNumber += 1;
    content.set("utf8", platform::PropertyList::string(name));
    return info.dataFile->writeCharacterArray(*stream, name);
}

// Reached when a kind has no version of its own; the message names the class that lacks one.
bool AmbrelColumn::addIntoBinaryContent(KRSaveInfo& info, platform::PropertyList& content) {
    VQMessageCenter::seriousErrorMessage("addIntoBinary:content: Missing for " + className());
    return true;
}

KRRecreateDataColumn::Ptr AmbrelColumn::toRecreateColumnForDrag(bool flag) {
    emptyReport();
    return nullptr;
}

// Nests the settings under "Properties", which is where setFromCopyInfo() and copySettings() look
// for them.
platform::PropertyList AmbrelColumn::versionForCopy() {
    platform::PropertyList p = platform::PropertyList::dictionary();
    p.set("Properties", propertyListDescription(nullptr));
    return p;
}

platform::PropertyList AmbrelColumn::versionForCopyForRows(const KRIndexSet& rows) {
    VQMessageCenter::addMessage("Need to overwrite this for " + type());
    return platform::PropertyList::dictionary();
}

void AmbrelColumn::setFromCopyInfo(const platform::PropertyList& copy) {
    if (const platform::PropertyList* n = copy.get("Name"); n && n->isString()) setName(n->asString());
    const platform::PropertyList* properties = copy.get("Properties");
    setFromPropertyList(properties ? *properties : platform::PropertyList());
}

namespace {
// The saved settings inside a copy (older copies hold them at the top).
const platform::PropertyList& copySettings(const platform::PropertyList& copy) {
    // The result refers into the copy itself, so it must not be used after the copy is gone.
    const platform::PropertyList* properties = copy.get("Properties");
    return properties && properties->isDictionary() ? *properties : copy;
}

std::optional<std::string> copyType(const platform::PropertyList& copy) {
    const platform::PropertyList* t = copySettings(copy).get("Type");
    if (!t || !t->isString()) return std::nullopt;
    return t->asString();
}
}  // namespace

// Builds a column from a copy and falls back to the "Ascii" kind when the type is missing or
// unknown. With an unknown type the copy's name and settings are still applied to the fallback;
// with a missing type it is returned as created.
AmbrelColumn::Ptr AmbrelColumn::createCopyColumnForDocument(const platform::PropertyList& copy, KRDocumentLink* document) {
    auto t = copyType(copy);
    if (!t) {
        VQMessageCenter::seriousErrorMessage("Missing column type");
        return KRColumnRegistry::shared().create("Ascii", document, true);
    }
    // The registry also receives the saved settings, so the choice of column can draw on more than
    // the type string.
    Ptr column = KRColumnRegistry::shared().create(*t, document, true, &copySettings(copy));
    if (!column) {
        VQMessageCenter::addMessage("Unexpected type - " + *t);
        column = KRColumnRegistry::shared().create("Ascii", document, true);
    }
    if (column) column->setFromCopyInfo(copy);
    return column;
}

// Differs from createCopyColumnForDocument() in passing false to the registry and in returning
// null where that one falls back to "Ascii", so callers must check the result.
AmbrelColumn::Ptr AmbrelColumn::createNonGraphicalCopyColumnForDocument(const platform::PropertyList& copy,
                                                                        KRDocumentLink* document) {
    auto t = copyType(copy);
    if (!t) {
        VQMessageCenter::seriousErrorMessage("Missing column type");
        return nullptr;
    }
    Ptr column = KRColumnRegistry::shared().create(*t, document, false, &copySettings(copy));
    if (!column) {
        VQMessageCenter::addMessage("Unexpected type - " + *t);
        return nullptr;
    }
    column->setFromCopyInfo(copy);
    return column;
}

KRPackageData AmbrelColumn::propertyToSaveWithInfo(KRSaveInfo& info) {
    emptyReport();
    return {platform::PropertyList::dictionary(), nullptr};
}

int64_t AmbrelColumn::memoryUsed() {
    VQMessageCenter::addMessage("memoryUsed issing for " + className());
    return 0;
}

// ---- the cached column file ---------------------------------------------------------------

void AmbrelColumn::setCachedFileCachedName(std::shared_ptr<VQContainerFileName> file, std::optional<std::string> uuid) {
    // A cached file needs an identifier, so a missing one is reported and replaced with a new one.
    if (!uuid) {
        emptyReport();
        uuid = newUUID();
    }
    cachedFileContainer_ = std::move(file);
    cacheFileUUID_ = std::move(uuid);
    // The container and the bookmark are two ways to find the same data. Setting one clears the
    // other, so a stale path can't be preferred at the next save.
    bookmarkForSavedFile_.reset();
}

// Counterpart of setCachedFileCachedName() for a file known by its path alone, with no temporary
// file held.
void AmbrelColumn::setBookmarkCachedName(std::optional<std::string> bookmark, std::optional<std::string> uuid) {
    if (!uuid) {
        emptyReport();
        uuid = newUUID();
    }
    bookmarkForSavedFile_ = std::move(bookmark);
    cacheFileUUID_ = std::move(uuid);
    cachedFileContainer_.reset();
}

// Adopts an existing column file by giving it a second name in the temporary area through a hard
// link. No bytes are copied, and the data stays reachable if the first name is deleted.
void AmbrelColumn::comingFromCachedFileName(const std::string& path) {
    fs::path p(path);
    std::string base = p.stem().string();
    // Length alone decides: a 36-character UUID passes the limit of 30, while a short name such as
    // "data" gets a new identifier.
    bool baseIsUUID = base.size() >= 30;
    std::string uuid = baseIsUUID ? base : newUUID();
    std::string extension = p.extension().string();
    // extension() includes the dot, which is cut off here, so ".bin" is passed on as "bin".
    std::string temporary =
        VQContainerFileName::checkOutTemporaryNameWithExtension(extension.empty() ? std::string() : extension.substr(1));
    std::error_code ec;
    // Hard links work only within one volume, so failure is an expected outcome and is handled
    // below.
    fs::create_hard_link(p, temporary, ec);
    if (!ec) {
        setCachedFileCachedName(VQContainerFileName::createWithTemporaryFile(temporary), uuid);
        return;
    }
    cachedFileContainer_.reset();
    // The checked-out name was never used, so it is handed back.
    VQContainerFileName::stoppedUsingTemporaryFile(temporary);
    // A bookmark is kept only if the file name serves as the identifier, because saving compares
    // the two. Otherwise the column is left with no cached file at all.
    if (baseIsUUID)
        setBookmarkCachedName(fs::absolute(p).string(), uuid);
    else
        cacheFileUUID_.reset();
}

// Puts the column's cached file into the package, trying the cheapest way first: a link from the
// bookmarked file, then a link from the temporary file, then a full copy. Returns true only if the
// target exists at the end.
bool AmbrelColumn::saveCachedFileToDiskInfo(const std::string& fileName, KRSaveInfo& info) {
    const std::string sub = whatSubDirectoryToSaveData();
    const std::string marker = sub + "DataCreated";
    std::error_code ec;
    fs::path folder = fs::path(info.wrapper) / sub;
    // The marker makes the folder work happen once per save for each sub-folder, however many
    // columns share it. It is set after the folder exists, so a failed attempt can be repeated.
    if (!info.dataCreatedMarkers.count(marker)) {
        fs::create_directories(folder, ec);
        if (ec) {
            emptyReport();
            return false;
        }
        info.createdDictionaries.push_back(sub);
        info.dataCreatedMarkers.insert(marker);
    }
    if (!cacheFileUUID_) {
        VQMessageCenter::seriousErrorMessage("An issue when saving");
        cacheFileUUID_ = newUUID();
    }
    // The name is reduced to one plain component inside the sub-folder.
    fs::path target = folder / fs::path(fileName).filename();
    std::string relative = sub + "/" + fs::path(fileName).filename().string();
    bool done = false;
    if (bookmarkForSavedFile_) {
        fs::path resolved(*bookmarkForSavedFile_);
        // The file name must still match the identifier, which guards against linking another
        // column's data from a path that has been reused.
        if (fs::exists(resolved, ec) && resolved.stem().string() == *cacheFileUUID_) {
            fs::create_hard_link(resolved, target, ec);
            if (!ec) {
                // The bookmark moves on to the file just written, so the next save links from
                // there.
                bookmarkForSavedFile_ = fs::absolute(target).string();
                info.createdFiles.insert(relative);
                done = true;
            }
        } else if (fs::exists(resolved, ec)) {
            emptyReport();
            // A file whose name doesn't match is forgotten, and the temporary file below gets its
            // turn.
            bookmarkForSavedFile_.reset();
        }
    }
    // Also reached when the bookmarked file has vanished or could not be linked.
    if (!done && cachedFileContainer_) {
        fs::create_hard_link(cachedFileContainer_->fileName(), target, ec);
        if (!ec) {
            info.createdFiles.insert(relative);
            done = true;
        } else {
            // Copying works across volumes and replaces an existing target, two cases in which a
            // hard link fails.
            fs::copy_file(cachedFileContainer_->fileName(), target, fs::copy_options::overwrite_existing, ec);
            if (!ec) {
                info.columnFilesCopied += int64_t(fs::file_size(target, ec));
                info.createdFiles.insert(relative);
                // The copy now lies inside the package, so a later save to the same volume can
                // link to it instead of copying again.
                bookmarkForSavedFile_ = fs::absolute(target).string();
                done = true;
            }
        }
    }
    // Gathers details for the message by checking whether the cached file and the temporary
    // directory still exist.
    if (!done) {
        std::string text = "Couldn't save the file";
        std::string cached = cachedFileContainer_ ? cachedFileContainer_->fileName() : std::string();
        if (!fs::exists(cached, ec)) text += "filename " + cached + " does not exist\n";
        std::string tmp = VQContainerFileName::nameOfGlobalTemporaryDirectory();
        if (!fs::exists(tmp, ec)) text += "directory " + tmp + " does not exist\n";
        VQMessageCenter::seriousErrorMessage(text);
        return false;
    }
    // Looks at the disk once more, so success isn't reported on the strength of the link or copy
    // call alone.
    if (!fs::exists(target, ec)) {
        VQMessageCenter::seriousErrorMessage("Issue when saving");
        return false;
    }
    return true;
}
