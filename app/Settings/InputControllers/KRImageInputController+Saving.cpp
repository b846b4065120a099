// The saved forms of a picture setting and their readers.
#include <unistd.h>

#include <fstream>

#include "app/Settings/InputControllers/KRDocumentNamedFile.h"
#include "app/Settings/InputControllers/KRGeometryText.h"
#include "app/Settings/InputControllers/KRImageInputController.h"
#include "app/Settings/InputControllers/KRImageSaveScope.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "platform/Digest/Digest.h"
#include "platform/Files/FolderMember.h"
#include "platform/GraphicsContext/GraphicsPDFDocument.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/PropertyList/SequentialArchive.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Variables/0D/FileName/VQContainerFileName.h"

namespace fs = std::filesystem;
using PL = platform::PropertyList;

namespace {

// Closes the stream before testing it, because buffered bytes may not reach the disk until then. A
// failed open also ends in false, as the stream stays in a failed state.
bool writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return out.good();
}

// The image bytes of an archived image representation: {"$class": ..., "Data": bytes}.
std::optional<std::vector<uint8_t>> unarchivedImageData(const PL& value) {
    if (!value.isData()) return std::nullopt;
    std::optional<PL> root = platform::SequentialArchive::decode(value.asData());
    if (!root || !root->isDictionary()) return std::nullopt;
    // "$class" is not looked at; readPicture later tells the kind of picture from the bytes
    // themselves.
    const PL* data = root->get("Data");
    if (!data || !data->isData()) return std::nullopt;
    return data->asData();
}

PL archivedImageData(const std::string& className, const std::vector<uint8_t>& bytes) {
    PL representation = PL::dictionary();
    representation.set("$class", PL::string(className));
    representation.set("Data", PL::data(bytes));
    return PL::data(platform::SequentialArchive::encode(representation));
}

}  // namespace

// Builds the two entries that readDrawingForm demands, so a file written from this form can be
// read back. A drawing without a description gives nullopt, which makeSureStoredFileExists and
// propertyListForPackage treat as a failed write.
std::optional<PL> KRImageInputController::drawingFileForm(const VQDrawingGroup& drawing, _Point2D size) {
    std::optional<PL> description = drawing.qxgDescription();
    if (!description) return std::nullopt;
    PL form = PL::dictionary();
    form.set("Size", PL::string(KRGeometryText::sizeText(size)));
    form.set("Graphic", std::move(*description));
    return form;
}

// Has no leading dot. With no picture the answer would be "tiff", so callers test hasPicture
// first.
std::string KRImageInputController::extensionForPicture() const {
    if (pdf_) return "pdf";
    if (drawing_) return "qxg";
    return "tiff";
}

// Encodes on first need and keeps the result in data_. Empty means both "not made yet" and "could
// not be made", so a later call tries again and callers must test for empty.
const KRImageInputController::Bytes& KRImageInputController::ensureData() {
    if (!data_.empty() || !hasPicture()) return data_;
    if (bitmap_) {
        if (auto tiff = platform::ImageIO::encodeTIFF(*bitmap_, platform::ImageIO::TIFFCompression::LZW)) data_ = *tiff;
    } else if (pdf_) {
        data_ = pdf_->data();
    } else if (drawing_) {
        // The bare description, without the "Size" and "Graphic" wrapper of drawingFileForm;
        // propertyListForDataFile writes the size beside the block's key instead.
        if (std::optional<PL> description = drawing_->qxgDescription())
            data_ = platform::PropertyListCodec::toBinary(*description);
    }
    // sha_ has to belong to the bytes in data_, since it is their key in a data file.
    if (!data_.empty()) sha_ = platform::Digest::sha256Hex(data_.data(), data_.size());
    return data_;
}

// Writes the picture to a temporary file once. When storedFile_ is set, later calls return true
// without looking at the picture again, which is why setImage resets it before taking a new
// drawing.
bool KRImageInputController::makeSureStoredFileExists() {
    if (storedFile_) return true;
    if (!hasPicture()) return false;
    const std::string name = VQContainerFileName::checkOutTemporaryNameWithExtension(extensionForPicture());
    bool written = false;
    if (drawing_) {
        // A drawing's file needs the sized form: readPicture hands a "qxg" file to
        // readDrawingForm, which refuses one without "Size".
        std::optional<PL> form = drawingFileForm(*drawing_, size_);
        written = form && platform::PropertyListCodec::writeFile(name, *form);
    } else {
        // A bitmap's stored file is its TIFF; a PDF's its bytes (unchanged for kept data of a PDF).
        const Bytes& bytes = pdf_ ? pdf_->data() : ensureData();
        written = !bytes.empty() && writeBytes(name, bytes);
    }
    if (!written) {
        VQContainerFileName::stoppedUsingTemporaryFile(name);
        return false;
    }
    storedFile_ = VQContainerFileName::createWithTemporaryFile(name);
    return true;
}

// ---- Writing ------------------------------------------------------------------------

PL KRImageInputController::propertyList(const PL& context) {
    // The context chooses the form. None, during a save to a data file or package, gives that
    // save's form; none otherwise gives the stored file's name and the data. A dictionary with
    // "For a Dictionary" gives the data without the file name, and other contexts give crop and
    // anchors alone.
    if (context.isNone())
        if (KRImageSaveScope* save = KRImageSaveScope::current()) {
            if (std::optional<PL> inDocument = propertyListForSave(*save)) return std::move(*inDocument);
        }
    PL out = PL::dictionary();
    writeCropAndAnchors(out);
    if (context.isNone()) {
        if (makeSureStoredFileExists()) out.set("Stored File", PL::string(storedFile_->fileName()));
        // Commands write this form into documents too: with the picture's
        // data beside the temporary file, which does not outlive the program,
        // a saved picture is never lost. Readers take the data first.
    } else if (!context.isDictionary() || !context.contains("For a Dictionary")) {
        return out;
    }
    if (!hasPicture()) return out;
    out.set("Graphic Size", PL::string(KRGeometryText::sizeText(size_)));
    if (bitmap_ && !ensureData().empty()) out.set("Data - Bitmap", archivedImageData("NSBitmapImageRep", data_));
    if (pdf_) out.set("Data - PDF", archivedImageData("NSPDFImageRep", pdf_->data()));
    if (drawing_)
        if (std::optional<PL> description = drawing_->qxgDescription()) out.set("Data - Graphic", std::move(*description));
    return out;
}

std::optional<PL> KRImageInputController::propertyListForSave(KRImageSaveScope& save) {
    // A data file wins over a package. With neither, nullopt sends propertyList on to the form
    // that embeds the data.
    if (save.dataFile()) return propertyListForDataFile(*save.dataFile());
    PL* context = save.saveContext();
    const PL* wrapper = context ? context->get("Wrapper") : nullptr;
    if (!wrapper || !wrapper->isString()) return std::nullopt;
    // A working copy of the state that the save context carries from one picture to the next. It
    // is written back below, so the second picture of a save neither empties the folder nor reuses
    // a number. With next number 3, a stored ".png" file becomes "Graphic 3.png" and the context
    // then holds 4.
    KRImagePackageSave package;
    package.wrapper = wrapper->asString();
    package.graphicsCreated = context->contains("GraphicsCreated");
    if (const PL* next = context->get("Next Graphics Number"); next && next->isNumber())
        package.nextGraphicsNumber = std::max<int64_t>(1, next->asInteger());
    std::string failure;
    std::optional<PL> out = propertyListForPackage(package, failure);
    // Written back even after a failure, as the folder may exist by then. Only the key's presence
    // is tested.
    if (package.graphicsCreated) context->set("GraphicsCreated", PL::string(""));
    context->set("Next Graphics Number", PL::integer(package.nextGraphicsNumber));
    if (!package.createdDictionaries.empty()) {
        PL created = context->contains("Created Dictionaries") ? *context->get("Created Dictionaries") : PL::array();
        if (!created.isArray()) created = PL::array();
        for (const std::string& name : package.createdDictionaries) created.push(PL::string(name));
        context->set("Created Dictionaries", std::move(created));
    }
    if (!out) {
        VQMessageCenter::addMessage("The document was not saved: " + failure + ".");
        save.fail(failure);
        // Not nullopt, which would make propertyList go on to the embedded form although the save
        // is already marked as failed.
        return PL::dictionary();
    }
    return out;
}

PL KRImageInputController::propertyListForDataFile(VQDataStorage& file) {
    PL out = PL::dictionary();
    writeCropAndAnchors(out);
    // ensureData also sets sha_, which serves below as the block's key. Without bytes the result
    // holds crop and anchors alone.
    if (!hasPicture() || ensureData().empty()) return out;
    if (drawing_) out.set("Size", PL::string(KRGeometryText::sizeText(size_)));
    out.set(bitmap_ ? "As Bitmap" : pdf_ ? "As PDF" : "As Graphic", PL::string(sha_));
    // A picture used several times is stored once.
    if (!file.contains(sha_) && !file.writeDataBlock(VQData(data_), sha_))
        VQMessageCenter::addMessage("The picture could not be written into the data file.");
    return out;
}

std::optional<PL> KRImageInputController::propertyListForPackage(KRImagePackageSave& save, std::string& failure) {
    PL out = PL::dictionary();
    writeCropAndAnchors(out);
    const fs::path folder = save.wrapper / "Graphics";
    std::error_code error;
    // The first input written in a save clears out the folder an earlier save left. The removal
    // must come first, because create_directory returns false for a folder that already exists and
    // that counts as a failure here.
    if (!save.graphicsCreated) {
        fs::remove_all(folder, error);
        if (!fs::create_directory(folder, error)) {
            failure = "the folder \"Graphics\" could not be made (" + error.message() + ")";
            return std::nullopt;
        }
        save.createdDictionaries.push_back("Graphics");
        save.graphicsCreated = true;
    }
    // An input without a picture still makes the folder but uses up no number.
    if (!hasPicture()) return out;
    const int64_t number = save.nextGraphicsNumber++;
    const bool haveFile = makeSureStoredFileExists();
    // path::extension keeps the dot, as in ".pdf", while extensionForPicture leaves it out.
    const std::string extension = haveFile ? fs::path(storedFile_->fileName()).extension().string()
                                           : "." + extensionForPicture();
    const std::string name = "Graphic " + std::to_string(number) + extension;
    const fs::path target = folder / name;
    bool placed = false;
    if (haveFile) {
        // A hard link copies no data but works only within one volume, so a failed link falls back
        // to a copy. Only the copy fills `error`; link reports through errno.
        placed = ::link(storedFile_->fileName().c_str(), target.c_str()) == 0 ||
                 fs::copy_file(storedFile_->fileName(), target, fs::copy_options::overwrite_existing, error);
    } else if (drawing_) {
        std::optional<PL> form = drawingFileForm(*drawing_, size_);
        placed = form && platform::PropertyListCodec::writeFile(target, *form);
    } else {
        const Bytes& bytes = pdf_ ? pdf_->data() : ensureData();
        placed = !bytes.empty() && writeBytes(target, bytes);
    }
    // A picture that cannot be placed fails the save rather than going missing from it.
    if (!placed) {
        failure = "the picture \"" + name + "\" could not be copied into the package" +
                  (error ? " (" + error.message() + ")" : std::string());
        return std::nullopt;
    }
    out.set("File", PL::string(name));
    return out;
}

// ---- Reading ------------------------------------------------------------------------

bool KRImageInputController::takeFileOver(const fs::path& path) {
    std::string why;
    // The file is read and decoded before anything is changed, so an unreadable one leaves the
    // current picture and stored file alone.
    std::optional<Bytes> bytes = readFile(path, why);
    std::optional<Picture> picture;
    const std::string extension = path.extension().string().empty() ? "" : path.extension().string().substr(1);
    if (bytes) picture = readPicture(*bytes, extension, why);
    if (!picture) {
        VQMessageCenter::addMessage("The picture \"" + path.filename().string() + "\" was not read: " + why + ".");
        return false;
    }
    // The file is linked (or copied) into the temporary area as the stored file.
    const std::string name = VQContainerFileName::checkOutTemporaryNameWithExtension(extension.empty() ? "bin" : extension);
    std::error_code error;
    if (::link(path.c_str(), name.c_str()) == 0 || fs::copy_file(path, name, fs::copy_options::overwrite_existing, error))
        storedFile_ = VQContainerFileName::createWithTemporaryFile(name);
    else
        VQContainerFileName::stoppedUsingTemporaryFile(name);
    // takePicture leaves storedFile_ untouched, so the file set just above stays with the picture.
    takePicture(std::move(*picture));
    return true;
}

// Looks for "File", the three data entries and then "Stored File", and the first match decides: if
// a data entry is damaged, a message is shown and no later entry is tried. Crop and anchors take
// effect even when the picture cannot be read. A value that is not a dictionary changes nothing.
void KRImageInputController::setFromPropertyList(const PL& value) {
    if (!value.isDictionary()) return;
    clearPicture();
    readCropAndAnchors(value);
    std::optional<_Point2D> statedSize = naturalSizeFrom(value.get("Graphic Size"));
    // The files a document names are read only inside its package or the
    // temporary area (KRDocumentNamedFile): a name in a document never makes
    // the program read, draw or copy another file.
    auto readNamedFile = [&](const std::string& named, const std::string& shown) {
        // packagePath_ wins when set; otherwise the document's own path serves, provided it is a
        // directory.
        std::optional<fs::path> package = packagePath_;
        if (KRDocumentLink* doc = document(); !package && doc && !doc->documentFilePath().empty()) {
            std::error_code ec;
            if (fs::is_directory(doc->documentFilePath(), ec)) package = fs::path(doc->documentFilePath());
        }
        std::string refused;
        if (auto file = KRDocumentNamedFile::resolve(named, package, kLargestPictureFile, &refused)) {
            takeFileOver(*file);
            return;
        }
        VQMessageCenter::addMessage("The picture \"" + shown + "\" was not read: it " + refused + ".");
    };
    if (const PL* file = value.get("File"); file && file->isString()) {
        // Only one plain name inside the package's "Graphics" folder.
        std::optional<std::string> name = platform::FolderMember::plainComponent(file->asString());
        if (!name) {
            VQMessageCenter::addMessage("The picture file name \"" + file->asString() + "\" was refused.");
            return;
        }
        readNamedFile("Graphics/" + *name, "Graphics/" + *name);
        return;
    }
    std::optional<Picture> picture;
    std::string why = "it is damaged";
    if (const PL* bitmap = value.get("Data - Bitmap")) {
        if (auto bytes = unarchivedImageData(*bitmap)) picture = readPicture(*bytes, "", why);
    } else if (const PL* graphic = value.get("Data - Graphic")) {
        if (graphic->isDictionary()) {
            PL form = PL::dictionary();
            // readDrawingForm refuses a form without "Size", so a missing "Graphic Size" goes in
            // as 0 by 0 rather than losing the drawing.
            form.set("Size", PL::string(KRGeometryText::sizeText(statedSize.value_or(_Point2D{0, 0}))));
            form.set("Graphic", *graphic);
            picture = readDrawingForm(form);
        }
    } else if (const PL* pdf = value.get("Data - PDF")) {
        if (auto bytes = unarchivedImageData(*pdf)) picture = readPicture(*bytes, "", why);
    } else if (const PL* stored = value.get("Stored File"); stored && stored->isString()) {
        readNamedFile(stored->asString(), stored->asString());
        return;
    } else {
        return;
    }
    if (!picture) {
        VQMessageCenter::addMessage("A stored picture was not read: " + why + ".");
        return;
    }
    // No data is kept: the single-file writer makes it when needed.
    picture->data.clear();
    // Only a drawing takes the stated size; a bitmap or PDF keeps the one measured from its own
    // content.
    if (statedSize && picture->drawing) picture->size = *statedSize;
    takePicture(std::move(*picture));
}

// Reads what propertyListForDataFile writes. Without a data file the value is taken to be in the
// other form.
void KRImageInputController::setFromPropertyListDataFile(const PL& value, VQDataStorage* file) {
    if (!file) {
        setFromPropertyList(value);
        return;
    }
    if (!value.isDictionary()) return;
    clearPicture();
    readCropAndAnchors(value);
    const PL* named = value.get("As Bitmap");
    if (!named) named = value.get("As PDF");
    const PL* graphic = value.get("As Graphic");
    const PL* block = named ? named : graphic;
    if (!block || !block->isString()) return;
    std::optional<VQData> data = file->readDataBlock(block->asString());
    std::optional<Picture> picture;
    std::string why = "its data block is missing";
    if (data && named) {
        picture = readPicture(data->bytes, "", why);
    } else if (data) {
        why = "it is not a readable drawing";
        if (std::optional<PL> description = platform::PropertyListCodec::fromData(data->bytes))
            if (VQDrawingGroup::Ptr drawing = VQDrawingGroup::createFromQXG(*description)) {
                Picture p;
                p.drawing = drawing;
                VQRect box = drawing->boundingRectangle();
                // Without a valid "Size" the natural size reaches from the origin to the far edges
                // of the bounds: a box at x 5 with width 100 gives 105.
                p.size = naturalSizeFrom(value.get("Size")).value_or(_Point2D{box.x + box.width, box.y + box.height});
                // Keeping the block's bytes gives a later save the same key without encoding the
                // drawing again.
                p.data = data->bytes;
                picture = std::move(p);
            }
    }
    if (!picture) {
        VQMessageCenter::addMessage("The picture \"" + block->asString() + "\" was not read: " + why + ".");
        return;
    }
    takePicture(std::move(*picture));
}
