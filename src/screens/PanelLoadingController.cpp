// The loading panel: captions in the device language, the intro, the open-app sequence, and going on.
#include "screens/PanelLoadingController.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "data/GameManager.h"
#include "engine/Animator.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/SpriteCatalog.h"
#include "engine/Storage.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "screens/ScreenServices.h"

namespace game {
namespace {

/// Open-app settings arrive as any whole number; the sequence only counts with 0 .. int max.
int ClampSetting(const char* key) {
    const int64_t raw = ScreenServices::RemoteLong(key);
    eng::Log::Info(std::string(key) + ": " + std::to_string(raw));
    // The log above keeps the raw value. Here -5 becomes 0 and 5000000000 becomes 2147483647, so
    // the narrowing cast cannot overflow.
    return static_cast<int>(std::clamp<int64_t>(raw, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace

// The handler is registered before Start plays the intro, so the animation's end event finds it.
void PanelLoadingController::Awake() {
    animator_ = gameObject()->GetComponent<eng::Animator>();
    RegisterHandler("OnEndAnimation", [this] { OnEndAnimation(); });
}

void PanelLoadingController::Start() {
    eng::IDevice* device = world().device();
    Localize(DeviceLang(device ? device->Language() : std::string()));

    // The same intro at another pace: the bar fills and the panel's animation ends that much sooner.
    const float pace = introPace > 0 ? introPace : 1.f;
    if (LoadingBarFill) {
        LoadingBarFill->fillAmount = 0;
        eng::Image* fill = LoadingBarFill;
        // The bar takes nine tenths of the intro length: 2.2 seconds give 1.98 at pace 1 and 0.99
        // at pace 2. With the timer fallback it is therefore full shortly before the panel goes
        // on.
        world().tweens().DOValue(gameObject(), 0.f, 1.f, introSeconds * 0.9f / pace,
                                 [fill](float v) { fill->fillAmount = v; });
    }
    if (animator_ && animator_->HasState(kIntroState)) {
        animator_->speed = pace;
        animator_->Play(kIntroState);
    } else {
        // Without an intro state no end event would come, so a timer of the same paced length
        // calls the same method.
        Invoke("OnEndAnimation", introSeconds / pace, [this] { OnEndAnimation(); });
    }
}

// Looks the key up in a table of pointers to the member strings, so changes to those fields show
// at the next call. A language without a row, or an unknown image name, falls through to an empty
// key, which ApplyCaption takes as "no art".
std::string PanelLoadingController::Sprite(Lang lang, const std::string& image) const {
    struct Row {
        Lang lang;
        const std::string* challenge;
        const std::string* classic;
        const std::string* loading;
    };
    const Row rows[] = {
        {Lang::Eng, &SprEng_Challenge, &SprEng_Classic, &SprEng_Loading},
        {Lang::Jp, &SprJp_Challenge, &SprJp_Classic, &SprJp_Loading},
        {Lang::TayBaNha, &SprTayBaNha_Challenge, &SprTayBaNha_Classic, &SprTayBaNha_Loading},
        {Lang::BoDaoNha, &SprBoDaoNha_Challenge, &SprBoDaoNha_Classic, &SprBoDaoNha_Loading},
        {Lang::China, &SprChina_Challenge, &SprChina_Classic, &SprChina_Loading},
        {Lang::German, &SprGerman_Challenge, &SprGerman_Classic, &SprGerman_Loading},
        {Lang::Arab, &SprArab_Challenge, &SprArab_Classic, &SprArab_Loading},
        {Lang::Korean, &SprKorean_Challenge, &SprKorean_Classic, &SprKorean_Loading},
    };
    for (const Row& r : rows) {
        if (r.lang != lang) continue;
        if (image == "Challenge") return *r.challenge;
        if (image == "Classic") return *r.classic;
        if (image == "Loading") return *r.loading;
    }
    return {};
}

// Switches one caption between picture and text so that only one of them shows. With art the
// labels are emptied; without art the sprite is cleared and the picture made transparent. Calling
// it again for another language undoes the earlier choice.
void PanelLoadingController::ApplyCaption(eng::Image* image, const std::string& sprite,
                                          const std::string& caption) {
    if (!image) return;
    // The caption's text and its outline copy.
    std::vector<eng::Text*> labels;
    image->gameObject()->GetComponentsInChildren<eng::Text>(labels, true);
    const bool hasArt = !sprite.empty();
    for (eng::Text* t : labels) t->text = hasArt ? std::string() : caption;
    if (!hasArt) {
        // No art for this language: the caption is drawn as text.
        image->sprite.clear();
        image->color.a = 0;
        return;
    }
    image->sprite = sprite;
    // An earlier call without art may have left the alpha at 0.
    image->color.a = 1;
    // The picture takes the sprite's own size. If the catalogue does not know the key, the
    // rectangle keeps its old size.
    if (world().sprites())
        if (const eng::SpriteInfo* s = world().sprites()->Find(sprite))
            if (auto* rt = image->gameObject()->GetComponent<eng::RectTransform>())
                rt->sizeDelta = {s->width, s->height};
}

void PanelLoadingController::Localize(Lang lang) {
    ApplyCaption(Challenge, Sprite(lang, "Challenge"), Localized(lang, "Challenge"));
    ApplyCaption(Classic, Sprite(lang, "Classic"), Localized(lang, "Classic"));
    for (eng::Image* copy : ClassicCopies)
        ApplyCaption(copy, Sprite(lang, "Classic"), Localized(lang, "Classic"));
    ApplyCaption(Loading, Sprite(lang, "Loading"), Localized(lang, "Loading"));
}

// Chooses what stands between the intro and LoadGame. ended_ lets this run once, so a repeated end
// event can neither ask for a second ad nor count a second turn.
void PanelLoadingController::OnEndAnimation() {
    if (ended_) return;
    ended_ = true;
    // alive_ is released together with the panel. The callback holds only a weak reference and
    // checks it before touching this, because an ad may close after the panel has been destroyed.
    const std::weak_ptr<int> alive = alive_;
    auto goOn = [this, alive] {
        if (!alive.expired()) LoadGame();
    };

    if (!ScreenServices::CrossAdsPresent()) {
        // Without cross-promotion one full-screen ad is asked for per run, without counters.
        GameManager* gm = GameManager::instance;
        // The flag sits on GameManager, not on the panel, so a new panel in the same run does not
        // ask again.
        if (gm && !gm->AdsShowFullOpenApp) {
            gm->AdsShowFullOpenApp = true;
            ScreenServices::ShowFull(goOn);
        } else {
            LoadGame();
        }
        return;
    }

    // These defaults apply when the fetch did not succeed: no cross-promotion, one full-screen
    // turn per cycle, and full-screen ads switched on.
    int crossPerCycle = 0, fullPerCycle = 1, fullSwitch = 1;
    if (ScreenServices::RemoteFetchSuccess()) {
        fullPerCycle = ClampSetting("ShowFullWhenOpenApp");
        crossPerCycle = ClampSetting("ShowCrossWhenOpenApp");
        fullSwitch = ClampSetting("ShowFull");
    }
    if (GameManager::Record().CountOpenApp <= 1) {
        // The very first opening stays clean and leaves the counters alone.
        LoadGame();
        return;
    }
    eng::Storage* storage = world().storage();
    // Without storage both counters start at 0 every time and the store helper does nothing.
    int crossShown = storage ? storage->GetInt(kShowCross, 0) : 0;
    int fullShown = storage ? storage->GetInt(kShowFull, 0) : 0;
    auto store = [storage](const char* key, int value) {
        if (!storage) return;
        storage->SetInt(key, value);
        storage->Flush();
    };

    // Cross-promotions use up their turns first, then the full-screen ads. With 2 cross and 1 full
    // per cycle, successive openings give cross, cross, full, and then the cycle begins again.
    // Each turn is stored before its ad is requested.
    if (crossPerCycle > 0 && crossShown < crossPerCycle) {
        store(kShowCross, ++crossShown);
        ScreenServices::ShowCrossAds();
        LoadGame();  // the cross-promotion stays above whatever follows
    } else if (fullPerCycle > 0 && fullShown < fullPerCycle) {
        store(kShowFull, ++fullShown);
        // A switch other than 1 skips the ad, but the turn has already been counted, so the cycle
        // still moves on.
        if (fullSwitch == 1)
            ScreenServices::ShowFull(goOn);
        else
            LoadGame();
    } else {
        LoadGame();
    }
    // Compares the counts after this opening's turn, so the opening that completes a cycle also
    // resets it. With both limits at 0 this holds every time.
    if (fullShown >= fullPerCycle && crossShown >= crossPerCycle) {
        if (storage) {
            storage->SetInt(kShowCross, 0);
            storage->SetInt(kShowFull, 0);
            storage->Flush();
        }
    }
}

// Every way out of the open-app sequence ends here. Any mode number other than 1, including an
// undecided 0, shows the home panel.
void PanelLoadingController::LoadGame() {
    GameManager* gm = GameManager::instance;
    const bool checkShowHome = gm ? gm->CheckShowHome : false;
    if (GameManager::Record().NumberModeOpen != 1 || checkShowHome) {
        if (PanelHome) PanelHome->SetActive(true);
        return;
    }
    // Set before the scene load, so when the player comes back to the menu in this run, the check
    // above shows the home panel instead of starting play again.
    if (gm) gm->CheckShowHome = true;
    world().LoadScene("scn_play");
}

}  // namespace game
