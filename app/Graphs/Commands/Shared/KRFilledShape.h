#pragma once
// A shape filled as a command's fill setting says, for its drawings, icons
// and legend samples alike.
#include <memory>

#include "shared/Classes/VQRect.h"

class KRFillStyleInputController;
class VQDrawingBasic;
class VQDrawingPath;

// In the setting's colour when it is a solid one (the shape itself);
// otherwise the setting's graphic for the area R, valid over V (orientation
// and resolution independence as the graphic takes them), cropped by the
// shape. None without a shape or when the setting gives no graphic.
std::shared_ptr<VQDrawingBasic> KRFilledShape(KRFillStyleInputController& fill, const std::shared_ptr<VQDrawingPath>& shape,
                                              const VQRect& R, const VQRect& V, bool orientation,
                                              bool resolutionIndependent);
