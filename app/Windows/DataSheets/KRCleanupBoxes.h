#pragma once
// The check boxes of the clean-ups that search and replace and Paste
// Special share, in the order the clean-ups run, with their titles.
#include <vector>

#include "app/Model/DataTable/Paste/KRTextCleanups.h"

struct KRCleanupBox {
    const char* title;
    bool KRTextCleanups::Switches::*field;
    // Paste Special has no quote and currency boxes.
    bool inPasteSpecial;
};

const std::vector<KRCleanupBox>& cleanupBoxes();
// The boxes that Paste Special shows.
std::vector<KRCleanupBox> pasteSpecialCleanupBoxes();
