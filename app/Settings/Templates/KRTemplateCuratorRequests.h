#pragma once
// The curator requests of the template gallery's cards: change a template's
// category, withdraw it, and fetch the document it was made from. They carry
// the service's curator account (HTTP authentication) when one is set: the
// account name is a setting, its password is in the credential store under
// the service's address.
#include <memory>
#include <optional>
#include <string>

#include "platform/Http/Http.h"
#include "platform/PropertyList/PropertyList.h"

class KROpenTemplateController;
namespace platform {
class Window;
}

class KRTemplateCuratorRequests {
public:
    static constexpr const char* kCuratorAccountSetting = "Example Service Curator Account";

    // The request's options with the curator's credentials when configured.
    static platform::Http::Options requestOptions();
    // GET of a script of the example service; the reply dictionary or none.
    static std::optional<platform::PropertyList> getFromServer(const std::string& scriptAndQuery);

    // Each runs on a worker thread; the gallery reloads its list afterwards.
    static void setCategoryNumber(const std::string& uuid, int currentType, int newType);
    static void removeFromServer(const std::string& uuid);

    // The source document: its path from the service when it is a document
    // of ours that exists here (opened with its default application), else
    // the file its bookmark names, else the template's archive unpacked into
    // a folder the user chooses in an open panel shown as a sheet on the
    // window ("Download Into").
    static void openOriginalDocument(const std::string& uuid, std::shared_ptr<platform::Window> window);
    // The path is opened only when it names an existing .ambrl or .ambrls document.
    static bool isOpenableDocument(const std::string& path);
    // Main thread: the downloaded archive is unpacked and the panel asks for
    // the folder; on OK the document moves there and opens. Answers whether
    // the panel was shown.
    static bool openAsOriginalDocument(const std::string& downloaded, const std::string& original,
                                       std::shared_ptr<platform::Window> window);
};
