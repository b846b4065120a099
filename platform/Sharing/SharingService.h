#pragma once
// The desktop's sharing services as a list the program offers in its share
// menus: each service has a kind (composing an e-mail, posting a short
// message, anything else), maybe a name, and performs with a list of items
// (texts, pictures, files), telling its delegate how that went.
//
// The list holds the services registered with it, in that order. The
// program registers the e-mail service, which hands a "mailto:" address
// (subject: the first text; each file as an "attach" argument, which the
// common mail programs take) to the desktop's default mail program through
// the workspace; an interactive shell or a test registers the others.
// Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class BitmapImage;

struct SharingItem {
    enum class Kind { Text, Image, File };
    Kind kind = Kind::Text;
    std::string text;                     // the text, or the file's path
    std::shared_ptr<BitmapImage> image;   // the picture of an image item
    static SharingItem ofText(std::string text) { return {Kind::Text, std::move(text), nullptr}; }
    static SharingItem ofFile(std::string path) { return {Kind::File, std::move(path), nullptr}; }
    static SharingItem ofImage(std::shared_ptr<BitmapImage> image) { return {Kind::Image, {}, std::move(image)}; }
};

class SharingService;

class SharingServiceDelegate {
public:
    virtual ~SharingServiceDelegate() = default;
    virtual void sharingServiceDidShareItems(SharingService&, const std::vector<SharingItem>&) {}
    virtual void sharingServiceDidFailToShareItems(SharingService&, const std::vector<SharingItem>&,
                                                   const std::string& /*error*/) {}
};

class SharingService {
public:
    enum class Kind { ComposeEmail, PostOnTwitter, Other };
    // Performs; answers none when the items were shared, else why not.
    using Performer = std::function<std::optional<std::string>(const std::vector<SharingItem>&)>;
    // Whether the service takes these items; none: it takes any.
    using Acceptor = std::function<bool(const std::vector<SharingItem>&)>;

    SharingService(Kind kind, std::optional<std::string> name, Performer performer, Acceptor acceptor = nullptr);

    Kind kind() const { return kind_; }
    // None for a service that gives no name.
    const std::optional<std::string>& name() const { return name_; }
    bool canPerformWithItems(const std::vector<SharingItem>& items) const;
    // Held weakly: a delegate that goes hears nothing more.
    void setDelegate(const std::shared_ptr<SharingServiceDelegate>& delegate) { delegate_ = delegate; }
    std::shared_ptr<SharingServiceDelegate> delegate() const { return delegate_.lock(); }
    // The delegate hears whether it worked; a service that cannot perform
    // with the items fails.
    void performWithItems(const std::vector<SharingItem>& items);

    // ---- the list ----
    static void registerService(std::shared_ptr<SharingService> service);
    // The registered services that take the items, in the order registered.
    static std::vector<std::shared_ptr<SharingService>> sharingServicesForItems(const std::vector<SharingItem>& items);
    // The desktop's e-mail service through the default mail program.
    static std::shared_ptr<SharingService> composeEmailService();
    // The "mailto:" address of the e-mail service for the items.
    static std::string mailtoAddress(const std::vector<SharingItem>& items);
    static void resetForTesting();

private:
    Kind kind_;
    std::optional<std::string> name_;
    Performer performer_;
    Acceptor acceptor_;
    std::weak_ptr<SharingServiceDelegate> delegate_;
};

}  // namespace platform
