#pragma once
// Where the scratch pad's "Import" puts its text: into the table of the
// document in front, as pasted text, or, without one, into a new document
// whose table keeps only its first column and whose undo history starts
// empty.
#include <functional>
#include <string>

class AmbrelDocument;

class KRScratchImport {
public:
    // The text into the current document, or into a new one when there is
    // none; false when no document could be made.
    static bool importText(const std::string& text, AmbrelDocument* current);
    // Makes this the pad's import, asking `current` for the document in front.
    static void install(std::function<AmbrelDocument*()> current);
};
