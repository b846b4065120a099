#pragma once
// The controls of a document's animation, headless: the play/stop button
// (its image "Play Button" while stopped, "Stop Button" while playing), the
// loop check box, the field where the duration is typed and the progress
// bar the movie export moves. The document is their target through this
// object; each control can be replaced by one the window or an embedding
// program brings.
#include <memory>
#include <string>

#include "platform/UI/Button.h"
#include "platform/UI/TextField.h"

class AmbrelDocument;
class KRProgressBar;

class KRAnimationControls : public platform::ControlTarget {
public:
    explicit KRAnimationControls(AmbrelDocument& document);
    ~KRAnimationControls() override;
    KRAnimationControls(const KRAnimationControls&) = delete;
    KRAnimationControls& operator=(const KRAnimationControls&) = delete;

    platform::Button& playButton() { return *play_; }
    platform::Button& loopBox() { return *loop_; }
    // None after the duration field was let go (an embedding program took it away).
    platform::TextField* durationField() { return duration_.get(); }
    KRProgressBar& progress() { return *progress_; }
    // The same controls, for a window that shows them.
    const std::shared_ptr<platform::Button>& sharedPlayButton() const { return play_; }
    const std::shared_ptr<platform::Button>& sharedLoopBox() const { return loop_; }
    const std::shared_ptr<platform::TextField>& sharedDurationField() const { return duration_; }

    void setPlayButton(std::shared_ptr<platform::Button> button);
    void setLoopBox(std::shared_ptr<platform::Button> box);
    // The field shows the current duration text.
    void setDurationField(std::shared_ptr<platform::TextField> field);

    // The controls show the document's state: playing or not, loop, duration text.
    void refresh();

    void performAction(const std::string& action, platform::ActionSender& sender) override;
    // The duration field is let go (target cleared); other controls are ignored.
    void disconnectAsTargetFor(platform::ActionSender& control) override;

private:
    template <class Control>
    void take(std::shared_ptr<Control>& slot, std::shared_ptr<Control> control, const char* action);

    AmbrelDocument& document_;
    std::shared_ptr<platform::Button> play_;
    std::shared_ptr<platform::Button> loop_;
    std::shared_ptr<platform::TextField> duration_;
    std::unique_ptr<KRProgressBar> progress_;
};
