// The export settings and the writers they choose.
#include "app/Document/KRExportAccessory.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "app/Foundation/Views/KRExportSize.h"
#include "app/Foundation/Views/KRExportFormats.h"
#include "app/Foundation/Views/KRGraphExporter.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/Settings/Settings.h"

namespace {

bool isBitmapTag(int tag) {
    const KRExportFormat* format = KRExportFormats::withTag(tag);
    return format && format->kind == KRExportKind::Bitmap;
}

// The ending of a known tag; empty for another.
std::string endingOf(int tag) {
    const KRExportFormat* format = KRExportFormats::withTag(tag);
    return format ? format->ending : "";
}

// The writers of a given drawing or bitmap encode PNG, TIFF (LZW, with or
// without transparency) and JPEG.
bool encodesBitmaps(const std::string& ending) { return ending == "png" || ending == "tiff" || ending == "jpg"; }

// Anything but "png" and "tiff" is encoded as JPEG, so callers check encodesBitmaps first. Quality
// matters only for JPEG.
std::optional<std::vector<uint8_t>> encoded(const platform::BitmapImage& image, const std::string& ending, double quality) {
    if (ending == "png") return platform::ImageIO::encodePNG(image);
    if (ending == "tiff") return platform::ImageIO::encodeTIFF(image, platform::ImageIO::TIFFCompression::LZW);
    return platform::ImageIO::encodeJPEG(image, quality);
}

// Stands in as the delegate of a drawing that is already made: asked for a
// bitmap at a scale, it answers the drawing magnified by that scale.
class KRFixedDrawing : public KRDrawingViewDelegate {
public:
    explicit KRFixedDrawing(VQDrawingGroup::Ptr drawing) : drawing_(std::move(drawing)) {}
    std::optional<VQDrawingGroup::Ptr> createGraphic(KRSize, double scale, bool, const platform::PropertyList*, platform::PropertyList*,
                                                     VQRect*) override {
        return scale == 1 ? drawing_ : drawing_->magnifyBy(scale);
    }

private:
    VQDrawingGroup::Ptr drawing_;
};

}  // namespace

// A setting is taken only when it is present with the expected type; otherwise the member's
// default from the class stays. Antialiasing and the size factor are not read, so they start at on
// and 1.
KRExportAccessory::KRExportAccessory() {
    if (auto format = platform::Settings::value(kFormatKey); format && std::holds_alternative<double>(*format) &&
                                                   std::get<double>(*format) > 0)
        format_ = int(std::get<double>(*format));
    if (auto quality = platform::Settings::value(kQualityKey); quality && std::holds_alternative<double>(*quality))
        quality_ = std::get<double>(*quality);
    if (auto dpi = platform::Settings::value(kDPIKey); dpi && std::holds_alternative<std::string>(*dpi))
        dpi_ = std::get<std::string>(*dpi);
    if (auto alpha = platform::Settings::value(kPDFAlphaKey); alpha && std::holds_alternative<bool>(*alpha))
        pdfAlpha_ = std::get<bool>(*alpha);
    if (auto grey = platform::Settings::value(kGreyKey); grey && std::holds_alternative<bool>(*grey))
        grey_ = std::get<bool>(*grey);
    // Comes last because the tab, the quality slider and the allowed type are derived from the
    // format just read.
    setFileType();
}

// "144" gives 144 / 72 = 2 pixels per point, the same value that unusable text falls back to.
double KRExportAccessory::scaleValue() const { return KRScaleFromDPI(dpi_, 2); }

namespace {
std::string points(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}
}  // namespace

// The test is written as a negated "all good" so that a NaN side, which fails every comparison, is
// reported too.
std::optional<std::string> KRExportAccessory::problemForSize(KRSize size) const {
    if (!(size.width > 0 && size.height > 0 && std::isfinite(size.width) && std::isfinite(size.height)))
        return "the graph has no size to export at (" + points(size.width) + " \u00D7 " + points(size.height) +
               " points)";
    if (!isBitmapTag(format_)) return std::nullopt;
    // Falls back to -1 where scaleValue falls back to 2, so unusable text is reported here instead
    // of being quietly exported at 144 dpi.
    const double scale = KRScaleFromDPI(dpi_, -1);
    if (!(scale > 0)) return "the resolution \u201C" + dpi_ + "\u201D is no number of dots per inch above 0";
    // Rounds up, so a partly covered pixel counts. At scale 2 a side of 16383 points gives 32766
    // pixels and passes; 16384 gives 32768 and is refused.
    const double wide = std::ceil(size.width * scale), high = std::ceil(size.height * scale);
    if (wide > kMaxBitmapSide || high > kMaxBitmapSide)
        return "at " + points(scale * 72) + " dpi the picture would be " + points(wide) + " \u00D7 " + points(high) +
               " pixels, and a bitmap has at most " + points(kMaxBitmapSide) +
               " pixels a side: choose a lower resolution or a smaller size";
    return std::nullopt;
}

// An unknown tag gives the PDF ending here, whereas endingOf gives an empty string.
std::string KRExportAccessory::endingForTag(int tag) { return KRExportFormats::withTagOrPDF(tag).ending; }

std::optional<int> KRExportAccessory::tagForExtension(const std::string& extension) {
    const KRExportFormat* format = KRExportFormats::chosenByEnding(extension);
    if (!format) return std::nullopt;
    return format->tag;
}

// Call it again after the format or the drawing changes: selectFormat and setGraphic do not, and
// the EPS tab depends on the drawing held at this moment.
void KRExportAccessory::setFileType() {
    const KRExportFormat* format = KRExportFormats::withTag(format_);
    qualityVisible_ = format && format->usesQuality;
    if (isBitmapTag(format_))
        tab_ = 0;
    else if (endingOf(format_) == "eps" && drawing_ && drawing_->containsTransparency())
        tab_ = 1;
    else
        tab_ = 3;
    allowedTypes_ = {endingForTag(format_)};
}

// Attaching only sets the flag; the choices are stored on detaching. Antialiasing and the size
// factor are left out and so last only as long as this object.
void KRExportAccessory::setPanel(bool attached) {
    panel_ = attached;
    if (attached) return;
    platform::Settings::setNumber(kFormatKey, format_);
    platform::Settings::setNumber(kQualityKey, quality_);
    platform::Settings::setString(kDPIKey, dpi_);
    platform::Settings::setBool(kPDFAlphaKey, pdfAlpha_);
    platform::Settings::setBool(kGreyKey, grey_);
}

// Uses endingOf, so an unknown tag returns false here instead of becoming a PDF. EPS, qxg and JPEG
// 2000 also end in false, at the encodesBitmaps test.
bool KRExportAccessory::exportGraphicSizeToFile(const VQDrawingGroup::Ptr& drawing, KRSize size,
                                                const Path& path) const {
    if (!drawing) return false;
    const std::string ending = endingOf(format_);
    if (ending == "pdf") return KRGraphExporter::writeFile(path, KRGraphExporter::pageData(drawing, size, false));
    if (ending == "svg") {
        VQDrawingGroup::Ptr plain = drawing->stripHighQuality();
        if (plain) plain = plain->removeEmptyGroups();
        if (!plain) return false;
        const std::string text = plain->svgForm(size.width, size.height);
        return KRGraphExporter::writeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
    }
    if (!encodesBitmaps(ending)) return false;
    // The source keeps a pointer to this local delegate, so it must outlive the exporter's call
    // below.
    KRFixedDrawing delegate(drawing);
    KRGraphExportSource source = KRGraphExportSource::ofGraph(&delegate, size, false);
    // The lookup cannot be null here: an unknown tag has an empty ending and was turned away
    // above.
    source.hideBackground = KRExportFormats::withTag(format_)->transparent;
    source.graphic = drawing;
    auto image = KRGraphExporter(source).bitmapImageRep(scaleValue(), alias_, grey_);
    return image && KRGraphExporter::writeFile(path, encoded(*image, ending, quality_));
}

// The bitmap's pixels are written as they are; neither the size argument nor the resolution
// setting rescales them.
bool KRExportAccessory::exportBitmapSizeToFile(const platform::BitmapImage& bitmap, KRSize, const Path& path) const {
    const std::string ending = endingOf(format_);
    if (!encodesBitmaps(ending)) return false;
    std::shared_ptr<platform::BitmapImage> image;
    if (grey_) {
        image = platform::BitmapImage::create(bitmap.pixelsWide(), bitmap.pixelsHigh(), 8, 2, true,
                                    platform::BitmapImage::ColorSpace::CalibratedWhite);
        // The loop below steps four bytes per pixel, so any layout other than four 8-bit samples
        // is refused before it is read.
        if (!image || bitmap.samplesPerPixel() != 4 || bitmap.bitsPerSample() != 8) return false;
        for (int y = 0; y < bitmap.pixelsHigh(); ++y) {
            const uint8_t* in = bitmap.row(y);
            uint8_t* out = image->mutableRow(y);
            for (int x = 0; x < bitmap.pixelsWide(); ++x, in += 4, out += 2) {
                // The weights add up to 1, so the result stays within 0 to 255: white stays 255
                // and pure red gives 0.299 × 255 = 76.245, stored as 76. Alpha is copied
                // unchanged.
                out[0] = uint8_t(std::lround(0.299 * in[0] + 0.587 * in[1] + 0.114 * in[2]));
                out[1] = in[3];
            }
        }
    }
    return KRGraphExporter::writeFile(path, encoded(image ? *image : bitmap, ending, quality_));
}

// Goes by the tag passed in, not by format_, because saveGraph may have taken another format from
// the file name.
bool KRExportAccessory::write(const KRGraphExporter& exporter, int tag, const Path& path, bool greyWriters) const {
    const KRExportFormat& format = KRExportFormats::withTagOrPDF(tag);
    KRExportSettings settings;
    settings.scale = scaleValue();
    settings.antialias = alias_;
    // With grey chosen and greyWriters false, a PNG stays in colour while a "jp2" file turns grey.
    // The ending is wrapped in std::string so that the text is compared.
    settings.grey = grey_ && (greyWriters || std::string(format.ending) == "jp2");
    settings.quality = quality_;
    settings.pdfTransparency = pdfAlpha_;
    return format.writer(exporter, path, settings);
}
