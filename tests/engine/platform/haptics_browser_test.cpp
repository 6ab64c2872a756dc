#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/browser.h"
#include "engine/platform/haptics.h"

using engine::EHapticPattern;

TEST(Haptics, RecordingBackendKeepsPatternsInOrderAndNoneBackendIsSilent) {
    engine::Haptics::SetBackend(nullptr);
    engine::Haptics::Play(EHapticPattern::HeavyImpact);  // no backend: nothing happens
    auto& rec = engine::Haptics::UseRecording();
    engine::Haptics::Play(EHapticPattern::MediumImpact);
    engine::Haptics::Play(EHapticPattern::LightImpact);
    engine::Haptics::Play(EHapticPattern::MediumImpact);
    ASSERT_EQ(rec.Played().size(), 3u);
    EXPECT_EQ(rec.Played()[1].pattern, EHapticPattern::LightImpact);
    EXPECT_EQ(rec.Count(EHapticPattern::MediumImpact), 2);
    engine::Haptics::SetBackend(nullptr);
}

TEST(Browser, OpensOnlyWebAddresses) {
    engine::Browser::UseRecording();
    engine::LogCapture log;
    EXPECT_TRUE(engine::Browser::OpenURL("https://kelvane.example/privacy"));
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://a b", "", "ftp://x",
                            "https://x\n--flag"})
        EXPECT_FALSE(engine::Browser::OpenURL(bad)) << bad;
    EXPECT_EQ(engine::Browser::Opened().size(), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 6);
    engine::Browser::UseSystem();
}
