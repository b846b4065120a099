// The stored forms of the anchored image command: in memory, as one
// self-contained dictionary, in a single-file document's data file and in a
// package's "Graphics" folder, the older keys converted on reading, and the
// online image slot (whose pass key never goes into a document).
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <fstream>

#include "app/Graphs/Commands/Images/KRAnchoredImageCommand.h"
#include "app/Graphs/Commands/Shared/KRImageArrowTarget.h"
#include "app/Settings/InputControllers/KRDocumentNamedFile.h"
#include "app/Settings/InputControllers/KRGeometryText.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "platform/CredentialStore/CredentialStore.h"
#include "platform/Digest/UUID.h"
#include "platform/Files/FolderMember.h"
#include "platform/GraphicsContext/GraphicsPDFDocument.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/PropertyList/SequentialArchive.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "shared/Support/DataStorage/VQAsciiFormat.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Variables/0D/FileName/VQContainerFileName.h"

namespace fs = std::filesystem;
using PL = platform::PropertyList;

namespace {

// The archived PDF image: a sequential archive {"$class": "NSPDFImageRep", "Data": bytes}.
PL archivedPDF(const std::vector<uint8_t>& bytes) {
    // unarchivedPDF takes the "Data" entry out again; both stored PDF forms, "Data - PDF" and "PDF
    // Graphic", pass through this pair.
    PL representation = PL::dictionary();
    representation.set("$class", PL::string("NSPDFImageRep"));
    representation.set("Data", PL::data(bytes));
    return PL::data(platform::SequentialArchive::encode(representation));
}

std::optional<std::vector<uint8_t>> unarchivedPDF(const std::vector<uint8_t>& archive) {
    std::optional<PL> root = platform::SequentialArchive::decode(archive);
    if (!root || !root->isDictionary()) return std::nullopt;
    // The pointer leads into the decoded tree, which ends with this function, so the bytes are
    // returned as a copy.
    const PL* data = root->get("Data");
    if (!data || !data->isData()) return std::nullopt;
    return data->asData();
}

std::optional<_Point2D> sizeFrom(const PL& image) {
    return KRImageInputController::naturalSizeFrom(image.get("Size"));
}

// Counts in the save context, starting from 0, so commands that save with the same context get
// different block names: Image_0, Image_1 and so on.
int64_t nextNumber(PL& context) {
    const PL* n = context.get("Next Number");
    const int64_t value = n && n->isNumber() ? n->asInteger() : 0;
    context.set("Next Number", PL::integer(value + 1));
    return value;
}

// The difference matters to placeIntoPackage: a linked file is the same file on disk as its
// source, while a copy is a second one that has to be remembered.
enum class Placed { None, Linked, Copied };

Placed placeFile(const fs::path& from, const fs::path& to) {
    std::error_code error;
    // link fails when the target exists, so that is removed first. Source and target must
    // therefore be different paths, or the source itself would be deleted. Where linking is
    // impossible, as across volumes, the bytes are copied.
    fs::remove(to, error);
    if (::link(from.c_str(), to.c_str()) == 0) return Placed::Linked;
    return fs::copy_file(from, to, fs::copy_options::overwrite_existing, error) ? Placed::Copied : Placed::None;
}

bool linkOrCopy(const fs::path& from, const fs::path& to) { return placeFile(from, to) != Placed::None; }

// Tells a file on disk apart independently of its path. Hard links to one file share both numbers;
// a copy on the same volume has an inode of its own.
struct DiskIdentity {
    uint64_t device, inode;
};

std::optional<DiskIdentity> identityOf(const fs::path& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return DiskIdentity{uint64_t(info.st_dev), uint64_t(info.st_ino)};
}

// A fresh temporary file holding the file's bytes (a hard link when possible).
std::shared_ptr<VQContainerFileName> temporaryCopyOf(const fs::path& path) {
    std::string ext = path.extension().string();
    if (!ext.empty()) ext.erase(0, 1);
    const std::string name = ext.empty() ? VQContainerFileName::checkOutTemporaryName()
                                         : VQContainerFileName::checkOutTemporaryNameWithExtension(ext);
    if (!linkOrCopy(path, name)) {
        // The name was already checked out, so it is handed back when no file could be put there.
        VQContainerFileName::stoppedUsingTemporaryFile(name);
        return nullptr;
    }
    return VQContainerFileName::createWithTemporaryFile(name);
}

}  // namespace

// ---- writing ----

PL KRAnchoredImageCommand::propertyList(const PL& saveInformation) {
    // The base class writes the common settings; the image and the online slot are added to them.
    // With "For a Dictionary" the content travels as bytes, else as paths of temporary files,
    // which are of use just as long as those files exist.
    PL list = KRDrawingCommand::propertyList(saveInformation);
    if (!list.isDictionary()) return list;
    PL image = PL::dictionary();
    if (saveInformation.isDictionary() && saveInformation.contains("For a Dictionary")) {
        // The first match wins: encoded bytes come before the drawn forms, so an image read from
        // bytes is written back with the same bytes.
        if (asBitmapData_Image_) image.set("Data - Image", PL::data(*asBitmapData_Image_));
        else if (asBitmapData_BitmapRep_) image.set("Data - BitmapRep", PL::data(*asBitmapData_BitmapRep_));
        else if (asGraphic_) {
            if (std::optional<PL> description = asGraphic_->qxgDescription()) image.set("Data - Graphic", *description);
        } else if (asPDF_) {
            image.set("Data - PDF", archivedPDF(asPDF_->data()));
        }
        std::string why;
        // A clipboard file that cannot be read is left out without a message; the image itself is
        // still written.
        if (clipboardContentFile_)
            if (std::optional<Bytes> bytes = KRImageInputController::readFile(clipboardContentFile_->fileName(), why))
                image.set("Clipboard Info", PL::data(std::move(*bytes)));
    } else {
        // In memory (undo, copies within the program): the stored files' paths.
        makeSureStoredFileExists();
        if (storedFile_) image.set("Stored File", PL::string(storedFile_->fileName()));
        if (clipboardContentFile_) image.set("Clipboard File", PL::string(clipboardContentFile_->fileName()));
    }
    image.set("Size", PL::string(KRGeometryText::sizeText(graphicSizeFromFile_)));
    list.set("Image", std::move(image));
    writeCloudInformation(list);
    return list;
}

// Chooses the stored form: no context means the form of propertyList, a data file means named
// blocks, and otherwise the content goes into the package.
PL KRAnchoredImageCommand::propertyListForSave(const PL& saveInformation, PL* saveContext, VQDataStorage* dataFile) {
    if (!saveContext) return propertyList(saveInformation);
    PL list = KRDrawingCommand::propertyList(saveInformation);
    if (!list.isDictionary()) return list;
    PL image = PL::dictionary();
    // Of the two branches, the package one can stop the save, by returning an empty PL in place of
    // the list.
    if (dataFile) writeImageForDataFile(image, *saveContext, *dataFile);
    else if (!writeImageIntoPackage(image, *saveContext)) return PL();
    list.set("Image", std::move(image));
    writeCloudInformation(list);
    return list;
}

void KRAnchoredImageCommand::writeImageForDataFile(PL& image, PL& context, VQDataStorage& file) {
    const std::string block = "Image_" + std::to_string(nextNumber(context));
    const PL size = PL::string(KRGeometryText::sizeText(graphicSizeFromFile_));
    if (asBitmapData_Image_) {
        // Named by its digest: equal images of several commands are stored once.
        const std::string digest = asBitmapDataImageSha();
        if (!file.contains(digest) && !file.writeDataBlock(VQData(*asBitmapData_Image_), digest))
            VQMessageCenter::addMessage("The image could not be written into the data file.");
        image.set("Bitmap Data", PL::string(digest));
        image.set("Size", size);
    } else if (asBitmapData_BitmapRep_) {
        // The key is set after the block was written, so the list does not name a block that is
        // not there. The branches below keep to the same order.
        if (file.writeDataBlock(VQData(*asBitmapData_BitmapRep_), block)) image.set("Bitmap Representation", PL::string(block));
        image.set("Size", size);
    } else if (asBitmap_) {
        // A bitmap without bytes keeps its encoded form through the stored file's TIFF.
        makeSureStoredFileExists();
        std::string why;
        if (storedFile_)
            if (std::optional<Bytes> bytes = KRImageInputController::readFile(storedFile_->fileName(), why))
                if (file.writeDataBlock(VQData(*bytes), block)) image.set("Bitmap Representation", PL::string(block));
        image.set("Size", size);
    } else if (asGraphic_) {
        if (std::optional<PL> description = asGraphic_->qxgDescription()) {
            // Stored as a binary property list, which readImageFromDataFile decodes and hands to
            // createFromQXG.
            const std::vector<uint8_t> bytes = platform::PropertyListCodec::toBinary(*description);
            if (!bytes.empty() && file.writeDataBlock(VQData(bytes), block)) image.set("QXG Graphic", PL::string(block));
        }
        image.set("Size", size);
    } else if (asPDF_) {
        const PL archive = archivedPDF(asPDF_->data());
        if (file.writeDataBlock(VQData(archive.asData()), block)) image.set("PDF Graphic", PL::string(block));
        image.set("Size", size);
    }
}

// Makes the folder, then places the content, then the clipboard file. False makes
// propertyListForSave give up; true with no "File" key set means that there was nothing to write.
bool KRAnchoredImageCommand::writeImageIntoPackage(PL& image, PL& context) {
    const PL* wrapper = context.get("Wrapper");
    if (!wrapper || !wrapper->isString()) return true;
    // Taken now: the save information gains keys below, which moves its values.
    const fs::path package = wrapper->asString();
    const fs::path folder = package / "Graphics";
    std::error_code error;
    // The first image of a save empties and makes the folder and leaves this mark. Without the
    // mark, the next image would remove the files that earlier ones had just written.
    if (!context.contains("GraphicsCreated")) {
        fs::remove_all(folder, error);
        // create_directory also answers false for a folder that is still there, so a failed
        // removal ends the save here.
        if (!fs::create_directory(folder, error)) {
            VQMessageCenter::addMessage("The folder \"Graphics\" could not be made: " + error.message());
            return false;
        }
        PL created = context.contains("Created Dictionaries") ? *context.get("Created Dictionaries") : PL::array();
        created.push(PL::string("Graphics"));
        context.set("Created Dictionaries", std::move(created));
        context.set("GraphicsCreated", PL::string(""));
    }
    // Comes after the folder is made, so "Graphics" exists even when the first command to be saved
    // has no image.
    if (!hasImageContent()) return true;
    makeSureStoredFileExists();
    if (!storedFile_) return writeImageDirectly(image, folder);
    // The file name is built from the identifier. With an empty one, images of the same type would
    // all get the bare extension as their name.
    if (cacheFileUUID_.empty()) {
        VQMessageCenter::seriousErrorMessage("ID not set");
        cacheFileUUID_ = platform::makeUUIDString();
    }
    // The identifier stays with the content, so every save of it writes the same name.
    const std::string name = cacheFileUUID_ + fs::path(storedFile_->fileName()).extension().string();
    if (!placeIntoPackage(storedFile_->fileName(), package, "Graphics/" + name, bookmarkForStoredFile_)) {
        // The working copy is made anew from the content and copied once more.
        VQMessageCenter::seriousErrorMessage("");
        // Dropping the file makes makeSureStoredFileExists build a new one from the content; the
        // second attempt then goes without a bookmark.
        storedFile_.reset();
        makeSureStoredFileExists();
        if (!storedFile_ || !linkOrCopy(storedFile_->fileName(), folder / name)) {
            VQMessageCenter::addMessage("The image \"" + name + "\" could not be copied into the package.");
            return false;
        }
    }
    // The pasteboard's flavours beside the content, under the same identifier.
    const std::string clipboard = "Graphics/" + fs::path(name).replace_extension("plist").string();
    if (clipboardContentFile_ &&
        !placeIntoPackage(clipboardContentFile_->fileName(), package, clipboard, bookmarkForClipboardContent_)) {
        // Losing the clipboard data does not fail the save: the file and its bookmark are let go
        // and the image is still recorded.
        VQMessageCenter::seriousErrorMessage("");
        clipboardContentFile_.reset();
        bookmarkForClipboardContent_.reset();
    }
    // The bare name without its folder, because readImageWithoutDataFile accepts a single plain
    // name and puts "Graphics/" before it.
    image.set("File", PL::string(name));
    image.set("Size", PL::string(KRGeometryText::sizeText(graphicSizeFromFile_)));
    return true;
}

// Tries the document's present package first and the working copy second; false means that neither
// could be placed. The bookmark changes along the way: it is set after a link from the present
// package or after a copy, and cleared when it no longer fits.
bool KRAnchoredImageCommand::placeIntoPackage(const fs::path& from, const fs::path& package, const std::string& member,
                                              std::optional<FileBookmark>& bookmark) {
    const fs::path to = package / member;
    auto remember = [&] {
        const std::optional<DiskIdentity> id = identityOf(to);
        if (id) bookmark = FileBookmark{member, id->device, id->inode};
        else bookmark.reset();
    };
    // (a) The file of the document's last version, when its bookmark still
    // finds it under the same identifier: linked, so nothing is copied again.
    if (bookmark) {
        // The package the document lies in now, which can be another folder than the one being
        // written.
        const std::optional<fs::path> current = packageFolder();
        const fs::path found = current ? *current / bookmark->member : fs::path();
        const std::optional<DiskIdentity> id = current ? identityOf(found) : std::nullopt;
        // An unchanged device and inode show that the remembered file was not replaced by another,
        // and the equal stem that it belongs to the same identifier.
        const bool same = id && id->device == bookmark->device && id->inode == bookmark->inode &&
                          found.stem() == to.stem();
        // The two paths must differ, because placeFile removes its target before linking. Just a
        // true link is accepted: a copy would gain nothing over the working copy, so the code then
        // goes on to step (b).
        if (same && found != to && placeFile(found, to) == Placed::Linked) {
            remember();
            return true;
        }
        bookmark.reset();
    }
    // (b) The working copy: a hard link, else a copy that a bookmark keeps.
    switch (placeFile(from, to)) {
    // A link needs no bookmark: the working copy is itself the file in the package, so the next
    // save can start from it again.
    case Placed::Linked: return true;
    case Placed::Copied: remember(); return true;
    default: return false;
    }
}

// No stored file could be made (the temporary area refused it): the content
// goes straight into the package under its identifier. A movie is not written.
bool KRAnchoredImageCommand::writeImageDirectly(PL& image, const fs::path& folder) {
    VQMessageCenter::addMessage("Fallback for saving an image");
    if (cacheFileUUID_.empty()) cacheFileUUID_ = platform::makeUUIDString();
    std::optional<Bytes> bytes;
    std::string extension, failure;
    if (asPDF_) {
        bytes = asPDF_->data();
        extension = "pdf", failure = "Could not save pdf";
    } else if (asGraphic_) {
        if (std::optional<PL> form = KRImageInputController::drawingFileForm(*asGraphic_, graphicSizeFromFile_))
            bytes = platform::PropertyListCodec::toBinary(*form);
        extension = "qxg", failure = "Could not save qxg";
    } else if (asBitmap_) {
        bytes = platform::ImageIO::encodeTIFF(*asBitmap_, platform::ImageIO::TIFFCompression::LZW);
        extension = "tiff", failure = "Could not save bitmap";
    }
    // None of the three forms is held, so nothing is written and "File" stays unset, which does
    // not count as a failure.
    if (extension.empty()) return true;
    const std::string name = cacheFileUUID_ + "." + extension;
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    if (bytes && !bytes->empty())
        out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    out.close();
    // Tested after closing, so an error while the last bytes are flushed is noticed as well.
    // Absent or empty bytes count as failure too, and then "File" is not set.
    if (!bytes || bytes->empty() || !out.good()) {
        VQMessageCenter::seriousErrorMessage(failure);
        return false;
    }
    image.set("File", PL::string(name));
    image.set("Size", PL::string(KRGeometryText::sizeText(graphicSizeFromFile_)));
    return true;
}

// ---- the online image slot ----

void KRAnchoredImageCommand::writeCloudInformation(PL& list) const {
    if (!cloudInformation_) return;
    PL slot = PL::dictionary();
    // Copies by a fixed list of keys, so a "Pass Key" among the information would not reach the
    // stored list.
    for (const char* key : {"ID", "Width", "Height"})
        if (const PL* value = cloudInformation_->get(key)) slot.set(key, *value);
    list.set("Cloud Information", std::move(slot));
}

void KRAnchoredImageCommand::readCloudInformation(const PL& list) {
    // Cleared first, so a list without a slot removes the one from an earlier reading.
    cloudInformation_.reset();
    const PL* stored = list.get("Cloud Information");
    if (!stored || !stored->isDictionary()) return;
    PL slot = PL::dictionary();
    for (const char* key : {"ID", "Width", "Height"})
        if (const PL* value = stored->get(key)) slot.set(key, *value);
    // A pass key of an older document moves into the per-user store.
    const PL* id = stored->get("ID");
    const PL* passKey = stored->get("Pass Key");
    if (id && passKey && passKey->isString()) {
        // The ID serves as the account name; a numeric one is turned into text, 42 into "42".
        const std::string account = id->isString() ? id->asString() : std::to_string(id->asInteger());
        std::string why;
        // A failure is reported, and the slot is still kept, without the key.
        if (!platform::CredentialStore::shared().store(kPassKeyService, account, passKey->asString(), &why))
            VQMessageCenter::addMessage("The pass key of an online image could not be kept: " + why);
    }
    cloudInformation_ = std::move(slot);
}

// ---- reading ----

PL KRAnchoredImageCommand::convertOldKeys(const PL& stored) {
    PL list = stored;
    // An existing "Inside Offset" wins; otherwise the older offset and its anchor move over
    // together.
    if (!list.contains("Inside Offset") && list.contains("Offset")) {
        list.set("Inside Offset", *list.get("Offset"));
        if (const PL* anchor = list.get("Anchor Type")) list.set("Inside Anchor", *anchor);
    }
    // A list without "Y Axis Anchor" is taken to use the older numbering, in which these two
    // alignments were one lower: 1 becomes 2 and 2 becomes 3. Other tags, such as 10, stay. The
    // conversion must run once per list, as a second run would turn that 2 into 3.
    if (!list.contains("Y Axis Anchor")) {
        for (const char* key : {"X Alignment", "Y Alignment"}) {
            const PL* value = list.get(key);
            if (!value || !value->isNumber()) continue;
            const int64_t tag = value->asInteger();
            if (tag == 1 || tag == 2) list.set(key, PL::integer(tag + 1));
        }
    }
    return list;
}

// The order matters: older parts are set aside, the base class reads the settings, the former
// content is dropped, and then the image and the slot are read. The cached drawing goes last,
// since it shows the former content.
void KRAnchoredImageCommand::fillFromPropertyListDataFile(const PL& stored, VQDataStorage* file) {
    if (!stored.isDictionary()) return;
    const PL* image = stored.get("Image");
    const PL* arrow = stored.get("Arrow Type");
    // An arrow type other than 1 or a "Crop" entry needs more than renamed keys: the image's size
    // or a further command. The whole list is kept until updateIfNeeded deals with it.
    if ((arrow && arrow->isNumber() && arrow->asInteger() != 1) || (image && image->isDictionary() && image->contains("Crop")))
        keptForConversion_ = stored;
    // Older keys are converted in lists read without a data file; those that come with one are
    // taken as they stand.
    const PL list = file ? stored : convertOldKeys(stored);
    KRDrawingCommand::fillFromPropertyListDataFile(list, file);
    clearImages();
    graphicSizeFromFile_ = {0, 0};
    if (image && image->isDictionary()) {
        if (file) readImageFromDataFile(*image, *file);
        else readImageWithoutDataFile(*image);
    }
    readCloudInformation(list);
    clearCachedDrawing();
}

// The first key found decides the form, and its value names a block in the file. A block that
// cannot be read leaves the command without an image, because the caller has already cleared the
// former one.
void KRAnchoredImageCommand::readImageFromDataFile(const PL& image, VQDataStorage& file) {
    auto block = [&](const char* key) -> std::optional<Bytes> {
        const PL* name = image.get(key);
        if (!name || !name->isString()) return std::nullopt;
        std::optional<VQData> data = file.readDataBlock(name->asString());
        if (!data) return std::nullopt;
        return std::move(data->bytes);
    };
    std::string why;
    if (image.contains("Bitmap Data")) {
        std::optional<Bytes> bytes = block("Bitmap Data");
        if (!bytes) return;
        if (std::optional<Picture> picture = KRImageInputController::readPicture(*bytes, "", why)) {
            if (picture->bitmap || picture->pdf) takeContent(std::move(*picture));
        }
        // The stored size replaces the picture's own, but just when content was taken, so a failed
        // image does not keep a size.
        if (const std::optional<_Point2D> size = sizeFrom(image); size && hasImageContent()) graphicSizeFromFile_ = *size;
    } else if (image.contains("Bitmap Representation")) {
        std::optional<Bytes> bytes = block("Bitmap Representation");
        if (!bytes) return;
        std::optional<Picture> picture = KRImageInputController::readPicture(*bytes, "", why);
        if (!picture || !picture->bitmap) return;
        asBitmap_ = picture->bitmap;
        // The encoded bytes stay beside the bitmap, so the next save writes them back without
        // encoding anew.
        asBitmapData_BitmapRep_ = std::move(*bytes);
        // Without a stored size the picture's own is used; the drawing and PDF forms below fall
        // back to zero by zero.
        graphicSizeFromFile_ = sizeFrom(image).value_or(picture->size);
    } else if (image.contains("QXG Graphic")) {
        std::optional<Bytes> bytes = block("QXG Graphic");
        if (!bytes) return;
        std::optional<PL> description = platform::PropertyListCodec::fromData(*bytes);
        if (!description || !description->isDictionary()) return;
        asGraphic_ = VQDrawingGroup::createFromQXG(*description);
        if (asGraphic_) graphicSizeFromFile_ = sizeFrom(image).value_or(_Point2D{0, 0});
    } else if (image.contains("PDF Graphic")) {
        std::optional<Bytes> archive = block("PDF Graphic");
        std::optional<Bytes> bytes = archive ? unarchivedPDF(*archive) : std::nullopt;
        if (bytes) asPDF_ = platform::GraphicsPDFDocument::fromData(*bytes);
        if (asPDF_) graphicSizeFromFile_ = sizeFrom(image).value_or(_Point2D{0, 0});
    }
}

// No value without a document, or while the document has no path.
std::optional<fs::path> KRAnchoredImageCommand::packageFolder() const {
    KRDocumentLink* doc = document();
    if (!doc) return std::nullopt;
    const std::string path = doc->documentFilePath();
    if (path.empty()) return std::nullopt;
    return fs::path(path);
}

// The content comes from one of three places: a file in the package, bytes inside the dictionary,
// or the path of a stored file. The file cases make a working copy first and load from that; the
// byte cases fill the content fields directly.
void KRAnchoredImageCommand::readImageWithoutDataFile(const PL& image) {
    std::string why;
    if (const PL* file = image.get("File")) {
        // One plain name inside "Graphics": "/" or ".." never makes a document read another file.
        std::optional<std::string> name = file->isString() ? platform::FolderMember::plainComponent(file->asString())
                                                            : std::nullopt;
        if (!name) {
            VQMessageCenter::addMessage("The image file name of an anchored image was refused.");
            return;
        }
        const std::optional<fs::path> package = packageFolder();
        if (!package) return;
        const std::string relative = "Graphics/" + *name;
        // The answer serves as a yes or no here; a refused member leaves the command without an
        // image.
        if (!KRDocumentNamedFile::resolve(relative, package, kLargestContentFile)) return;
        // A copy (the package lies where the temporary area cannot link to)
        // is remembered by a bookmark, so the next save links from the package.
        auto bookmarkIfCopied = [&](const std::string& member, std::optional<FileBookmark>& bookmark,
                                    const std::shared_ptr<VQContainerFileName>& copy) {
            // Different device or inode numbers show that temporaryCopyOf had to copy. For a hard
            // link both are equal and no bookmark is needed.
            const std::optional<DiskIdentity> source = identityOf(*package / member);
            const std::optional<DiskIdentity> working = copy ? identityOf(copy->fileName()) : std::nullopt;
            if (source && working && (source->device != working->device || source->inode != working->inode))
                bookmark = FileBookmark{member, source->device, source->inode};
        };
        storedFile_ = temporaryCopyOf(*package / relative);
        if (!storedFile_) return;
        const std::string stem = fs::path(*name).stem().string();
        // A stem of 30 or more characters is taken as the identifier (a UUID has 36); a shorter
        // one, such as "photo", gets a new identifier for the next save.
        cacheFileUUID_ = stem.size() >= 30 ? stem : platform::makeUUIDString();
        // Under a new identifier a bookmark would be of no use, as placeIntoPackage compares the
        // stems.
        if (stem.size() >= 30) bookmarkIfCopied(relative, bookmarkForStoredFile_, storedFile_);
        const std::string clipboard = "Graphics/" + stem + ".plist";
        std::error_code error;
        if (fs::is_regular_file(*package / clipboard, error) &&
            KRDocumentNamedFile::resolve(clipboard, package, kLargestContentFile)) {
            clipboardContentFile_ = temporaryCopyOf(*package / clipboard);
            bookmarkIfCopied(clipboard, bookmarkForClipboardContent_, clipboardContentFile_);
        }
        loadContentFile(storedFile_->fileName());
        return;
    }
    auto bytesOf = [&](const char* key) -> std::optional<Bytes> {
        const PL* v = image.get(key);
        return v && v->isData() ? std::optional<Bytes>(v->asData()) : std::nullopt;
    };
    if (image.contains("Data - Image")) {
        std::optional<Bytes> bytes = bytesOf("Data - Image");
        std::optional<Picture> picture = bytes ? KRImageInputController::readPicture(*bytes, "", why) : std::nullopt;
        if (picture && (picture->bitmap || picture->pdf)) takeContent(std::move(*picture));
        if (const std::optional<_Point2D> size = sizeFrom(image); size && hasImageContent()) graphicSizeFromFile_ = *size;
    } else if (image.contains("Data - BitmapRep")) {
        std::optional<Bytes> bytes = bytesOf("Data - BitmapRep");
        std::optional<Picture> picture = bytes ? KRImageInputController::readPicture(*bytes, "", why) : std::nullopt;
        if (!picture || !picture->bitmap) return;
        asBitmap_ = picture->bitmap;
        asBitmapData_BitmapRep_ = std::move(*bytes);
        graphicSizeFromFile_ = sizeFrom(image).value_or(picture->size);
    } else if (image.contains("Data - Bitmap")) {
        return;
    } else if (const PL* graphic = image.get("Data - Graphic")) {
        if (!graphic->isDictionary()) return;
        asGraphic_ = VQDrawingGroup::createFromQXG(*graphic);
        if (asGraphic_) graphicSizeFromFile_ = sizeFrom(image).value_or(_Point2D{0, 0});
    } else if (image.contains("Data - PDF")) {
        std::optional<Bytes> archive = bytesOf("Data - PDF");
        std::optional<Bytes> bytes = archive ? unarchivedPDF(*archive) : std::nullopt;
        if (bytes) asPDF_ = platform::GraphicsPDFDocument::fromData(*bytes);
        if (asPDF_) graphicSizeFromFile_ = sizeFrom(image).value_or(_Point2D{0, 0});
    } else if (const PL* stored = image.get("Stored File"); stored && stored->isString()) {
        // Only a file of the package or the temporary area (where the
        // in-memory form keeps its files): a document names no other.
        std::string refused;
        const std::optional<fs::path> path =
            KRDocumentNamedFile::resolve(stored->asString(), packageFolder(), kLargestContentFile, &refused);
        if (!path) {
            VQMessageCenter::addMessage("The image \"" + stored->asString() + "\" of an anchored image was not read: it " +
                                        refused + ".");
            return;
        }
        // The command gets a working file of its own and does not depend on how long the named
        // path exists.
        storedFile_ = temporaryCopyOf(*path);
        if (!storedFile_) return;
        // A new identifier keeps a copied command from writing to the same name in the package as
        // the one it was copied from.
        cacheFileUUID_ = platform::makeUUIDString();
        if (const PL* clipboard = image.get("Clipboard File"); clipboard && clipboard->isString())
            if (auto content = KRDocumentNamedFile::resolve(clipboard->asString(), packageFolder(), kLargestContentFile))
                clipboardContentFile_ = temporaryCopyOf(*content);
        loadContentFile(storedFile_->fileName());
    }
    // The pasteboard's flavours of the dictionary form come as bytes.
    if (const PL* info = image.get("Clipboard Info"); info && info->isData() && !info->asData().empty()) {
        const std::string name = VQContainerFileName::checkOutTemporaryNameWithExtension("plist");
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(info->asData().data()), static_cast<std::streamsize>(info->asData().size()));
        out.close();
        // The stream is tested after closing, so late write errors count. On success the container
        // takes over the file; otherwise the name is handed back.
        if (out.good()) clipboardContentFile_ = VQContainerFileName::createWithTemporaryFile(name);
        else VQContainerFileName::stoppedUsingTemporaryFile(name);
    }
}

// ---- older dictionaries ----

namespace {
// Six significant digits, trailing zeros removed, whatever the locale.
std::string sixDigits(double v) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}
double tenths(double v) { return std::round(10 * v) / 10; }
}  // namespace

void KRAnchoredImageCommand::updateIfNeeded() {
    if (!keptForConversion_) return;
    // Moved out and cleared before anything else, so a second call finds nothing to do, even one
    // made while this one runs.
    const PL kept = std::move(*keptForConversion_);
    keptForConversion_.reset();
    const PL* image = kept.get("Image");
    const PL* crop = image && image->isDictionary() ? image->get("Crop") : nullptr;
    const std::optional<VQRect> r = crop && crop->isString() ? KRGeometryText::rectFromText(crop->asString()) : std::nullopt;
    const _Point2D size = graphicSizeAfterRotation();
    // The older crop holds fractions of the rotated image, while "Crop X" holds positions along
    // its width. For a width of 400, x 0.25 and width 0.5 give "100,300". The full side, 0 and 1,
    // stays uncropped.
    if (r && std::isfinite(r->x) && std::isfinite(r->width) && (r->x != 0 || r->width != 1))
        range("Crop X").setRangeStringRecordUndo(
            sixDigits(tenths(size.x * r->x)) + "," + sixDigits(tenths(size.x * (r->x + r->width))), false);
    if (r && std::isfinite(r->y) && std::isfinite(r->height) && (r->y != 0 || r->height != 1))
        range("Crop Y").setRangeStringRecordUndo(
            sixDigits(tenths(size.y * r->y)) + "," + sixDigits(tenths(size.y * (r->y + r->height))), false);
    const PL* arrow = kept.get("Arrow Type");
    if (!arrow || !arrow->isNumber() || arrow->asInteger() == 1) return;
    // The older image's arrow becomes a label right after it.
    const std::shared_ptr<DataDrawingCommand> made = insertCommandAfterThisOne("Label");
    // The same object is needed through two classes, and both must fit before any setting is
    // handed over.
    auto* label = dynamic_cast<KRDrawingCommand*>(made.get());
    auto* arrowTarget = dynamic_cast<KRImageArrowTarget*>(made.get());
    if (!label || !arrowTarget) return;
    PL list = PL::dictionary({{"Type", PL::string("Label")}, {"Label", PL::string("")}});
    // These settings go to the label under their own names; the offset and the anchor type follow
    // under other names.
    for (const char* key : {"Hide", "Exclude", "Which X Axis", "Which Y Axis", "Arrow Color", "Arrow Size", "Arrow Type",
                            "Anchor", "Hot Spot"})
        if (const PL* value = kept.get(key)) list.set(key, *value);
    if (const PL* offset = kept.get("Offset")) list.set("Corner Offset", *offset);
    // Anchor types move up by 9, so 3 becomes 12. Zero or less sets no end type.
    if (const PL* anchorType = kept.get("Anchor Type"); anchorType && anchorType->isNumber() && anchorType->asInteger() > 0)
        list.set("End Type", PL::integer(anchorType->asInteger() + 9));
    label->fillFromPropertyListDataFile(list, nullptr);
    const std::optional<double> scale = numberValue("Scale");
    const double s = scale && std::isfinite(*scale) && *scale > 0 ? *scale : 1.0;
    // Hands over the scaled size as placed. The crop was converted above, so graphicSize already
    // counts it.
    arrowTarget->adjustBecauseOfConversionImageSize(s * graphicSize().x, s * graphicSize().y);
    label->establishDependencyConnections();
    label->resetViewsAndValidity();
}

// Turns fractions into positions on the image. It must run after the image's size is known, and
// once, since a second run would multiply the values again.
void KRAnchoredImageCommand::adjustBecauseOfConversion() {
    const _Point2D size = graphicSizeAfterRotation();
    for (auto [key, side] : {std::pair{"Crop X", size.x}, std::pair{"Crop Y", size.y}}) {
        const VQBoundingRange r = range(key).range();
        // An open range has infinite bounds and stays as it is.
        if (!r.couldBeFound || !std::isfinite(r.minR) || !std::isfinite(r.maxR)) continue;
        range(key).setRangeStringRecordUndo(sixDigits(tenths(side * r.minR)) + "," + sixDigits(tenths(side * r.maxR)), false);
    }
    for (auto [key, side] : {std::pair{"X Anchor", size.x}, std::pair{"Y Anchor", size.y}}) {
        const std::optional<double> v = numberValue(key);
        // On a side of 200, an anchor of 0.5 becomes "100".
        if (v && std::isfinite(*v)) number(key).setNumberStringRecordUndo(sixDigits(tenths(side * *v)), false);
    }
}

// ---- older graphic fills of other commands ----

bool KRAnchoredImageCommand::readGraphicFillOf(const PL& stored, KRDrawingCommand& command) {
    // Returns false and changes nothing unless the fill names a file and the other command lies in
    // a graph.
    const PL* fill = stored.get("Graphic");
    const PL* file = fill && fill->isDictionary() ? fill->get("File") : nullptr;
    DataDocumentDrawing* graph = command.insideDrawing();
    if (!file || !file->isString() || !graph) return false;
    PL list = PL::dictionary({{"Type", PL::string("Anchored Image")}});
    for (const char* key : {"Hide", "Exclude", "Which X Axis", "Which Y Axis"})
        if (const PL* v = stored.get(key)) list.set(key, *v);
    // The new image is cropped by the command whose fill it was.
    if (std::optional<int64_t> at = graph->locationOfDrawingCommand(&command))
        list.set("Crop With", PL::dictionary({{"Command", PL::integer(*at)}}));
    // The name is reduced to one plain name inside "Graphics" when the image reads it.
    list.set("Image", PL::dictionary({{"File", *file}}));
    if (const PL* crop = fill->get("Crop"); crop && crop->isString())
        if (std::optional<VQRect> r = KRGeometryText::rectFromText(crop->asString())) {
            // Start and length become start and end: 0.25 and 0.5 give "0.25,0.75". These are
            // still fractions, which adjustBecauseOfConversion multiplies by the sides later.
            auto range = [](double from, double length) {
                return VQAsciiFormat::formatG(from, 6) + "," + VQAsciiFormat::formatG(from + length, 6);
            };
            if (r->x != 0 || r->width != 1) list.set("Crop X", PL::string(range(r->x, r->width)));
            if (r->y != 0 || r->height != 1) list.set("Crop Y", PL::string(range(r->y, r->height)));
        }
    // The fill's own anchors are fractions of the image; the equally named keys of `stored`, read
    // by anchorText below, are coordinates in the graph. 17 digits bring a double back exactly.
    for (const char* key : {"X Anchor", "Y Anchor"})
        if (const PL* v = fill->get(key); v && v->isNumber() && v->asReal() != 0)
            list.set(key, PL::string(VQAsciiFormat::formatG(v->asReal(), 17)));
    auto flag = [&](const char* key) {
        const PL* v = stored.get(key);
        return v && ((v->isBoolean() && v->asBool()) || (v->isNumber() && v->asReal() != 0));
    };
    // A missing anchor counts as "0", and text is passed on as it stands.
    auto anchorText = [&](const char* key) {
        const PL* v = stored.get(key);
        if (!v) return std::string("0");
        return v->isString() ? v->asString() : VQAsciiFormat::formatG(v->asReal(), 17);
    };
    const bool xOn = flag("X Anchor On"), yOn = flag("Y Anchor On");
    if (!xOn && !yOn) {
        list.set("Position", PL::integer(kInside));
        // Anchor 3 with no offset is the lower left corner of the region.
        list.set("Inside Anchor", PL::integer(3));
        list.set("Inside Offset", PL::string("0,0"));
    } else {
        list.set("Position", PL::integer(kCoordinate));
        // 10 lies above 3, so alignmentDistance uses the typed anchor, and convertOldKeys leaves
        // the tag unchanged.
        if (xOn) list.set("X Alignment", PL::integer(10));
        if (yOn) list.set("Y Alignment", PL::integer(10));
        if (xOn && yOn) {
            list.set("Coordinate Anchor", PL::integer(1));
            list.set("Coordinate Anchor XY", PL::string(anchorText("X Anchor") + "," + anchorText("Y Anchor")));
        } else if (xOn) {
            // Anchor 3 takes an x coordinate and a distance from the region's bottom; anchor 4
            // below takes a y coordinate and a distance from its left edge.
            list.set("Coordinate Anchor", PL::integer(3));
            list.set("Coordinate Anchor X", PL::string(anchorText("X Anchor")));
        } else {
            list.set("Coordinate Anchor", PL::integer(4));
            list.set("Coordinate Anchor Y", PL::string(anchorText("Y Anchor")));
        }
    }
    if (const PL* scale = stored.get("Graphic Scale")) list.set("Scale", *scale);
    // Without a data file the image is read through "File" from the package. The list holds
    // neither an arrow type nor a "Crop" inside "Image", so this reading sets nothing aside for
    // updateIfNeeded.
    fillFromPropertyListDataFile(list, nullptr);
    // Needs the image size that the line above has just loaded.
    adjustBecauseOfConversion();
    establishDependencyConnections();
    resetViewsAndValidity();
    return true;
}
