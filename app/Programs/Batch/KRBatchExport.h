#pragma once
// The batch mode's export of a graph: the switches turned into export
// settings, the current graph of a document written in the format of the
// table of formats, and what keeps a graph from being drawn whole.
#include <map>
#include <string>
#include <utility>
#include <vector>

class AmbrelDocument;

// How one graphic file is written, from the batch switches.
struct KRBatchExportOptions {
    double width = 400;     // points
    double height = 200;
    double scale = 1;       // bitmap pixels per point
    bool transparency = false;
    bool smoothing = true;
    double quality = 0.8;   // JPEG
};

// "alpha" (empty or "yes"), "dpi" (scale = dpi/72, at most 500; 1 when it is
// no number or not above 0), "nosmoothing", "quality" (0.8 when absent), and
// the drawing size (a width not above 0 becomes 400, a height 200).
KRBatchExportOptions KRBatchExportOptionsFromSwitches(const std::map<std::string, std::string>& switches,
                                                      std::pair<double, double> drawingSize);

// A switch value read as a single-precision number, as a text field would:
// the leading number, 0 when there is none.
float KRLeadingFloat(const std::string& text);

// Why the values of "-width", "-height", "-dpi" and "-quality" cannot be
// used, one message each: a size or resolution that is not a number above
// 0, a quality that is not a number from 0 to 1. Empty when all can be.
std::vector<std::string> KRBatchSwitchValueProblems(const std::map<std::string, std::string>& switches);
// Whether a switch takes a number as its value, so that "-dpi -5" gives
// "-5" to the switch rather than reading it as one.
bool KRBatchSwitchTakesNumber(const std::string& loweredName);

// The size the document's current graph is drawn at; 0 by 0 without a graph.
std::pair<double, double> KRBatchDrawingSize(AmbrelDocument& document);
// Gives the current graph the size of -width and -height: the drawing
// view's, and the canvas's where its settings fix the size (which would
// otherwise win over the view's).
void KRBatchSetDrawingSize(AmbrelDocument& document, double width, double height);

// Writes the document's current graph in the format the table of formats
// gives the command line for the path's lowered ending (its transparent form
// with options.transparency); false with *error when nothing was written.
bool KRBatchExportCurrentGraph(AmbrelDocument& document, const std::string& path, const std::string& loweredEnding,
                               const KRBatchExportOptions& options, std::string* error);

// Why the current graph, as last drawn, is empty or not whole: one text per
// command that said so, naming the command ("the lines command "L": too
// many lines"), and per setting whose stored column is not in the table;
// none when every command drew all it was asked.
std::vector<std::string> KRBatchProblemsOfCurrentGraph(AmbrelDocument& document);
