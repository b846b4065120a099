// The export settings and the writers they choose.
#include "app/Document/KRExportAccessory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "app/Shell/KRBatchExport.h"
#include "app/Views/KRDrawingView.h"
#include "app/Views/KRGraphExporter.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/Settings/Settings.h"
#include "platform/Text/AsciiCase.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

bool isBitmapTag(int tag) { return tag == 4 || tag == 5 || tag == 6 || tag == 7 || tag == 9 || tag == 11 || tag == 12; }

// Stands in as the delegate of a drawing that is already made: asked for a
// bitmap at a scale, it answers the drawing magnified by that scale.
class KRFixedDrawing : public KRDrawingViewDelegate {
public:
    explicit KRFixedDrawing(VQDrawingGroup::Ptr drawing) : drawing_(std::move(drawing)) {}
    std::optional<VQDrawingGroup::Ptr> createGraphic(KRSize, double scale, bool, const PropertyList*, PropertyList*,
                                                     VQRect*) override {
        return scale == 1 ? drawing_ : drawing_->magnifyBy(scale);
    }

private:
    VQDrawingGroup::Ptr drawing_;
};

void appendLittleEndian(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

}  // namespace

KRExportAccessory::KRExportAccessory() {
    using platform::Settings;
    if (auto format = Settings::value(kFormatKey); format && std::holds_alternative<double>(*format) &&
                                                   std::get<double>(*format) > 0)
        format_ = int(std::get<double>(*format));
    if (auto quality = Settings::value(kQualityKey); quality && std::holds_alternative<double>(*quality))
        quality_ = std::get<double>(*quality);
    if (auto dpi = Settings::value(kDPIKey); dpi && std::holds_alternative<std::string>(*dpi))
        dpi_ = std::get<std::string>(*dpi);
    if (auto alpha = Settings::value(kPDFAlphaKey); alpha && std::holds_alternative<bool>(*alpha))
        pdfAlpha_ = std::get<bool>(*alpha);
    if (auto grey = Settings::value(kGreyKey); grey && std::holds_alternative<bool>(*grey))
        grey_ = std::get<bool>(*grey);
    setFileType();
}

double KRExportAccessory::scaleValue() const { return KRScaleFromDPI(dpi_, 2); }

std::string KRExportAccessory::endingForTag(int tag) {
    static const std::map<int, std::string> endings{{2, "eps"},  {3, "qxg"},  {4, "png"},  {5, "tiff"},
                                                    {6, "tiff"}, {7, "jpg"},  {8, "svg"},  {9, "png"},
                                                    {10, "eps"}, {11, "jp2"}, {12, "jp2"}};
    auto it = endings.find(tag);
    return it == endings.end() ? "pdf" : it->second;
}

std::optional<int> KRExportAccessory::tagForExtension(const std::string& extension) {
    static const std::map<std::string, int> tags{{"pdf", 1}, {"eps", 2}, {"qxg", 3}, {"png", 9},
                                                 {"tiff", 6}, {"jpg", 7}, {"svg", 8}, {"jp2", 11}};
    auto it = tags.find(platform::asciiLowercase(extension));
    if (it == tags.end()) return std::nullopt;
    return it->second;
}

void KRExportAccessory::setFileType() {
    qualityVisible_ = format_ == 7 || format_ == 11 || format_ == 12;
    if (isBitmapTag(format_))
        tab_ = 0;
    else if ((format_ == 2 || format_ == 10) && drawing_ && drawing_->containsTransparency())
        tab_ = 1;
    else
        tab_ = 3;
    allowedTypes_ = {endingForTag(format_ >= 1 && format_ <= 12 ? format_ : 1)};
}

void KRExportAccessory::setPanel(bool attached) {
    panel_ = attached;
    if (attached) return;
    using platform::Settings;
    Settings::setNumber(kFormatKey, format_);
    Settings::setNumber(kQualityKey, quality_);
    Settings::setString(kDPIKey, dpi_);
    Settings::setBool(kPDFAlphaKey, pdfAlpha_);
    Settings::setBool(kGreyKey, grey_);
}

bool KRExportAccessory::exportGraphicSizeToFile(const VQDrawingGroup::Ptr& drawing, KRSize size,
                                                const Path& path) const {
    if (!drawing) return false;
    if (format_ == 1) return KRGraphExporter::writeFile(path, KRGraphExporter::pageData(drawing, size, false));
    if (format_ == 8) {
        VQDrawingGroup::Ptr plain = drawing->stripHighQuality();
        if (plain) plain = plain->removeEmptyGroups();
        if (!plain) return false;
        const std::string text = plain->svgForm(size.width, size.height);
        return KRGraphExporter::writeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
    }
    if (format_ != 4 && format_ != 5 && format_ != 6 && format_ != 7 && format_ != 9) return false;
    KRFixedDrawing delegate(drawing);
    const bool transparent = format_ == 6 || format_ == 9;
    KRGraphExporter exporter({size, 1, transparent, drawing, &delegate});
    const double s = scaleValue();
    std::optional<std::vector<uint8_t>> bytes;
    switch (format_) {
        case 4:
        case 9: bytes = exporter.pngData(s, alias_, grey_, transparent); break;
        case 5:
        case 6: bytes = exporter.tiffData(s, alias_, grey_, transparent, true); break;
        default: bytes = exporter.jpegData(quality_, s, alias_, grey_); break;
    }
    return KRGraphExporter::writeFile(path, bytes);
}

bool KRExportAccessory::exportBitmapSizeToFile(const BitmapImage& bitmap, KRSize, const Path& path) const {
    std::shared_ptr<BitmapImage> image;
    if (grey_) {
        image = BitmapImage::create(bitmap.pixelsWide(), bitmap.pixelsHigh(), 8, 2, true,
                                    BitmapImage::ColorSpace::CalibratedWhite);
        if (!image || bitmap.samplesPerPixel() != 4 || bitmap.bitsPerSample() != 8) return false;
        for (int y = 0; y < bitmap.pixelsHigh(); ++y) {
            const uint8_t* in = bitmap.row(y);
            uint8_t* out = image->mutableRow(y);
            for (int x = 0; x < bitmap.pixelsWide(); ++x, in += 4, out += 2) {
                out[0] = uint8_t(std::lround(0.299 * in[0] + 0.587 * in[1] + 0.114 * in[2]));
                out[1] = in[3];
            }
        }
    }
    const BitmapImage& source = image ? *image : bitmap;
    std::optional<std::vector<uint8_t>> bytes;
    switch (format_) {
        case 4:
        case 9: bytes = ImageIO::encodePNG(source); break;
        case 5:
        case 6: bytes = ImageIO::encodeTIFF(source, ImageIO::TIFFCompression::LZW); break;
        case 7: bytes = ImageIO::encodeJPEG(source, quality_); break;
        default: return false;
    }
    return KRGraphExporter::writeFile(path, bytes);
}

bool KRExportAccessory::writeView(const KRDrawingView& view, int tag, const Path& path, bool greyWriters) const {
    const double s = scaleValue();
    const bool grey = greyWriters && grey_;
    switch (tag) {
        case 2: return view.saveEPSInto(path);
        case 3: return view.saveQXGInto(path);
        case 4: return view.savePNGIntoScaleAliasGrayScale(path, s, alias_, grey);
        case 5: return view.saveTIFFOpaqueIntoScaleAliasGrayScale(path, s, alias_, grey);
        case 6: return view.saveTIFFAlphaIntoScaleAliasGrayScale(path, s, alias_, grey);
        case 7: return view.saveJPGIntoQualityScaleAliasGrayScale(path, quality_, s, alias_, grey);
        case 8: return view.saveSVGInto(path);
        case 9: return view.savePNGWithAlphaIntoScaleAliasGrayScale(path, s, alias_, grey);
        case 10: return writeEPSWithPreview(view, path);
        case 11:
        case 12:
            return view.saveJPG2000IntoQualityScaleAlphaAliasGrayScale(path, quality_, s, tag == 12, alias_, grey_);
        default: return view.savePDFIntoAllowTransparency(path, pdfAlpha_);
    }
}

bool KRExportAccessory::writeEPSWithPreview(const KRDrawingView& view, const Path& path) {
    auto eps = view.epsDataForFile();
    if (!eps) return false;
    std::optional<std::vector<uint8_t>> tiff;
    if (auto preview = view.grayscaleImageAlias(1, true))
        tiff = ImageIO::encodeTIFF(*preview, ImageIO::TIFFCompression::LZW);
    if (!tiff) return KRGraphExporter::writeFile(path, eps);
    std::vector<uint8_t> file{0xC5, 0xD0, 0xD3, 0xC6};
    appendLittleEndian(file, 32);
    appendLittleEndian(file, uint32_t(eps->size()));
    appendLittleEndian(file, 0);
    appendLittleEndian(file, 0);
    appendLittleEndian(file, uint32_t(32 + eps->size()));
    appendLittleEndian(file, uint32_t(tiff->size()));
    appendLittleEndian(file, 0);
    file.insert(file.end(), eps->begin(), eps->end());
    file.insert(file.end(), tiff->begin(), tiff->end());
    if (KRGraphExporter::writeFile(path, file)) return true;
    VQMessageCenter::seriousErrorMessage("Could not open the file " + path.string());
    return false;
}
