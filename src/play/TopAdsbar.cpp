// The booster bar: the amounts, the random kind, the draining fill, the button, arming and the reset.
#include "play/TopAdsbar.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/SpriteCatalog.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "play/Block.h"
#include "play/BlockColorDefine.h"
#include "play/GameplayControl.h"
#include "play/Grid.h"
#include "play/PlayServices.h"
#include "services/API.h"
#include "services/AdmobManager.h"

namespace game {

TopAdsbar* TopAdsbar::instance = nullptr;

namespace {

// Score needed for the second and third booster of a level, and for every other one.
constexpr float kSecondAmount = 700;
constexpr float kThirdAmount = 1000;
constexpr float kUsualAmount = 2000;
/// The icon pops to this many times its size when the booster becomes available.
constexpr float kPopScale = 1.5f;
constexpr float kPopSeconds = 0.3f;

bool Shown(const eng::GameObject* g) {
    return g && g->activeSelf();
}

AdmobManager* Ads() {
    return API::Instance ? API::Instance->admobManager : nullptr;
}

}  // namespace

void TopAdsbar::Awake() {
    instance = this;
    if (IconBooster) {
        iconHome_ = IconBooster->gameObject()->parent();
        iconRestScale_ = IconBooster->gameObject()->localScale;
    }
    if (HandTutorial) HandTutorial->SetActive(false);
}

void TopAdsbar::Start() {
    // A level start may already have set the bar up; the first set-up of the scene happens once.
    if (!initDone_) Init();
}

void TopAdsbar::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// ---------------------------------------------------------------- setting up

void TopAdsbar::Init() {
    initDone_ = true;
    offerHeld_ = taken_ = false;
    if (Count == 0) {
        MaxScoreAds = kSecondAmount;
        Count = 1;
    } else if (Count == 1) {
        MaxScoreAds = kThirdAmount;
        Count = 2;
    } else {
        MaxScoreAds = kUsualAmount;
        Count += 1;
    }
    SetIconInFront(false);
    // A level restarted while a booster was armed starts without its overlays.
    ShowOverlays(false, false);
    SetTypeBooster(world().random.Range(0, 3));
}

void TopAdsbar::SetTypeBooster(int typeBooster) {
    if (typeBooster < kBomb || typeBooster > kTnt) {
        eng::Log::Warning("booster bar: no booster kind " + std::to_string(typeBooster) + "; using the bomb");
        typeBooster = kBomb;
    }
    _rdBooster = typeBooster;
    ShowIcon(LstHiddenBooster);
    if (IconAds) IconAds->SetActive(false);
    if (BtnBooster) BtnBooster->interactable = false;
    if (BarAds) BarAds->fillAmount = 1;
    ValueBarAds = MaxScoreAds;
}

void TopAdsbar::ShowIcon(const std::vector<std::string>& sprites) {
    if (!IconBooster || _rdBooster < 0 || _rdBooster >= static_cast<int>(sprites.size())) return;
    IconBooster->sprite = sprites[static_cast<size_t>(_rdBooster)];
    // At the sprite's own size, as the art was drawn for the reference canvas.
    if (const eng::SpriteCatalog* cat = world().sprites())
        if (const eng::SpriteInfo* info = cat->Find(IconBooster->sprite))
            if (auto* rt = IconBooster->gameObject()->GetComponent<eng::RectTransform>())
                rt->sizeDelta = {info->width, info->height};
}

// ---------------------------------------------------------------- the bar

void TopAdsbar::Update() {
    if (const bool locked = IsLocked(); locked != lockedShown_) ShowLocked(locked);
    if (offerHeld_ && !AnotherLessonWaits()) ActiveBooster();
    if (!BarAds || MaxScoreAds <= 0 || ValueBarAds >= MaxScoreAds) return;
    // The value may run below 0 while an offered booster waits; the bar just stays empty.
    const float target = ValueBarAds / MaxScoreAds;
    const float k = std::clamp(FollowSpeed * 3.f * world().time.deltaTime, 0.f, 1.f);
    BarAds->fillAmount = std::clamp(BarAds->fillAmount + (target - BarAds->fillAmount) * k, 0.f, 1.f);
}

bool TopAdsbar::IsAvailable() const {
    return Shown(IconAds);
}

bool TopAdsbar::IsLocked() const {
    const GameplayControl* gc = GameplayControl::instance;
    if (!gc || gc->Level >= kOpensAtLevel || !PlayServices::IsChallengeMode()) return false;
    const TutorialModuleBooster& lesson = gc->MapAt(gc->Level).TutorialModuleBooster;
    return !(lesson.IsTutorialBoosterNinja || lesson.IsTutorialBoosterTnt || lesson.IsTutorialBoosterSwitch);
}

void TopAdsbar::ShowLocked(bool locked) {
    lockedShown_ = locked;
    if (LockedLook) LockedLook->SetActive(locked);
    // Without its words the bar keeps its fill: an empty track alone would say nothing.
    if (BarAds && LockedLook) BarAds->gameObject()->SetActive(!locked);
}

bool TopAdsbar::AnotherLessonWaits() const {
    if (!PlayServices::IsShowingTutorial()) return false;
    const GameplayControl* gc = GameplayControl::instance;
    if (!gc) return false;
    const TutorialModuleBooster& lesson = gc->MapAt(gc->Level).TutorialModuleBooster;
    return !(lesson.IsTutorialBoosterNinja || lesson.IsTutorialBoosterTnt || lesson.IsTutorialBoosterSwitch);
}

void TopAdsbar::ActiveBooster() {
    if (IsAvailable() || ValueBarAds > 0) return;
    // A booster on offer in the middle of another lesson would pull the player two ways at once.
    offerHeld_ = AnotherLessonWaits();
    if (offerHeld_) return;
    PlayServices::PlaySound("BoosterActive");
    if (BtnBooster) BtnBooster->interactable = true;
    ShowIcon(LstActiveBooster);
    if (IconBooster) {
        eng::GameObject* icon = IconBooster->gameObject();
        world().tweens().Kill(icon);
        icon->localScale = {iconRestScale_.x * kPopScale, iconRestScale_.y * kPopScale, iconRestScale_.z};
        world().tweens().DOScale(icon, iconRestScale_, kPopSeconds).SetEase(eng::Ease::InBack);
        const BlockColorDefine* reg = BlockColorDefine::Instance();
        const std::string star = reg ? reg->FxStarActionPhase : std::string("FxStarActionPhase");
        if (world().pool().HasTemplate(star)) world().pool().Spawn(star, icon->position());
    }
    if (IconAds) IconAds->SetActive(true);
}

// ---------------------------------------------------------------- taking it

void TopAdsbar::ButtonBooster() {
    GameplayControl* gc = GameplayControl::instance;
    if (gc && (gc->IsBoosterBomb || gc->IsBoosterHammer || gc->IsBoosterTnt)) {
        // A change of mind costs nothing; a lesson still waits for its target.
        if (!PlayServices::IsShowingTutorial()) Disarm();
        return;
    }
    PlayServices::PlaySound("Tap");
    if (taken_ && !PlayServices::IsShowingTutorial()) {
        SetActionBooster();  // put back unused: it is the player's still
        return;
    }
    const bool tutorial = PlayServices::IsShowingTutorial();
    if (tutorial && gc) {
        const TutorialModuleBooster& lesson = gc->MapAt(gc->Level).TutorialModuleBooster;
        if (lesson.IsTutorialBoosterSwitch || lesson.IsTutorialBoosterNinja || lesson.IsTutorialBoosterTnt) {
            PlayServices::TutorialCountUp();
            if (HandTutorial) HandTutorial->SetActive(false);
        }
    }
    if (tutorial) {
        SetActionBooster();  // the lesson's booster is free
        return;
    }
    AdmobManager* ads = Ads();
    if (ads && ads->IsFullLoaded()) {
        // The offer's ad ends in SetActionBooster.
        if (gc && gc->PanelShowVideoAds) gc->PanelShowVideoAds->SetActive(true);
        return;
    }
    if (PanelNotWifi) {
        // Shown again from the start when it is still up from an earlier press.
        PanelNotWifi->SetActive(false);
        PanelNotWifi->SetActive(true);
    }
    if (ads) ads->RequestFull();
}

void TopAdsbar::SetActionBooster() {
    GameplayControl* gc = GameplayControl::instance;
    if (!gc || gc->IsFailed) return;
    gc->IsFailed = true;  // no dragging while the booster waits for its target
    taken_ = true;
    switch (_rdBooster) {
        case kHammer:
            gc->IsBoosterHammer = true;
            ShowOverlays(false, true);
            // Every piece may be hammered, also one that fits nowhere.
            for (Block* b : gc->listStartBlock)
                if (b) b->SethaveMatchPos(true);
            break;
        case kTnt:
            gc->IsBoosterTnt = true;
            ShowOverlays(true, false);
            break;
        default:
            gc->IsBoosterBomb = true;
            ShowOverlays(true, false);
            break;
    }
    if (_rdBooster != kHammer)
        for (Grid* g : gc->ListAllGrids)
            if (g) g->EnsureFingerCollider();  // the target is a tap on a cell
    SetIconInFront(true);
}

void TopAdsbar::ResetBooster() {
    if (GameplayControl* gc = GameplayControl::instance) {
        gc->IsBoosterBomb = gc->IsBoosterHammer = gc->IsBoosterTnt = false;
        gc->ActiveBooster.Clear();
        gc->ReleasePlayLock();
    }
    Init();
    ShowOverlays(false, false);
}

void TopAdsbar::Disarm() {
    GameplayControl* gc = GameplayControl::instance;
    if (!gc) return;
    const bool hammer = gc->IsBoosterHammer;
    gc->IsBoosterBomb = gc->IsBoosterHammer = gc->IsBoosterTnt = false;
    gc->ReleasePlayLock();
    PlayServices::PlaySound("Tap_back");
    ShowOverlays(false, false);
    SetIconInFront(false);
    // The hammer had marked every piece as one to strike; each shows again whether it fits.
    if (hammer) gc->CheckHaveStartBlockMatch();
}

// ---------------------------------------------------------------- looks

void TopAdsbar::ShowOverlays(bool board, bool bottom) {
    for (eng::GameObject* g : FullBlackBoard)
        if (g) g->SetActive(board);
    if (FullBlackBottom) FullBlackBottom->SetActive(bottom);
}

void TopAdsbar::SetIconInFront(bool front) {
    if (!IconBooster || !IconFront || !iconHome_) return;
    eng::GameObject* icon = IconBooster->gameObject();
    eng::GameObject* to = front ? IconFront : iconHome_;
    if (auto* b = IconFront->GetComponent<eng::Button>()) b->SetEnabled(front);
    // Both parents cover the same rectangle, so the icon keeps its place on screen.
    if (icon->parent() != to) icon->SetParent(to, false);
}

}  // namespace game
