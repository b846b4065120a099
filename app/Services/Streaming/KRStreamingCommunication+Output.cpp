// "output FORMAT DPI FLAGS": the focused graph exported into the output
// stream, optionally after a line with its byte count.
#include <cmath>

#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Foundation/Views/KRExportSize.h"
#include "app/Services/Streaming/KRStreamingCommunication.h"
#include "app/Services/Streaming/KRStreamingText.h"
#include "app/Foundation/Views/KRGraphExporter.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/Text/AsciiCase.h"

namespace {

// The early return makes empty text yield no words at all, which is how handleOutputCommand
// notices that the format is missing.
std::vector<std::string> wordsAtSingleBlanks(const std::string& text) {
    if (text.empty()) return {};
    return KRSplitAt(text, ' ');
}

// Once a first non-blank character is found, the search for the last one must succeed too, so the
// length cannot underflow. For " a\n" both are at position 1 and the length is 1.
std::string trimmedWord(const std::string& word) {
    const size_t first = word.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return word.substr(first, word.find_last_not_of(" \t\r\n") - first + 1);
}

using ExportBytes = KRGraphExporter::Bytes;

// The bytes of one format; none for a format it does not know (*known false).
std::optional<ExportBytes> exportData(const KRGraphExporter& exporter, const std::string& format, double scale, bool alpha,
                                bool* known) {
    *known = true;
    // This format is a property list written out as XML text. Like pdf, svg and eps below, it
    // takes neither scale nor alpha, so those words have no effect on it.
    if (format == "qxg") {
        auto form = exporter.qxgFileForm();
        // *known stays true here, so the caller reports that no data was computed and not that the
        // format is wrong.
        if (!form) return std::nullopt;
        const std::string xml = platform::PropertyListCodec::toXML(*form);
        return ExportBytes(xml.begin(), xml.end());
    }
    if (format == "pdf") return exporter.pdfData();
    if (format == "svg") return exporter.svgData();
    if (format == "eps") return exporter.epsData();
    // "alpha" keeps the graph's background in PNG and TIFF; without it the background is left out.
    if (format == "png") return exporter.pngData(scale, true, false, !alpha);
    // JPEG is not given the alpha flag, unlike PNG, TIFF and JPEG 2000.
    if (format == "jpg" || format == "jpeg") return exporter.jpegData(0.8, scale, true, false);
    if (format == "jpg2000" || format == "jpeg2000") return exporter.jpeg2000Data(0.8, scale, alpha, true, false);
    if (format == "tiff" || format == "tif") return exporter.tiffData(scale, true, false, !alpha, alpha);
    *known = false;
    return std::nullopt;
}

}  // namespace

void KRStreamingCommunication::handleOutputCommand(const KRStreamingEntry& entry) {
    const std::string& W = entry.what;
    // Text starting with "variable " is left alone here: nothing is sent and nothing is recorded.
    if (KRBeginsWith(W, "variable ")) return;
    const std::vector<std::string> words = wordsAtSingleBlanks(W);
    if (words.empty()) return recordError(entry, "error: Output command needs to have a format argument");
    DataDocumentDrawing* graph = currentGraph();
    // The exporter draws through the delegate interface, so a graph that does not implement it
    // counts as not available.
    auto* delegate = dynamic_cast<KRDrawingViewDelegate*>(graph);
    if (!graph || !delegate) return recordError(entry, "error: No graph available");
    const std::string format = platform::asciiLowercase(words[0]);
    bool alpha = false, length = false;
    double dpi = 72;
    // The words after the format may come in any order, and the last usable number wins. A number
    // has to be at least 1 after truncation, so "0.5" leaves the dpi as it is, as does a word that
    // starts with no number.
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string flag = trimmedWord(platform::asciiLowercase(words[i]));
        if (flag == "alpha") alpha = true;
        else if (flag == "length") length = true;
        else if (const double value = KRLeadingDouble(flag); std::trunc(value) > 0) dpi = value;
    }
    // 72 dpi is scale 1, so 144 gives 2 and 36 gives 0.5. Values of 1 or less, or of 10000 and
    // more, fall back to scale 1 without an error.
    const double scale = dpi > 1 && dpi < 10000 ? dpi / 72 : 1;
    const auto [width, height] = KRDrawingSizeOrDefault(graph->drawingViewSize());
    const KRGraphExporter exporter(KRGraphExportSource::ofGraph(delegate, {width, height}));
    bool known = true;
    std::optional<ExportBytes> data;
    try {
        data = exportData(exporter, format, scale, alpha, &known);
    } catch (const std::bad_alloc&) {
        data.reset();  // an image that could not be had: nothing is sent
    }
    // Must come before the test for data, because an unknown format also returns none and would
    // otherwise get the wrong message.
    if (!known)
        return recordError(entry, "error: No format specified (pdf,svg,eps,png,tif,tiff,jpg,jpeg,jpg2000,jpeg2000)");
    if (!data || data->empty()) return recordError(entry, "error: No data was computed");
    const std::string count = std::to_string(data->size());
    // The count goes out ahead of the bytes so that a reader knows how much to take from the
    // stream. It does not include this line or its line break, and it is never 0, since empty data
    // was refused above.
    if (length) sendDataToOutput(count + "\n");
    sendDataToOutput(Bytes(data->begin(), data->end()));
    record(entry, "Sent " + count + " bytes", false);
}
