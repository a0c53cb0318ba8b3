// The play scene's layout manager: the banner-safe screen area and where the board and tray stand.
#pragma once
#include "engine/Component.h"

namespace eng {
class Canvas;
class RectTransform;
}  // namespace eng

namespace game {

class UiManager : public eng::Component {
  public:
    static UiManager* Instance;
    /// Canvas units kept free above the banner.
    static constexpr float kBannerMargin = 6.f;

    /// The interface canvas (its reference resolution is read).
    eng::Canvas* canvasScaler = nullptr;
    /// Canvas units per screen pixel.
    float sizeScale = 1.f;
    /// The rectangle that holds the play interface; its bottom edge is raised above the banner.
    eng::RectTransform* ScreenView = nullptr;
    /// Backdrop behind a loaded banner.
    eng::GameObject* ShowAdsBanner = nullptr;
    eng::GameObject* Board = nullptr;
    eng::GameObject* BoardPossMid = nullptr;
    eng::GameObject* BlockBg = nullptr;
    eng::GameObject* BgPossBot = nullptr;
    eng::GameObject* BlockBgMove1 = nullptr;
    eng::GameObject* BlockBgMove2 = nullptr;
    eng::GameObject* BlockBgMove3 = nullptr;
    /// Tray-slot markers in Challenge mode, and in Classic mode.
    eng::GameObject* BlockMove1 = nullptr;
    eng::GameObject* BlockMove2 = nullptr;
    eng::GameObject* BlockMove3 = nullptr;
    eng::GameObject* BlockMoveClassic1 = nullptr;
    eng::GameObject* BlockMoveClassic2 = nullptr;
    eng::GameObject* BlockMoveClassic3 = nullptr;

    /// Becomes Instance and puts the board on its marker.
    void Awake() override;
    /// Works out sizeScale, then asks for the banner (which calls OnBannerShow).
    void Start() override;
    void OnDestroy() override;
    /// Lays out again when the booster bar appears or goes.
    void LateUpdate() override;

    void OnBannerShow();
    void OnBannerHide();
    /// Lays the play area out as a stack inside the safe column: top bar, booster bar (when shown), board,
    /// tray, banner, none over another. The board and the tray share what is left between the bars; extra
    /// height becomes margin, and when the room is short the camera draws the board and tray smaller.
    /// Moves the markers, then the tray background, the three slot backgrounds and the board to them.
    void SetPossBoardBackGround();
    /// Lays out again from the mode's own camera (the screen changed shape, the banner came or went).
    void Relayout();

    /// The larger of referenceHeight / screenHeight and referenceWidth / screenWidth.
    static float SizeScale(float referenceWidth, float referenceHeight, float screenWidth,
                           float screenHeight);

    static void ResetStatics() { Instance = nullptr; }

  private:
    void SetBottomOffset(float bottom);
    bool boardMoveDue_ = false;
    bool boosterShown_ = false;
    bool bannerShown_ = false;
};

}  // namespace game
