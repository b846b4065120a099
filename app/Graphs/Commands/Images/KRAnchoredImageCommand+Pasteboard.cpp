// Content from and to the pasteboard: a paste takes the first flavour it
// knows ("QXGraphicPboardType", PDF, TIFF, PNG) and keeps every flavour of
// the paste in a clipboard content file, so a copy gives them all back. The
// drawing flavour is read only as a sequential archive of known classes.
#include <charconv>
#include <cmath>
#include <limits>

#include "app/Graphs/Commands/Images/KRAnchoredImageCommand.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/Digest/Digest.h"
#include "platform/GraphicsContext/GraphicsPDFDocument.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/UI/Application.h"
#include "platform/Workspace/Workspace.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/0D/FileName/VQContainerFileName.h"

using PL = platform::PropertyList;

// Reads the point stored beside a copied drawing and makes it the image's anchor. Everything is
// checked before the first setting changes, so a missing or damaged entry leaves the alignment as
// it was.
void KRAnchoredImageCommand::setAlignmentFromHotspot(const platform::Pasteboard& pasteboard, bool recordUndo) {
    std::optional<std::vector<uint8_t>> bytes = pasteboard.dataForType(KRDrawingView::kHotspotType);
    std::optional<PL> hotspot = bytes ? platform::PropertyListCodec::fromData(*bytes) : std::nullopt;
    if (!hotspot || !hotspot->isDictionary()) return;
    const PL* x = hotspot->get("X");
    const PL* y = hotspot->get("Y");
    // Both coordinates are required; one alone changes nothing.
    if (!x || !y || !x->isNumber() || !y->isNumber()) return;
    const double X = x->asReal(), Y = y->asReal();
    if (!std::isfinite(X) || !std::isfinite(Y)) return;
    // Tag 10 is the "At the anchor" entry of both alignment menus. A menu that already has it is
    // left alone, so no needless undo is recorded.
    for (const char* key : {"X Alignment", "Y Alignment"})
        if (tag(key) != 10) menu(key).setTagRecordUndo(10, recordUndo);
    auto text = [](double v) {
        char buffer[32];
        // to_chars writes the shortest text that reads back as the same double, whatever the
        // locale. It adds no terminating zero, so the string is cut at r.ptr; 32 characters are
        // enough for any double.
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
        return std::string(buffer, r.ptr);
    };
    number("X Anchor").setNumberStringRecordUndo(text(X), recordUndo);
    number("Y Anchor").setNumberStringRecordUndo(text(Y), recordUndo);
}

void KRAnchoredImageCommand::setGraphicFromClipboardRecordUndo(bool recordUndo) {
    auto pasteboard = platform::Pasteboard::generalPasteboard();
    // Undo has to be filed while the old image is still there, before clearImages drops it.
    if (recordUndo) fileUndoForCurrentImage();
    clearImages();
    graphicSizeFromFile_ = {0, 0};
    hideMovieTime_ = true;
    if (auto drawingBytes = pasteboard->dataForType(KRDrawingView::kGraphicType)) {
        // Filled in only when the drawing data carries a size of its own; otherwise the size is
        // worked out from the frame below.
        std::optional<_Point2D> size;
        VQDrawingGroup::Ptr drawing = VQDrawingGroup::createFromPasteboardData(*drawingBytes, &size);
        if (!drawing) return;
        asGraphic_ = drawing;
        if (size) {
            graphicSizeFromFile_ = *size;
        } else {
            // From the origin to the far corner of the frame (the bounding box without one).
            VQRect frame = drawing->groupFrame();
            if (frame.width == 0) frame = drawing->boundingRectangle();
            // A frame at x = 10 with width 100 gives a width of 110, so the space between the
            // origin and the drawing counts as part of the picture.
            graphicSizeFromFile_ = {frame.x + frame.width, frame.y + frame.height};
        }
        setAlignmentFromHotspot(*pasteboard, recordUndo);
    } else if (auto pdf = pasteboard->dataForType(KRDrawingView::kPDFType)) {
        asPDF_ = platform::GraphicsPDFDocument::fromData(*pdf);
        if (asPDF_) {
            const platform::GraphicsRect page = asPDF_->pageBounds(0);
            graphicSizeFromFile_ = {page.width, page.height};
        }
    } else {
        std::optional<std::vector<uint8_t>> bytes = pasteboard->dataForType(KRDrawingView::kTIFFType);
        // PNG is asked for only when there is no TIFF. Both end up as a decoded bitmap with its
        // source bytes kept beside it.
        if (!bytes) bytes = pasteboard->dataForType(kPNGPasteboardType);
        if (bytes) {
            asBitmap_ = platform::ImageIO::decode(*bytes);
            if (asBitmap_) {
                // The bytes are moved only after decoding has succeeded, because decode still
                // reads them.
                asBitmapData_BitmapRep_ = std::move(*bytes);
                // The size is in points, so a bitmap of high resolution isn't taken for a larger
                // picture.
                graphicSizeFromFile_ = {asBitmap_->pointWidth(), asBitmap_->pointHeight()};
            }
        }
    }
    saveClipboardToFile(*pasteboard);
    // Tag 1 is no rotation. New content starts unturned, which also lets copyImage use the cached
    // flavours.
    menu("Rotation").setTagRecordUndo(1, recordUndo);
    if (hasImageContent()) contentChanged();
}

void KRAnchoredImageCommand::saveClipboardToFile(const platform::Pasteboard& pasteboard) {
    PL entries = PL::dictionary();
    // Holds only flavours stored with their own bytes, so each reference written below leads
    // straight to data.
    std::vector<std::pair<std::string, std::string>> digests;  // flavour, SHA-256
    for (const std::string& type : pasteboard.types()) {
        std::optional<std::vector<uint8_t>> bytes = pasteboard.dataForType(type);
        if (!bytes) continue;
        // The same bytes often appear under several flavours, and the digest lets them be stored
        // once.
        const std::string digest = platform::Digest::sha256Hex(bytes->data(), bytes->size());
        std::optional<std::string> earlier;
        for (const auto& [flavour, d] : digests)
            if (d == digest) earlier = flavour;
        // If flavours A and B have equal bytes, A is stored as "Data" and B as "Key" naming A. The
        // bytes are moved only in the "Data" case, after their digest has been taken.
        entries.set(type, earlier ? PL::dictionary({{"Key", PL::string(*earlier)}})
                                  : PL::dictionary({{"Data", PL::data(std::move(*bytes))}}));
        if (!earlier) digests.emplace_back(type, digest);
    }
    // The file of the earlier content goes even when nothing new can be saved, so a copy can't
    // bring back flavours of a replaced image.
    clipboardContentFile_.reset();
    if (entries.size() == 0) return;
    const std::string name = VQContainerFileName::checkOutTemporaryNameWithExtension("plist");
    if (!platform::PropertyListCodec::writeFile(name, entries, platform::PropertyListCodec::Format::Binary)) {
        // The name was checked out before writing, so a failed write has to hand it back.
        VQContainerFileName::stoppedUsingTemporaryFile(name);
        return;
    }
    clipboardContentFile_ = VQContainerFileName::createWithTemporaryFile(name);
}

// Needs clipboardContentFile_ to be set, which copyImage tests first. A false result lets the
// caller go on to make the flavours from the image itself.
bool KRAnchoredImageCommand::copyClipboardContentFile() {
    std::optional<PL> kept = platform::PropertyListCodec::readFile(clipboardContentFile_->fileName());
    if (!kept || !kept->isDictionary()) {
        VQMessageCenter::seriousErrorMessage("Could not read the cached clipboard");
        return false;
    }
    // Every flavour is collected before the pasteboard is touched, so one bad entry leaves what is
    // on it unchanged.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> flavours;
    for (const auto& [type, value] : kept->entries()) {
        const PL* entry = &value;
        // "Key" points at an earlier flavour with the same bytes; a loop ends after 100 steps.
        for (int step = 0; entry && entry->isDictionary() && entry->get("Key") && step < 100; ++step) {
            const PL* key = entry->get("Key");
            // A reference to a flavour that isn't in the file gives null, which ends the loop and
            // makes the copy fail below.
            entry = key->isString() ? kept->get(key->asString()) : nullptr;
        }
        const PL* data = entry && entry->isDictionary() ? entry->get("Data") : nullptr;
        if (!data || !data->isData()) return false;
        flavours.emplace_back(type, data->asData());
    }
    auto pasteboard = platform::Pasteboard::generalPasteboard();
    std::vector<std::string> types;
    for (const auto& f : flavours) types.push_back(f.first);
    // The types are declared together before any data is set, in the usual order for a pasteboard.
    pasteboard->declareTypes(types);
    // The bytes can be moved out here because the type names were copied beforehand.
    for (auto& [type, bytes] : flavours) pasteboard->setDataForType(std::move(bytes), type);
    return true;
}

bool KRAnchoredImageCommand::copyImage() {
    const _Point2D size = graphicSizeAfterRotation();
    // Shared by the turned image and the drawing content. It draws the image uncropped at its size
    // after rotation.
    auto drawingCopy = [&]() {
        auto group = VQDrawingGroup::create();
        if (auto image = imageInsideUncropped(VQRect{0, 0, size.x, size.y}, nullptr)) group->addObject(image);
        group->setGroupFrame(VQRect{0, 0, size.x, size.y});
        // There is no point to pass on here; setAlignmentFromHotspot likewise ignores coordinates
        // that aren't finite.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return KRDrawingView::copyDrawingGroupWithHotspot(group, {nan, nan});
    };
    // A turned image is drawn as it shows; the cached flavours hold it unturned.
    if (tag("Rotation") != 1) return hasImageContent() && drawingCopy();
    // The kept flavours come first because they give back what was pasted. If they can't be read,
    // the copy goes on with the content held in memory.
    if (clipboardContentFile_ && copyClipboardContentFile()) return true;
    auto pasteboard = platform::Pasteboard::generalPasteboard();
    if (asBitmap_) {
        auto tiff = platform::ImageIO::encodeTIFF(*asBitmap_, platform::ImageIO::TIFFCompression::LZW);
        // Encoding happens before the types are declared, so a failure leaves the pasteboard as it
        // was.
        if (!tiff) return false;
        pasteboard->declareTypes({KRDrawingView::kTIFFType});
        return pasteboard->setDataForType(std::move(*tiff), KRDrawingView::kTIFFType);
    }
    if (asPDF_) {
        pasteboard->declareTypes({KRDrawingView::kPDFType});
        return pasteboard->setDataForType(asPDF_->data(), KRDrawingView::kPDFType);
    }
    if (asGraphic_) return drawingCopy();
    platform::Application::beep();
    return false;
}

// The new picture is read completely before the old one is given up, so a paste that can't be read
// only beeps and changes nothing.
bool KRAnchoredImageCommand::setImageFromPasteboard(const platform::Pasteboard& pasteboard) {
    std::optional<std::vector<uint8_t>> bytes = pasteboard.dataForType(KRDrawingView::kPDFType);
    // TIFF is tried only when there is no PDF; the drawing flavour isn't looked at here.
    if (!bytes) bytes = pasteboard.dataForType(KRDrawingView::kTIFFType);
    std::string why;
    std::optional<Picture> picture = bytes ? KRImageInputController::readPicture(*bytes, "", why) : std::nullopt;
    if (!picture || !(picture->pdf || picture->bitmap)) {
        platform::Application::beep();
        return false;
    }
    // The order matters: undo needs the old image, and clearing has to come before the new content
    // is taken in.
    fileUndoForCurrentImage();
    clearImages();
    hideMovieTime_ = true;
    saveClipboardToFile(pasteboard);
    // The picture is moved away here and mustn't be used afterwards.
    takeContent(std::move(*picture));
    contentChanged();
    return true;
}

bool KRAnchoredImageCommand::goToLink() {
    const std::string& link = text("QR Text").stringValue();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It minds case, and a link with its scheme in capitals gets the alert instead.
    if (link.rfind("http://", 0) == 0 || link.rfind("https://", 0) == 0) return platform::Workspace::openURL(link);
    KRFloatingAlert::createAlertWithStringForView("Is not a web link - needs to start with http or https", nullptr);
    return false;
}
