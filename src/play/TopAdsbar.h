// The booster bar of Challenge levels: it drains as score is earned and then offers a booster.
#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {
class Button;
class Image;
}  // namespace eng

namespace game {

/// One per play scene. Locked (the bar drains with the score) -> available (the bar is empty: the
/// button works and the badge shows) -> armed (a flag on the controller, play held, overlays up) ->
/// used -> locked again with the next amount and a new random kind.
class TopAdsbar : public eng::Component {
  public:
    static TopAdsbar* instance;

    /// Kinds of booster, as `_rdBooster` holds them.
    static constexpr int kBomb = 0;
    static constexpr int kHammer = 1;
    static constexpr int kTnt = 2;
    /// Boosters open at this level (earlier levels have only their booster lessons).
    static constexpr int kOpensAtLevel = 10;

    // ------------------------------------------------------------ scene references
    /// The bar; its fill shows ValueBarAds / MaxScoreAds.
    eng::Image* BarAds = nullptr;
    /// How fast the shown fill follows the value.
    float FollowSpeed = 2.f;
    eng::Button* BtnBooster = nullptr;
    eng::Image* IconBooster = nullptr;
    /// The badge on the button while a booster is available.
    eng::GameObject* IconAds = nullptr;
    /// Icon sprite of each kind while locked and while available, by kind.
    std::vector<std::string> LstHiddenBooster, LstActiveBooster;
    /// Overlays over the rest of the screen while a bomb or TNT is armed.
    std::vector<eng::GameObject*> FullBlackBoard;
    /// Overlay while the hammer is armed.
    eng::GameObject* FullBlackBottom = nullptr;
    /// Notice shown when no ad can be shown.
    eng::GameObject* PanelNotWifi = nullptr;
    eng::GameObject* HandTutorial = nullptr;
    /// Where the icon goes to draw above the overlays: an empty rectangle laid over the button,
    /// standing after the overlays. Without one the icon stays where it is.
    eng::GameObject* IconFront = nullptr;
    /// Shown instead of the fill while boosters are not open yet: says from which level they are.
    eng::GameObject* LockedLook = nullptr;

    // ------------------------------------------------------------ state
    /// Score still to earn before the booster is offered, and the amount the bar started from.
    float ValueBarAds = 0;
    float MaxScoreAds = 2000;
    /// How many boosters have been set up; a level start sets it to -1.
    int Count = -1;
    /// The kind of the current booster (kBomb, kHammer, kTnt).
    int _rdBooster = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Sets up the next booster: its amount by Count (2000 after a level start, then 700, 1000, 2000 ...)
    /// and a random kind.
    void Init();
    /// Shows the locked icon of `typeBooster`, locks the button and fills the bar.
    void SetTypeBooster(int typeBooster);
    /// Offers the booster when the bar is empty (nothing when it is already offered).
    void ActiveBooster();
    /// The button's press: free in a tutorial, after the watch-video offer otherwise. Pressed again while
    /// the booster waits for its target, it puts the booster back unused (taken again later for free).
    void ButtonBooster();
    /// Arms the booster: its flag on the controller, play held, overlays up.
    void SetActionBooster();
    /// After any use: flags and pending action cleared, play released, the next booster set up.
    void ResetBooster();

    /// Whether the booster is offered (the badge is up).
    bool IsAvailable() const;
    /// Boosters are not open yet on this level: the bar shows it plainly.
    bool IsLocked() const;
    /// Puts the icon in front of the overlays (true) or back on its button.
    void SetIconInFront(bool front);

    static void ResetStatics() { instance = nullptr; }

  private:
    /// The icon's own parent and scale, taken when the bar wakes.
    eng::GameObject* iconHome_ = nullptr;
    eng::Vec3 iconRestScale_{1, 1, 1};
    bool initDone_ = false;
    /// The bar ran empty while another lesson's step waited: the offer comes when that lesson ends.
    bool offerHeld_ = false;
    /// The booster was taken (its ad watched or its lesson begun) and put back before it struck.
    bool taken_ = false;
    /// A lesson other than a booster lesson is showing (its step waits for something else).
    bool AnotherLessonWaits() const;
    /// Puts an armed booster back: play goes on, the booster stays offered.
    void Disarm();
    void ShowLocked(bool locked);
    bool lockedShown_ = false;
    void ShowIcon(const std::vector<std::string>& sprites);
    void ShowOverlays(bool board, bool bottom);
};

}  // namespace game
