#pragma once

#include <functional>
#include <string>
#include <vector>

class AmbrelColumn;
class KRDependencyBase;
class KRDocumentLink;

// Asks for one data file in an open panel on the document's window (of the
// given endings; folders too when `folders`) and hands the chosen path to
// `then`, or nullptr when none was chosen. A group deleted while the panel is
// shown is left alone: `then` is not called.
void KRChooseDataFile(KRDependencyBase& owner, KRDocumentLink* document, const std::vector<std::string>& types,
                      bool folders, std::function<void(const std::string* path)> then);

// A new group's first file, as the open panel answered: with a path the group
// takes the file's name and `open` reads it, in one undo step; without one
// (or without a document) the group is left open for editing.
void KRStartGroupWithChosenFile(AmbrelColumn& group, const std::string* path,
                                const std::function<void(const std::string& path)>& open);

// Where a chosen file is recorded among the files the user gave the program
// access to (the preferences, which live above the columns; the application
// connects them at start-up). None: nothing is recorded.
void KRSetChosenFileRecorder(std::function<void(const std::string& path)> recorder);
