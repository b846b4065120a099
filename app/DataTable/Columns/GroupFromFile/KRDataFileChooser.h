#pragma once

#include <functional>
#include <string>
#include <vector>

class KRDependencyBase;
class KRDocumentLink;

// Asks for one data file in an open panel on the document's window (of the
// given endings; folders too when `folders`) and hands the chosen path to
// `then`, or nullptr when none was chosen. A group deleted while the panel is
// shown is left alone: `then` is not called.
void KRChooseDataFile(KRDependencyBase& owner, KRDocumentLink* document, const std::vector<std::string>& types,
                      bool folders, std::function<void(const std::string* path)> then);
