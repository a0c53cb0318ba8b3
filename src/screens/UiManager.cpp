// Layout of the play scene: canvas scale, the banner offset of the screen area, board and tray placement.
#include "screens/UiManager.h"

#include "board/GameplayControl.h"
#include "data/GameManager.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "screens/ScreenServices.h"
#include "services/API.h"

namespace game {

UiManager* UiManager::Instance = nullptr;

namespace {

/// World units a ten-row Challenge board sits below the usual board position.
constexpr float kTallBoardDrop = 0.8f;

void MoveTo(eng::GameObject* obj, const eng::GameObject* marker) {
    if (obj && marker) obj->SetPosition(marker->position());
}

bool IsLaidOut(const eng::GameObject* marker) {
    const auto* rt = marker ? marker->GetComponent<eng::RectTransform>() : nullptr;
    return !rt || rt->laidOut;
}

}  // namespace

void UiManager::Awake() {
    Instance = this;
    API::bannerShown = [] {
        if (Instance) Instance->OnBannerShow();
    };
    // A marker in an interface that has not been laid out yet has no place: the move waits for Start.
    if (IsLaidOut(BoardPossMid))
        MoveTo(Board, BoardPossMid);
    else
        boardMoveDue_ = true;
}

void UiManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

float UiManager::SizeScale(float referenceWidth, float referenceHeight, float screenWidth,
                           float screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) return 1.f;
    float s = referenceHeight / screenHeight;
    if (s * screenWidth < referenceWidth) s = referenceWidth / screenWidth;
    return s;
}

void UiManager::Start() {
    if (boardMoveDue_) MoveTo(Board, BoardPossMid);
    boardMoveDue_ = false;
    if (canvasScaler)
        sizeScale = SizeScale(canvasScaler->referenceResolution.x, canvasScaler->referenceResolution.y,
                              static_cast<float>(world().camera.screenWidth),
                              static_cast<float>(world().camera.screenHeight));
    ScreenServices::ShowBanner(true);
}

void UiManager::SetBottomOffset(float bottom) {
    if (!ScreenView) return;
    eng::RectTransform* rt = ScreenView;
    // Offsets of the edges from the anchors; only the bottom one changes.
    const eng::Vec2 ap = rt->anchoredPosition();
    const float top = ap.y + rt->sizeDelta.y * (1.f - rt->pivot.y);
    rt->sizeDelta.y = top - bottom;
    rt->SetAnchoredPosition({ap.x, bottom + rt->sizeDelta.y * rt->pivot.y});
}

void UiManager::OnBannerShow() {
    SetBottomOffset(ScreenServices::BannerHeight() * sizeScale + kBannerMargin);
    if (ShowAdsBanner) ShowAdsBanner->SetActive(ScreenServices::BannerLoaded());
}

void UiManager::OnBannerHide() {
    SetBottomOffset(0.f);
    if (ShowAdsBanner) ShowAdsBanner->SetActive(false);
}

void UiManager::SetPossBoardBackGround() {
    MoveTo(BlockBg, BgPossBot);
    const bool challenge = GameManager::dataSave.ModeGame == 2;
    MoveTo(BlockBgMove1, challenge ? BlockMove1 : BlockMoveClassic1);
    MoveTo(BlockBgMove2, challenge ? BlockMove2 : BlockMoveClassic2);
    MoveTo(BlockBgMove3, challenge ? BlockMove3 : BlockMoveClassic3);
    MoveTo(Board, BoardPossMid);
    // A ten-row board would reach under the booster bar; it sits a little lower, centred in the room
    // between the bar and the tray.
    if (challenge && Board && GameplayControl::instance && GameplayControl::instance->SizeMatrixY >= 10)
        Board->SetPosition(Board->position() + eng::Vec3{0, -kTallBoardDrop, 0});
}

}  // namespace game
