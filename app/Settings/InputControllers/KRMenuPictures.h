#pragma once
// A drawing shown as the picture of menu items of a name (platform
// MenuPictures): the light or the dark drawing by the look in force, drawn
// from a rectangle of width x height points at the origin into the box the
// display gives it.
#include <memory>
#include <string>

class VQDrawingGroup;

void KRAddMenuPicture(const std::string& name, double width, double height, std::shared_ptr<const VQDrawingGroup> light,
                      std::shared_ptr<const VQDrawingGroup> dark);
