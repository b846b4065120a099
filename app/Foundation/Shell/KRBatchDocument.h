#pragma once
// What the batch mode asks of a document opened from a template: importing
// data files into its table, setting the drawing size and variables,
// overriding colour schemes, choosing flagged graphs, saving and exporting.
// The document registers how such a document is opened; a program that
// cannot open documents answers none with the reason.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// How one graphic file is written, from the batch switches.
struct KRBatchExportOptions {
    double width = 400;     // points
    double height = 200;
    double scale = 1;       // bitmap pixels per point
    bool transparency = false;
    bool smoothing = true;
    double quality = 0.8;   // JPEG
};

class KRBatchDocument {
public:
    using Opener = std::function<std::unique_ptr<KRBatchDocument>(const std::string& templatePath,
                                                                  std::string* error)>;
    static void setOpener(Opener opener);
    // none, with *error saying why, when the template cannot be opened.
    static std::unique_ptr<KRBatchDocument> open(const std::string& templatePath, std::string* error);

    virtual ~KRBatchDocument() = default;

    // Table columns that imported data may overwrite (shown columns other than
    // the row number).
    virtual std::vector<int> displayedColumnIndexesExceptRowNumber() = 0;
    // Imports one file into the given columns within one change event;
    // answers the columns it filled, or none with *error when nothing could
    // be read. When the columns were filled from only a part of the file (a
    // file cut short or damaged part way), *error says why (it is left
    // alone otherwise).
    virtual std::optional<std::vector<int>> importFile(const std::string& path, const std::vector<int>& columns,
                                                       const std::optional<std::string>& sheet,
                                                       std::string* error) = 0;
    virtual void recomputeNumberOfRows() = 0;
    // The name of a table column (an index of the list above) and the rows it holds.
    virtual std::string columnName(int) { return {}; }
    virtual int64_t rowsInColumn(int) { return 0; }

    virtual std::pair<double, double> drawingViewSize() = 0;
    virtual void setDrawingViewSize(double width, double height) = 0;
    // false when no variable has that name.
    virtual bool changeParameter(const std::string& name, const std::string& value) = 0;
    // Applies the colour-scheme overrides; answers the lines that say what
    // could not be applied ("ambrl: ...", each ending in a line break),
    // empty when all were.
    virtual std::string overwriteColorSchemesFromCommandLine(const std::vector<std::string>& overrides) = 0;

    virtual std::vector<int> flaggedGraphNumbers() = 0;
    virtual void selectGraphNumber(int number) = 0;
    virtual std::string nameOfGraph() = 0;

    // Writes the current graph in the format the table of formats gives the
    // command line for the path's lowered ending (its transparent form with
    // options.transparency); false with *error when nothing was written.
    virtual bool exportCurrentGraph(const std::string& path, const std::string& loweredEnding,
                                    const KRBatchExportOptions& options, std::string* error) = 0;
    // Why the current graph, as last drawn, is empty or not whole: one text
    // per command that said so, naming the command ("the lines command
    // "L": too many lines"); none when every command drew all it was asked.
    virtual std::vector<std::string> problemsOfCurrentGraph() { return {}; }
    virtual bool writeDocument(const std::string& path, std::string* error) = 0;
    virtual void disconnectBeforeClosing() = 0;
};
