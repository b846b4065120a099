#pragma once
// The settings of a graph export: format, JPEG quality, resolution,
// antialiasing, grey scale and PDF transparency. One object per document
// serves every export path (one graph, the current graph, flagged graphs
// into a folder); it remembers the last choices in the user settings when
// its panel closes. Headless: the controls are plain values, the panel is
// only "attached or not".
//
// The format menu holds the tags of the table of formats (KRExportFormats):
// 1 PDF, 2 EPS, 3 qxg, 4 PNG, 5 TIFF, 6 TIFF with transparency, 7 JPEG,
// 8 SVG, 9 PNG with transparency, 10 EPS with a TIFF preview, 11 JPEG 2000,
// 12 JPEG 2000 with transparency. Any other tag is written as PDF.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Foundation/Views/KRDrawingViewDelegate.h"
#include "platform/PropertyList/PropertyList.h"
#include "shared/Quartz/VQDrawingGroup.h"

namespace platform {
class BitmapImage;
}  // namespace platform
class DataDocumentDrawing;
class KRGraphExporter;

class KRExportAccessory {
public:
    using Path = std::filesystem::path;

    // Reads the last choices from the user settings ("Export Format" only
    // when above 0).
    KRExportAccessory();
    static std::unique_ptr<KRExportAccessory> create() { return std::make_unique<KRExportAccessory>(); }

    // ---- the controls ----
    int type() const { return format_; }
    void selectFormat(int tag) { format_ = tag; }
    double qualityValue() const { return quality_; }
    void setQuality(double quality) { quality_ = quality; }
    const std::string& dpiText() const { return dpi_; }
    void setDpiText(const std::string& text) { dpi_ = text; }
    bool shouldAntiAlias() const { return alias_; }
    void setShouldAntiAlias(bool flag) { alias_ = flag; }
    bool shouldConvertToGrayscale() const { return grey_; }
    void setShouldConvertToGrayscale(bool flag) { grey_ = flag; }
    bool allowPDFAlpha() const { return pdfAlpha_; }
    void setAllowPDFAlpha(bool flag) { pdfAlpha_ = flag; }

    // The size the graph is exported at, as a multiple of its size on the
    // screen (1, the default: as shown). Not kept in the user settings.
    double sizeFactor() const { return sizeFactor_; }
    void setSizeFactor(double factor) { sizeFactor_ = factor; }
    // The graph's size (points) for the export: its size on the screen
    // times the size factor.
    KRSize exportSize(KRSize shown) const { return {shown.width * sizeFactor_, shown.height * sizeFactor_}; }
    // Why the graph of that export size cannot be written in the selected
    // format with these settings (a size not above 0, a resolution that is
    // no number of dots per inch above 0, a bitmap wider or higher than
    // kMaxBitmapSide pixels); none when it can.
    std::optional<std::string> problemForSize(KRSize size) const;
    static constexpr double kMaxBitmapSide = 32767;

    // The resolution field evaluated as a constant formula, divided by 72;
    // 2 when it gives no finite number or a scale not above 0, at most 500.
    double scaleValue() const;
    // The extension of the selected format ("pdf" for a tag outside 2..12).
    std::string ending() const { return endingForTag(format_); }
    static std::string endingForTag(int tag);
    // The format a file name's own extension chooses in a folder export
    // (lower-cased: "pdf", "eps", "qxg", "png", "tiff", "jpg", "svg", "jp2").
    static std::optional<int> tagForExtension(const std::string& extension);

    // ---- the panel ----
    // Adapts the panel to the chosen format: the quality slider shows for
    // JPEG and JPEG 2000; the tab is 0 (resolution) for bitmaps, 1 for EPS
    // of a drawing with transparency, else 3; the panel accepts only the
    // format's extension.
    void setFileType();
    void formatChanged() { setFileType(); }
    bool qualityViewVisible() const { return qualityVisible_; }
    int selectedTab() const { return tab_; }
    const std::vector<std::string>& allowedFileTypes() const { return allowedTypes_; }
    // Attaching a panel; detaching (false) stores the choices in the user settings.
    void setPanel(bool attached);
    bool hasPanel() const { return panel_; }
    void setGraphic(VQDrawingGroup::Ptr drawing) { drawing_ = std::move(drawing); }

    // ---- writing ----
    // A drawing of the size (points) written in the selected format (PDF,
    // SVG, PNG, TIFF, JPEG); false without a drawing, for another format or
    // when the file cannot be written.
    bool exportGraphicSizeToFile(const VQDrawingGroup::Ptr& drawing, KRSize size, const Path& path) const;
    // A given bitmap written as PNG, TIFF or JPEG (grey when chosen).
    bool exportBitmapSizeToFile(const platform::BitmapImage& bitmap, KRSize size, const Path& path) const;

    // A graph written by the exporter with the writer the table of formats
    // gives the tag and these settings. The grey-scale setting applies to
    // JPEG 2000, and with greyWriters (the save panel of the current graph)
    // also to PNG, TIFF and JPEG.
    bool write(const KRGraphExporter& exporter, int tag, const Path& path, bool greyWriters) const;
    // The writer of one graph for the exports per slider value and per menu
    // entry: the format the path's own extension names ("pdf", "eps", "qxg",
    // "png", "tiff", "jpg", "svg", in any case), else the chosen one, whose
    // ending is added when the path has none. The settings are the last
    // choices, overridden by the keys below present in `settings`.
    static bool saveGraph(DataDocumentDrawing& graph, const Path& path, const platform::PropertyList& settings);
    // The choices of this accessory in that form (every key below), for an
    // export run that writes through saveGraph.
    platform::PropertyList chosenSettings() const;

    // The user-setting keys.
    static constexpr const char* kFormatKey = "Export Format";
    static constexpr const char* kQualityKey = "Export Quality";
    static constexpr const char* kDPIKey = "Export DPI";
    static constexpr const char* kPDFAlphaKey = "Allow PDF Transparency";
    static constexpr const char* kGreyKey = "Save As Grayscale";
    // Only in the settings of saveGraph: the antialiasing choice (on when absent).
    static constexpr const char* kAntialiasKey = "Export Antialias";

private:
    int format_ = 1;
    double sizeFactor_ = 1;
    double quality_ = 0.8;
    std::string dpi_ = "144";
    bool alias_ = true, grey_ = false, pdfAlpha_ = false;
    bool panel_ = false;
    bool qualityVisible_ = false;
    int tab_ = 3;
    std::vector<std::string> allowedTypes_{"pdf"};
    VQDrawingGroup::Ptr drawing_;
};
