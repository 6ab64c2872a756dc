/*
 * Checks haptics and link opening through backends that record requests instead of passing them to
 * the device or system. A test switches recording on, makes its calls and reads the record. Those
 * backends are shared by the whole process, so each test puts back a null or system backend at its
 * end.
 */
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

TEST(Haptics, RecordingBackendKeepsOnlyTheNewestPatternsOfALongSession) {
    auto& rec = engine::Haptics::UseRecording();
    // With limit k this is 3k+7 plays, so the recorder overflows several times over, not just
    // once.
    const std::size_t played = engine::RecordingHaptics::kLimit * 3 + 7;
    for (std::size_t i = 0; i < played; ++i)
        engine::Haptics::Play(i % 2 ? EHapticPattern::LightImpact : EHapticPattern::HeavyImpact);
    ASSERT_EQ(rec.Played().size(), engine::RecordingHaptics::kLimit);
    // The last one played was number played-1 (even: heavy), and it comes last.
    EXPECT_EQ(rec.Played().back().pattern, EHapticPattern::HeavyImpact);
    // The oldest kept play has index played - k = 2k+7, which is odd for whatever limit, so the
    // light branch is expected here.
    EXPECT_EQ(rec.Played().front().pattern, (played - engine::RecordingHaptics::kLimit) % 2
                                                ? EHapticPattern::LightImpact
                                                : EHapticPattern::HeavyImpact);
    engine::Haptics::SetBackend(nullptr);
}

TEST(Browser, OpensOnlyWebAddresses) {
    engine::Browser::UseRecording();
    engine::LogCapture log;
    EXPECT_TRUE(engine::Browser::OpenURL("https://kelvane.example/privacy"));
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://a b", "", "ftp://x",
                            "https://x\n--flag"})
        EXPECT_FALSE(engine::Browser::OpenURL(bad)) << bad;
    // Only the accepted address is recorded; the six refused ones each log one error instead.
    EXPECT_EQ(engine::Browser::Opened().size(), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 6);
    engine::Browser::UseSystem();
}
