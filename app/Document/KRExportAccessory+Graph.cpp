// One graph written to a file for the exports that run over a parameter's
// values: the format from the file name, the settings from the last choices.
#include "app/Document/KRExportAccessory.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Foundation/Views/KRGraphExporter.h"

// Works on a temporary accessory that starts from the user settings. Values in `settings` override
// them for this call only, since nothing here stores them back. An entry of the wrong type is
// ignored and the stored choice stands.
bool KRExportAccessory::saveGraph(DataDocumentDrawing& graph, const Path& path, const platform::PropertyList& settings) {
    KRExportAccessory accessory;
    if (const platform::PropertyList* v = settings.get(kFormatKey); v && v->isNumber() && v->asReal() > 0)
        accessory.selectFormat(static_cast<int>(v->asReal()));
    if (const platform::PropertyList* v = settings.get(kQualityKey); v && v->isNumber()) accessory.setQuality(v->asReal());
    if (const platform::PropertyList* v = settings.get(kDPIKey); v && v->isString()) accessory.setDpiText(v->asString());
    if (const platform::PropertyList* v = settings.get(kPDFAlphaKey); v && v->isBoolean()) accessory.setAllowPDFAlpha(v->asBool());
    if (const platform::PropertyList* v = settings.get(kGreyKey); v && v->isBoolean())
        accessory.setShouldConvertToGrayscale(v->asBool());
    if (const platform::PropertyList* v = settings.get(kAntialiasKey); v && v->isBoolean())
        accessory.setShouldAntiAlias(v->asBool());

    // "plot.png" yields "png" and picks its tag. "plot" takes the chosen format and gains its
    // ending, such as "plot.pdf". An extension no format claims, as in "plot.v2", keeps both the
    // chosen format and the name unchanged.
    Path file = path;
    int tag = accessory.type();
    const std::string extension = file.has_extension() ? file.extension().string().substr(1) : std::string();
    if (const std::optional<int> named = extension.empty() ? std::nullopt : tagForExtension(extension))
        tag = *named;
    else if (extension.empty() && !accessory.ending().empty())
        file += "." + accessory.ending();

    // The exporter draws through the delegate interface, so a graph without it ends here, before
    // any file is written.
    auto* delegate = dynamic_cast<KRDrawingViewDelegate*>(&graph);
    if (!delegate) return false;
    const auto [width, height] = graph.drawingViewSize();
    const KRGraphExporter exporter(KRGraphExportSource::ofGraph(delegate, KRSize{width, height}));
    return accessory.write(exporter, tag, file, false);
}

// Each value's type must match the check in saveGraph, or that choice is silently dropped there.
// Antialiasing travels only this way, as it is not among the user settings.
platform::PropertyList KRExportAccessory::chosenSettings() const {
    platform::PropertyList settings = platform::PropertyList::dictionary();
    settings.set(kFormatKey, platform::PropertyList::integer(format_));
    settings.set(kQualityKey, platform::PropertyList::real(quality_));
    settings.set(kDPIKey, platform::PropertyList::string(dpi_));
    settings.set(kPDFAlphaKey, platform::PropertyList::boolean(pdfAlpha_));
    settings.set(kGreyKey, platform::PropertyList::boolean(grey_));
    settings.set(kAntialiasKey, platform::PropertyList::boolean(alias_));
    return settings;
}
