// Writing and reading the package form (a folder) and the single-file form
// (one binary data file). Every save builds a new version beside the old one
// and puts it in place only when it is whole.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Import.h"
#include "app/Model/Columns/KRColumnRegistry.h"
#include "app/Model/Columns/KRColumnTypes.h"
#include "app/Model/Columns/KRDataColumnBinary.h"
#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Model/Columns/KRDataColumnNumber.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Model/Columns/KRDataColumnUnknown.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/Paste/KRColumnMergeController.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Document/AmbrelDocumentCreateQuickLook.h"
#include "app/Document/KRAnimationControls.h"
#include "app/Document/KRDocumentFiles.h"
#include "app/Foundation/SerialRemap/KRDocumentSaveScope.h"
#include "app/Foundation/SerialRemap/KRForeignListScope.h"
#include "app/Graphs/Polar/DataDocumentDrawingPolar.h"
#include "app/Model/Variables/KRVariable.h"
#include "app/Model/Variables/Kinds/KRParameterSlider.h"
#include "platform/Digest/Digest.h"
#include "platform/Digest/UUID.h"
#include "platform/Files/AtomicFile.h"
#include "platform/Files/FolderMember.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace fs = std::filesystem;

namespace {

// Stored twice in a package: as "Ambrel version" in the content and as "Build" in FileInfo.plist.
constexpr int64_t kBuildNumber = 1;

// The errno of the call that failed, 0 when every byte was written and synced.
int writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    // Always a new file: a file linked from the earlier version is never
    // opened for writing.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // O_EXCL makes the open fail with EEXIST when the name is taken, so writing a part twice into
    // one folder is reported as an error instead of replacing the first.
    if (fd < 0) return errno;
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked. With 10 bytes of which 6 are taken, done becomes
        // 6 and the next round offers the last 4. An interrupted call is simply repeated.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, so it is reported as a full disk; going on would
            // loop without progress. The errno is copied before close, which may overwrite it.
            const int why = n < 0 ? errno : ENOSPC;
            ::close(fd);
            return why;
        }
        done += size_t(n);
    }
    if (::fsync(fd) != 0) {
        const int why = errno;
        ::close(fd);
        return why;
    }
    // A late write error can still show up at close, so its result counts as well. Empty input
    // skips the loop and leaves an empty file with result 0.
    return ::close(fd) == 0 ? 0 : errno;
}

// A file made for this save (the preview): a hard link, else a copy.
bool linkOrCopy(const fs::path& from, const fs::path& to) {
    // A hard link fails, for example, between two file systems, and then the bytes are copied.
    // Neither way replaces an existing target: copy_file without options reports an error for one.
    if (::link(from.c_str(), to.c_str()) == 0) return true;
    std::error_code ec;
    return fs::copy_file(from, to, ec) && !ec;
}

// An unchanged part of the earlier version, taken over only when it is a
// member of it (a link there would carry an outside file into the save).
bool linkOrCopyMember(const fs::path& earlier, const std::string& relative, const fs::path& to) {
    // The member check runs first, and the link is not tried when it finds a problem. False tells
    // the caller to write the part itself.
    return !platform::FolderMember::problem(earlier, relative) && linkOrCopy(earlier / relative, to);
}

std::string sizeText(double w, double h) {
    return "{" + KRDocumentFiles::numberText(w) + ", " + KRDocumentFiles::numberText(h) + "}";
}

}  // namespace

// ---- parameters and layout ----

platform::PropertyList AmbrelDocument::parameterDescription() const {
    // Describes the variables and the animation settings for both the package and the embedding
    // form. setParametersFromContent reads the same keys back, so a key changed here must be
    // changed there.
    platform::PropertyList p = platform::PropertyList::dictionary();
    platform::PropertyList list = platform::PropertyList::array();
    for (KRVariable* v : definedVariables()) {
        platform::PropertyList entry = v->propertyList(platform::PropertyList());
        // A variable that gives no description is left out of the list and does not leave an empty
        // place in it.
        if (!entry.isNone()) list.push(std::move(entry));
    }
    p.set("List", std::move(list));
    if (viewOnLeftOpen_) p.set("Parameters Open", platform::PropertyList::boolean(true));
    // This is the document's own slider, which need not be animationSlider_, the one the movie
    // actions ask for its name and range.
    p.set("Animation", ownAnimationSlider_->propertyList(platform::PropertyList()));
    p.set("Animation Duration", platform::PropertyList::string(animationDurationText_));
    p.set("Loop Animation", platform::PropertyList::boolean(animationLoop_));
    return p;
}

// Each key is optional and checked for its type; a missing or unsuitable one leaves the present
// value alone. The variables are not linked to what they depend on yet: finishReading does that
// once columns and graphs exist.
void AmbrelDocument::setParametersFromContent(const platform::PropertyList& content) {
    const platform::PropertyList* p = content.get("Parameters");
    if (!p || !p->isDictionary()) return;
    if (const platform::PropertyList* list = p->get("List"); list && list->isArray()) {
        // The list balances its groups, reporting a damaged one.
        definedObjects_->fillFromPropertyList(*list);
    }
    if (const platform::PropertyList* a = p->get("Animation"); a && a->isDictionary()) {
        ownAnimationSlider_->fillFromPropertyList(*a);
        ownAnimationSlider_->setReturnValue();
        ownAnimationSlider_->adjustSliderRange();
    }
    if (const platform::PropertyList* d = p->get("Animation Duration"); d && d->isString())
        animationDurationText_ = d->asString();
    if (const platform::PropertyList* l = p->get("Loop Animation"); l && (l->isNumber() || l->isBoolean()))
        animationLoop_ = l->asBool();
    if (animationControls_) animationControls_->refresh();
    // The presence of the key is what counts, not its value, which matches parameterDescription:
    // it writes the key only while the view is open.
    if (p->contains("Parameters Open")) viewOnLeftOpen_ = true;
    // The list may just have brought in other variables, so names collected earlier can no longer
    // be relied on.
    names_.markOutOfDate();
}

namespace {
// These keys are carried from a read document to the next save through layout_, even where nothing
// here interprets them. A key added to this list survives a round trip without further code in the
// two functions below.
const char* const kLayoutKeys[] = {"Large Command Area", "Show Data in Full Screen", "Show Thumbnails",
                                   "Show Definitions",   "Show Graph",               "Window Size",
                                   "Drawing Size",       "Cached Merge Lists",       "Special Import",
                                   "Divider Positions"};
}

// The order matters: the values remembered from reading go in first, then the live ones replace
// them, and defaults fill only what is still absent.
void AmbrelDocument::storeLayoutKeys(platform::PropertyList& content) const {
    for (const char* key : kLayoutKeys)
        if (const platform::PropertyList* v = layout_.get(key)) content.set(key, *v);
    // The column merge's remembered connections, as they stand now.
    if (const auto* merge = KRColumnMergeController::existingMergeControllerOf(*table_);
        merge && !merge->cachedLists().asArray().empty())
        content.set("Cached Merge Lists", merge->cachedLists());
    // The Import Special converters of the document, as they stand now.
    if (auto* special = DataDocumentTable_Import::existingControllerOf(*table_))
        content.set(DataDocumentTable_Import::kDocumentKey, special->propertyListDescription());
    // A window's size is what it is now, not what was read.
    if (windowModel_) {
        // Without a window the size that was read stays in the content, so saving a document that
        // was never shown does not lose it.
        const platform::GraphicsSize size = windowModel_->contentSize();
        content.set("Window Size", platform::PropertyList::string(sizeText(size.width, size.height)));
    }
    for (const char* key : {"Show Data in Full Screen", "Show Graph"})
        if (!content.contains(key)) content.set(key, platform::PropertyList::boolean(true));
    for (const char* key : {"Show Thumbnails", "Show Definitions"})
        if (!content.contains(key)) content.set(key, platform::PropertyList::boolean(false));
    if (!content.contains("Drawing Size")) content.set("Drawing Size", platform::PropertyList::string(sizeText(400, 300)));
    // The stored number is a place in the whole list, groups included, because finishReading uses
    // it as an index into graphs_. With an open group at 0 and its first graph current, 1 is
    // stored. No current graph gives 0.
    auto at = locationOfGraphOrGroup(current_);
    content.set("Current Graph", platform::PropertyList::integer(at ? *at : 0));
    content.set("Ambrel version", platform::PropertyList::integer(kBuildNumber));
}

void AmbrelDocument::readLayoutKeys(const platform::PropertyList& content) {
    // Keys absent from the content leave their entries in layout_ as they were, so reading into a
    // document that has a layout merges the two.
    for (const char* key : kLayoutKeys)
        if (const platform::PropertyList* v = content.get(key)) layout_.set(key, *v);
    if (const platform::PropertyList* cached = content.get("Cached Merge Lists"))
        KRColumnMergeController::mergeControllerOf(*table_).setFromPropertyList(*cached);
    if (const platform::PropertyList* special = content.get(DataDocumentTable_Import::kDocumentKey))
        DataDocumentTable_Import::importSpecialControllerOf(*table_).setFromPropertyList(special);
}

// ---- columns ----

namespace {

// This entry comes first in "Columns". It has no counterpart in the data list, since writeColumns
// skips the row number column when it collects the data.
platform::PropertyList rowNumberDescription(DataDocumentTable& table) {
    platform::PropertyList p = platform::PropertyList::dictionary();
    p.set("Name", platform::PropertyList::string(table.rowNumberColumn().name().value_or("#")));
    p.set("Width", platform::PropertyList::real(table.rowNumberColumn().width()));
    p.set("Type", platform::PropertyList::string("Line Number"));
    return p;
}

}  // namespace

// Carries one save or one read of the folder form. For a save, the folder is the new version being
// built and original the earlier one, if there is one, from which unchanged parts can be taken.
// The object refers to the document, which must outlive it.
class KRDocumentPackage {
public:
    KRDocumentPackage(AmbrelDocument& doc, fs::path folder, std::optional<fs::path> original)
        : doc_(doc), folder_(std::move(folder)), original_(std::move(original)) {
        // The columns get this record while they describe themselves, and it carries back their
        // saving error and the files they made.
        info_.wrapper = folder_.string();
    }

    bool write(std::string* error);
    bool read(const fs::path& folder, std::string* error);

private:
    // Gives false in every case, so a caller can report and leave in one return statement. The
    // message is posted even when the caller passed no place for the text.
    bool fail(std::string* error, const std::string& text) {
        if (error) *error = text;
        VQMessageCenter::addMessage(text);
        return false;
    }
    // A part that could not be written, with the system's reason.
    bool failPart(std::string* error, const std::string& part, const std::string& why) {
        return fail(error, "Could not save: the part \"" + part + "\" of the document could not be written (" + why + ").");
    }
    // Writes one part; false (reported) when that failed.
    bool writePart(const std::string& part, const std::vector<uint8_t>& bytes, std::string* error) {
        if (const int why = writeBytes(folder_ / part, bytes)) return failPart(error, part, std::strerror(why));
        // Names are noted relative to the folder and only after the write succeeded. write goes
        // through them at the end to see that each part is there.
        created_.insert(part);
        return true;
    }
    enum class Format { XML, Binary };
    // The part as stored; false (the save reported as failed) when a text or
    // value in it cannot be stored: a part is never written empty or cut.
    bool encode(const platform::PropertyList& part, const std::string& name, std::vector<uint8_t>& bytes,
                std::string* error, Format format = Format::Binary) {
        if (format == Format::XML) {
            const std::string xml = platform::PropertyListCodec::toXML(part);
            bytes.assign(xml.begin(), xml.end());
        } else {
            bytes = platform::PropertyListCodec::toBinary(part);
        }
        // Empty output is the sign of failure for both formats, since even an empty dictionary
        // encodes to some bytes. The codec's last error is asked at once, before another encoding
        // can change it.
        if (!bytes.empty()) return true;
        const std::string why = platform::PropertyListCodec::lastError();
        return fail(error, "Could not save: the part \"" + name + "\" of the document could not be encoded" +
                               (why.empty() ? std::string(".") : ": " + why));
    }
    bool writeColumns(platform::PropertyList& content, std::string* error);
    bool writeGraphs(platform::PropertyList& content, std::string* error);
    void writePreview();
    std::optional<platform::PropertyList> originalChecksums();

    AmbrelDocument& doc_;
    fs::path folder_;
    std::optional<fs::path> original_;
    KRSaveInfo info_;
    // A set, because a name may arrive both from a part written here and from the list of files
    // the columns made.
    std::set<std::string> created_;
};

// Writes the parts in the order their contents become known. Any failure but that of the preview
// ends the save with false, and replacing the earlier version is left to the caller, which hands
// in the folder.
bool KRDocumentPackage::write(std::string* error) {
    std::error_code ec;
    // A folder that already exists sets no error code, so the test of ec lets it pass.
    fs::create_directory(folder_ / "Contents", ec);
    if (ec) return failPart(error, "Contents", ec.message());
    const std::string pkgInfo = "MBDcQxPl";
    if (!writePart("Contents/PkgInfo", {pkgInfo.begin(), pkgInfo.end()}, error)) return false;

    platform::PropertyList content = platform::PropertyList::dictionary();
    if (!writeColumns(content, error)) return false;
    content.set("Parameters", doc_.parameterDescription());
    doc_.storeLayoutKeys(content);
    // Must come before Content.plist is encoded: writeColumns adds "Columns" to the content and
    // writeGraphs adds "Drawing Views", and anything set after the encoding would not reach the
    // file.
    if (!writeGraphs(content, error)) return false;

    std::vector<uint8_t> bytes;
    if (!encode(content, "Content.plist", bytes, error)) return false;
    if (!writePart("Content.plist", bytes, error)) return false;

    platform::PropertyList info = platform::PropertyList::dictionary();
    info.set("UUID", platform::PropertyList::string(doc_.uuid_));
    info.set("Build", platform::PropertyList::integer(kBuildNumber));
    // Counted in milliseconds and stored as seconds with a fraction: 1500 ms after the epoch
    // becomes 1.5.
    info.set("Time Stamp", platform::PropertyList::real(double(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                  std::chrono::system_clock::now().time_since_epoch())
                                                  .count()) /
                                              1000.0));
    if (!encode(info, "FileInfo.plist", bytes, error, Format::XML)) return false;
    if (!writePart("FileInfo.plist", bytes, error)) return false;

    platform::PropertyList spot = platform::PropertyList::dictionary();
    // The names of the graphs, one to a line. Graphs named "A", "" and "B" give "A", a line break
    // and "B"; the unnamed one leaves no blank line.
    std::string labels;
    for (auto& g : doc_.graphs_)
        if (auto* e = dynamic_cast<KRGraphEntry*>(g.get()); e && !e->name().empty())
            labels += (labels.empty() ? "" : "\n") + e->name();
    spot.set("Labels", platform::PropertyList::string(labels));
    spot.set("Text", platform::PropertyList::string(""));
    if (!encode(spot, "Spotlight.plist", bytes, error, Format::XML)) return false;
    if (!writePart("Spotlight.plist", bytes, error)) return false;
    writePreview();

    // Files the columns made on their own join the parts written here, so the check below covers
    // both. The preview is not among them, as it may be missing.
    for (const std::string& name : info_.createdFiles) created_.insert(name);
    for (const std::string& name : created_)
        if (!fs::exists(folder_ / name, ec)) return failPart(error, name, ec ? ec.message() : "it is missing");
    return true;
}

// "QuickLook/Preview.png" and "Thumbnail.png" are links to the preview
// file (copies where links fail). A missing preview is no failure.
void KRDocumentPackage::writePreview() {
    std::optional<std::string> preview = doc_.previewFileForSave();
    if (!preview) return;
    std::error_code ec;
    if (!fs::is_directory(folder_ / "QuickLook", ec)) {
        // Each early return leaves the package without some or all of the preview and reports
        // nothing, because the save is complete without it.
        if (!fs::create_directory(folder_ / "QuickLook", ec)) return;
        info_.createdDictionaries.push_back("QuickLook");
    }
    const fs::path previewPath = folder_ / "QuickLook/Preview.png", thumbnail = folder_ / "QuickLook/Thumbnail.png";
    if (!linkOrCopy(*preview, previewPath)) return;
    // The thumbnail is linked to the file just placed in the package, so both names share one copy
    // of the bytes. If that link fails, it is made from the preview file instead.
    fs::create_hard_link(previewPath, thumbnail, ec);
    if (ec) linkOrCopy(*preview, thumbnail);
}

// Gives nothing for a first save or when the earlier version has no readable sums. The caller then
// writes Columns.plist anew.
std::optional<platform::PropertyList> KRDocumentPackage::originalChecksums() {
    if (!original_) return std::nullopt;
    auto sums = KRDocumentFiles::readPlist(*original_, "Checksums.plist");
    if (!sums || !sums->isDictionary()) return std::nullopt;
    return sums;
}

// Fills "Columns" in the content and writes ColumnData.qxbin, Columns.plist and Checksums.plist.
// The description of a column and its data go to separate lists that are matched by order, so both
// must be built in the same pass.
bool KRDocumentPackage::writeColumns(platform::PropertyList& content, std::string* error) {
    DataDocumentTable& table = *doc_.table_;
    platform::PropertyList descriptions = platform::PropertyList::array();
    descriptions.push(rowNumberDescription(table));
    std::vector<KRPackageData> data;
    for (AmbrelColumn* c : table.allColumns()) {
        if (c->isRowNumberColumn()) continue;
        // info_ is handed over here and again when the data is fetched, so savingError is looked
        // at after both calls and covers either.
        platform::PropertyList description = c->propertyListDescription(&info_);
        const std::string type = c->type();
        // Types that take no element add nothing to the data list. With columns A, B and C where B
        // takes none, the descriptions are row number, A, B, C, while the data list is A, C.
        if (KRDocumentFiles::takesDataElement(type)) {
            if (auto* unknown = dynamic_cast<KRDataColumnUnknown*>(c)) {
                // A column of unknown type cannot produce its data, so the element kept for it is
                // written back as it stands. If none was kept, an empty array holds the place and
                // the later elements stay aligned.
                auto kept = doc_.keptDataElements_.find(static_cast<const AmbrelColumn*>(unknown));
                KRPackageData element;
                element.plist = kept != doc_.keptDataElements_.end() ? kept->second : platform::PropertyList::array();
                data.push_back(element);
            } else {
                data.push_back(c->propertyToSaveWithInfo(info_));
            }
        }
        if (info_.savingError) return fail(error, *info_.savingError);
        descriptions.push(std::move(description));
    }
    content.set("Columns", std::move(descriptions));

    // Character arrays go into one data file; the list names their entries.
    auto dataFile = VQDataFile::openNewFileWithName((folder_ / "ColumnData.qxbin").string());
    if (!dataFile) return failPart(error, "ColumnData.qxbin", VQDataFile::lastCreateFailure());
    platform::PropertyList list = platform::PropertyList::array();
    for (size_t i = 0; i < data.size(); ++i) {
        if (data[i].bytes) {
            // The number is the place in the data list, not the column's place in the table. If
            // element 0 is a plain list and element 1 has bytes, the only entry in the data file
            // is "Column1".
            const std::string name = "Column" + std::to_string(i);
            if (!dataFile->writeCharacterArray(*data[i].bytes, name))
                return failPart(error, "ColumnData.qxbin", dataFile->writeFailure());
            platform::PropertyList ref = platform::PropertyList::dictionary();
            ref.set("In ColumnData", platform::PropertyList::string(name));
            list.push(std::move(ref));
        } else {
            // An element without any value still needs its place in the list, or every later
            // column would be given the data of its neighbour.
            list.push(data[i].plist.isNone() ? platform::PropertyList::array() : data[i].plist);
        }
    }
    dataFile->addIndexBlock();
    dataFile->closeFile();
    // Asked after the index block and the closing, so that a failure in either of these last steps
    // also stops the save.
    if (dataFile->writeHasFailed()) return failPart(error, "ColumnData.qxbin", dataFile->writeFailure());
    created_.insert("ColumnData.qxbin");

    std::vector<uint8_t> bytes;
    if (!encode(list, "Columns.plist", bytes, error)) return false;
    // The sum is taken over the encoded bytes, the same ones that would be written, so an equal
    // sum means the earlier file can stand in for this one.
    const std::string digest = platform::Digest::sha256Hex(bytes.data(), bytes.size());
    const fs::path target = folder_ / "Columns.plist";
    bool placed = false;
    if (auto sums = originalChecksums()) {
        const platform::PropertyList* old = sums->get("Columns.plist");
        // Columns.plist only names the entries of ColumnData.qxbin, so it can be unchanged while
        // the values behind it differ. That is why this shortcut covers the list and the data file
        // is written on every save.
        if (old && old->isString() && old->asString() == digest) placed = linkOrCopyMember(*original_, "Columns.plist", target);
    }
    // Also reached when the sums agree but the earlier file could not be linked or copied.
    if (!placed)
        if (const int why = writeBytes(target, bytes)) return failPart(error, "Columns.plist", std::strerror(why));
    std::error_code ec;
    // On an error file_size gives the largest unsigned value, not 0, so ec needs its own test. The
    // check covers both ways in which the file can have been put there.
    if (fs::file_size(target, ec) == 0 || ec)
        return fail(error, "Could not save the columns properly.  Try doing a save as in case there is something "
                           "problematic with this file location.  Please report.");
    created_.insert("Columns.plist");

    // Written for the next save, which finds it through originalChecksums and compares its own
    // columns with it.
    platform::PropertyList sums = platform::PropertyList::dictionary();
    sums.set("Columns.plist", platform::PropertyList::string(digest));
    if (!encode(sums, "Checksums.plist", bytes, error)) return false;
    if (!writePart("Checksums.plist", bytes, error)) return false;
    return true;
}

bool KRDocumentPackage::writeGraphs(platform::PropertyList& content, std::string* error) {
    // Each graph puts its file under its own name and keeps it while it is
    // unchanged; the list refers to the files by those names.
    platform::PropertyList options = platform::PropertyList::dictionary();
    // The graphs learn from these options where the new folder is and, after an earlier save,
    // where their unchanged file may be found. The same options go to every graph, so what one
    // notes there is seen by the next.
    options.set("Wrapper", platform::PropertyList::string(folder_.string()));
    if (original_) options.set("Earlier Package", platform::PropertyList::string(original_->string()));
    std::set<std::string> names;
    platform::PropertyList views = platform::PropertyList::array();
    int number = 0;
    for (auto& g : doc_.graphs_) {
        auto* entry = dynamic_cast<KRGraphEntry*>(g.get());
        // Groups, and entries without a canvas or a drawing, have no file: their whole description
        // stands in the list at their place.
        if (!g->drawsInCanvas() || !entry || !entry->drawing()) {
            views.push(g->propertyList(false));
            continue;
        }
        // Counts the graphs that get a file, starting at 1, for the error text only. Groups
        // between them are not counted.
        ++number;
        DataDocumentDrawing& drawing = *entry->drawing();
        // Two graphs of one list never share a file (a copied document could
        // name one file twice).
        if (names.count(drawing.uuid())) drawing.forgetGraphFile();
        std::string failure;
        std::optional<platform::PropertyList> reference =
            drawing.writeGraphFile(entry->propertyListForSave(false, &options, nullptr), options, &failure);
        if (!reference)
            return fail(error, "Could not save: the part \"Graphs\" (graph " + std::to_string(number) +
                                   ") of the document " + failure);
        const std::string name = reference->get("File Name")->asString();
        names.insert(name);
        created_.insert("Graphs/" + name + ".plist");
        views.push(std::move(*reference));
    }
    // The option is absent when no graph noted that the folder was made, for example because there
    // was no graph to write; the folder is then made here.
    if (!options.contains("GraphsCreated")) {
        std::error_code ec;
        if (!fs::create_directory(folder_ / "Graphs", ec)) return failPart(error, "Graphs", ec.message());
    }
    content.set("Drawing Views", std::move(views));
    return true;
}

// ---- reading ----

bool KRDocumentPackage::read(const fs::path& folder, std::string* error) {
    // Reads a folder into the document. Layout settings and parameters come first, then columns,
    // then graphs, and finishReading links them all at the end. If the content itself cannot be
    // read, false is returned before any of this starts.
    std::optional<platform::PropertyList> content, dataList = platform::PropertyList::array();
    const bool oldest = KRDocumentFiles::isReadableMember(folder, "Layout.plist");
    if (oldest) {
        content = AmbrelDocument::oldestPackageContent(folder.string(), &*dataList);
    } else {
        content = KRDocumentFiles::readPlist(folder, "Content.plist");
        dataList = KRDocumentFiles::readPlist(folder, "Columns.plist");
        // Unreadable column data does not stop the reading: the columns are still made from their
        // descriptions, with an empty data list.
        if (!dataList || !dataList->isArray()) dataList = platform::PropertyList::array();
    }
    if (!content || !content->isDictionary())
        return fail(error, "The document \"" + folder.string() + "\" has no readable content.");
    // The oldest form's identifier is not read: it never had one of its own.
    if (auto info = oldest ? std::nullopt : KRDocumentFiles::readPlist(folder, "FileInfo.plist"))
        if (const platform::PropertyList* uuid = info->get("UUID"); uuid && uuid->isString()) doc_.uuid_ = uuid->asString();

    // Marks the document as incomplete while its parts refer to things not read yet. finishReading
    // takes the mark away.
    doc_.beingRead_ = true;
    if (KRDocumentFiles::isReadableMember(folder, "QuickLook/Preview.png"))
        doc_.quickLookSupport().setQLFile((folder / "QuickLook/Preview.png").string());
    doc_.readLayoutKeys(*content);
    doc_.setParametersFromContent(*content);
    if (const platform::PropertyList* columns = content->get("Columns"); columns && columns->isArray()) {
        // Declared outside the reader so that the file stays open as long as the reader holds its
        // plain pointer. The pointer is null for a package without this file.
        std::shared_ptr<VQDataFile> columnData;
        if (KRDocumentFiles::isReadableMember(folder, "ColumnData.qxbin"))
            columnData = VQDataFile::openFileName((folder / "ColumnData.qxbin").string());
        KRDocumentColumnReader reader(doc_, folder.string(), dataList->asArray(), columnData.get());
        reader.readPackageColumns(columns->asArray());
    }
    doc_.setCommandsFromContent(*content, [&](const platform::PropertyList& entry, KRGraphEntry& graph) {
        const platform::PropertyList* name = entry.get("File Name");
        const std::string text = name && name->isString() ? name->asString() : std::string();
        // The name goes into a path below, so it has to pass both tests first. Returning no value
        // makes setGraphsFromList leave the entry out, unlike the empty dictionary returned
        // further down.
        if (!KRDocumentFiles::plainComponent(text) || !DataDocumentDrawing::isPlainGraphFileName(text)) {
            VQMessageCenter::addMessage("A graph of the document names a file outside it; the graph was left out.");
            return platform::PropertyList();
        }
        const platform::PropertyList* sum = entry.get("SHA256");
        const std::string part = "Graphs/" + text + ".plist";
        std::string refused;
        std::optional<platform::PropertyList> stored;
        if (graph.drawing())
            stored = graph.drawing()->readGraphFile(
                folder, text, sum && sum->isString() ? std::optional<std::string>(sum->asString()) : std::nullopt,
                &refused);
        // A graph file that was read gives its stored form. Otherwise refused tells the two
        // failures apart: empty means missing or damaged, and a text is the reason the drawing
        // gave.
        if (stored) return *stored;
        // The graph keeps its place in the list, with the head commands only.
        VQMessageCenter::addMessage(
            refused.empty() ? "The graph file \"" + part + "\" of the document \"" + folder.string() +
                                  "\" is missing or damaged; the graph was read empty."
                            : "The part \"" + part + "\" of the document \"" + folder.string() +
                                  "\" was not read: it " + refused + ".");
        return platform::PropertyList::dictionary();
    });
    doc_.finishReading(*content);
    return true;
}

// ---- the graph list from stored entries ----

void AmbrelDocument::setGraphsFromList(const platform::PropertyList& list, const GraphFileLoader& load,
                                       const platform::PropertyList* properties, VQDataStorage* dataFile) {
    // The graphs are disconnected while all of them still exist. current_ points into this list
    // without owning anything, so it is cleared together with it.
    for (auto& g : graphs_) g->disconnectBeforeClosing();
    graphs_.clear();
    current_ = nullptr;
    int depth = 0;
    for (size_t index = 0; index < list.size(); ++index) {
        const platform::PropertyList& entry = list.asArray()[index];
        if (entry.isArray()) {
            // An array is the older form of a graph. Its properties stand in a second list at the
            // same index, when that list was passed.
            graphs_.push_back(olderGraph(entry, properties ? properties->at(index) : nullptr));
            continue;
        }
        if (!entry.isDictionary()) continue;
        const platform::PropertyList* type = entry.get("Type");
        const std::string t = type && type->isString() ? type->asString() : std::string();
        if (t == "Group Open") {
            auto open = std::make_shared<KRGraphGroupOpen>();
            open->fillFromPropertyList(entry);
            graphs_.push_back(open);
            ++depth;
        } else if (t == "Group Close") {
            // A close without its open would unbalance every later group.
            if (depth == 0) continue;
            graphs_.push_back(std::make_shared<KRGraphGroupClose>());
            --depth;
        } else {
            // A reference to a graph file: the loader reads it into the graph
            // (none: the entry is left out).
            auto graph = KRGraphEntry::createForReading(this, nullptr);
            // An entry with a "Type" holds the whole graph itself. One without is a reference, and
            // the loader fetches the content from its file.
            const platform::PropertyList stored = type ? entry : load(entry, *graph);
            if (!stored.isDictionary()) {
                graph->disconnectBeforeClosing();
                continue;
            }
            if (DataDocumentDrawingPolar::isStoredPolarGraph(stored)) {
                // The content names a polar graph: the graph file is adopted by that graph instead.
                graph->disconnectBeforeClosing();
                graph = KRGraphEntry::createForReading(this, &stored);
                // The first load went to the graph just dropped. Loading again lets the new one
                // take up the graph file; the content returned is already known and is ignored.
                if (!type) (void)load(entry, *graph);
            }
            graph->fillFromPropertyListDataFile(stored, dataFile);
            graphs_.push_back(graph);
        }
    }
    // Closes the groups left open. A list of close, open, graph first loses its stray close, then
    // ends as open, graph, close.
    for (; depth > 0; --depth) graphs_.push_back(std::make_shared<KRGraphGroupClose>());
    // A document is left with at least one graph to draw, even when its list was empty or nothing
    // in it could be read.
    if (numberOfGraphsWithCanvas() == 0) graphs_.push_back(KRGraphEntry::createForDocument(this));
    rememberGraphs();
    for (auto& g : graphs_)
        if (g->drawsInCanvas()) {
            // The first graph with a canvas is current for now. finishReading replaces it if the
            // content names a usable place.
            current_ = g.get();
            break;
        }
}

// Runs once all parts exist. It links the variables, picks the current graph, updates the table
// and then computes again what was worked out too early. The order of these steps matters, as each
// builds on the ones before.
void AmbrelDocument::finishReading(const platform::PropertyList& content) {
    KRDependencyBase::setShouldExpectChanges(true);
    for (KRVariable* v : definedVariables()) v->establishDependencyConnections();
    parameterListChanged();
    updateContentThatNeedsComputation();
    KRDependencyBase::setShouldExpectChanges(false);
    const platform::PropertyList* current = content.get("Current Graph");
    int64_t index = current && current->isNumber() ? current->asInteger() : 0;
    // An index outside the list, such as 5 in a list of 3, leaves the graph chosen by
    // setGraphsFromList in place.
    if (index >= 0 && index < numberOfGraphs()) current_ = graphs_[size_t(index)].get();
    KRDependencyBase::setShouldExpectChanges(true);
    table_->syncDataTable();
    table_->updateDataSources();
    table_->updateColumnExpressions();
    table_->performUpdateColumnExpressions();
    // What was computed while the parts were still being made (a column
    // asked for its rows before the graph it reads from was read, a
    // variable before its column was linked) is computed again, now that
    // every reference has found its part.
    std::vector<KRDependencyBase*> made;
    for (AmbrelColumn* c : table_->allColumns()) made.push_back(c);
    for (KRVariable* v : definedVariables()) made.push_back(v);
    KRDependencyBase::listOfControllersChanged(made);
    KRDependencyBase::setShouldExpectChanges(false);
    table_->checkTableConsistency();
    table_->recomputeNumberOfRows();
    forceViewReset();
    updateAllOutOfDateMenus();
    // Has to come before the second update of the data sources, which linked groups take part in
    // only when the document is no longer being read.
    beingRead_ = false;
    // Linked groups reach for their objects only once reading is done: their
    // columns connect again to the elements their content came from.
    table_->updateDataSources();
    // Drops the undo steps recorded while reading, so that undo cannot take the document back into
    // a half-read state.
    ownUndo_.removeAllActions();
    updateGraphicWhenPossible();
}

// ---- the save operations ----

bool AmbrelDocument::saveDocument(std::string* error) {
    if (filePath_.empty()) {
        if (error) *error = "The document has not been saved to a file yet.";
        return false;
    }
    // The extension decides the form: ".ambrls" gives the single file, anything else the folder.
    // The comparison is exact, so upper case letters count as a different extension.
    const bool single = fs::path(filePath_).extension() == ".ambrls";
    return writeToPathOfType(filePath_, single ? "Ambrel File" : "Ambrel Document", SaveOperation::Save, error);
}

// Writes a copy elsewhere: the document keeps its own path, and its unsaved changes still count as
// unsaved.
bool AmbrelDocument::writeToPath(const std::string& path, std::string* error) {
    const bool single = fs::path(path).extension() == ".ambrls";
    return writeToPathOfType(path, single ? "Ambrel File" : "Ambrel Document", SaveOperation::SaveTo, error);
}

bool AmbrelDocument::writeToPathOfType(const std::string& path, const std::string& type, SaveOperation operation,
                                       std::string* error) {
    if (path.empty()) return false;
    if (operation == SaveOperation::SaveAs || operation == SaveOperation::SaveTo ||
        operation == SaveOperation::AutosaveElsewhere)
        uuid_ = platform::makeUUIDString();
    saveIsAutosave_ = operation == SaveOperation::AutosaveElsewhere || operation == SaveOperation::AutosaveInPlace ||
                      operation == SaveOperation::AutosaveAs;
    // The preview renders on its own thread while the document writes.
    handOverPreviewDrawing();
    // Lives until the function returns, so the whole write and the notification after it fall
    // within the scope.
    const KRDocumentSaveScope saving;
    bool ok;
    if (type == "Ambrel File" || type == "ambrls") {
        ok = KRDocumentSingleFile::write(*this, path, error);
    } else {
        // An unknown type is reported and then written as a folder, so the save still takes place.
        if (type != "Ambrel Document") VQMessageCenter::addMessage("asked to write the file format " + type);
        ok = KRDocumentFiles::replaceFolderSafely(path, error, [&](const fs::path& folder,
                                                                   const std::optional<fs::path>& original) {
            return KRDocumentPackage(*this, folder, original).write(error);
        });
    }
    // A failed save leaves the path and both counts alone, so the document still counts as
    // changed.
    if (!ok) return false;
    // What the file written holds: the document's own file after a save, a
    // save as or an autosave in place (which writes over it); every save but
    // a save to another file leaves nothing unautosaved.
    if (operation == SaveOperation::Save || operation == SaveOperation::SaveAs ||
        operation == SaveOperation::AutosaveInPlace)
        savedChangeCount_ = changeCount_;
    // With changeCount_ 7 and both other counts 5, an autosave elsewhere sets the autosaved count
    // to 7 and leaves the saved one at 5, while a save to another file leaves both at 5.
    if (operation != SaveOperation::SaveTo) autosavedChangeCount_ = changeCount_;
    if (operation == SaveOperation::SaveAs) filePath_ = path;
    const bool changed = operation == SaveOperation::Save || operation == SaveOperation::AutosaveAs;
    platform::NotificationCenter::defaultCenter().post(
        "KRDocumentSaved", this, std::map<std::string, std::string>{{changed ? "Changed URL" : "New URL", path}});
    return true;
}

bool AmbrelDocument::readFromPath(const std::string& path, std::string* error) {
    // Whatever process wrote the file, its identity numbers are not ours.
    const KRForeignListScope foreign;
    std::error_code ec;
    // Tested before filePath_ is set: a ticket has a reader of its own, and its path does not
    // become the document's file here.
    if (fs::path(path).extension() == ".ambrlticket") return readWorkTicket(path, error);
    bool read;
    if (fs::is_directory(path, ec)) {
        filePath_ = path;
        read = KRDocumentPackage(*this, path, std::nullopt).read(path, error);
    } else if (!fs::is_regular_file(path, ec)) {
        if (error) *error = "The document \"" + path + "\" could not be found.";
        return false;
    } else {
        filePath_ = path;
        read = KRDocumentSingleFile::read(*this, path, error);
    }
    // What was just read is what the file holds.
    if (read) savedChangeCount_ = autosavedChangeCount_ = changeCount_;
    return read;
}

void AmbrelDocument::noteRecoveredFrom(const std::string& autosave, const std::optional<std::string>& original) {
    // Without an original the path is empty, and saveDocument then refuses until the document has
    // been given a file.
    filePath_ = original.value_or(std::string());
    fileNameOpenedByCommandLine_.clear();
    autosavedContentsPath_ = autosave;
    autosavedChangeCount_ = changeCount_;
    // No count the document reaches again: edited until it is saved.
    savedChangeCount_ = changeCount_ - 1;
}

std::unique_ptr<AmbrelDocument> AmbrelDocument::openDocument(const std::string& path, std::string* error) {
    auto doc = makeForReading(false);
    // On failure the half-read document is destroyed here, and the caller gets null with the
    // reason in error.
    if (!doc->readFromPath(path, error)) return nullptr;
    return doc;
}

std::unique_ptr<AmbrelDocument> AmbrelDocument::createCommandLineFrom(const std::optional<std::string>& path) {
    if (!path) return makeEmpty(true);
    std::error_code ec;
    // Both files must be in the folder, so a single-file document gives null, as does a folder
    // that has only one of them. No path at all is a different case and gives an empty document.
    for (const char* part : {"Columns.plist", "Content.plist"})
        if (!fs::is_regular_file(fs::path(*path) / part, ec)) return nullptr;
    auto doc = makeForReading(true);
    std::string error;
    if (!doc->readFromPath(*path, &error)) return nullptr;
    return doc;
}

// ---- the embedding form ----

platform::PropertyList AmbrelDocument::propertyListForCommandsAndVariables() {
    // Holds parameters, graphs and two of the layout keys, but no columns. Each graph is asked for
    // its own description here, and no graph files are written.
    platform::PropertyList p = platform::PropertyList::dictionary();
    p.set("Parameters", parameterDescription());
    platform::PropertyList views = platform::PropertyList::array();
    for (auto& g : graphs_) views.push(g->propertyList(false));
    p.set("Drawing Views", std::move(views));
    auto at = locationOfGraphOrGroup(current_);
    p.set("Current Graph", platform::PropertyList::integer(at ? *at : 0));
    for (const char* key : {"Window Size", "Drawing Size"})
        if (const platform::PropertyList* v = layout_.get(key)) p.set(key, *v);
    return p;
}

void AmbrelDocument::setCommandsAndVariablesFromProperty(const platform::PropertyList& list) {
    // Anything but a dictionary is ignored before the document is touched.
    if (!list.isDictionary()) return;
    const KRForeignListScope foreign;
    beingRead_ = true;
    readLayoutKeys(list);
    setParametersFromContent(list);
    // This loader has no folder to read from and returns no value, so an entry that merely refers
    // to a graph file is left out of the list.
    setCommandsFromContent(list, [](const platform::PropertyList&, KRGraphEntry&) { return platform::PropertyList(); });
    finishReading(list);
}
