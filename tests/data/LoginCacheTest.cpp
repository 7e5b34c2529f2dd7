/*
 * Checks that LoginCache's flags live in PlayerPrefs: reading an unset flag gives false and leaves
 * no key behind, a stored 2 reads as true, and the setters store exactly 1 or 0.
 */
#include <gtest/gtest.h>

#include "data/LoginCache.h"
#include "engine/PreferenceStore.h"

namespace {

using engine::PlayerPrefs;

class LoginCacheTest : public ::testing::Test {
protected:
    engine::ScopedPreferenceStore store_{std::make_shared<engine::PreferenceStore>()};
};

TEST_F(LoginCacheTest, ReadsNonZeroAsTrueAndWritesOneOrZero) {
    auto& cache = LoginCache::Instance();
    EXPECT_FALSE(cache.EffectOff());
    EXPECT_FALSE(PlayerPrefs::HasKey("EffectOff"));
    // A value no setter here would write, so the read has to treat more than 1 as true.
    PlayerPrefs::SetInt("EffectOff", 2);
    EXPECT_TRUE(cache.EffectOff());
    cache.SetBGM_Mute(true);
    EXPECT_EQ(PlayerPrefs::GetInt("BGM_Mute"), 1);
    cache.SetSFX_Mute(false);
    EXPECT_EQ(PlayerPrefs::GetInt("SFX_Mute"), 0);
    EXPECT_TRUE(cache.BGM_Mute());
    EXPECT_FALSE(cache.SFX_Mute());
}

}  // namespace
