/*
 * Supports exporting a document's current graph from command-line switches. Switch values can be
 * checked first, which yields readable problems, and are then turned into options together with a
 * drawing size that the caller supplies. The export picks a format by file ending, hands the
 * options to that format's writer and reports failure as a text. Separate helpers read or set the
 * graph's size and collect the problems its commands report.
 */
#include "app/Programs/Batch/KRBatchExport.h"

#include <charconv>
#include <cmath>
#include <new>
#include <optional>
#include <tuple>

#include "app/Document/AmbrelDocument.h"
#include "app/Foundation/Views/KRExportFormats.h"
#include "app/Foundation/Views/KRExportSize.h"
#include "app/Foundation/Views/KRGraphExporter.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "platform/Text/AsciiCase.h"
#include "shared/VQExpression/Expression/VQExpression.h"

// Reads a number from the start of the text and ignores what follows: " +72dpi" gives 72. Text
// without a number gives 0, and so does one too large for a float, such as "1e99".
float KRLeadingFloat(const std::string& text) {
    size_t start = text.find_first_not_of(" \t\n");
    if (start == std::string::npos) return 0;
    const char* first = text.data() + start;
    // std::from_chars does not accept a leading plus sign, so it is skipped by hand.
    if (*first == '+') ++first;
    float value = 0;
    auto result = std::from_chars(first, text.data() + text.size(), value);
    return result.ec == std::errc() ? value : 0;
}

namespace {

double bitmapScale(const std::map<std::string, std::string>& switches) {
    auto it = switches.find("dpi");
    return it == switches.end() ? 1 : KRScaleFromDPI(it->second, 1);
}

}  // namespace

KRBatchExportOptions KRBatchExportOptionsFromSwitches(const std::map<std::string, std::string>& switches,
                                                      std::pair<double, double> drawingSize) {
    KRBatchExportOptions options;
    auto alpha = switches.find("alpha");
    // A bare switch or "yes" in any case turns transparency on; any other value, such as "no" or
    // "1", leaves it off.
    options.transparency = alpha != switches.end() && (alpha->second.empty() || platform::asciiLowercase(alpha->second) == "yes");
    // The size comes only from the argument. The width and height switches are not read here, so
    // the caller must have worked them into drawingSize.
    std::tie(options.width, options.height) = KRDrawingSizeOrDefault(drawingSize);
    options.scale = bitmapScale(switches);
    options.smoothing = switches.count("nosmoothing") == 0;
    auto quality = switches.find("quality");
    // No range is enforced at this point: "abc" gives 0 and "5" gives 5.
    // KRBatchSwitchValueProblems() is where such values are reported.
    options.quality = quality == switches.end() ? 0.8 : KRLeadingFloat(quality->second);
    return options;
}

namespace {

// The whole text as a number ("400", " 2.5e2 "), not its leading part.
std::optional<double> wholeNumber(const std::string& text) {
    const size_t start = text.find_first_not_of(" \t\n");
    const size_t end = text.find_last_not_of(" \t\n");
    if (start == std::string::npos) return std::nullopt;
    const char* first = text.data() + start;
    const char* last = text.data() + end + 1;
    if (*first == '+') ++first;
    double value = 0;
    const auto result = std::from_chars(first, last, value);
    // Parsing must reach the end of the trimmed text, so "400px" is refused. The finite test is
    // needed because std::from_chars also reads "inf" and "nan".
    if (result.ec != std::errc() || result.ptr != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

bool KRBatchSwitchTakesNumber(const std::string& loweredName) {
    // The comparison is exact, so the name must already be in lower case. Keep this list equal to
    // the one KRBatchSwitchValueProblems() walks.
    return loweredName == "width" || loweredName == "height" || loweredName == "dpi" || loweredName == "quality";
}

std::vector<std::string> KRBatchSwitchValueProblems(const std::map<std::string, std::string>& switches) {
    std::vector<std::string> problems;
    for (const char* name : {"width", "height", "dpi", "quality"}) {
        const auto it = switches.find(name);
        if (it == switches.end()) continue;
        const std::string& text = it->second;
        std::optional<double> value = wholeNumber(text);
        // A resolution may be a formula of constants, as the export panel takes it.
        if (!value && it->first == "dpi") {
            // For "300/2" the plain reading stops at the slash and yields nothing; evaluated as an
            // expression it gives 150.
            const VQExprValue dpi = VQExpression::evaluateNumberFromString(text);
            if (dpi.isNumber() && std::isfinite(dpi.doubleValue())) value = dpi.doubleValue();
        }
        const bool quality = it->first == "quality";
        // Quality includes both ends, so 0 and 1 pass, while the other three must be strictly
        // above 0. A value that could not be read falls through to the message.
        if (value && (quality ? *value >= 0 && *value <= 1 : *value > 0)) continue;
        problems.push_back("The switch -" + it->first + " needs " +
                           (quality ? "a number from 0 to 1" : "a number above 0") +
                           (text.empty() ? std::string(", and was given none") : ", not \"" + text + "\""));
    }
    return problems;
}

std::pair<double, double> KRBatchDrawingSize(AmbrelDocument& document) {
    DataDocumentDrawing* graph = document.currentGraph();
    // A size of 0 by 0 stands for no current graph.
    return graph ? graph->drawingViewSize() : std::pair<double, double>{0, 0};
}

void KRBatchSetDrawingSize(AmbrelDocument& document, double width, double height) {
    DataDocumentDrawing* graph = document.currentGraph();
    if (!graph) return;
    graph->setDrawingViewSize(width, height);
    KRCanvasSettings* canvas = graph->canvasSettingsCommand();
    // The canvas settings are touched only if they specify a size themselves; they then have to
    // carry the new size as well, or the two would disagree.
    if (!canvas || !canvas->drawingSizeSpecified() || !canvas->drawingSize()) return;
    char text[64];
    // The shortest form of a double takes at most 24 characters, so each number fits its part of
    // the buffer, with room for the comma and the closing zero. 400 and 300 become "400,300".
    const auto end = std::to_chars(text, text + 30, width).ptr;
    *end = ',';
    *std::to_chars(end + 1, text + 63, height).ptr = 0;
    // The size is set without an undo step.
    canvas->drawingSize()->setPointStringRecordUndo(text, false);
}

bool KRBatchExportCurrentGraph(AmbrelDocument& document, const std::string& path, const std::string& ending,
                               const KRBatchExportOptions& options, std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    // The cast also gives null when there is no current graph, so both cases end in the same
    // message.
    auto* graph = dynamic_cast<KRDrawingViewDelegate*>(document.currentGraph());
    if (!graph) return fail("the current graph cannot be drawn");
    // -alpha chooses the transparent form of a format that has one.
    const KRExportFormat* format = KRExportFormats::forCommandLine(ending, options.transparency);
    if (!format || !format->writer) return fail("no format has the ending \"" + ending + "\"");
    KRExportSettings settings;
    settings.scale = options.scale;
    settings.antialias = options.smoothing;
    settings.quality = options.quality;
    settings.pdfTransparency = true;
    KRGraphExportSource source = KRGraphExportSource::ofGraph(graph, {options.width, options.height});
    // -dpi sets the resolution of the bitmaps a vector file embeds too.
    source.bitmapScale = options.scale;
    const KRGraphExporter exporter(source);
    // Only running out of memory is turned into a message here; other exceptions pass on to the
    // caller.
    try {
        if (format->writer(exporter, path, settings)) return true;
    } catch (const std::bad_alloc&) {
        // An array or an image that could not be had: nothing was written through it.
        return fail("the file could not be written: there is not enough memory to draw the graph");
    }
    // The reason belongs to the exporter and is read after the writer has run; when it is empty
    // the message ends without a colon.
    const std::string& why = exporter.failure();
    return fail("the file could not be written" + (why.empty() ? std::string() : ": " + why));
}

std::vector<std::string> KRBatchProblemsOfCurrentGraph(AmbrelDocument& document) {
    std::vector<std::string> problems;
    DataDocumentDrawing* graph = document.currentGraph();
    if (!graph) return problems;
    // One command can add several lines, in the order error, drawing problem, column references,
    // each starting with the command's description. Null entries in the list are skipped.
    for (const auto& command : graph->commandList()) {
        if (!command) continue;
        const std::string which = command->describedForMessages();
        if (command->hasErrorExplanation()) problems.push_back(which + ": " + *command->errorExplanation());
        if (const auto& drawn = command->drawnProblem()) problems.push_back(which + ": " + *drawn);
        // A stored column reference that found no column leaves its part of the graph out.
        for (const std::string& problem : command->storedReferenceProblems()) problems.push_back(which + ": " + problem);
    }
    return problems;
}
