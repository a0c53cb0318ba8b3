// The loading panel of the menu: localised captions, the intro, the open-app sequence and the way on to home
// or play.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "data/Lang.h"
#include "engine/Component.h"

namespace eng {
class Image;
class Text;
class Animator;
}  // namespace eng

namespace game {

class PanelLoadingController : public eng::Component {
  public:
    /// Storage keys of the open-app counters of the current cycle.
    static constexpr const char* kShowCross = "ShowCross";
    static constexpr const char* kShowFull = "ShowFull";
    /// Name of the intro state on the panel's animator; its end event calls OnEndAnimation.
    static constexpr const char* kIntroState = "LoadingIntro";
    /// Intro length used when the panel has no intro animation.
    float introSeconds = 2.2f;
    /// How fast the intro plays (1: at its own length, as on the desktop). The browser build plays it
    /// faster: there the page's own loading already was the wait. Set before the menu is built.
    static inline float introPace = 1.f;

    /// The home panel, shown by LoadGame.
    eng::GameObject* PanelHome = nullptr;
    /// The two mode labels and the loading caption. Each is a picture with a text label inside: the
    /// picture takes its language's sprite when one is set, otherwise the label shows the caption.
    eng::Image* Challenge = nullptr;
    eng::Image* Classic = nullptr;
    eng::Image* Loading = nullptr;
    /// Further labels that show the same caption as Classic (the one-mode layout's button).
    std::vector<eng::Image*> ClassicCopies;
    /// The loading bar's fill, filled over the intro (optional).
    eng::Image* LoadingBarFill = nullptr;

    /// Sprite keys per language; empty until there is art, and then the captions are drawn as text.
    std::string SprEng_Challenge, SprEng_Classic, SprEng_Loading;
    std::string SprJp_Challenge, SprJp_Classic, SprJp_Loading;
    std::string SprTayBaNha_Challenge, SprTayBaNha_Classic, SprTayBaNha_Loading;
    std::string SprBoDaoNha_Challenge, SprBoDaoNha_Classic, SprBoDaoNha_Loading;
    std::string SprChina_Challenge, SprChina_Classic, SprChina_Loading;
    std::string SprGerman_Challenge, SprGerman_Classic, SprGerman_Loading;
    std::string SprArab_Challenge, SprArab_Classic, SprArab_Loading;
    std::string SprKorean_Challenge, SprKorean_Classic, SprKorean_Loading;

    void Awake() override;
    /// Localises the three captions, then plays the intro.
    void Start() override;

    /// End of the intro: a cross-promotion, a full-screen ad or nothing, then LoadGame.
    void OnEndAnimation();
    /// Goes on: the home panel, or straight into play on a one-mode install's first visit of the run.
    void LoadGame();

    /// Writes `lang`'s captions (or pictures) into the three images.
    void Localize(Lang lang);
    /// The sprite key of one caption in `lang` ("Challenge", "Classic" or "Loading"); empty when none.
    std::string Sprite(Lang lang, const std::string& image) const;

  private:
    void ApplyCaption(eng::Image* image, const std::string& sprite, const std::string& caption);
    eng::Animator* animator_ = nullptr;
    bool ended_ = false;
    /// Lets an ad's late closed-callback see that the panel is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace game
