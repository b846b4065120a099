#include "app/Services/MBSources/Commands/MBGraphicCommand.h"

#include "app/Graphs/Commands/Images/KRAnchoredImageCommand.h"

bool MBGraphicCommand::setGraphicFromFile(const std::filesystem::path& path) {
    if (auto* image = dynamic_cast<KRAnchoredImageCommand*>(command().get())) image->setImageFromFile(path);
    return true;
}

bool MBGraphicCommand::setGraphicFromBitmap(const std::shared_ptr<const platform::BitmapImage>& bitmap) {
    if (auto* image = dynamic_cast<KRAnchoredImageCommand*>(command().get())) image->setImageFromBitmap(bitmap);
    return true;
}
