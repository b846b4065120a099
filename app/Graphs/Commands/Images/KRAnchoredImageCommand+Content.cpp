// The image content of the anchored image command: its fields, the file
// loader, bitmaps handed over, the stored file that backs the content, and
// the quarter turns.
#include <algorithm>
#include <cctype>
#include <fstream>

#include "app/Graphs/Commands/Images/KRAnchoredImageCommand.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "platform/Digest/Digest.h"
#include "platform/Digest/UUID.h"
#include "platform/GraphicsContext/GraphicsPDFDocument.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/UI/Application.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/0D/FileName/VQContainerFileName.h"

namespace fs = std::filesystem;

namespace {
// Gives the extension without its dot and in lower case: "Photo.PNG" gives "png", and a name
// without an extension gives an empty string. The lambda takes an unsigned char because tolower is
// undefined for negative values, which bytes above 127 can be in a plain char.
std::string lowercaseExtension(const fs::path& path) {
    std::string ext = path.extension().string();
    if (!ext.empty()) ext.erase(0, 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

// A stream that failed to open or write keeps its error state, so one test at the end covers every
// step. The close comes before the test because the last buffered bytes are written there and can
// still fail.
bool writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return out.good();
}
}  // namespace

// Must run before new content is set: takeContent fills only the fields of its own kind, and
// makeSureStoredFileExists returns at once while storedFile_ is set, so an old file would go on
// backing the new picture. The hash goes too, since it is recomputed only when empty.
void KRAnchoredImageCommand::clearImages() {
    asPDF_.reset();
    asBitmap_.reset();
    asBitmapData_Image_.reset();
    asBitmapData_Image_sha_.clear();
    asBitmapData_BitmapRep_.reset();
    asGraphic_.reset();
    storedFile_.reset();
    cacheFileUUID_.clear();
    clipboardContentFile_.reset();
    bookmarkForStoredFile_.reset();
    bookmarkForClipboardContent_.reset();
}

// Computed on first use and kept until clearImages. Without encoded image data the result stays
// empty.
const std::string& KRAnchoredImageCommand::asBitmapDataImageSha() {
    if (asBitmapData_Image_sha_.empty() && asBitmapData_Image_)
        asBitmapData_Image_sha_ = platform::Digest::sha256Hex(asBitmapData_Image_->data(), asBitmapData_Image_->size());
    return asBitmapData_Image_sha_;
}

// Takes one kind only, in the order PDF, bitmap, drawing. It doesn't clear the other kinds, so the
// caller must have done so.
void KRAnchoredImageCommand::takeContent(Picture picture) {
    if (picture.pdf) {
        asPDF_ = std::move(picture.pdf);
    } else if (picture.bitmap) {
        asBitmap_ = std::move(picture.bitmap);
        // The encoded bytes are kept beside the decoded bitmap, so that makeSureStoredFileExists
        // can write them as they are instead of encoding a TIFF.
        if (!picture.data.empty()) asBitmapData_Image_ = std::move(picture.data);
    } else if (picture.drawing) {
        asGraphic_ = std::move(picture.drawing);
    }
    graphicSizeFromFile_ = hasImageContent() ? picture.size : _Point2D{0, 0};
}

void KRAnchoredImageCommand::loadContentFile(const fs::path& path) {
    graphicSizeFromFile_ = {0, 0};
    std::string why;
    std::optional<Bytes> bytes = KRImageInputController::readFile(path, why);
    // An unreadable file leaves no content, without a message.
    if (!bytes) return;
    const std::string extension = lowercaseExtension(path);
    std::optional<Picture> picture = KRImageInputController::readPicture(*bytes, extension, why);
    if (!picture) {
        // A drawing file that can't be read stays without content silently; any other extension
        // gets the message.
        if (extension != "qxg")
            VQMessageCenter::addMessageLongVersion("Unsupported file format",
                                                    "The file " + path.string() + " has a format that is not supported.");
        return;
    }
    takeContent(std::move(*picture));
}

// The finished drawings are matched by scale and rectangles, not by content, so they have to be
// dropped here or the old picture would be shown again.
void KRAnchoredImageCommand::contentChanged() {
    needToUpdateDrawingView();
    updateImageWell();
    clearCachedDrawing();
    thisControllerChanged();
    KRDrawingCommand::entryChanged(this);
}

// No path means remove the image. The copy is made before anything else changes, so a failed copy
// leaves the present content and the undo steps as they were.
void KRAnchoredImageCommand::setImageFromFile(const std::optional<fs::path>& path) {
    std::shared_ptr<VQContainerFileName> copy;
    if (path) {
        const std::string extension = lowercaseExtension(*path);
        // The content is always a copy of its own, so undo and later saves
        // never depend on the user's file staying where it was.
        const std::string name = extension.empty() ? VQContainerFileName::checkOutTemporaryName()
                                                   : VQContainerFileName::checkOutTemporaryNameWithExtension(extension);
        std::error_code error;
        if (!fs::copy_file(*path, name, fs::copy_options::overwrite_existing, error)) {
            VQContainerFileName::stoppedUsingTemporaryFile(name);
            platform::Application::beep();
            return;
        }
        copy = VQContainerFileName::createWithTemporaryFile(name);
    }
    // Has to come before clearImages, because it may need to write the content still in memory to
    // a file.
    fileUndoForCurrentImage();
    clearImages();
    hideMovieTime_ = true;
    graphicSizeFromFile_ = {0, 0};
    if (copy) {
        // Set even if the loading below fails: the file then still backs the command and can be
        // named by the next undo step.
        storedFile_ = copy;
        cacheFileUUID_ = platform::makeUUIDString();
        loadContentFile(copy->fileName());
    }
    contentChanged();
}

// A null bitmap leaves the command empty. No file is written here; makeSureStoredFileExists does
// that when one is needed.
void KRAnchoredImageCommand::setImageFromBitmap(const std::shared_ptr<const platform::BitmapImage>& bitmap) {
    fileUndoForCurrentImage();
    clearImages();
    hideMovieTime_ = true;
    asBitmap_ = bitmap;
    graphicSizeFromFile_ = bitmap ? _Point2D{bitmap->pointWidth(), bitmap->pointHeight()} : _Point2D{0, 0};
    contentChanged();
}

// Writes the content in memory to a temporary file unless one already backs it. If there is
// nothing to write or the writing fails, storedFile_ stays null, and callers have to test it.
void KRAnchoredImageCommand::makeSureStoredFileExists() {
    if (storedFile_ || !hasImageContent()) return;
    bookmarkForStoredFile_.reset();
    std::string extension;
    std::optional<Bytes> bytes;
    if (asPDF_) {
        extension = "pdf";
        bytes = asPDF_->data();
    } else if (asGraphic_) {
        extension = "qxg";
        if (std::optional<platform::PropertyList> form = KRImageInputController::drawingFileForm(*asGraphic_, graphicSizeFromFile_))
            bytes = platform::PropertyListCodec::toBinary(*form);
    } else if (asBitmapData_Image_) {
        // Tested before the decoded bitmap, since both are set when a bitmap came with its encoded
        // bytes.
        extension = "bitmapData";
        bytes = asBitmapData_Image_;
    } else if (asBitmap_) {
        extension = "tiff";
        bytes = platform::ImageIO::encodeTIFF(*asBitmap_, platform::ImageIO::TIFFCompression::LZW);
    }
    cacheFileUUID_ = platform::makeUUIDString();
    if (!bytes || bytes->empty()) return;
    const std::string name = VQContainerFileName::checkOutTemporaryNameWithExtension(extension);
    if (!writeBytes(name, *bytes)) {
        VQContainerFileName::stoppedUsingTemporaryFile(name);
        return;
    }
    storedFile_ = VQContainerFileName::createWithTemporaryFile(name);
}

// Rotation tags run from 1 to 4, so the sum is done from 0 to 3 and shifted back. The second
// modulo is for negative turns, where % keeps the sign: from 1, one turn back gives -1, then 3,
// then tag 4.
void KRAnchoredImageCommand::rotateBy(int quarterTurns, bool recordUndo) {
    const int32_t current = tag("Rotation");
    const int32_t next = ((current - 1 + quarterTurns) % 4 + 4) % 4 + 1;
    menu("Rotation").setTagRecordUndo(next, recordUndo);
}

// The undo step holds only the file's name. retiredFiles_ keeps the file object alive and is the
// list performOperation checks the name against. An empty argument stands for no image.
void KRAnchoredImageCommand::fileUndoForCurrentImage() {
    makeSureStoredFileExists();
    if (storedFile_) {
        retiredFiles_.push_back(storedFile_);
        recordUndoFor(*this, "setImageFromFile", platform::PropertyList::string(storedFile_->fileName()));
    } else {
        recordUndoFor(*this, "setImageFromFile", platform::PropertyList());
    }
}

bool KRAnchoredImageCommand::answersOperation(const std::string& operation) const {
    return operation == "setImageFromFile" || KRDrawingCommand::answersOperation(operation);
}

bool KRAnchoredImageCommand::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    if (operation != "setImageFromFile") return KRDrawingCommand::performOperation(operation, argument);
    // Only the command's own stored files are named by its undo steps.
    if (argument.isString()) {
        for (const auto& file : retiredFiles_)
            if (file && file->fileName() == argument.asString()) {
                // Records the opposite step itself, which makes redo work. It also appends to
                // retiredFiles_, the list being walked, so the loop must be left right after the
                // call.
                setImageFromFile(fs::path(argument.asString()));
                return true;
            }
        return false;
    }
    setImageFromFile(std::nullopt);
    return true;
}
