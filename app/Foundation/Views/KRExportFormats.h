#pragma once
// The formats a graph is exported to, in one table beside the exporter: the
// tag the export settings store and show in their menu, the ending of the
// files, the endings the command line takes, the kind of layout the format
// needs and the writer. The command line, the batch mode, the export
// settings and the document's folder export all read this table; none of
// them names a format of its own.
//
// Tags are stored in the user settings and never change: 1 PDF, 2 EPS,
// 3 qxg, 4 PNG, 5 TIFF, 6 TIFF with transparency, 7 JPEG, 8 SVG, 9 PNG with
// transparency, 10 EPS with a TIFF preview, 11 JPEG 2000, 12 JPEG 2000 with
// transparency. Movies have an ending on the command line but no writer.
#include <filesystem>
#include <string>
#include <vector>

class KRGraphExporter;

// What the caller chose for one file; each format uses what applies to it.
struct KRExportSettings {
    double scale = 1;              // bitmap pixels per point
    bool antialias = true;
    bool grey = false;             // bitmaps in grey (with alpha)
    double quality = 0.8;          // JPEG and JPEG 2000, 0 to 1
    bool pdfTransparency = false;  // a PDF keeps transparency
};

enum class KRExportKind {
    Vector,       // PDF, EPS, SVG: laid out for their own destination at scale 1
    Bitmap,       // laid out like the screen, pixel-snapped, at the bitmap scale
    Description,  // the qxg drawing description of the drawing on the screen
    Movie,        // frames of a movie: no writer in this program
};

struct KRExportFormat {
    using Writer = bool (*)(const KRGraphExporter&, const std::filesystem::path&, const KRExportSettings&);

    int tag;              // the export settings' tag; 0: not offered there
    const char* name;
    const char* ending;   // what a file of the format ends in
    // The (lower-case) endings the command line takes for the format; none:
    // the command line does not offer it.
    const char* typedEndings[2];
    KRExportKind kind;
    bool transparent;     // the background is left out
    bool usesQuality;     // the quality setting applies
    // A graph whose name ends in `ending` is written in this format by a
    // folder export, whatever format is chosen.
    bool chosenByName;
    Writer writer;        // none: the format cannot be written

    bool takenOnCommandLine(const std::string& loweredEnding) const;
};

class KRExportFormats {
public:
    // Every format, by tag; the movie last.
    static const std::vector<KRExportFormat>& all();
    // None for an unknown tag.
    static const KRExportFormat* withTag(int tag);
    // Every writer treats an unknown tag as PDF.
    static const KRExportFormat& withTagOrPDF(int tag);
    // The format a graph name's ending chooses (compared in lower case); none
    // when the ending chooses none.
    static const KRExportFormat* chosenByEnding(const std::string& ending);
    // The format the command line writes for a lowered ending: of the formats
    // it takes that ending for, the one whose transparency is asked for, else
    // the first; none when it takes no format for the ending.
    static const KRExportFormat* forCommandLine(const std::string& loweredEnding, bool transparent);
};
