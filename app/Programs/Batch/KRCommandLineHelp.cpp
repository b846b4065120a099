/*
 * Prints the help of the batch mode: a general page, or one of three topic pages chosen by an
 * exact word. Each page is a fixed list of lines that goes through print to the caller's stream,
 * and nothing is kept between calls. The text is written by hand and not built from the switch
 * lists or the format table, so a change to either has to be repeated here.
 */
#include "app/Programs/Batch/KRCommandLineHelp.h"

#include <initializer_list>

namespace {

// Each entry gets one line break, so an empty string makes a blank line and an entry with a "\n"
// inside prints as two lines. The entries must not be null. In the lists below the comma after
// each string matters: without it the compiler joins two neighbouring literals into one, and two
// lines of help run together without an error.
void print(std::ostream& out, std::initializer_list<const char*> lines) {
    for (const char* line : lines) out << line << "\n";
}

// The page for an unknown or missing topic as well, so it has to name the other topics. Its
// switches are those that KRCommandLineArguments::switchNames lists; one added there is accepted
// by the reader but stays undescribed until a line is added here.
void general(std::ostream& out) {
    print(out, {"Command line interface to Ambrel:",
                "",
                "Usage:",
                "ambrl [files] -script pathname -output filename [other flags]",
                "",
                "Entries can be put in any order, but quotes might be needed",
                "",
                "-script path  : Required.  Name of the Ambrel file (a package ending",
                "                in .ambrl or a single file ending in .ambrls) that",
                "                will be used as a template for the data, and used",
                "                to describe how to create the drawing.",
                "                This file is not changed.  Also -s, -file or -f.",
                "-output path  : The name of the output, the ending will be",
                "                used to determine the format.  Saves the current frame",
                "                Use \"-help output\" for more information",
                "                If you don't use -output or -flagged but include a path",
                "                with an ending like pdf etc, the -output flag is implied",
                "-flagged dir  : Save the flagged graphics into a specified folder.",
                "-format list  : The formats of -flagged (default is pdf).",
                "                A comma separated list of path endings",
                "",
                "Optional entries",
                "file          : is one or more file names.  This file or files will be",
                "                used to overwrite the data in the script template.",
                "                Same as if you used the Import action.",
                "-v name=value : or  -variable name=value, -p or -parameter name=value",
                "                Overwrite a variable, either a string or number.",
                "-cs argument  : or  -colorscheme arguments",
                "                Overwrite settings inside a color scheme.",
                "                Use \"-help colorscheme\" for specifying arguments.",
                "-width value  : The width of the drawing, in points.",
                "-height value : The height of the drawing, in points.",
                "-dpi, -alpha, -quality, -nosmoothing : bitmap settings,",
                "                see \"-help output\".",
                "-sheet name   : The sheet to read from a spreadsheet data file.",
                "-timing       : Print how long each graph took to draw.",
                "--            : Ends the flags.  Every entry after it is a file name,",
                "                even one that starts with a - (ambrl -script M.ambrls",
                "                -output t.pdf -- -data.txt).",
                "-             : A data file read from the standard input",
                "                (cat t.txt | ambrl - -script M.ambrls -output t.pdf).",
                "-help topic   : or -?, --help, --?  This help, or the topic output,",
                "                examples or colorscheme.",
                "To see examples of how you can use ambrl, do:\n    ambrl -help examples",
                "",
                ""});
}

// The endings shown here are a copy. What is really accepted is decided by
// KRIsAcceptedOutputEnding, which knows the two document endings itself and asks KRExportFormats
// for the rest, so a format added to that table does not appear on this page by itself.
void output(std::ostream& out) {
    print(out, {"File endings for -output file.end :",
                "  pdf, eps    : vector graphics.",
                "  svg         : Scalable Vector Graphics - a web standard.",
                "  ambrl       : Ambrel file, a package.  Not a graphic file.",
                "  ambrls      : Ambrel file, a single file.  Not a graphic file.",
                "                Both contain all the data that was imported, and new value of parameters etc.",
                "  png         : Portable network graphics.",
                "  jpg, jpeg   : JPEG file.",
                "       -quality q     q between 0 and 1 (Default value 0.8).",
                "  tiff, tif   : Tiff file.",
                "       -alpha        : Picture will include transparency layer.",
                "  For bitmaps",
                "       -dpi #        : Sets the dots per inch (default is 72).",
                "       -nosmoothing  : Turn off anti-aliasing.",
                "",
                "You can overwrite the height/width of the drawing view",
                " -width value  : sets the width in points.",
                " -height value : sets the height in points.",
                ""});
}

// These lines must stay readable by KRCommandLineArguments::read. In the second one, t.txt becomes
// a data file, -script and -v take the argument after them, and -alpha, being last, is stored with
// an empty value. The shell removes the quotes, so the variable arrives as title=My title and is
// split at its "=". In the third, s.txt and t.rtf keep their order in dataFiles, the order the
// import described there relies on.
void examples(std::ostream& out) {
    print(out, {"Examples:",
                "",
                "ambrl table.txt -script ~/Master.ambrls -output table.pdf",
                "     - Imports number from table.txt, and saves the output.",
                "",
                "ambrl t.txt -script ~/M.ambrls -v title=\"My title\" -output t.tiff -alpha",
                "     - Overwrites the title variable, which you could use in a",
                "       title field, or a label, and saves the output as a",
                "       tiff file with transparency.",
                "",
                "ambrl s.txt t.rtf -script ~/M.ambrls -v title=\"Test\" -v a=3.5 -output t.eps",
                "     - Imports s.txt, followed by the text version of the rtf file.",
                "       If s.txt has 2 columns, and t.txt has 3, then the first 5 columns.",
                "       that are not expression columns are overwritten with this content.",
                "       any additional columns are left as is in the file template.",
                "",
                ""});
}

// The argument reader does not look inside a -cs string: it appends it whole to colourSchemes, so
// the option can be repeated, once for each scheme. By the example on this page N counts from 1,
// since #1 and #2 are the first two lines, and a colour part may be a fraction: 0.4,1/2,30/255
// stands for about 0.4, 0.5 and 0.118.
void colourScheme(std::ostream& out) {
    print(out, {"ambrl .... -cs argument .....",
                "       The argument string has the following format:.",
                "          name;overwrite;overwrite;...;owerwrite .",
                "       where 'name' is the color scheme name (first match), and overwrite",
                "       has the form",
                "          key#N=value",
                "       key   - is one of value, range, match, title, color",
                "       N     - is an integer, indicating the line in the color scheme",
                "       value - is the value that should be used for overwriting.",
                "               and for the color this is either 3 or 4 comma separated list.",
                "Example:",
                "       -cs col;value#1=1;range#2=1,2;color#1=0.4,1/2,30/255",
                "          overwrites entries in the first two lines in the 'col' color scheme.",
                ""});
}

}  // namespace

// The topic is compared as it stands, in lower case: "output" prints the output page, but "Output"
// falls through to the general one, because the argument reader lowers the name of a switch and
// not its value. A -help without a topic is stored with an empty value, which also ends in the
// general page. A new topic needs a branch here and a mention in the general page.
void KRPrintCommandLineHelp(const std::string& topic, std::ostream& out) {
    if (topic == "output") output(out);
    else if (topic == "examples") examples(out);
    else if (topic == "colorscheme") colourScheme(out);
    else general(out);
}
