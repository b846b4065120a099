// The fill setting in its owner's settings panel: the type pop-up and the
// container that shows the controls of the chosen type. The controls of
// each type are made here, as the panel's layout would give them, and the
// sub-settings are connected to them.
#include "app/Settings/InputControllers/KRColorWell.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRImageView.h"
#include "app/Settings/InputControllers/KRMenuPictures.h"
#include "platform/UI/Menu.h"
#include "platform/UI/PlacedSubview.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TextField.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

constexpr double kViewWidth = 240, kViewHeight = 60;


std::shared_ptr<platform::View> subView() {
    auto view = std::make_shared<platform::View>();
    view->setFrame({0, 0, kViewWidth, kViewHeight});
    return view;
}

// The picture's placements, by the tags of the "Position" setting.
KRMenuDescription positionMenu() {
    // Built once and then shared. The tags are read by imageFill: 1 to 3 centre the picture and 4
    // to 6 put it at the rectangle's origin, while 2 and 5 scale it to fit and 3 and 6 to fill.
    static const KRMenuDescription items = KRMenuOf({
        {"Centered", 1}, {"Centered, fit", 2}, {"Centered, fill", 3},
        {"At the corner", 4}, {"At the corner, fit", 5}, {"At the corner, fill", 6}});
    return items;
}

}  // namespace

void KRFillStyleInputController::setPopUpButton(const std::shared_ptr<platform::PopUpButton>& button) {
    if (!type_) type_ = std::make_shared<KRMenuInputController>(kNothing);
    type_->setPopUpMenu(button);
}

void KRFillStyleInputController::setInlinedView(const std::shared_ptr<platform::View>& view) {
    // Setting the same container again must not empty it.
    if (view == inlinedView_) return;
    // The loop runs over a copy of the list, because taking a view out changes the container's own
    // list.
    if (inlinedView_)
        for (const auto& shown : std::vector<std::shared_ptr<platform::View>>(inlinedView_->subviews()))
            shown->removeFromSuperview();
    inlinedView_ = view;
    // filledColorView serves as the mark that the controls exist. They are made for the first
    // container only, and a later container gets the same views with their connections intact.
    if (inlinedView_ && !panel_.filledColorView) makePanelViews();
    updateTopView();
}

// Makes one view for each type and connects the sub-settings to the controls in it. None of the
// views is shown yet: updateTopView puts the chosen one into the container, so callers run it
// afterwards.
void KRFillStyleInputController::makePanelViews() {
    panel_.filledColorView = subView();
    fillColor_->connectColorWell(platform::addPlacedSubview<KRColorWell>(*panel_.filledColorView, {0, 20, 44, 24}));

    panel_.gradientView = subView();
    KRColorGradientSelectorController& g = *gradientSelector_;
    auto gradientMenu = platform::addPlacedSubview<platform::PopUpButton>(*panel_.gradientView, {0, 36, 90, 22});
    // The order matters: the items are copied into this pop-up's menu, then replaced there by
    // substituteItemsInMenu, and only the finished menu is connected.
    g.gradientType().copyMenuItemsInto(*gradientMenu->menu());
    KRColorGradientSelectorController::substituteItemsInMenu(*gradientMenu->menu());
    g.gradientType().connectPopUpMenu(gradientMenu);
    // Two wells for the two-colour gradient, then three for the three-colour one. They start at 0,
    // 34, 68, 102 and 136, which leaves x at 170 for the location field; it ends at 210, inside
    // the width of 240.
    KRColorSelectorController* colours[] = {&g.firstColor(), &g.secondColor(), &g.firstOfThreeColor(),
                                            &g.secondOfThreeColor(), &g.thirdOfThreeColor()};
    double x = 0;
    for (KRColorSelectorController* colour : colours) {
        colour->connectColorWell(platform::addPlacedSubview<KRColorWell>(*panel_.gradientView, {x, 0, 30, 24}));
        x += 34;
    }
    g.locationOfMiddleColor().connectField(platform::addPlacedSubview<platform::TextField>(*panel_.gradientView, {x, 0, 40, 22}));

    panel_.patternView = subView();
    // The foreground well comes before the background well here, while the mini panel's connect
    // method takes the background first. C++ leaves the order in which these arguments are
    // evaluated open, so the layout rests on the frames and not on the order of the subviews.
    patternSelector_->connectMenuForegroundBackgroundLineWidth(
        platform::addPlacedSubview<platform::PopUpButton>(*panel_.patternView, {0, 36, 90, 22}),
        platform::addPlacedSubview<KRColorWell>(*panel_.patternView, {0, 0, 30, 24}), platform::addPlacedSubview<KRColorWell>(*panel_.patternView, {34, 0, 30, 24}),
        platform::addPlacedSubview<platform::TextField>(*panel_.patternView, {68, 0, 40, 22}));

    panel_.textureView = subView();
    textureBackground_->connectColorWell(platform::addPlacedSubview<KRColorWell>(*panel_.textureView, {0, 0, 30, 24}));
    textureForeground_->connectColorWell(platform::addPlacedSubview<KRColorWell>(*panel_.textureView, {34, 0, 30, 24}));
    textureWeight_->connectField(platform::addPlacedSubview<platform::TextField>(*panel_.textureView, {68, 0, 40, 22}));
    textureGrain_->connectField(platform::addPlacedSubview<platform::TextField>(*panel_.textureView, {112, 0, 40, 22}));

    // The picture settings exist only when the type menu offers kGraphic. If they are made after
    // the panel, finishConnections adds this view itself.
    if (imageSelector_) makeGraphicView();
}

// Needs imageSelector_ to be set; the three callers test that or have just made it.
void KRFillStyleInputController::makeGraphicView() {
    panel_.graphicView = subView();
    imageSelector_->setImageWell(platform::addPlacedSubview<KRImageView>(*panel_.graphicView, {0, 0, 56, 56}));
    if (imagePosition_) {
        // The description comes first, since the items copied into the pop-up are taken from it.
        imagePosition_->setMenuDescription(positionMenu());
        auto position = platform::addPlacedSubview<platform::PopUpButton>(*panel_.graphicView, {60, 34, 140, 22});
        imagePosition_->copyMenuItemsInto(*position->menu());
        imagePosition_->connectPopUpMenu(position);
    }
}

// Gives a view to a tag that belongs to the owner; updateTopView finds it in its default case. The
// container is refreshed at once, as the tag may be the selected one.
void KRFillStyleInputController::setViewForTag(const std::shared_ptr<platform::View>& view, int32_t tag) {
    type_->setViewForTag(view, tag);
    updateTopView();
}

// Makes the view of the selected type the only one in the container. It has to run after a change
// of the type, the container or the views, and does nothing until a container is set.
void KRFillStyleInputController::updateTopView() {
    if (!inlinedView_ || !type_) return;
    std::shared_ptr<platform::View> chosen;
    switch (const int32_t tag = type_->whichTagSelected()) {
        // No view is chosen, so the container is emptied below.
        case kNothing: break;
        case kSolid: chosen = panel_.filledColorView; break;
        case kPattern: chosen = panel_.patternView; break;
        case kGraphic: chosen = panel_.graphicView; break;
        case kGradient:
        case kGradientUp:
        case kGradientAcross: chosen = panel_.gradientView; break;
        case kNoise: chosen = panel_.textureView; break;
        default: chosen = type_->getViewForTag(tag);
    }
    // A view that is already in place stays there and is not taken out and added again.
    if (chosen && chosen->superview() == inlinedView_.get()) return;
    for (const auto& shown : std::vector<std::shared_ptr<platform::View>>(inlinedView_->subviews()))
        shown->removeFromSuperview();
    if (chosen) inlinedView_->addSubview(chosen);
}

// Takes the controls of another fill setting over to this one, which leaves the other without
// container and panel views. Where the other has a container but no controls, a new set is made
// here.
void KRFillStyleInputController::moveUIFrom(KRDependencyBase* other) {
    auto* from = dynamic_cast<KRFillStyleInputController*>(other);
    if (!from) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + className());
        return;
    }
    // Moving from itself would empty its own container in the steps below.
    if (from == this) return;
    type_->moveUIFrom(from->type_.get());
    // The container is held in a local for now, because disconnectUI resets this input's
    // inlinedView_.
    std::shared_ptr<platform::View> container = std::move(from->inlinedView_);
    from->inlinedView_.reset();
    if (container)
        for (const auto& shown : std::vector<std::shared_ptr<platform::View>>(container->subviews()))
            shown->removeFromSuperview();
    // Has to run before panel_ is taken over, since it empties panel_ and would throw the new
    // views away.
    disconnectUI();
    if (from->panel_.filledColorView) {
        // The template's controls come over with its sub-views.
        panel_ = std::move(from->panel_);
        from->panel_ = {};
        fillColor_->moveUIFrom(from->fillColor_.get());
        gradientSelector_->moveUIFrom(from->gradientSelector_.get());
        patternSelector_->moveUIFrom(from->patternSelector_.get());
        textureBackground_->moveUIFrom(from->textureBackground_.get());
        textureForeground_->moveUIFrom(from->textureForeground_.get());
        textureWeight_->moveUIFrom(from->textureWeight_.get());
        textureGrain_->moveUIFrom(from->textureGrain_.get());
        // Either side may lack the picture settings, as they depend on its type menu.
        if (imageSelector_ && from->imageSelector_) imageSelector_->moveUIFrom(from->imageSelector_.get());
        if (imagePosition_ && from->imagePosition_) imagePosition_->moveUIFrom(from->imagePosition_.get());
        // The other setting had no picture controls to give, but this one offers the type, so they
        // are made now.
        if (imageSelector_ && !panel_.graphicView && container) makeGraphicView();
        inlinedView_ = std::move(container);
    } else if (container) {
        inlinedView_ = std::move(container);
        makePanelViews();
    }
    updateTopView();
}

// Disconnects the sub-settings, empties the container and drops the views. type_ is not in the
// list: moveUIFrom has already moved its menu when it calls this, and the menu must stay
// connected.
void KRFillStyleInputController::disconnectUI() {
    // The casts give the list a single element type. The two picture settings may be null, hence
    // the test in the loop.
    for (KRInputController* input :
         {static_cast<KRInputController*>(fillColor_.get()), static_cast<KRInputController*>(gradientSelector_.get()),
          static_cast<KRInputController*>(patternSelector_.get()), static_cast<KRInputController*>(imageSelector_.get()),
          static_cast<KRInputController*>(imagePosition_.get()), static_cast<KRInputController*>(textureBackground_.get()),
          static_cast<KRInputController*>(textureForeground_.get()), static_cast<KRInputController*>(textureWeight_.get()),
          static_cast<KRInputController*>(textureGrain_.get())})
        if (input) input->disconnectUI();
    if (inlinedView_)
        for (const auto& shown : std::vector<std::shared_ptr<platform::View>>(inlinedView_->subviews()))
            shown->removeFromSuperview();
    panel_ = {};
    inlinedView_.reset();
}

// ---- The type menu's pictures ------------------------------------------------------

std::shared_ptr<VQDrawingGroup> KRFillStyleInputController::sampleOfType(int32_t tag) {
    // Inset by half a point so that the frame's line, one point wide, falls on whole points: with
    // a width of 40 the rectangle runs from 0.5 to 39.5 and the line covers 0 to 1 and 39 to 40.
    const VQRect inside{0.5, 0.5, kSampleWidth - 1, kSampleHeight - 1};
    VQDrawingBasic::Ptr fill;
    switch (tag) {
        case kSolid: fill = solidFill(inside); break;
        case kPattern: fill = patternFill(inside); break;
        case kGraphic: fill = imageFill(inside); break;
        case kGradient:
        case kGradientUp:
        // With true for the orientation, gradientFill draws the sample of kGradient in the same
        // direction as that of kGradientUp.
        case kGradientAcross: fill = gradientFill(inside, tag, true); break;
        default: return nullptr;
    }
    auto frame = VQDrawingPathRectangle::createWithRect(inside);
    if (!frame) return nullptr;
    frame->setCurveStyle(VQDrawingStyleCurve::createWithColor(VQColor::grey(0.5), 1));
    auto sample = VQDrawingGroup::createWithCapacity(2);
    // The fill is null when no picture has been chosen, for example; the sample is then an empty
    // frame.
    if (fill) {
        auto cropped = VQDrawingGroup::createWithDrawingObject(fill);
        // A picture scaled to fill can reach beyond the rectangle, so the fill is cropped. The
        // frame is added outside the cropped group and keeps its full line.
        cropped->setCrop(VQDrawingPathRectangle::createWithRect(inside));
        sample->addObject(cropped);
    }
    sample->addObject(frame);
    sample->setGroupFrame(VQRect{0, 0, kSampleWidth, kSampleHeight});
    return sample;
}

void KRFillStyleInputController::showSamplesIn(platform::Menu& menu) {
    // Each input takes a number at its first use and keeps it, 0 meaning none yet. Number and tag
    // together form the picture's name, so two fill settings with different colours do not share a
    // picture.
    static uint64_t made = 0;
    if (!sampleSerial_) sampleSerial_ = ++made;
    for (const auto& item : menu.items()) {
        if (!item || item->isSeparator()) continue;
        const auto tag = static_cast<int32_t>(item->tag());
        // The same tags that sampleOfType can draw; other items keep the look they have.
        if (tag != kSolid && tag != kPattern && tag != kGraphic && tag != kGradient && tag != kGradientUp &&
            tag != kGradientAcross)
            continue;
        const std::string name = "KRFillSample-" + std::to_string(sampleSerial_) + "-" + std::to_string(tag);
        // The picture's callback may outlive the input; it then returns null. While the input
        // lives, the sample is drawn from the settings as they are at the time of the call.
        std::weak_ptr<KRDependencyBase> self = weak_from_this();
        KRAddLiveMenuPicture(name, kSampleWidth, kSampleHeight, [self, tag]() -> std::shared_ptr<const VQDrawingGroup> {
            auto fill = std::dynamic_pointer_cast<KRFillStyleInputController>(self.lock());
            return fill ? fill->sampleOfType(tag) : nullptr;
        });
        item->setImageName(name);
    }
}
