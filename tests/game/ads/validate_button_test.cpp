// The button that asks the ad network for its integration report.
#include "game/ads/validate_button.h"

#include <gtest/gtest.h>

#include "engine/content/persistent_event.h"
#include "engine/content/type_registry.h"
#include "game/ads/advertising.h"
#include "tests/game/ads/advertising_fixture.h"

namespace {

class ValidateButtonTest : public ads_testing::AdvertisingTest {};

// Invokes the button by component and method name, the way authored content does, so it also
// covers the binding of "Validate" to the method.
TEST_F(ValidateButtonTest, AuthoredClickWritesTheNetworksReportToTheLog) {
    StartService();
    auto* button = engine::SceneObject::Create("Validate")->AddComponent<kelvane::ValidateButton>();
    engine::PersistentEvent click;
    click.Calls().push_back({engine::Ref<engine::Component>(button), "Validate"});

    // Must exist before the click in order to catch what the click writes.
    engine::LogCapture log;
    click.Invoke();
    // Waits for the network to finish, so the request and the report are both there to be checked.
    net->WaitIdle();
    EXPECT_EQ(net->Requests().back().kind, engine::AdRequestKind::ValidateIntegration);
    EXPECT_TRUE(log.Contains("integration check"));
    EXPECT_TRUE(log.Contains("initialised: yes"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(ValidateButtonTest, ButtonAndServiceAreRegisteredForContent) {
    EXPECT_TRUE(engine::ComponentRegistry::Has("ValidateButton"));
    auto made = engine::ComponentRegistry::Create("Advertising");
    ASSERT_NE(made, nullptr);
    // The registry hands back a base pointer, so the cast proves that the name creates the right
    // type.
    EXPECT_NE(dynamic_cast<kelvane::Advertising*>(made.get()), nullptr);
}

}  // namespace
