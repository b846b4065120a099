/*
 * Hands a picture to the KRPictureCommand behind the wrapper, straight on the command instead of
 * through an entry. A command of another kind is left alone, and the answer is true in either
 * case.
 */
#include "app/Services/MBSources/Commands/MBGraphicCommand.h"

#include "app/Graphs/Commands/KRPictureCommand.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"

bool MBGraphicCommand::setGraphicFromFile(const std::filesystem::path& path) {
    if (auto* image = dynamic_cast<KRPictureCommand*>(command().get())) image->setImageFromFile(path);
    return true;
}

bool MBGraphicCommand::setGraphicFromBitmap(const std::shared_ptr<const platform::BitmapImage>& bitmap) {
    if (auto* image = dynamic_cast<KRPictureCommand*>(command().get())) image->setImageFromBitmap(bitmap);
    return true;
}
