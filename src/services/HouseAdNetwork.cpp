// The house ad network: timed load answers, the card and banner views, and the events of each format.
#include "services/HouseAdNetwork.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "data/Lang.h"
#include "data/Words.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "services/CrossAdsController.h"
#include "services/HouseAdViews.h"

namespace game {
namespace {
// Serves the game's own cross-promotion as ads in three formats: banner, interstitial and rewarded
// video. A load queues a timed answer in the shared Core; Poll runs what is due, and the answer
// checks the fill switch, picks a promoted game and fires the loaded or failed handler. Show then
// builds a view, whose buttons lead back into the ad object. Ads hold the Core weakly and queued
// answers hold the ads weakly, so either side may go first. Poll has to run regularly, since it
// also drives the reward countdown.
std::optional<bool>& FillOverride() {
    static std::optional<bool> fill;
    return fill;
}
// Shared by the whole process, so it can be set before a network exists. An empty list counts as
// an override too and makes loads fail with kNoGame, while nullopt means the controller is asked.
std::optional<std::vector<PromotedGame>>& GamesOverride() {
    static std::optional<std::vector<PromotedGame>> games;
    return games;
}
constexpr const char* kNoFill = "No fill";

Lang LanguageOf(eng::World& w) {
    return DeviceLang(w.device() ? w.device()->Language() : std::string());
}

/// "Reward in 3 s" in the device language.
std::string RewardIn(eng::World& w, int seconds) {
    std::string text = Word(LanguageOf(w), "AdRewardIn");
    static const std::string kSeconds = "SECONDS";
    // Only the first placeholder is replaced; a translation without it is shown unchanged.
    const size_t at = text.find(kSeconds);
    if (at != std::string::npos) text.replace(at, kSeconds.size(), std::to_string(seconds));
    return text;
}
}  // namespace

// The state the network shares with its ads. The network owns it, and the ads keep weak pointers
// they lock before each use.
struct HouseAdNetwork::Core {
    eng::World& world;
    HouseAdSettings settings;
    bool fill = true;
    struct Pending {
        double at;
        std::function<void()> fn;
    };
    std::vector<Pending> pending;
    std::shared_ptr<RewardedVideoAd> video;

    Core(eng::World& w, HouseAdSettings s) : world(w), settings(std::move(s)) {}
    double Now() const { return world.time.realtimeSinceStartup; }
    // The override is read at every call, so changing it also affects loads that are already
    // waiting for their answer.
    bool Fills() const { return FillOverride() ? *FillOverride() : fill; }
    // Queues fn for the first Poll at or after the given delay: 1.5 seconds asked for at time 10
    // is due at 11.5. Nothing runs inside this call.
    void After(double seconds, std::function<void()> fn) {
        pending.push_back({Now() + seconds, std::move(fn)});
    }
    void Record(const char* format, const char* action, const std::string& unit) {
        world.events.Add("ad", {{"format", format}, {"action", action}, {"unit", unit}});
    }
    /// The next game to show, in turn; nullopt while the promoted games are not known yet, an empty
    /// name when there is none.
    std::optional<PromotedGame> NextGame(const char* format) {
        std::optional<std::vector<PromotedGame>> games = GamesOverride();
        if (!games) {
            // A controller that is still building its list means "ask again later". No controller
            // at all gives an empty list, and so a nameless game that fails the load.
            CrossAdsController* xp = CrossAdsController::Instance;
            if (xp && !xp->IsBuilt) return std::nullopt;
            games = xp ? xp->PromotedGames() : std::vector<PromotedGame>{};
        }
        if (games->empty()) return PromotedGame{};
        // A format's counter starts at 0, so three games come as 0, 1, 2, 0. The remainder keeps
        // the index in range even if the list has become shorter.
        return (*games)[turn[format]++ % games->size()];
    }
    /// Each format takes the games in turn on its own.
    std::map<std::string, size_t> turn;
    void OpenStorePage(const PromotedGame& game) {
        if (!game.storePage.empty() && world.device()) world.device()->OpenUrl(game.storePage);
    }
    /// Runs `answer` with the game to show once the games are known (a load's answer).
    void WithGame(const char* format, std::function<void(const PromotedGame&)> answer) {
        if (std::optional<PromotedGame> g = NextGame(format)) {
            answer(*g);
            return;
        }
        // Asks again after another load time until the list is known. Capturing this is fine
        // because the queue belongs to this Core; format is kept as a bare pointer, so callers
        // must pass string literals.
        After(settings.loadSeconds,
              [this, format, answer = std::move(answer)]() mutable { WithGame(format, std::move(answer)); });
    }
};

namespace {

using Core = HouseAdNetwork::Core;

// Copies a handler before calling it, so the handler may replace or destroy the ad that fired it.
template <class Fn, class... Args>
void Fire(const Fn& handler, Args&&... args) {
    if (auto fn = handler) fn(std::forward<Args>(args)...);
}

// A banner can be loaded and shown in either order: loaded_ and visible_ are kept apart, and the
// strip is added once both are true.
class HouseBanner : public BannerAd, public std::enable_shared_from_this<HouseBanner> {
  public:
    // Views are taken down by Destroy(), never by the destructor: that may run while the world tears down.
    HouseBanner(std::weak_ptr<Core> core, std::string unit)
        : core_(std::move(core)), unit_(std::move(unit)) {}

    void LoadAd(const AdRequest&) override {
        auto core = core_.lock();
        if (!core || destroyed_) return;
        // The queued answer must not keep the banner alive; if its owner has let go of it, the
        // answer does nothing.
        std::weak_ptr<HouseBanner> self = shared_from_this();
        core->After(core->settings.loadSeconds, [self] {
            auto b = self.lock();
            if (!b || b->destroyed_) return;
            auto c = b->core_.lock();
            if (!c) return;
            // Decided when the answer is due, not when the load was asked for.
            if (!c->Fills()) {
                b->loaded_ = false;
                Fire(b->OnAdFailedToLoad, std::string(kNoFill));
                return;
            }
            c->WithGame("banner", [self](const PromotedGame& game) {
                // Waiting for the list of games can take further polls, so the banner is looked up
                // and checked a second time.
                auto banner = self.lock();
                if (!banner || banner->destroyed_) return;
                if (game.name.empty()) {
                    banner->loaded_ = false;
                    Fire(banner->OnAdFailedToLoad, std::string(HouseAdNetwork::kNoGame));
                    return;
                }
                // Stored before AddView, which builds the strip from game_.
                banner->game_ = game;
                banner->loaded_ = true;
                // A banner appears as soon as it has loaded, unless it was hidden.
                if (banner->visible_) banner->AddView();
                Fire(banner->OnAdLoaded);
            });
        });
    }
    void Show() override {
        visible_ = true;
        // Before the load has finished this only notes the wish, and the load's answer adds the
        // strip.
        if (loaded_) AddView();
    }
    void Hide() override {
        visible_ = false;
        // The hide event is recorded only if a strip was up, so repeated calls add nothing.
        if (view_) {
            RemoveView();
            if (auto c = core_.lock()) c->Record("banner", "hide", unit_);
        }
    }
    void Destroy() override {
        // Set before hiding, so that load answers still in the queue and later calls to AddView
        // are turned away.
        destroyed_ = true;
        Hide();
    }
    float GetHeightInPixels() const override { return HouseAdViews::kBannerHeight * CanvasScale(); }
    float GetWidthInPixels() const override {
        auto c = core_.lock();
        return c ? static_cast<float>(c->world.camera.screenWidth) : 0.f;
    }

  private:
    float CanvasScale() const {
        auto c = core_.lock();
        if (!c) return 1.f;
        // The scale comes from the canvas and not from the strip, so the height can be asked for
        // before a banner has loaded. Without a network or a Canvas component it is 1.
        eng::GameObject* g = HouseAdViews::EnsureAdsCanvas(c->world);
        auto* cv = g->GetComponent<eng::Canvas>();
        return cv ? cv->scaleFactor : 1.f;
    }
    void AddView() {
        auto c = core_.lock();
        // An existing strip is kept, so Show and the load's answer may both get here without
        // stacking two.
        if (!c || view_ || destroyed_) return;
        std::weak_ptr<HouseBanner> self = shared_from_this();
        view_ = HouseAdViews::BuildBanner(c->world, game_, [self] {
            if (auto b = self.lock()) b->Pressed();
        });
        // The id is remembered beside the pointer because a later object could be given the same
        // address.
        viewId_ = view_->Id();
        c->Record("banner", "show", unit_);
    }
    void RemoveView() {
        auto c = core_.lock();
        if (c && view_ && LiveView(*c)) HouseAdViews::Remove(c->world, view_);
        // Forgotten even when the strip was already gone, otherwise AddView would refuse to build
        // a new one.
        view_ = nullptr;
    }
    // The strip lives on a canvas other code could clear; look before touching it.
    bool LiveView(Core& c) const {
        eng::GameObject* g = c.world.FindObject(HouseAdViews::kBannerName, true);
        return g && g == view_ && g->Id() == viewId_;
    }
    // Reports the whole visit at once, with closing right after the store page is requested. The
    // button's lambda holds a shared pointer meanwhile, so a handler may release the banner.
    void Pressed() {
        Fire(OnAdOpening);
        Fire(OnAdLeavingApplication);
        if (auto c = core_.lock()) c->OpenStorePage(game_);
        Fire(OnAdClosed);
    }

    std::weak_ptr<Core> core_;
    std::string unit_;
    PromotedGame game_;
    bool loaded_ = false, visible_ = true, destroyed_ = false;
    eng::GameObject* view_ = nullptr;
    uint64_t viewId_ = 0;
};

// Good for one showing: Idle, Loading, Loaded, Showing, Closed, with Failed as the other end of a
// load. LoadAd works from Idle only, so a failed or closed ad has to be replaced by a new object.
class HouseInterstitial : public InterstitialAd, public std::enable_shared_from_this<HouseInterstitial> {
  public:
    HouseInterstitial(std::weak_ptr<Core> core, std::string unit)
        : core_(std::move(core)), unit_(std::move(unit)) {}

    void LoadAd(const AdRequest&) override {
        auto core = core_.lock();
        if (!core || state_ != State::Idle) return;
        state_ = State::Loading;
        std::weak_ptr<HouseInterstitial> self = shared_from_this();
        core->After(core->settings.loadSeconds, [self] {
            auto ad = self.lock();
            // Destroy during the wait changes the state, and this check then drops the answer
            // without firing a handler.
            if (!ad || ad->state_ != State::Loading) return;
            auto c = ad->core_.lock();
            if (!c) return;
            if (!c->Fills()) {
                ad->state_ = State::Failed;
                Fire(ad->OnAdFailedToLoad, std::string(kNoFill));
                return;
            }
            c->WithGame("interstitial", [self](const PromotedGame& game) {
                auto a = self.lock();
                if (!a || a->state_ != State::Loading) return;
                if (game.name.empty()) {
                    a->state_ = State::Failed;
                    Fire(a->OnAdFailedToLoad, std::string(HouseAdNetwork::kNoGame));
                    return;
                }
                a->game_ = game;
                // Changed before the handler is called, so the handler can already call Show.
                a->state_ = State::Loaded;
                Fire(a->OnAdLoaded);
            });
        });
    }
    bool IsLoaded() const override { return state_ == State::Loaded; }
    void Show() override {
        auto c = core_.lock();
        if (!c || state_ != State::Loaded) {
            eng::Log::Warning("interstitial shown before it loaded; ignored");
            return;
        }
        state_ = State::Showing;
        std::weak_ptr<HouseInterstitial> self = shared_from_this();
        card_ = HouseAdViews::BuildCard(
                    c->world, c->settings, game_, false,
                    [self] {
                        if (auto ad = self.lock()) ad->Close();
                    },
                    [self] {
                        if (auto ad = self.lock()) ad->Pressed();
                    })
                    .root;
        c->Record("interstitial", "show", unit_);
        Fire(OnAdOpening);
    }
    // Takes an open card down without the close event and without OnAdClosed, unlike Close.
    void Destroy() override {
        RemoveCard();
        state_ = State::Destroyed;
    }

  private:
    enum class State { Idle, Loading, Loaded, Failed, Showing, Closed, Destroyed };

    void Close() {
        // A second press on the close button finds the state already changed and is ignored.
        if (state_ != State::Showing) return;
        RemoveCard();
        state_ = State::Closed;
        if (auto c = core_.lock()) c->Record("interstitial", "close", unit_);
        Fire(OnAdClosed);
    }
    // The card stays open and the state stays Showing; the player still has to close it after
    // coming back.
    void Pressed() {
        Fire(OnAdLeavingApplication);
        if (auto c = core_.lock()) c->OpenStorePage(game_);
    }
    void RemoveCard() {
        auto c = core_.lock();
        // The card is looked up by name and compared first, so one that has already been removed
        // from the world is not touched.
        if (c && card_ && c->world.FindObject(HouseAdViews::kInterstitialName, true) == card_)
            HouseAdViews::Remove(c->world, card_);
        card_ = nullptr;
    }

    std::weak_ptr<Core> core_;
    std::string unit_;
    PromotedGame game_;
    State state_ = State::Idle;
    eng::GameObject* card_ = nullptr;
};

// One object is used again and again: after a failure or a close it can load the next video, and
// the ad unit comes with each load. The flags loading_, loaded_ and showing_ follow one another
// and block a new load while one is set.
class HouseRewardedVideo : public RewardedVideoAd, public std::enable_shared_from_this<HouseRewardedVideo> {
  public:
    explicit HouseRewardedVideo(std::weak_ptr<Core> core) : core_(std::move(core)) {}

    void LoadAd(const AdRequest&, const std::string& adUnitId) override {
        auto core = core_.lock();
        if (!core || loading_ || loaded_ || showing_) return;
        unit_ = adUnitId;
        loading_ = true;
        std::weak_ptr<HouseRewardedVideo> self = shared_from_this();
        core->After(core->settings.loadSeconds, [self] {
            auto v = self.lock();
            if (!v || !v->loading_) return;
            auto c = v->core_.lock();
            if (!c) return;
            if (!c->Fills()) {
                v->loading_ = false;
                v->loaded_ = false;
                Fire(v->OnAdFailedToLoad, std::string(kNoFill));
                return;
            }
            c->WithGame("rewarded", [self](const PromotedGame& game) {
                auto r = self.lock();
                if (!r || !r->loading_) return;
                r->loading_ = false;
                // The flags are settled before either handler runs, so a failure handler may ask
                // for a new load straight away.
                r->loaded_ = !game.name.empty();
                r->game_ = game;
                if (r->loaded_)
                    Fire(r->OnAdLoaded);
                else
                    Fire(r->OnAdFailedToLoad, std::string(HouseAdNetwork::kNoGame));
            });
        });
    }
    bool IsLoaded() const override { return loaded_; }
    void Show() override {
        auto c = core_.lock();
        if (!c || !loaded_) {
            eng::Log::Warning("rewarded video shown before it loaded; ignored");
            return;
        }
        // Uses up the load, so the next Show needs a new one.
        loaded_ = false;
        showing_ = true;
        paid_ = false;
        shownAt_ = c->Now();
        std::weak_ptr<HouseRewardedVideo> self = shared_from_this();
        card_ = HouseAdViews::BuildCard(
                    c->world, c->settings, game_, true,
                    [self] {
                        if (auto v = self.lock()) v->Close();
                    },
                    [self] {
                        if (auto v = self.lock()) v->Pressed();
                    })
                    .root;
        c->Record("rewarded", "show", unit_);
        Fire(OnAdOpening);
        Fire(OnAdStarted);
        // Writes the first countdown text now instead of leaving the card without it until the
        // next Poll.
        Tick();
    }

    /// Counts the reward down on the card while it is open.
    void Tick() {
        auto c = core_.lock();
        // paid_ ends the countdown, so a showing gives its reward once at most.
        if (!c || !showing_ || paid_) return;
        // Measured from the start of the showing, not summed per frame. With 5 reward seconds and
        // 1.2 gone, 3.8 are left, which rounds up to 4 on the card; 0 is never shown as a count.
        const double left = c->settings.rewardSeconds - (c->Now() - shownAt_);
        // May be null when the card has been cleared; the countdown and the reward go on without
        // the text.
        eng::Text* status = StatusText(*c);
        if (left > 0) {
            if (status) status->text = RewardIn(c->world, static_cast<int>(std::ceil(left)));
            return;
        }
        // Set before the handler runs, so a handler that leads back into Tick cannot earn the
        // reward twice.
        paid_ = true;
        if (status) status->text = Word(LanguageOf(c->world), "AdRewardEarned");
        Fire(OnAdRewarded, std::string("reward"), 1.0);
    }

  private:
    eng::Text* StatusText(Core& c) const {
        eng::GameObject* g = c.world.FindObject(HouseAdViews::kRewardedName, true);
        // Looked up afresh each time and compared with our card, so no pointer to the text is kept
        // that could go stale.
        if (!g || g != card_) return nullptr;
        eng::GameObject* s = g->Find("AdStatus");
        return s ? s->GetComponent<eng::Text>() : nullptr;
    }
    void Close() {
        if (!showing_) return;
        // Also stops Tick, so closing before the countdown ends gives no reward. It comes before
        // OnAdClosed so that the handler can load the next video at once.
        showing_ = false;
        auto c = core_.lock();
        if (c && c->world.FindObject(HouseAdViews::kRewardedName, true) == card_)
            HouseAdViews::Remove(c->world, card_);
        card_ = nullptr;
        if (c) c->Record("rewarded", "close", unit_);
        Fire(OnAdClosed);
    }
    void Pressed() {
        Fire(OnAdLeavingApplication);
        if (auto c = core_.lock()) c->OpenStorePage(game_);
    }

    std::weak_ptr<Core> core_;
    std::string unit_;
    PromotedGame game_;
    bool loading_ = false, loaded_ = false, showing_ = false, paid_ = false;
    double shownAt_ = 0;
    eng::GameObject* card_ = nullptr;
};

}  // namespace

HouseAdNetwork::HouseAdNetwork(eng::World& world, HouseAdSettings settings)
    : core_(std::make_shared<Core>(world, std::move(settings))) {
    // The settings come first, the environment variable may replace them, and SetFillOverride
    // beats both.
    core_->fill = core_->settings.fill;
    if (const char* env = std::getenv("BLOCKWISE_ADS_FILL")) {
        const std::string v = env;
        if (v == "0" || v == "1")
            core_->fill = v == "1";
        else
            eng::Log::Warning("BLOCKWISE_ADS_FILL must be 0 or 1, not '" + v + "'; ignored");
    }
    // Made here and not in Core's constructor because it needs a weak pointer to the finished
    // Core. Core owns the video and the video only watches Core, so they do not keep each other
    // alive.
    core_->video = std::make_shared<HouseRewardedVideo>(core_);
}

// Releases the Core with its queued answers and the video. Ads still held elsewhere then fail to
// lock it and stay idle.
HouseAdNetwork::~HouseAdNetwork() = default;

void HouseAdNetwork::Initialize(std::function<void()> onReady) {
    // Even without a delay the callback goes through the queue, so it runs in a later Poll and not
    // inside this call.
    core_->After(0, [fn = std::move(onReady)] {
        if (fn) fn();
    });
}

std::shared_ptr<BannerAd> HouseAdNetwork::CreateBanner(const std::string& adUnitId, AdSize, int,
                                                       AdPosition position) {
    // The requested size is ignored, and another position is only logged; the banner is made
    // either way.
    if (position != AdPosition::Bottom)
        eng::Log::Info("house banners always sit at the bottom of the screen");
    return std::make_shared<HouseBanner>(core_, adUnitId);
}

std::shared_ptr<InterstitialAd> HouseAdNetwork::CreateInterstitial(const std::string& adUnitId) {
    return std::make_shared<HouseInterstitial>(core_, adUnitId);
}

// The reference is valid only as long as this network lives.
RewardedVideoAd& HouseAdNetwork::RewardBasedVideo() {
    return *core_->video;
}

void HouseAdNetwork::Poll() {
    const double now = core_->Now();
    // Due callbacks are moved out before any of them runs, because they may queue new ones and so
    // invalidate the iterators. What they add waits for a later Poll, even with no delay.
    std::vector<std::function<void()>> due;
    auto& p = core_->pending;
    for (auto it = p.begin(); it != p.end();) {
        // The small allowance keeps rounding in the stored time from putting an answer off by one
        // more Poll.
        if (it->at <= now + 1e-9) {
            due.push_back(std::move(it->fn));
            it = p.erase(it);
        } else {
            ++it;
        }
    }
    // They run in the order they were queued, not sorted by due time.
    for (auto& fn : due) fn();
    // The cast holds because the constructor puts nothing but a HouseRewardedVideo into video.
    static_cast<HouseRewardedVideo&>(*core_->video).Tick();
}

bool HouseAdNetwork::Fills() const {
    return core_->Fills();
}

// Passing nullopt hands the decision back to the setting or the environment variable.
void HouseAdNetwork::SetFillOverride(std::optional<bool> fill) {
    FillOverride() = fill;
}

void HouseAdNetwork::SetGamesOverride(std::optional<std::vector<PromotedGame>> games) {
    GamesOverride() = std::move(games);
}

}  // namespace game
