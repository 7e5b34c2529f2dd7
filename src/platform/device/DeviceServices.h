#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::device {

// The phone services the game uses directly: the vibrator, runtime permissions and the share
// sheet. The desktop stand-in (LocalDeviceServices) logs a vibration, grants a permission once
// it has been requested and shares a file by opening its folder; a window session installs a
// subclass that rumbles and opens folders for real (app/SdlDeviceServices).
class IDeviceServices {
public:
    virtual ~IDeviceServices() = default;

    // Starts at once; never blocks. A length of 0 or less does not vibrate.
    virtual void Vibrate(int64_t milliseconds) = 0;
    virtual void VibratePattern(const std::vector<int64_t>& pattern, int repeat) = 0;
    virtual void Cancel() = 0;

    virtual bool HasPermission(std::string_view permission) const = 0;
    // Returns at once; the outcome is seen at the next check.
    virtual void RequestPermission(std::string_view permission) = 0;

    // Offers an image file to the share sheet with a subject and a text. False when nothing
    // could be opened for it (no share sheet, no file manager): the file is only saved.
    virtual bool ShareImage(const std::filesystem::path& file, std::string_view subject,
                            std::string_view text) = 0;

    // The app's persistent data folder (captures are written there).
    virtual std::filesystem::path PersistentDataPath() const = 0;
};

// The process's device services; a LocalDeviceServices until another one is installed.
IDeviceServices& Services();
// Installs services (null: back to a fresh local stand-in). Returns the previous one.
std::shared_ptr<IDeviceServices> UseServices(std::shared_ptr<IDeviceServices> services);

// The desktop / headless stand-in.
class LocalDeviceServices : public IDeviceServices {
public:
    // The data folder (the app's per-user folder); a temporary folder until set.
    static void SetPersistentDataPath(std::filesystem::path folder);
    // The preference key that remembers a requested permission.
    static std::string PermissionKey(std::string_view permission);

    void Vibrate(int64_t milliseconds) override;
    void VibratePattern(const std::vector<int64_t>& pattern, int repeat) override;
    void Cancel() override;
    bool HasPermission(std::string_view permission) const override;
    void RequestPermission(std::string_view permission) override;
    bool ShareImage(const std::filesystem::path& file, std::string_view subject,
                    std::string_view text) override;
    std::filesystem::path PersistentDataPath() const override;

    // A file:// URL for a local folder, with the characters outside the unreserved set and '/'
    // percent-encoded.
    static std::string FolderUrl(const std::filesystem::path& folder);

protected:
    // What a desktop session can do on top of the stand-in; the stand-in can do none of it.
    // false: no device could rumble (the vibration is logged instead).
    virtual bool Rumble(int64_t milliseconds);
    virtual void StopRumble() {}
    // Opens a file:// URL of a folder; false when nothing could open it.
    virtual bool OpenUrl(const std::string& url);
};

}  // namespace platform::device
