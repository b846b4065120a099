#pragma once
// The wrapper of an anchored image: its picture from a file or a bitmap. Main thread only.
#include <filesystem>

#include "app/Services/MBSources/Commands/MBCommand.h"

namespace platform {
class BitmapImage;
}

class MBGraphicCommand : public MBCommand {
public:
    using MBCommand::MBCommand;
    bool setGraphicFromFile(const std::filesystem::path& path);
    bool setGraphicFromBitmap(const std::shared_ptr<const platform::BitmapImage>& bitmap);
};
