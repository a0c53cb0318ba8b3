// The service facade and ads: the full-screen interval, the return to the foreground, load failures,
// the card blocking touches, rewarded videos, the banner and the one-facade rule.
#include <gtest/gtest.h>

#include "data/Words.h"
#include "engine/Collider.h"
#include "scenes/ServicesLayout.h"
#include "services/API.h"
#include "services/AdmobManager.h"
#include "services_test_fixture.h"

namespace {

using game::API;
using svc_test::ServicesTest;

// Drives the ads through the service facade in a headless world, with fill and promoted games
// overridden, and judges them by the objects on screen, the log lines, the recorded events and the
// moment a callback runs. A test builds the services, lets time pass with Run so that loads finish
// and the interval elapses, then asks for an ad through Api() and closes it by pressing
// BtnCloseAd. The facade and the ad manager are reached through API::Instance, so nothing may
// touch them before the services are built. Waits are part of each scenario: a request made too
// early is refused, and its callback runs at once.
class AdsTest : public ServicesTest {
  protected:
    /// Two other games with their icons on the device, unless a test says otherwise.
    const std::vector<game::PromotedGame> kGames{
        {"TileTrail", "com.example.tiletrail", "crossads/TileTrail_pos1",
         "https://play.google.com/store/apps/details?id=com.example.tiletrail"},
        {"GemDrop", "com.example.gemdrop", "crossads/GemDrop_pos1",
         "https://play.google.com/store/apps/details?id=com.example.gemdrop"}};
    // The overrides go in before the services are built, so that the first load requests already
    // meet them.
    void Build(bool fill) {
        game::HouseAdNetwork::SetFillOverride(fill);
        game::HouseAdNetwork::SetGamesOverride(kGames);
        game::BuildServices(*w);
    }
    API& Api() { return *API::Instance; }
    game::AdmobManager& Admob() { return *API::Instance->admobManager; }
    bool CardShown() const { return w->FindObject("AdInterstitial") != nullptr; }
    /// Runs ShowFull; true when an ad took the screen (the callback then waits for the close).
    bool AskFull() {
        // The callback writes to this local by reference, so it must have run before AskFull
        // returns; the Frame after the close sees to that.
        bool ran = false;
        Api().ShowFull([&ran] { ran = true; });
        // Exactly one of the two must hold: an ad is up and the callback waits, or no ad is up and
        // it has already run. Both true or both false is an error.
        EXPECT_NE(ran, CardShown()) << "the callback runs at once exactly when no ad is shown";
        if (!CardShown()) return false;
        Press("BtnCloseAd");
        EXPECT_FALSE(CardShown());
        EXPECT_FALSE(ran) << "the closed callback waits one frame after the close";
        Frame();
        EXPECT_TRUE(ran);
        return true;
    }
};

// Counts the presses that reach an object in the game world, which shows whether an ad card lets
// touches through.
class TouchCounter : public eng::Component {
  public:
    int downs = 0;
    void OnMouseDown() override { ++downs; }
};

// Walks one timeline in which a refused request must not restart the interval. The calls come at
// 1, 31, 51, 60.5, 61.1 and 156.1 s. The one at 61.1 s is only 0.6 s after a refusal but 30.1 s
// after the ad at 31 s, so it shows.
TEST_F(AdsTest, FullScreenAdsKeepAtLeastThirtySecondsApart) {
    Build(true);
    struct Step {
        double wait;  // seconds since the previous ShowFull
        bool adShown;
    };
    // The first call comes within 30 s of start-up; 20 s is too soon; 95 s spans whole minutes.
    const Step steps[] = {{1, false}, {30, true}, {20, false}, {9.5, false}, {0.6, true}, {95, true}};
    double t = 0;
    for (const Step& s : steps) {
        Run(s.wait);
        t += s.wait;
        EXPECT_EQ(AskFull(), s.adShown) << "at " << t << " s";
    }
    EXPECT_EQ(AdEvents("interstitial", "show"), 3);
    EXPECT_EQ(AdEvents("interstitial", "close"), 3);
    EXPECT_EQ(Logged("Full Closed"), 3);
}

TEST_F(AdsTest, AThrottlePassWithoutALoadedAdStillRestartsTheInterval) {
    Build(false);
    Run(31);
    // Still a single failure after 31 s: a failed load is not retried by itself, and the next
    // request comes from the ShowFull call below.
    EXPECT_EQ(Logged("Full Failed No fill"), 1);
    EXPECT_EQ(AdEvents("interstitial", "load_failed"), 1);
    EXPECT_FALSE(Admob().IsFullLoaded());
    EXPECT_FALSE(AskFull());  // passes the throttle, no ad: callback at once and a new request
    EXPECT_TRUE(Admob().IsFullRequesting);

    // Fill is switched on after the request went out, and that request still succeeds, so the
    // override counts when a load finishes and not when it starts.
    game::HouseAdNetwork::SetFillOverride(true);
    Run(1);
    ASSERT_TRUE(Admob().IsFullLoaded()) << "the request made by ShowFull fills now";
    EXPECT_FALSE(AskFull()) << "1 s after the pass that showed nothing";
    Run(20);
    EXPECT_FALSE(AskFull()) << "21 s after it";
    // 1 + 20 + 9.1 gives 30.1 s since the pass that showed nothing. An ad was loaded all along, so
    // the two refusals before this come from the interval alone.
    Run(9.1);
    EXPECT_TRUE(AskFull());
}

TEST_F(AdsTest, LoadFailuresAreLoggedCountedAndNeverMakeCallersWait) {
    Build(false);
    Run(1);
    int analyticsFailed = 0;
    // The name is tested first because events of other names need not carry a value. The banner's
    // failure is not among these two; it appears only as an ad event.
    for (const auto& e : Events("analytics"))
        if (e.value("name", "") == "Ads" && e["value"] == "Failed") ++analyticsFailed;
    EXPECT_EQ(analyticsFailed, 2) << "one full-screen and one video failure";
    EXPECT_EQ(AdEvents("banner", "load_failed"), 1);
    EXPECT_FALSE(Admob().IsLoadedBanner);
    EXPECT_EQ(Logged("HandleFailedToReceiveAd event received with message: No fill"), 1);
    EXPECT_EQ(Logged("Video Failed"), 1);

    bool rewarded = false;
    // A missing video does not cost the player the reward: the callback runs inside the call, and
    // the call also starts a new request.
    Api().ShowVideo([&] { rewarded = true; });
    EXPECT_TRUE(rewarded) << "no video: the reward callback runs at once";
    EXPECT_TRUE(Admob().IsVideoRequesting);
    EXPECT_EQ(w->FindObject("AdBanner"), nullptr);
}

TEST_F(AdsTest, ReturningToTheForegroundShowsAnAdOnlyAfterLeavingOnItsOwn) {
    Build(true);
    // 40 s is past the interval, so the flag is the only reason left for showing nothing on the
    // first return.
    Run(40);
    // The game sent the player to the share sheet: the return shows nothing and clears the flag.
    API::IsPauseSystem = true;
    Api().OnApplicationPause(true);
    Api().OnApplicationPause(false);
    EXPECT_FALSE(CardShown());
    EXPECT_FALSE(API::IsPauseSystem);
    // Back from the device's home screen: an ad, since the interval allows it.
    Api().OnApplicationPause(true);
    EXPECT_FALSE(CardShown()) << "leaving the foreground does nothing";
    Api().OnApplicationPause(false);
    EXPECT_TRUE(CardShown());
    Press("BtnCloseAd");
    Run(10);
    // There is no matching call with true here: the return alone asks for an ad, and this time the
    // interval refuses it.
    Api().OnApplicationPause(false);
    EXPECT_FALSE(CardShown()) << "10 s after the last ad";
}

// One pending callback has to survive returns to the foreground, a press on the ad and a competing
// request, then run a single time after the close.
TEST_F(AdsTest, AnAdsClosedCallbackRunsOnceWhenItClosesWhateverHappensMeanwhile) {
    Build(true);
    Run(31);
    int runs = 0;
    Api().ShowFull([&runs] { ++runs; });
    ASSERT_TRUE(CardShown());
    // Home screen and back, again and again, inside the interval and past it; a press on the call to
    // action takes the player to its page and back.
    for (double away : {0.0, 5.0, 40.0}) {
        // The 40 s trip outlasts the interval, so that return could ask for a new ad; it must
        // neither replace the card nor use up the waiting callback.
        Api().OnApplicationPause(true);
        Run(away);
        Api().OnApplicationPause(false);
        Frame();
    }
    Press("BtnAdInstall");
    EXPECT_TRUE(API::IsPauseSystem) << "a press on the ad is a trip away, as the banner's";
    Api().OnApplicationPause(true);
    Api().OnApplicationPause(false);
    EXPECT_FALSE(API::IsPauseSystem);
    Frame();
    EXPECT_EQ(runs, 0) << "the callback ran while its ad was still up";
    ASSERT_TRUE(CardShown());
    // Another flow asking for an ad meanwhile goes on at once and leaves this one alone.
    Run(31);
    bool other = false;
    // The interval has passed by now, so it is the card already on screen that sends this caller
    // on without an ad.
    Api().ShowFull([&other] { other = true; });
    EXPECT_TRUE(other);
    ASSERT_TRUE(CardShown());
    Press("BtnCloseAd");
    Run(1);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(w->time.Held()) << "game time runs again";
    Api().OnApplicationPause(false);
    Run(1);
    EXPECT_EQ(runs, 1) << "a later return ran it again";
}

TEST_F(AdsTest, GameTimeStandsStillWhileAFullScreenAdIsUp) {
    Build(true);
    Run(31);
    const double before = w->time.time;
    // An empty callback is accepted: the ad shows and closes as usual, with nothing to run
    // afterwards.
    Api().ShowFull({});
    ASSERT_TRUE(CardShown());
    Run(20);
    EXPECT_DOUBLE_EQ(w->time.time, before);
    Press("BtnCloseAd");
    Run(1);
    // The bound leaves a tenth of a second of slack around the close.
    EXPECT_GT(w->time.time, before + 0.9);
}

TEST_F(AdsTest, TheCardSwallowsTouchesUntilItCloses) {
    Build(true);
    eng::GameObject* target = w->CreateObject("Target");
    target->AddComponent<eng::BoxCollider2D>()->size = {20, 20};
    auto* counter = target->AddComponent<TouchCounter>();
    Run(31);
    const eng::Vec2 middle{540, 1500};  // below the card's call to action, above the banner
    // This press before any ad proves that the point hits the target; without it, an unchanged
    // count under the card would prove nothing.
    PressAt(middle);
    EXPECT_EQ(counter->downs, 1);

    Api().ShowFull({});
    ASSERT_TRUE(CardShown());
    PressAt(middle);
    // A point near the corner, since the card has to block more than the middle of the screen.
    PressAt({40, 40});
    EXPECT_EQ(counter->downs, 1) << "the game under the card heard a touch";
    Press("BtnCloseAd");
    PressAt(middle);
    EXPECT_EQ(counter->downs, 2);
}

TEST_F(AdsTest, RewardedVideoPaysOnlyWhenWatchedLongEnough) {
    struct Case {
        double watch;
        bool paid;
    };
    // The watch time needed for the reward lies between these two. The unpaid case comes first, so
    // the paid one also shows that an early close does not spoil the next video.
    const Case cases[] = {{1.0, false}, {5.5, true}};
    Build(true);
    Run(1);
    for (const Case& c : cases) {
        ASSERT_TRUE(Admob().RewardBasedVideo->IsLoaded());
        bool paid = false;
        Api().ShowVideo([&] { paid = true; });
        ASSERT_NE(w->FindObject("AdRewardedVideo"), nullptr);
        Run(c.watch);
        Press("BtnCloseAd");
        Frame();
        EXPECT_EQ(paid, c.paid) << "watched " << c.watch << " s";
        if (c.paid) {
            EXPECT_FALSE(Admob()._onVideoRewarded) << "a paid callback is cleared after it ran";
        }
        Run(1);  // the next video loads
    }
    EXPECT_EQ(Logged("Video Rewarded"), 1);
    EXPECT_EQ(Logged("Video Closed"), 2);
}

TEST_F(AdsTest, BannerSitsAtTheBottomAndAPressMarksTheTripAway) {
    Build(true);
    Api().ShowBanner(false);
    EXPECT_EQ(w->FindObject("AdBanner"), nullptr) << "nothing to show before the banner loads";
    // No second ShowBanner call is made: the banner asked for too early appears by itself once it
    // has loaded.
    Run(1);
    ASSERT_NE(w->FindObject("AdBanner"), nullptr);
    EXPECT_TRUE(Admob().IsLoadedBanner);
    EXPECT_FLOAT_EQ(Api().GetBannerHeight(), 150.f);  // 1080x1920 screen: one pixel per canvas unit
    EXPECT_EQ(Logged("Ad Height: 150, width: 1080"), 1);

    Press("AdBanner");
    EXPECT_TRUE(API::IsPauseSystem);
    EXPECT_EQ(AdEvents("banner", "click"), 1);

    Api().HideBanner();
    Frame();
    EXPECT_EQ(w->FindObject("AdBanner", true), nullptr);
    EXPECT_EQ(AdEvents("banner", "hide"), 1);
    // No Run follows, so a hidden banner comes back at once without waiting for another load.
    Api().ShowBanner(false);
    EXPECT_NE(w->FindObject("AdBanner"), nullptr);
}

TEST_F(AdsTest, HouseAdsSpeakTheDeviceLanguage) {
    struct Case {
        const char* code;
        game::Lang lang;
        const char* play;
    };
    for (const Case& c :
         {Case{"en_US", game::Lang::Eng, "PLAY NOW"}, Case{"de_DE", game::Lang::German, "JETZT SPIELEN"},
          Case{"ar", game::Lang::Arab, "العب الآن"}}) {
        SCOPED_TRACE(c.code);
        Restart();
        // The device is replaced after Restart has made a new world and before the services are
        // built, so the ads are made in its language from the start.
        w->SetDevice(std::make_unique<plat::HeadlessDevice>(w->events, c.code, "com.blockwise.puzzle"));
        Build(true);
        Api().ShowBanner(false);
        Run(1);
        // A missing object or text gives "(none)", so a failure prints as a mismatch instead of
        // ending the run on a null pointer.
        auto text = [this](const char* name) {
            eng::GameObject* g = w->FindObject(name);
            return g && g->GetComponent<eng::Text>() ? g->GetComponent<eng::Text>()->text
                                                     : std::string("(none)");
        };
        EXPECT_EQ(text("AdBannerText"), "TileTrail\n" + game::Word(c.lang, "FreeGame"));
        EXPECT_EQ(text("AdBannerPlayText"), game::Word(c.lang, "AdPlay"));
        EXPECT_EQ(text("AdBannerBadgeText"), game::Word(c.lang, "AdBadge"));

        Run(30);  // past the interval since the start
        Api().ShowFull(nullptr);
        ASSERT_TRUE(CardShown());
        // Compared with a literal from the table of cases, while the other texts are compared with
        // the word list they share with the game.
        EXPECT_EQ(text("AdCallToAction"), c.play);
        EXPECT_EQ(text("AdLabel"), game::Word(c.lang, "AdLabel"));
        EXPECT_EQ(text("AdTagline"), game::Word(c.lang, "AdTagline"));
        EXPECT_EQ(text("AdTitle"), "TileTrail") << "the other game's name stays as it is";
        Press("BtnCloseAd");
    }
    // English is what the ads settings ship.
    const game::HouseAdSettings shipped;
    // The English tagline exists both in the word list and in the settings' defaults, and the two
    // must be changed together.
    EXPECT_EQ(game::Word(game::Lang::Eng, "AdTagline"), shipped.tagline);
}

TEST_F(AdsTest, AdsShowOnlyOtherGamesInTurnAndOpenTheirStorePages) {
    Build(true);
    Api().ShowBanner(false);
    Run(1);
    auto image = [this](const char* name) {
        eng::GameObject* g = w->FindObject(name);
        return g && g->GetComponent<eng::Image>() ? g->GetComponent<eng::Image>()->sprite
                                                  : std::string("(none)");
    };
    EXPECT_EQ(image("AdBannerIcon"), "crossads/TileTrail_pos1");
    EXPECT_EQ(w->FindObject("AdBannerLogo"), nullptr) << "nothing of this game's own";
    Run(30);
    Api().ShowFull(nullptr);
    ASSERT_TRUE(CardShown());
    // The banner has already shown TileTrail, yet the first card shows it too: the banner does not
    // use up a turn of the cards.
    EXPECT_EQ(image("AdIcon"), "crossads/TileTrail_pos1");
    EXPECT_EQ(w->FindObject("AdLogo"), nullptr);
    Press("BtnAdInstall");
    Press("BtnCloseAd");
    Frame();
    Run(31);  // the next card shows the next game
    Api().ShowFull(nullptr);
    ASSERT_TRUE(CardShown());
    EXPECT_EQ(image("AdIcon"), "crossads/GemDrop_pos1");
    std::vector<std::string> urls;
    for (const auto& e : Events("url")) urls.push_back(e.value("url", ""));
    // One address only: pressing install opens the page of the game on that card, and neither
    // closing it nor showing the next card opens anything.
    EXPECT_EQ(urls, std::vector<std::string>{
                        "https://play.google.com/store/apps/details?id=com.example.tiletrail"});
}

TEST_F(AdsTest, WithNoOtherGameToShowThereIsNoAdAndNoBanner) {
    game::HouseAdNetwork::SetFillOverride(true);
    // Build would put kGames back, so the steps are written out here. Fill is on, which leaves the
    // empty list as the only cause of failure and explains the different message.
    game::HouseAdNetwork::SetGamesOverride(std::vector<game::PromotedGame>{});
    game::BuildServices(*w);
    Api().ShowBanner(false);
    Run(1);
    EXPECT_EQ(w->FindObject("AdBanner", true), nullptr);
    EXPECT_FALSE(Admob().IsLoadedBanner);
    EXPECT_EQ(Logged("HandleFailedToReceiveAd event received with message: no ad loaded"), 1);
    EXPECT_EQ(Logged("Full Failed no ad loaded"), 1);
    // The no-ad path: every caller goes on at once.
    Run(30);
    EXPECT_FALSE(AskFull());
    bool rewarded = false;
    Api().ShowVideo([&] { rewarded = true; });
    EXPECT_TRUE(rewarded);
    for (const auto& e : Events("ad")) EXPECT_NE(e.value("action", ""), "show") << e.dump();
}

TEST_F(AdsTest, AFacadeBuiltByALaterSceneRemovesItselfAndTheFirstKeepsItsState) {
    Build(true);
    API* first = API::Instance;
    Run(31);
    EXPECT_TRUE(AskFull());
    // Kept from before the second build, so that a copy overwriting the surviving facade's time
    // would be noticed.
    const double stamp = first->dateShowFull;
    game::BuildServices(*w);
    Frame();
    EXPECT_EQ(API::Instance, first);
    int facades = 0;
    for (eng::GameObject* g : w->AllObjects())
        if (g->GetComponent<API>()) ++facades;
    EXPECT_EQ(facades, 1);
    EXPECT_EQ(first->dateShowFull, stamp);
    EXPECT_FALSE(AskFull()) << "the surviving facade's interval still holds";
    EXPECT_EQ(Logged("Fetching data..."), 1) << "the copy's remote settings never started";
}

}  // namespace
