#pragma once
// One template of the gallery: a record of the example service's list (or a
// local document package), its title and search text, category, dates and
// size, its search grade, and its thumbnail and archive as the gallery
// fetches and unpacks them; the picture its card shows, with the slow
// slide show of the thumbnail's frames.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/PropertyList/PropertyList.h"
#include "platform/RunLoop/RunLoop.h"
#include "shared/Quartz/VQDrawingGroup.h"

class KROpenTemplateController;
class KRTemplateView;
class VQDrawingBitmap;

class KRTemplateEntry {
public:
    KRTemplateEntry(std::string uuid, const platform::PropertyList& info, KROpenTemplateController* owner);
    ~KRTemplateEntry();
    KRTemplateEntry(const KRTemplateEntry&) = delete;
    KRTemplateEntry& operator=(const KRTemplateEntry&) = delete;
    // A local document package.
    static std::unique_ptr<KRTemplateEntry> initWithFile(const std::string& path);
    // A starter template installed with the program: its document, title,
    // search text and picture file (a PNG; empty for none).
    static std::unique_ptr<KRTemplateEntry> initInstalled(const std::string& path, const std::string& title,
                                                          const std::string& searchText, const std::string& picture);
    bool isInstalled() const { return installed_; }

    void reloadWithInfo(const platform::PropertyList& info);

    const std::optional<std::string>& uuid() const { return uuid_; }
    int32_t categoryType() const { return categoryType_; }
    double created() const { return created_; }
    double updated() const { return updated_; }
    int64_t size() const { return size_; }
    const std::string& textForDescription() const { return title_; }
    const std::string& textForSearching() const { return searchText_; }
    void setSearchGrade(int32_t grade) { searchGrade_ = grade; }
    int32_t searchGrade() const { return searchGrade_; }
    bool isIncluded() const { return isIncluded_; }
    // Included records run their slide show while the window is open.
    void isIncludedInList();
    void notIncludedInList();
    void windowWasOpened();
    void windowWasClosed();

    // The card now showing the record (not owned; the card clears it when it goes).
    void setTemplateView(KRTemplateView* view) { templateView_ = view; }
    KRTemplateView* templateView() const { return templateView_; }

    // The card's picture, 180 x 120 points: the thumbnail strip (or, while
    // there is none, the cloud outline) in a white rounded rectangle, kept
    // until the record changes.
    VQDrawingGroup::Ptr preview();
    // The outline drawn while a template has no thumbnail (one shared path).
    static const VQDrawingBasic::Ptr& cloudOutline();
    // The group that slides the thumbnail's frames; none before the picture is built.
    const VQDrawingGroup::Ptr& shiftedGroup() const { return shiftedGroup_; }

    // The slide show: each frame stands for waitFor() seconds and slides to
    // the next in transition() seconds; after the last the strip slides back.
    static double waitFor() { return 3.0; }
    static double transition() { return 0.5; }
    void dealWithAnimation();
    void startAnimation();
    void continueAnimation();
    void updatePositionBasedOnTime(double t);
    bool animationRuns() const { return timer_ != 0; }
    bool animationRepeats() const { return timerRepeats_; }
    // The start of the first cycle (0 until the slide show first ran), in the
    // main loop's seconds.
    double cycleStart() const { return cycleStart_; }
    void setCycleStart(double start) { cycleStart_ = start; }
    static double now();

    // The template's document: the local path, the unpacked copy, the
    // cached archive unpacked, or none while (or after starting) a download.
    std::optional<std::string> path();
    bool downloadingFile() const { return downloadingFile_; }
    // Main thread: the end of an archive download (none when it failed).
    void setFileFromDownload(const std::optional<std::string>& file);
    // Unpacks the cached archive's temp.ambrl to `target`.
    bool uncompress(const std::string& target) const;

    // The thumbnail: its file is asked for when missing; failures retry up to five times.
    void requestThumbnail();
    void setThumbnailFromData(const std::optional<std::vector<uint8_t>>& data);
    bool downloadingThumbnail() const { return downloadingThumbnail_; }
    int32_t numberOfTimesFailed() const { return numberOfTimesFailed_; }
    // Frames of the thumbnail strip (its width over 170, rounded); 0 without one.
    int32_t numberOfFrames() const { return frames_; }

    // Whether a text is a plain uuid (hexadecimal groups 8-4-4-4-12): only
    // such a server name may name files.
    static bool isPlainUUID(const std::string& text);

private:
    KRTemplateEntry() = default;
    void takeInfo(const platform::PropertyList& info);
    void deleteFiles() const;
    std::string thumbnailFile() const;
    void takeThumbnail(const std::shared_ptr<const platform::BitmapImage>& image);
    void dropPicture();
    VQDrawingBasic::Ptr localPicture() const;
    VQDrawingBasic::Ptr serverPicture();
    void stopTimer();
    void scheduleStart(double delay);
    void scheduleContinue();
    void placeStrip();

    std::optional<std::string> path_;
    std::string picture_;
    bool installed_ = false;
    double updated_ = 0, created_ = 0;
    int64_t size_ = 0;
    std::optional<std::string> uuid_;
    bool downloadingThumbnail_ = false, downloadingFile_ = false;
    bool isIncluded_ = false;
    int32_t numberOfTimesFailed_ = 0;
    std::string title_, searchText_;
    int32_t categoryType_ = 0;
    int32_t searchGrade_ = 0;
    int32_t frames_ = 0;
    KROpenTemplateController* owner_ = nullptr;
    KRTemplateView* templateView_ = nullptr;
    std::shared_ptr<VQDrawingBitmap> returnedBitmap_;
    VQDrawingGroup::Ptr shiftedGroup_, cachedGraphic_;
    platform::RunLoop::Token timer_ = 0;
    bool timerRepeats_ = false;
    bool windowOpen_ = true;
    double cycleStart_ = 0;
};
