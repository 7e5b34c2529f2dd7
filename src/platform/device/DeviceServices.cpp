/*
 * Keeps the device services used by the process and supplies their desktop behaviour. Callers
 * reach the current object through one shared slot, which starts with the local implementation and
 * can be swapped. The local implementation passes vibration and folder opening to overridable
 * hooks and falls back to the log when a hook returns false. A permission request and a later
 * check meet only through a key in the preference store.
 */
#include "platform/device/DeviceServices.h"

#include <cstdio>

#include "engine/Log.h"
#include "engine/PreferenceStore.h"

namespace platform::device {

namespace {

std::shared_ptr<IDeviceServices>& Slot() {
    static std::shared_ptr<IDeviceServices> services = std::make_shared<LocalDeviceServices>();
    return services;
}

std::filesystem::path& DataPathSlot() {
    static std::filesystem::path path;
    return path;
}

}  // namespace

IDeviceServices& Services() {
    return *Slot();
}

// The old pointer is copied before the slot is overwritten, and returning it keeps that object
// alive so a caller can put it back. A reference obtained earlier from Services() stays valid only
// while someone holds that pointer.
std::shared_ptr<IDeviceServices> UseServices(std::shared_ptr<IDeviceServices> services) {
    auto previous = Slot();
    Slot() = services ? std::move(services) : std::make_shared<LocalDeviceServices>();
    return previous;
}

void LocalDeviceServices::SetPersistentDataPath(std::filesystem::path folder) {
    DataPathSlot() = std::move(folder);
}

std::string LocalDeviceServices::PermissionKey(std::string_view permission) {
    return "DevicePermission_" + std::string(permission);
}

void LocalDeviceServices::Vibrate(int64_t milliseconds) {
    // No length, no vibration: a rumble of 0 ms would run until stopped.
    if (milliseconds > 0 && Rumble(milliseconds)) return;
    engine::LogDebug("Vibrate " + std::to_string(milliseconds) + " ms");
}

// For {0, 40, 60, 40} element 1 is taken, so 40 ms goes to Vibrate; {50} gives 50, and an empty
// pattern gives 0, which does not rumble. The repeat value is only logged.
void LocalDeviceServices::VibratePattern(const std::vector<int64_t>& pattern, int repeat) {
    // A desktop rumble has no patterns: the first pulse stands for the whole pattern.
    int64_t first = pattern.size() > 1 ? pattern[1] : (pattern.empty() ? 0 : pattern[0]);
    engine::LogDebug("Vibrate pattern of " + std::to_string(pattern.size()) + " steps, repeat " +
                     std::to_string(repeat));
    Vibrate(first);
}

void LocalDeviceServices::Cancel() {
    StopRumble();
}

bool LocalDeviceServices::Rumble(int64_t) {
    return false;
}

bool LocalDeviceServices::OpenUrl(const std::string&) {
    return false;
}

bool LocalDeviceServices::HasPermission(std::string_view permission) const {
    return engine::PlayerPrefs::GetInt(PermissionKey(permission)) == 1;
}

void LocalDeviceServices::RequestPermission(std::string_view permission) {
    // A desktop grants what is asked for; the grant is remembered like the phone's.
    engine::LogDebug("RequestPermission " + std::string(permission));
    engine::PlayerPrefs::SetInt(PermissionKey(permission), 1);
}

std::string LocalDeviceServices::FolderUrl(const std::filesystem::path& folder) {
    std::string path = std::filesystem::absolute(folder).generic_string();
    std::string url = "file://";
    // Read as unsigned so that a UTF-8 byte such as 0xC3 becomes %C3; a negative char would widen
    // to more digits than the buffer holds.
    for (unsigned char c : path) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '_' || c == '.' || c == '~' || c == '/';
        if (plain) {
            url += char(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            url += hex;
        }
    }
    return url;
}

bool LocalDeviceServices::ShareImage(const std::filesystem::path& file, std::string_view subject,
                                     std::string_view text) {
    std::error_code ec;
    bool exists = std::filesystem::is_regular_file(file, ec);
    engine::LogDebug("Share \"" + std::string(subject) + "\" \"" + std::string(text) +
                     "\": " + file.string() + (exists ? "" : " (missing)"));
    if (!exists) return false;
    // The folder opens in the desktop's file manager; nothing is handed to a shell.
    std::string url = FolderUrl(file.parent_path());
    if (OpenUrl(url)) return true;
    engine::Log("Share: open " + url + " to find the picture");
    return false;
}

// A folder that was set is returned as it is; only the temporary one is created here.
std::filesystem::path LocalDeviceServices::PersistentDataPath() const {
    if (!DataPathSlot().empty()) return DataPathSlot();
    std::error_code ec;
    auto folder = std::filesystem::temp_directory_path(ec) / "ComboClimb";
    std::filesystem::create_directories(folder, ec);
    return folder;
}

}  // namespace platform::device
