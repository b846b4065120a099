#pragma once
// The kinds of files the program takes in, in one table: how a file is known
// (its ending, or a signature in its content), whether its lines mean
// something as text, what opening it does (File > Open, the command line,
// the desktop) and which reader imports it into the table. Every road that
// takes a file reads this table: the Import action, drops on the table and
// on groups, the portion sheet and its panel, Import Special, the batch mode
// and its standard input, the work ticket, the document controller and the
// desktop's Open; the desktop entry's MIME types are checked against it.
//
// A new reader of another program's documents is one file (its converter)
// and one row here naming it.
#include <optional>
#include <string>
#include <vector>

#include "app/Model/DataTable/OtherDocuments/KRImportedColumns.h"

// What reads a file into the table.
enum class KRImportReader {
    None,            // nothing: every road refuses the file with the one message for files it cannot read
    DelimitedText,   // lines cut into cells (plain, gzip or UTF-16 text); JSON records by their content
    JSON,            // an array of records; other JSON is refused by name
    RichText,        // the text of an RTF file (or of an .rtfd folder), through the line import
    Workbook,        // the sheets of an xls or xlsx workbook
    MATLABFile,      // the number variables of a MATLAB file
    BinaryDataFile,  // the number vectors of a binary data file (opened as a group linked to it)
    TableFile,       // a group linked to the table of a table file
    DataObject,      // a group linked to a data object
    OtherDocument,   // another program's document, through the row's own converter
};

// What opening the file does.
enum class KRImportOpening {
    Refused,     // nothing opens: the one message for files the program cannot read
    Package,     // the program's document (a package folder), opened by the document framework
    SingleFile,  // the program's single-file document
    Ticket,      // a work ticket: a new document filled by it
    DataObject,  // the data object's own editor
    Columns,     // a new document holding the file's columns (a table file's linked group, a workbook's sheets)
    Import,      // a new document with the file imported, as the Import action imports it
};

// What a converter of another program's documents gives: the columns, or
// why none were read (and whether the converter has said so itself).
struct KRImportReading {
    std::optional<KRImportedColumns> columns;
    std::string why;
    bool said = false;
};

struct KRImportFormat {
    using Signature = bool (*)(const std::string& path);
    using Converter = KRImportReading (*)(const std::string& path);

    const char* name;
    // The lower-case endings that name the format; none: it is known by its
    // signature only, or it is the text that files of no known kind are read as.
    const char* endings[4];
    // Whether a file is of the format by its content; a signature is tested
    // on files whose ending names plain text or no format at all.
    Signature signature;
    // Its lines mean something as text: the portion sheet offers it.
    bool text;
    KRImportOpening opening;
    KRImportReader reader;
    Converter converter;  // the OtherDocument reader's converter
    // A converter of the user's (Import Special) for the file's ending reads
    // it before this format's reader, on the roads that offer them.
    bool userConverterFirst;
    // The MIME types the desktop entry claims for the format; none: the
    // desktop is not offered the program for it.
    const char* mimeTypes[3];
    // Its columns are variables of their own lengths, not rows of a table:
    // an import with rows selected adds them as new columns rather than
    // writing them over those rows.
    bool variablesNotRows = false;
    // What a refused file is, for the message that refuses it ("an … file,
    // which …"); none: it is said not to be a text file.
    const char* refusal = nullptr;

    bool namedBy(const std::string& loweredEnding) const;
    // The program reads it as plain text (the signatures of other kinds come first).
    bool isPlainText() const;
};

class KRImportFormats {
public:
    // Every format; delimited text, which files of no known kind are read as, last.
    static const std::vector<KRImportFormat>& all();
    // The format a file's name gives (its ending, in any case); nothing is
    // read, so the open panels may ask it of every file they show.
    static const KRImportFormat& byName(const std::string& path);
    // The format of a file by its name and, where the name leaves it open,
    // by its content (only regular files and folders are looked into).
    static const KRImportFormat& of(const std::string& path);
    // The message that refuses a file that is not text: what its format is, when
    // the format says, else that it is not a text file.
    static std::string notTextMessage(const std::string& path);
    static const KRImportFormat& delimitedText();
    // The format a lowered ending names; none when no format lists it.
    static const KRImportFormat* namedBy(const std::string& loweredEnding);
    // The endings of the formats of this reader (the endings an open panel allows).
    static std::vector<std::string> endingsOf(KRImportReader reader);
    // After the last "." of the file's name, in lower case; empty without one.
    static std::string loweredEnding(const std::string& path);
};
