// The look of the game's own ads: the ads canvas, the full-screen ad card and the bottom banner strip.
#pragma once
#include <functional>
#include <string>

#include "services/HouseAdSettings.h"

namespace eng {
class World;
class GameObject;
class Text;
}  // namespace eng

namespace game {
namespace HouseAdViews {

inline constexpr const char* kCanvasName = "AdsCanvas";
inline constexpr const char* kInterstitialName = "AdInterstitial";
inline constexpr const char* kRewardedName = "AdRewardedVideo";
inline constexpr const char* kBannerName = "AdBanner";
inline constexpr const char* kCloseButtonName = "BtnCloseAd";
inline constexpr const char* kClickButtonName = "BtnAdInstall";
/// Canvas units of the banner strip (reference canvas 1080x1920).
inline constexpr float kBannerHeight = 150.f;
/// Above every scene canvas, so ads cover the game and its popups.
inline constexpr int kCanvasOrder = 1000;

/// The canvas ads are drawn on; made (surviving scene loads) when it does not exist yet.
eng::GameObject* EnsureAdsCanvas(eng::World& world);

struct Card {
    eng::GameObject* root = nullptr;
    /// Line under the tagline: the reward countdown of a video (empty on an interstitial).
    eng::Text* status = nullptr;
};

/// A full-screen card for `game` over a dim that swallows every touch. `onClose` runs when the player presses
/// the close button, `onClick` when they press the call to action.
Card BuildCard(eng::World& world, const HouseAdSettings& settings, const PromotedGame& game, bool rewarded,
               std::function<void()> onClose, std::function<void()> onClick);

/// A strip along the bottom of the screen; `onClick` runs when the player presses it.
eng::GameObject* BuildBanner(eng::World& world, const PromotedGame& game, std::function<void()> onClick);

/// Takes a card or banner off the screen (at the end of the frame) so a new one can take its name at once.
void Remove(eng::World& world, eng::GameObject* view);

}  // namespace HouseAdViews
}  // namespace game
