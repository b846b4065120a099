/*
 * Recognises a request for the program's help among the arguments and writes the fixed help text
 * to the stream it is handed.
 */
#include "app/Foundation/Shell/KRApplicationHelp.h"

#include <initializer_list>

bool KRAsksForApplicationHelp(const std::vector<std::string>& args) {
    // args[0] is the program's own name, so two entries mean one argument. A help switch beside a
    // file name or another switch is not taken as a request here.
    if (args.size() != 2) return false;
    // The comparison is exact, so "-Help" does not match. A spelling added here is made known to
    // users only when the -help entry of the text below names it too.
    for (const char* name : {"-help", "--help", "-h", "-?", "--?"})
        if (args[1] == name) return true;
    return false;
}

void KRPrintApplicationHelp(std::ostream& out) {
    // Each entry is one printed line and gets its line break in the loop, so an empty string
    // prints a blank line. Every entry needs its comma: two neighbouring literals without one are
    // joined by the compiler into a single line. Continuation lines carry their own leading spaces
    // to stay in the column of the descriptions.
    for (const char* line : {
             "Ambrel: graphs and data analysis.",
             "",
             "Usage:",
             "ambrel [file...]",
             "ambrel -cmdline [files] -script template -output filename [other flags]",
             "ambrel -help",
             "",
             "ambrel          : On a display, starts the application with an untitled",
             "                  document (or the template gallery, when the preferences",
             "                  ask for it).",
             "ambrel file...  : Opens each document (a package folder ending in .ambrl",
             "                  or a single file ending in .ambrls) and imports each",
             "                  data file (CSV and the other table formats) into a new",
             "                  document of its own.",
             "-cmdline ...    : The batch mode: a template, data files and variable",
             "                  values to graphic files, without a display.  Also chosen",
             "                  by -script or -file anywhere.  Same as ambrl ...;",
             "                  see ambrl -help.",
             "-timing         : Prints how long each graph took to draw.",
             "-help           : or --help, -h, -?  This help.",
             "",
             "Without a display the application says so, names the batch mode and",
             "ends with status 1.",
             "",
             "Environment:",
             "DISPLAY, WAYLAND_DISPLAY : The display the application is shown on",
             "                  (GDK_BACKEND chooses between them).",
             "HOME            : The home folder; the preferences and the temporary",
             "                  area are kept below it unless the two below say otherwise.",
             "XDG_CONFIG_HOME : The folder of the preferences (ambrel/preferences.plist),",
             "                  ~/.config when unset.",
             "XDG_DATA_HOME   : The folder of the program's data and its temporary",
             "                  area, ~/.local/share when unset.",
             "TMPDIR          : The folder of movie frames, print jobs and the tickets",
             "                  of batch jobs handed to the application, /tmp when unset.",
             "AMBREL_BUNDLE   : The folder of the program's resources, share/ambrel",
             "                  beside the program's folder when unset.",
             "AMBREL_HELP_SITE: The first page of the help browser (a mirror of the",
             "                  help site).",
             "",
         })
        out << line << "\n";
}
