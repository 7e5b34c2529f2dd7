/*
 * Checks the device layer from the game's side: vibration, permissions and sharing a picture, then
 * what a reward grant writes to the preferences. The device tests install a recording session
 * through UseServices, call the public entry points and read back what the session was asked to
 * do. Their fixture gives each test an in-memory preference store and a data folder in the temp
 * directory. The last test runs on the run scene instead, with a clock that stands still, so that
 * the stored time can be compared as text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "RunSceneFixture.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "online/device/ScreenCapture.h"
#include "online/device/Vibrator.h"
#include "platform/device/DeviceServices.h"
#include "run/RewardManager.h"

using platform::device::LocalDeviceServices;

namespace {

// A desktop session as the tests see it: what would rumble or be opened is recorded.
class RecordingDeviceServices : public LocalDeviceServices {
public:
    std::vector<int64_t> rumbles;
    std::vector<std::string> opened;

protected:
    bool Rumble(int64_t milliseconds) override {
        // Returning true reports the rumble as carried out, so the caller has no reason to fall
        // back to the log.
        rumbles.push_back(milliseconds);
        return true;
    }
    bool OpenUrl(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};

class DeviceServices : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the folder name keeps test processes running side by side from
        // deleting each other's files.
        folder =
            std::filesystem::temp_directory_path() / ("cc-device-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        LocalDeviceServices::SetPersistentDataPath(folder);
        // Null does not leave the game without services: the tests below still call Services() and
        // Vibrate after it and reach a default session.
        platform::device::UseServices(nullptr);
    }
    void TearDown() override {
        platform::device::UseServices(nullptr);
        LocalDeviceServices::SetPersistentDataPath({});
        // The error_code overload reports a failed removal instead of throwing out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::filesystem::path folder;
    engine::ScopedPreferenceStore prefs{std::make_shared<engine::PreferenceStore>()};
};

}  // namespace

TEST_F(DeviceServices, VibrationUsesTheRumbleWhenThereIsOneAndLogsOtherwise) {
    engine::LogCapture log;
    Vibrator::Vibrate(0);  // a length of 0 still reaches the vibrator
    EXPECT_TRUE(log.Contains("Vibrate 0 ms"));
    auto session = std::make_shared<RecordingDeviceServices>();
    platform::device::UseServices(session);
    Vibrator::Vibrate(500);
    // Exactly one entry: the 0 ms call came before this session was installed and went to the log.
    EXPECT_EQ(session->rumbles, std::vector<int64_t>{500});
}

// A rumble of 0 ms means "until stopped" to SDL: a length of 0 or less must never reach it,
// whatever the length fetched from the server says.
TEST_F(DeviceServices, ALengthOfZeroOrLessNeverRumbles) {
    auto session = std::make_shared<RecordingDeviceServices>();
    platform::device::UseServices(session);
    // INT64_MIN is the edge of the type: it cannot be negated, and cut down to 32 bits it becomes
    // 0.
    for (int64_t ms : {int64_t(0), int64_t(-1), int64_t(-500), INT64_MIN}) Vibrator::Vibrate(ms);
    Vibrator::Vibrate({0, 0}, -1);
    EXPECT_TRUE(session->rumbles.empty());
    // The shortest length that may pass. It also proves the recorder was connected, so the empty
    // list above means something.
    Vibrator::Vibrate(1);
    EXPECT_EQ(session->rumbles, std::vector<int64_t>{1});
}

TEST_F(DeviceServices, PermissionIsGrantedOnceRequestedAndRemembered) {
    auto& services = platform::device::Services();
    const char* permission = "android.permission.WRITE_EXTERNAL_STORAGE";
    EXPECT_FALSE(services.HasPermission(permission));
    services.RequestPermission(permission);
    EXPECT_TRUE(services.HasPermission(permission));
    // The grant is kept as a 1 in the preference store, which is why it outlasts the call.
    EXPECT_EQ(prefs.Store().GetInt(LocalDeviceServices::PermissionKey(permission)), 1);
}

TEST_F(DeviceServices, ShareOpensTheFolderOfAnExistingFileOnly) {
    auto session = std::make_shared<RecordingDeviceServices>();
    platform::device::UseServices(session);
    const std::vector<std::string>& opened = session->opened;
    std::filesystem::path file = ScreenCapture::CaptureFile();
    EXPECT_EQ(file, std::filesystem::path(folder.string() + "/MyImage.png"));
    EXPECT_FALSE(platform::device::Services().ShareImage(file, "Test Share", "...."));
    EXPECT_TRUE(opened.empty()) << "nothing to share yet";
    // The temporary stream closes at the end of this statement, so the file is on disk before
    // ShareImage looks for it. Its content is no real picture; being there is enough.
    std::ofstream(file) << "png";
    EXPECT_TRUE(platform::device::Services().ShareImage(file, "Test Share", "....")) << "opened";
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], LocalDeviceServices::FolderUrl(folder));
    EXPECT_EQ(opened[0].rfind("file:///", 0), 0u);
}

// Where nothing can open the picture's folder (the stand-in, a desktop without a file
// manager), sharing says so: the picture is saved, nothing was opened.
TEST_F(DeviceServices, ShareSaysNothingOpenedWhenNothingCouldOpenTheFolder) {
    platform::device::UseServices(std::make_shared<LocalDeviceServices>());
    std::filesystem::path file = ScreenCapture::CaptureFile();
    // The file is written first, so the false below cannot come from a missing picture.
    std::ofstream(file) << "png";
    EXPECT_FALSE(platform::device::Services().ShareImage(file, "Test Share", "...."));
}

TEST(DeviceUrl, FolderUrlEscapesEverythingButPlainPathCharacters) {
    EXPECT_EQ(LocalDeviceServices::FolderUrl("/tmp/a b/it's;x"), "file:///tmp/a%20b/it%27s%3Bx");
}

// ---------------------------------------------------------------- reward grants

TEST_F(RunScene, EveryGrantCountsOneRewardAndTheBonusBoxNeedsItsFlag) {
    StartRiding();
    RewardManager* rewards = RewardManager::Instance();
    ASSERT_NE(rewards, nullptr);
    // 1700000000 seconds after the epoch is 2023-11-14 22:13:20 in UTC, the text expected below
    // whatever the machine's time zone.
    auto clock =
        std::make_shared<engine::ManualClock>(std::chrono::system_clock::from_time_t(1700000000));
    // Use hands back the clock it replaces, which the last line puts back for later tests. No
    // ASSERT stands between the two, so no early return can skip that.
    auto previous = engine::Clock::Use(clock);

    rewards->RewardType = eRewardType::Reward_BounusBox;
    rewards->SuccessReward();  // the box regenerates: nothing granted
    EXPECT_FALSE(prefs.Store().HasKey("BounusBoxRegenTime"));
    prefs.Store().SetInt("BounusBoxActive", 1);
    rewards->SuccessReward();
    EXPECT_EQ(prefs.Store().GetInt("BounusBoxActive"), 0);
    EXPECT_EQ(prefs.Store().GetString("BounusBoxRegenTime"), "2023-11-14 22:13:20");
    for (eRewardType t :
         {eRewardType::Reward_Attendence, eRewardType::Reward_ReductionBoxWait, eRewardType::Max}) {
        rewards->RewardType = t;
        rewards->SuccessReward();
    }
    // Two calls for the box and one for each of the three other types make 5: the refused box
    // grant is counted too.
    EXPECT_EQ(prefs.Store().GetInt("NumRewardVideo"), 5);
    engine::Clock::Use(previous);
}
