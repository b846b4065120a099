/*
 * Carries out desktop requests on files and addresses, and looks up the folder application and the
 * data folder. Each request first copies its registered handler out from under one shared mutex
 * and, if one is set, returns that handler's answer. Without a handler, GIO or the file manager's
 * D-Bus interface does the work, except in openFileWithApplication, which then answers false. GIO
 * failures are written to the system log and reach the caller only as false.
 */
#include "platform/Workspace/Workspace.h"

#include <gio/gio.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "platform/SystemLog/SystemLog.h"

namespace platform {
namespace {

// An empty function means that no handler is registered, so setting an empty one brings back the
// default behaviour.
struct Handlers {
    Workspace::OpenHandler open;
    Workspace::FileHandler reveal;
    Workspace::FileHandler trash;
};

std::mutex& lock() {
    // Built on first use, so a handler can be registered even while other files' static objects
    // are still being initialised.
    static std::mutex m;
    return m;
}
Handlers& handlers() {
    static Handlers h;
    return h;
}
// Returns a copy, and the lock is released before the caller runs it. A handler may therefore call
// back into Workspace or replace itself without deadlocking on the non-recursive mutex.
template <class Member>
auto handler(Member member) {
    std::lock_guard<std::mutex> guard(lock());
    return handlers().*member;
}

// Takes ownership of the error and frees it. A null error means success, so callers pass theirs on
// without testing it.
void logError(const char* what, GError* error) {
    if (!error) return;
    SystemLog::write(std::string(what) + ": " + error->message);
    g_error_free(error);
}

// The file's URI as GIO writes it (escaped), for file managers and launchers.
std::string fileURI(const std::string& path) {
    GFile* file = g_file_new_for_path(path.c_str());
    char* uri = g_file_get_uri(file);
    std::string text = uri ? uri : "";
    g_free(uri);
    g_object_unref(file);
    return text;
}

}  // namespace

void Workspace::setOpenHandler(OpenHandler h) {
    std::lock_guard<std::mutex> guard(lock());
    handlers().open = std::move(h);
}

void Workspace::setRevealHandler(FileHandler h) {
    std::lock_guard<std::mutex> guard(lock());
    handlers().reveal = std::move(h);
}

void Workspace::setTrashHandler(FileHandler h) {
    std::lock_guard<std::mutex> guard(lock());
    handlers().trash = std::move(h);
}

bool Workspace::openFileWithApplication(const std::string& path, const std::string& application) {
    auto h = handler(&Handlers::open);
    return h ? h(path, application) : false;
}

bool Workspace::openURL(const std::string& url) {
    if (auto h = handler(&Handlers::open)) return h(url, std::string());
    GError* error = nullptr;
    const bool launched = g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error);
    logError("Could not open an address", error);
    return launched;
}

bool Workspace::openWithDefaultApplication(const std::string& path) {
    if (auto h = handler(&Handlers::open)) return h(path, std::string());
    const std::string uri = fileURI(path);
    GError* error = nullptr;
    const bool launched = g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error);
    logError("Could not open a file", error);
    return launched;
}

std::optional<std::string> Workspace::folderApplicationName() {
    // FALSE also accepts applications that take only local paths, not URIs.
    GAppInfo* info = g_app_info_get_default_for_type("inode/directory", FALSE);
    if (!info) return std::nullopt;
    const char* name = g_app_info_get_name(info);
    std::optional<std::string> found;
    // The name belongs to info, so it is copied before the unref below.
    if (name && *name) found = name;
    g_object_unref(info);
    return found;
}

bool Workspace::revealFile(const std::string& path) {
    if (auto h = handler(&Handlers::reveal)) return h(path);
    GError* error = nullptr;
    // The session connection is shared within the process; the unref further down gives back just
    // this reference.
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        logError("Could not reach the file manager", error);
        return false;
    }
    const std::string uri = fileURI(path);
    // The "^as" format reads strings up to a null pointer, so the terminator is required. The call
    // consumes the floating GVariant, and waits at most 5000 ms for the reply, blocking this
    // thread meanwhile.
    const char* uris[] = {uri.c_str(), nullptr};
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1",
        "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
    g_object_unref(bus);
    if (!reply) {
        logError("Could not show the file in the file manager", error);
        return false;
    }
    g_variant_unref(reply);
    return true;
}

void Workspace::moveToTrash(const std::string& path, const std::function<void(bool)>& completion) {
    bool moved = false;
    if (auto h = handler(&Handlers::trash)) {
        moved = h(path);
    } else {
        GFile* file = g_file_new_for_path(path.c_str());
        GError* error = nullptr;
        moved = g_file_trash(file, nullptr, &error);
        logError("Could not move the file to the trash", error);
        g_object_unref(file);
    }
    // Runs on the calling thread after either branch, on failure as well as success.
    if (completion) completion(moved);
}

std::optional<std::string> Workspace::applicationSupportFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // A relative or empty value is passed over, not resolved against the current folder. With
    // HOME=/home/user the fallback is /home/user/.local/share; neither path is checked for
    // existence or created.
    if (data && data[0] == '/') return std::string(data);
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return (std::filesystem::path(home) / ".local" / "share").string();
    return std::nullopt;
}

}  // namespace platform
