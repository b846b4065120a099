#pragma once
// One picture setting: a bitmap, a PDF page or a vector drawing, with its
// natural size, a crop rectangle (fractions of the natural size, origin at
// the lower left; {0, 0, 1, 1} is no crop) and two anchors (fractions 0 to 1
// from the lower left). The owner gets the picture as a drawing placed in a
// rectangle with the crop applied.
//
// Pictures come from files and property lists. Bitmaps decode through
// platform/ImageIO (PNG, TIFF, JPEG; its pixel limit checked before
// allocation), PDFs through poppler, drawings from their "qxg" description.
// A picture that cannot be read gives a message and leaves the previous one.
//
// Saved forms, by the save information:
//   none (in memory)        "Stored File": the path of the picture's file,
//                           and the self-contained keys (commands write this
//                           form into documents)
//   {"For a Dictionary"}    "Graphic Size", and "Data - Bitmap" / "Data -
//                           PDF" (sequential archives) or "Data - Graphic"
//   a data file             "As Bitmap" / "As PDF" / "As Graphic" (+ "Size"):
//                           the SHA-256 of the data block holding it
//   a package               "File": "Graphic %d" in the folder "Graphics"
// all with "Crop" (unless no crop), "X Anchor" and "Y Anchor" (unless 0).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/InputControllers/KRInputController.h"
#include "shared/Classes/VQRect.h"
#include "shared/Quartz/VQDrawingGroup.h"

namespace platform {
class BitmapImage;
class GraphicsPDFDocument;
}  // namespace platform
class VQContainerFileName;

// What a package save shares among its pictures: the package folder, whether
// "Graphics" was made in this save, the next file number, the folders made.
struct KRImagePackageSave {
    std::filesystem::path wrapper;
    bool graphicsCreated = false;
    int64_t nextGraphicsNumber = 1;
    std::vector<std::string> createdDictionaries;
};

class KRImageInputController : public KRInputController {
public:
    using Ptr = std::shared_ptr<KRImageInputController>;
    using Bytes = std::vector<uint8_t>;
    enum class Kind { None, Bitmap, PDF, Drawing };
    // Files above this size are not read as pictures.
    static constexpr uint64_t kLargestPictureFile = uint64_t(1) << 30;

    KRImageInputController() = default;
    std::string className() const override { return "KRImageInputController"; }

    // ---- Read by owners ----
    Kind kind() const;
    bool hasPicture() const { return kind() != Kind::None; }
    // The cropped size; (0, 0) with no picture.
    _Point2D graphicSize() const;
    _Point2D uncroppedGraphicSize() const { return size_; }
    const VQRect& croppingRectangle() const { return crop_; }
    double xAnchor() const { return xAnchor_; }
    double yAnchor() const { return yAnchor_; }
    // The picture filling the rectangle with the crop applied; none without one.
    VQDrawingBasic::Ptr imageInside(const VQRect& rect) const;
    // The whole picture stretched into the rectangle.
    VQDrawingBasic::Ptr imageInsideUncropped(const VQRect& rect) const;
    // The kept data and its SHA-256 (64 lowercase hex digits).
    const Bytes& imageData() const { return data_; }
    const std::string& imageSha() const { return sha_; }
    std::optional<std::filesystem::path> storedFile() const;
    bool propertyUsesDataFile() const override { return true; }

    // ---- Setting the picture ----
    // From a file (none clears), recording an undo step that restores the
    // previous picture. False, with a message and nothing changed, for a
    // file that cannot be copied or read.
    bool setImageFromFile(const std::optional<std::filesystem::path>& path);
    // A drawing {"Size", "Graphic"} (none clears); false when it is not one.
    bool setImage(const std::optional<platform::PropertyList>& value);
    void deleteImage() { setImageFromFile(std::nullopt); }
    // Crop and anchors, clamped as when read.
    void setCroppingRect(const VQRect& crop);
    void setXAnchorValue(double x);
    void setYAnchorValue(double y);

    // ---- Saving and reading ----
    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    // The single-file form: the picture's data written once into the file.
    platform::PropertyList propertyListForDataFile(VQDataStorage& file);
    // The package form; a picture that cannot be placed fails the save
    // with the reason in `failure`.
    std::optional<platform::PropertyList> propertyListForPackage(KRImagePackageSave& save, std::string& failure);
    // The package's folder is the document's path, given by the owner.
    void setPackagePath(std::optional<std::filesystem::path> path) { packagePath_ = std::move(path); }
    void setFromPropertyList(const platform::PropertyList& value) override;
    void setFromPropertyListDataFile(const platform::PropertyList& value, VQDataStorage* file) override;

    // Undo: "setImageFromFile" with the path (or none) of the earlier picture.
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

    // The "qxg" file form of a drawing: {"Size": "{w, h}", "Graphic": description}.
    static std::optional<platform::PropertyList> drawingFileForm(const VQDrawingGroup& drawing, _Point2D size);

    // ---- Reading pictures (the anchored image command reads its content the same way) ----
    struct Picture {
        std::shared_ptr<const platform::BitmapImage> bitmap;
        std::shared_ptr<const platform::GraphicsPDFDocument> pdf;
        VQDrawingGroup::Ptr drawing;
        _Point2D size{0, 0};
        Bytes data;  // the bytes it was read from; empty when none are kept
    };
    // Reads bytes as a picture: "qxg" by extension or content, PDF, or a
    // bitmap; none, with the reason, for what cannot be read.
    static std::optional<Picture> readPicture(const Bytes& bytes, const std::string& extension, std::string& why);
    static std::optional<Picture> readDrawingForm(const platform::PropertyList& form);
    // A stored size text with two finite numbers of 0 or more.
    static std::optional<_Point2D> naturalSizeFrom(const platform::PropertyList* value);
    static std::optional<Bytes> readFile(const std::filesystem::path& path, std::string& why);

private:
    void takePicture(Picture picture);
    void clearPicture();
    void readCropAndAnchors(const platform::PropertyList& value);
    void writeCropAndAnchors(platform::PropertyList& out) const;
    // The picture's data, made when none is kept: TIFF (LZW) for a bitmap,
    // the PDF bytes, the binary property list of a drawing's description.
    const Bytes& ensureData();
    // Makes the stored file from the picture when there is none.
    bool makeSureStoredFileExists();
    bool takeFileOver(const std::filesystem::path& path);
    std::string extensionForPicture() const;

    std::shared_ptr<const platform::BitmapImage> bitmap_;
    std::shared_ptr<const platform::GraphicsPDFDocument> pdf_;
    VQDrawingGroup::Ptr drawing_;
    _Point2D size_{0, 0};
    VQRect crop_{0, 0, 1, 1};
    double xAnchor_ = 0, yAnchor_ = 0;
    Bytes data_;
    std::string sha_;
    std::shared_ptr<VQContainerFileName> storedFile_;
    // Stored files of earlier pictures, which undo steps name: kept while the input lives.
    std::vector<std::shared_ptr<VQContainerFileName>> retiredFiles_;
    std::optional<std::filesystem::path> packagePath_;
};
