// The tutorial overlay (dimming frame, spotlight, hand) and the tips panel with its staged board and tip
// animations.
#include "scenes/GuideLayout.h"

#include <memory>
#include <string>

#include "data/Lang.h"
#include "engine/Animator.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Renderers.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "play/BlockColorDefine.h"
#include "play/TopAdsbar.h"
#include "screens/SuperImage.h"
#include "screens/TipsController.h"
#include "screens/TutorialControl.h"
#include "screens/TutorialHand.h"
#include "screens/UiKit.h"

namespace game {
namespace {

using UiKit::Node;
using UiKit::Picture;

// The hand draws above the interface (the canvas draws at 100).
constexpr int kLayerHand = 160;
/// Fingertip of icon_hand relative to the picture's centre, in world units (the sprite is 160 px).
constexpr eng::Vec3 kFingertipOffset{0.38f, -0.64f, 0};

// The staged board of the tips: 8 columns by 4 rows of cells this large, centred here on the card.
constexpr int kStageColumns = 8;
constexpr int kStageRows = 4;
constexpr float kStageCell = 96.f;
constexpr eng::Vec2 kStageCentre{0, 150};

eng::Vec2 StageCell(float x, float y) {
    return {kStageCentre.x + (x - (kStageColumns - 1) * 0.5f) * kStageCell,
            kStageCentre.y + ((kStageRows - 1) * 0.5f - y) * kStageCell};
}

/// The tip animations: each calls its tip's events on the panel and ends by handing over to the game.
std::shared_ptr<const eng::AnimatorController> TipAnimations() {
    auto c = std::make_shared<eng::AnimatorController>();
    c->name = "PanelTips";
    c->defaultState = "Idle";
    eng::AnimState idle;
    idle.name = "Idle";
    idle.length = 1;
    idle.loop = true;
    c->states.push_back(idle);
    for (int n = 1; n <= 18; ++n) {
        eng::AnimState s;
        s.name = "Tips" + std::to_string(n);
        s.length = 3.8f;
        s.events.push_back({0.f, "SetInfoTips" + std::to_string(n)});
        if (n != 1 && n != 16) s.events.push_back({1.4f, "Tip" + std::to_string(n) + "Action"});
        if (n == 15) s.events.push_back({2.2f, "Tip15Action2"});
        s.events.push_back({3.7f, "TipsOnComplete"});
        c->states.push_back(std::move(s));
    }
    return c;
}

eng::GameObject* StagePicture(eng::World& w, const std::string& name, eng::GameObject* parent,
                              const std::string& sprite, float x, float y, float size = kStageCell) {
    return Picture(w, name, parent, sprite, StageCell(x, y), {size, size})->gameObject();
}

void BuildTutorialOverlay(eng::World& w, eng::GameObject* canvas) {
    eng::GameObject* overlay = UiKit::Fill(w, "TutorialOverlay", canvas);

    // The dimming frame, then the spotlight ring over it; the frame leaves the ring's inside open.
    eng::GameObject* dim = UiKit::Fill(w, "SuperImage", overlay, -40, -40, -40, -40);
    auto* super = dim->AddComponent<SuperImage>();
    super->color = {0.02f, 0.01f, 0.08f, 0.74f};
    eng::GameObject* focus = Node(w, "FocusTus", overlay, {0, 0}, {5000, 5000});
    auto* ring = focus->AddComponent<eng::Image>();
    ring->sprite = "fx_ring";
    ring->color = eng::Color::Hex(0xFFE27A, 0.95f);
    ring->raycastTarget = false;
    super->hole = focus->GetComponent<eng::RectTransform>();
    // The square window fits inside the round ring, so no lit corner shows past it.
    super->margin = {52, 52, 52, 52};

    // The step's instruction, over the dimming frame; the lesson places it and gives it its words.
    // The text and its dark copy move together inside one holder.
    eng::GameObject* lineHolder = Node(w, "TutorialLine", overlay, {0, 0}, {1000, 110});
    eng::Text* line = UiKit::OutlinedLabel(w, "TutorialLineText", lineHolder, "", 48, UiKit::kWhite, {0, 0},
                                           {1000, 110}, nullptr);
    lineHolder->SetActive(false);

    // The hand lives in the world, above everything, so it can point at cells and buttons alike.
    eng::GameObject* handGo = w.CreateObject("TutorialHand");
    handGo->SetActive(false);
    auto* hand = handGo->AddComponent<TutorialHand>();
    eng::GameObject* pic = w.CreateObject("HandPicture", handGo);
    pic->localPosition = kFingertipOffset;
    hand->render = pic->AddComponent<eng::SpriteRenderer>();
    hand->render->sprite = hand->sprRelease;
    hand->render->sortingOrder = kLayerHand;

    // The ring on the target cell, under the hand and above the pieces.
    eng::GameObject* mark = w.CreateObject("TutorialTarget");
    mark->SetActive(false);
    auto* ringSr = mark->AddComponent<eng::SpriteRenderer>();
    ringSr->sprite = "fx_ring";
    ringSr->color = eng::Color::Hex(0xFFE27A, 0.9f);
    ringSr->size = {1.35f, 1.35f};
    ringSr->sortingOrder = kLayerHand - 1;

    eng::GameObject* ctlGo = w.CreateObject("TutorialControl");
    ctlGo->SetActive(false);
    auto* ctl = ctlGo->AddComponent<TutorialControl>();
    ctl->tutorialHand = hand;
    ctl->SuperImage = super;
    ctl->FocusTus = focus;
    ctl->TargetMark = mark;
    ctl->LessonLine = line;
    ctlGo->SetActive(true);
}

void BuildTipsPanel(eng::World& w, eng::GameObject* canvas) {
    eng::GameObject* panel = UiKit::Fill(w, "PanelTips", canvas);
    panel->SetActive(false);
    UiKit::Dim(w, panel, 0.78f);
    eng::GameObject* card = Node(w, "TipsCard", panel, {0, 40}, {900, 1100});
    card->AddComponent<eng::Image>()->sprite = "panel_popup";
    Picture(w, "TipsRibbon", card, "ribbon_title", {0, 520}, {760, 176});
    Picture(w, "TipsRibbonIcon", card, "icon_star", {0, 530}, {110, 110});

    // The staged board: cells, then the blocks on them.
    Picture(w, "TipsStageBack", card, "board_panel", kStageCentre,
            {kStageColumns * kStageCell + 36, kStageRows * kStageCell + 36})
        ->preserveAspect = false;
    for (int x = 0; x < kStageColumns; ++x)
        for (int y = 0; y < kStageRows; ++y) StagePicture(w, "TipsCell", card, "cell_empty", x, y);
    const BlockColorDefine* reg = BlockColorDefine::Instance();
    std::vector<std::vector<eng::GameObject*>> blocks(kStageColumns);
    for (int x = 0; x < kStageColumns; ++x)
        for (int y = 0; y < kStageRows; ++y)
            blocks[static_cast<size_t>(x)].push_back(
                StagePicture(w, "TipsBlock", card,
                             reg->GetBlockSpriteByColor(static_cast<BlockColor>((x + y) % 7)), x, y));

    auto* tips = panel->AddComponent<TipsController>();
    tips->Card = card;
    tips->StageBlocks = blocks;
    auto column = [&](int x) { return blocks[static_cast<size_t>(x)]; };
    auto row = [&](int y) {
        std::vector<eng::GameObject*> r;
        for (int x = 0; x < kStageColumns; ++x)
            r.push_back(blocks[static_cast<size_t>(x)][static_cast<size_t>(y)]);
        return r;
    };
    tips->LstTransBlock = row(2);
    tips->LstTransBlockTip7 = column(3);
    tips->LstTransBlockTip8 = row(2);
    for (int y = 0; y < kStageRows; ++y)
        if (y != 2) tips->LstTransBlockTip8.push_back(blocks[3][static_cast<size_t>(y)]);
    tips->LstTransBlockTip11 = row(1);
    tips->LstTransBlockTip17 = row(1);

    // Items standing on the staged board.
    tips->StageStone = StagePicture(w, "TipsStone", card, "blocked_tile", 6, 2);
    tips->DogTips6 = {StagePicture(w, "DogTips6", card, "kitten_bubble_0", 1, 2),
                      StagePicture(w, "DogTips6", card, "kitten_bubble_2", 6, 2)};
    tips->BubbleBigTips9 = {StagePicture(w, "BubbleBigTips9", card, "big_bubble_1", 1, 2),
                            StagePicture(w, "BubbleBigTips9", card, "big_bubble_1", 6, 2)};
    tips->CakeCreamTips10 = StagePicture(w, "CakeCreamTips10", card, "cake_1", 5.5f, 0.5f, 2 * kStageCell);
    tips->ObjectTips11 = {StagePicture(w, "ObjectTips11", card, "rocket", 6, 1),
                          StagePicture(w, "ObjectTips11", card, "big_bubble_1", 1, 3)};
    tips->BrickTips12 = StagePicture(w, "BrickTips12", card, "brick_1", 3, 3);
    tips->Chocolate1Tips13 = StagePicture(w, "Chocolate1Tips13", card, "choco_1", 6, 1);
    tips->ChainIronTips14 = StagePicture(w, "ChainIronTips14", card, "chain", 3, 2);
    tips->ObjectTips15 = {StagePicture(w, "ObjectTips15", card, "watermelon", 6, 1),
                          StagePicture(w, "ObjectTips15", card, "exit_down", 6, 3)};
    tips->BubbleBigLv2Tips18 = StagePicture(w, "BubbleBigLv2Tips18", card, "big_bubble_2", 6, 2);

    // The staged tray of the hammer tip: three small pieces.
    // Low enough to stay clear of the staged board, high enough that the hand striking it stays off the
    // tip's text.
    eng::GameObject* tray = Node(w, "Tip4", card, {110, -110}, {420, 120});
    for (int i = 0; i < 3; ++i)
        Picture(w, "Tip4Piece", tray, reg->GetBlockSpriteByColor(static_cast<BlockColor>(i * 2)),
                {(i - 1) * 130.f, 0}, {86, 86});
    tips->Tip4 = tray;
    tips->ImageBooster1 =
        Picture(w, "ImageBooster1", card, "booster_tnt", {-300, -130}, {150, 150})->gameObject();
    tips->ImageBooster2 =
        Picture(w, "ImageBooster2", card, "booster_bomb", {-300, -130}, {150, 150})->gameObject();
    tips->ImageBooster3 =
        Picture(w, "ImageBooster3", card, "booster_hammer", {-300, -130}, {150, 150})->gameObject();

    // The sliding piece and the pointing hand come last, so they draw over the board.
    for (int i = 0; i < 3; ++i)
        tips->BlockMove.push_back(StagePicture(w, "BlockMove", card, "block_challenge_3", 2.f + i, 2, 92));
    eng::GameObject* transHand = Node(w, "TransHand", card, StageCell(3, 1), {10, 10});
    // The fingertip is the picture's top-left corner; right-to-left, the hand comes from the other side.
    const bool rtl = DeviceLang(w.device() ? w.device()->Language() : std::string()) == Lang::Arab;
    eng::Image* handPic =
        Picture(w, "TransHandPicture", transHand, "icon_hand", {rtl ? -38.f : 38.f, -62}, {160, 160});
    if (rtl) handPic->gameObject()->localScale = {-1, 1, 1};
    tips->TransHand = transHand;

    tips->TextTips = UiKit::Label(w, "TextTips", card, "", 44, UiKit::kWhite, {0, -328}, {800, 130});
    UiKit::MakeButton(w, "BtnTipsContinue", "TipsOnComplete", card, "btn_play", {0, -470}, {150, 150},
                      [tips] { tips->TipsOnComplete(); });

    for (int a = 0; a < 18; ++a) tips->ClipTips.push_back("Tips" + std::to_string(a + 1));
    auto* anim = panel->AddComponent<eng::Animator>();
    anim->controller = TipAnimations();
    tips->AnimatorTip = anim;
}

}  // namespace

void BuildGuide(eng::World& world, eng::GameObject* canvas) {
    if (!canvas) {
        eng::Log::Warning("guide: no canvas for the tutorial overlay and the tips panel");
        return;
    }
    BuildTipsPanel(world, canvas);
    BuildTutorialOverlay(world, canvas);
}

void WireGuide(eng::World& world) {
    // The booster bar hides the lesson hand when its booster is taken or used.
    if (TopAdsbar::instance && !TopAdsbar::instance->HandTutorial && TutorialControl::instance &&
        TutorialControl::instance->tutorialHand)
        TopAdsbar::instance->HandTutorial = TutorialControl::instance->tutorialHand->gameObject();
    (void)world;
}

}  // namespace game
