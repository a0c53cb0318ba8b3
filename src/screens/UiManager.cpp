// Layout of the play scene: canvas scale, the banner offset of the screen area, board and tray placement.
#include "screens/UiManager.h"

#include <algorithm>

#include "data/GameManager.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "play/InPlay.h"
#include "screens/ScreenFit.h"
#include "screens/ScreenServices.h"
#include "services/API.h"

namespace game {

UiManager* UiManager::Instance = nullptr;

namespace {

/// The design screen's places of the board's and the tray's centres, from the middle of the room between
/// the top bar and the banner (canvas units, y up); both modes share them.
constexpr float kBoardOffsetDesign = 228.15f;
constexpr float kTrayOffsetDesign = -539.8f;
/// The least room kept under the bars, above the banner and between board and tray (canvas units).
constexpr float kMarginUnderBars = 6.f;
constexpr float kMarginOverBanner = 20.f;
constexpr float kMarginBoardTray = 0.f;
/// Where the top bar and the booster bar (with its round button) end, from the top of the safe area.
constexpr float kTopBarBottom = 220.f;
constexpr float kBoosterBarBottom = 360.f;
/// Half the Classic board panel, the outline's rim around a Challenge board's cells, half a tray slot
/// (world units); the slots' spacing on the design screen (canvas units); the least side margin.
constexpr float kClassicPanelHalf = 5.25f;
constexpr float kOutlineRim = 0.2f;
constexpr float kSlotHalf = 1.6f;
constexpr float kSlotSpacingDesign = 344.6f;
constexpr float kSideMargin = 10.f;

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
    bannerShown_ = true;
    SetBottomOffset(ScreenServices::BannerHeight() * sizeScale + kBannerMargin);
    if (ShowAdsBanner) ShowAdsBanner->SetActive(ScreenServices::BannerLoaded());
    Relayout();
}

void UiManager::OnBannerHide() {
    bannerShown_ = false;
    SetBottomOffset(0.f);
    if (ShowAdsBanner) ShowAdsBanner->SetActive(false);
    Relayout();
}

void UiManager::SetPossBoardBackGround() {
    eng::World& w = world();
    const bool challenge = GameManager::Record().ModeGame == kModeChallenge;
    const float scale = ScreenFit::CanvasScale(w);
    const float canvasH = static_cast<float>(w.camera.screenHeight) / scale;
    const float canvasW = static_cast<float>(w.camera.screenWidth) / scale;
    const ScreenFit::Insets in = ScreenFit::SafeInsets(w);
    const float columnW = std::min(ScreenFit::kColumnWidth, canvasW - in.left - in.right);
    const float columnX = (in.left - in.right) * 0.5f;

    // The room between the bars and the banner, in canvas units from the canvas centre (y up).
    const float barBottom = canvasH * 0.5f - in.top - kTopBarBottom;
    const bool boosterShown = InPlay::BoosterBarShown();
    const float limitTop =
        (boosterShown ? canvasH * 0.5f - in.top - kBoosterBarBottom : barBottom) - kMarginUnderBars;
    // The banner's room is the screen view's raised bottom edge (kept even while the banner still loads).
    float banner = 0;
    if (ScreenView) banner = ScreenView->anchoredPosition().y - ScreenView->sizeDelta.y * ScreenView->pivot.y;
    const float roomBottom = -canvasH * 0.5f + std::max(in.bottom, banner);
    const float limitBottom = roomBottom + kMarginOverBanner;
    const float middle = (barBottom + roomBottom) * 0.5f;

    // Sizes in world units.
    const bool level = challenge && InPlay::Active();
    const int rows = level ? std::max(1, InPlay::BoardHeight()) : 10;
    const int cols = level ? std::max(1, InPlay::BoardWidth()) : 10;
    const float boardHalfH = challenge ? rows * 0.5f + kOutlineRim : kClassicPanelHalf;
    const float boardHalfW = challenge ? cols * 0.5f + kOutlineRim : kClassicPanelHalf;

    // Canvas units per world unit at the mode's own camera; the board and tray stand where the design
    // puts them, the board drops below a bar it would reach under and pushes the tray down before it.
    const float k0 = w.camera.PixelsPerUnit() / scale;
    float zoom = std::min(1.f, (columnW - 2 * kSideMargin) / (2 * boardHalfW * k0));
    float k = k0 * zoom;
    float boardY = middle + kBoardOffsetDesign * zoom;
    float trayY = middle + kTrayOffsetDesign * zoom;
    boardY = std::min(boardY, limitTop - boardHalfH * k);
    trayY = std::min(trayY, boardY - boardHalfH * k - kMarginBoardTray - kSlotHalf * k);
    if (trayY - kSlotHalf * k < limitBottom) {
        // Too short a room: the camera draws board and tray smaller, packed from the top.
        const float need = (2 * boardHalfH + 2 * kSlotHalf) * k0 + kMarginBoardTray;
        zoom =
            std::clamp((limitTop - limitBottom - kMarginBoardTray) / (need - kMarginBoardTray), 0.2f, zoom);
        k = k0 * zoom;
        boardY = limitTop - boardHalfH * k;
        trayY = boardY - boardHalfH * k - kMarginBoardTray - kSlotHalf * k;
    }
    if (zoom < 1.f) w.camera.orthographicSize /= zoom;
    // Slots keep the design's spacing on screen at the mode's own camera.
    const float spacing = kSlotSpacingDesign * zoom;

    auto place = [&](eng::GameObject* marker, float x, float y) {
        if (!marker) return;
        // Canvas units to world: the canvas stands centred on the camera.
        marker->SetPosition({w.camera.position.x + x / k, w.camera.position.y + y / k, marker->position().z});
    };
    place(BoardPossMid, columnX, boardY);
    place(BgPossBot, columnX, trayY);
    eng::GameObject* markers[3] = {challenge ? BlockMove1 : BlockMoveClassic1,
                                   challenge ? BlockMove2 : BlockMoveClassic2,
                                   challenge ? BlockMove3 : BlockMoveClassic3};
    for (int i = 0; i < 3; ++i) place(markers[i], columnX + static_cast<float>(i - 1) * spacing, trayY);

    MoveTo(BlockBg, BgPossBot);
    MoveTo(BlockBgMove1, markers[0]);
    MoveTo(BlockBgMove2, markers[1]);
    MoveTo(BlockBgMove3, markers[2]);
    MoveTo(Board, BoardPossMid);
}

void UiManager::Relayout() {
    if (!InPlay::Active() || !Board) return;
    // A new screen shape has its own canvas units: the banner's room is measured again.
    if (canvasScaler)
        sizeScale = SizeScale(canvasScaler->referenceResolution.x, canvasScaler->referenceResolution.y,
                              static_cast<float>(world().camera.screenWidth),
                              static_cast<float>(world().camera.screenHeight));
    if (bannerShown_) SetBottomOffset(ScreenServices::BannerHeight() * sizeScale + kBannerMargin);
    // The stack may have zoomed the camera out last time: it starts again from the mode's own view.
    InPlay::FrameCamera();
    SetPossBoardBackGround();
}

void UiManager::LateUpdate() {
    // The booster bar comes and goes with the mode; the board keeps clear of it.
    const bool shown = InPlay::BoosterBarShown();
    if (shown != boosterShown_) {
        boosterShown_ = shown;
        Relayout();
    }
}

}  // namespace game
