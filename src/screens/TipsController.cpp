// The tips panel: the choice of tip by level, the staged scenes and their events, the hand-over to the game.
#include "screens/TipsController.h"

#include <algorithm>

#include "data/Lang.h"
#include "data/Words.h"
#include "engine/Animator.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Renderers.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "play/BlockColorDefine.h"
#include "play/CollectFx.h"
#include "play/InPlay.h"
#include "play/PlayServices.h"
#include "rules/BoardGeometry.h"
#include "screens/LoadLanguage.h"

namespace game {
namespace {

/// Effects spawned by a tip draw this far above their own order, so they show over the panel.
constexpr int kLiftAbovePanel = 200;
/// Seconds the piece takes to slide into the staged board, and when it starts.
constexpr float kSlideSeconds = 0.9f;
// The piece lands 1.1 s after SlidePiece starts it. Landing switches the gap cells on, so a clip's
// break event has to come later than that, or the cells would reappear after breaking.
constexpr float kSlideDelay = 0.2f;

void Show(eng::GameObject* g, bool on) {
    if (g) g->SetActive(on);
}

void ShowAll(const std::vector<eng::GameObject*>& list, bool on) {
    for (eng::GameObject* g : list) Show(g, on);
}

// An empty name leaves the sprite the object already has, so a missing list entry (see First)
// changes nothing on the stage.
void SetSprite(eng::GameObject* g, const std::string& sprite) {
    if (!g || sprite.empty()) return;
    if (auto* img = g->GetComponent<eng::Image>()) img->sprite = sprite;
}

std::string First(const std::vector<std::string>& list, size_t i) {
    return i < list.size() ? list[i] : std::string();
}

/// A staged cell by column and row, or null off the stage.
eng::GameObject* At(const std::vector<std::vector<eng::GameObject*>>& blocks, int x, int y) {
    if (x < 0 || x >= static_cast<int>(blocks.size())) return nullptr;
    const auto& col = blocks[static_cast<size_t>(x)];
    return y >= 0 && y < static_cast<int>(col.size()) ? col[static_cast<size_t>(y)] : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- choosing the tip

Things TipsController::TipSubject(int n) {
    // Tip numbers count from 1, while tip indexes count from 0. Each case names what the player
    // must have met; tip 14 needs both the chain and the bomb booster.
    switch (n) {
        case 1:
        case 16:
        case 17:
            return Of(Thing::Stone);
        case 2:
            return Of(Thing::BoosterTnt);
        case 3:
            return Of(Thing::BoosterBomb);
        case 4:
            return Of(Thing::BoosterHammer);
        case 6:
            return Of(Thing::Kitten);
        case 9:
            return Of(Thing::BigBubble);
        case 10:
            return Of(Thing::Cake);
        case 11:
            return Of(Thing::Rocket);
        case 12:
            return Of(Thing::Brick);
        case 13:
            return Of(Thing::Chocolate);
        case 14:
            return Of(Thing::Chain) | Of(Thing::BoosterBomb);
        case 15:
            return Of(Thing::WaterMelon);
        case 18:
            return Of(Thing::BigBubble2);
        default:  // plain rows and columns
            return {};
    }
}

// A level in the fixed table gets its tip whatever the player has met; other levels draw one at
// random from those allowed. The index in the result counts from 0: level 10 gives index 1, which
// is tip 2, with booster picture 1. A null `met` lifts the filter.
TipChoice TipsController::ChooseTip(int level, int clipCount, eng::Random& rng, const Things* met) {
    struct Fixed {
        int level, index, picture;
    };
    // Levels that teach something the tip shows.
    static constexpr Fixed kFixed[] = {{10, 1, 1},   {11, 2, 2},   {12, 3, 3},   {16, 4, 0},
                                       {17, 5, 0},   {69, 0, 0},   {106, 0, 0},  {116, 11, 0},
                                       {150, 8, 0},  {171, 9, 0},  {174, 10, 0}, {234, 12, 0},
                                       {316, 12, 0}, {317, 15, 0}, {386, 16, 0}, {392, 16, 0}};
    for (const Fixed& f : kFixed)
        if (f.level == level) return {f.index, f.picture};
    // A tip about something the player has not seen yet would only puzzle them.
    std::vector<int> drawable;
    // A tip qualifies when nothing in its subject lies outside `met`. Tips 5, 7 and 8 have an
    // empty subject and so pass for any player.
    for (int i = 0; i < clipCount; ++i)
        if (!met || (TipSubject(i + 1) & ~*met).none()) drawable.push_back(i);
    const int a =
        drawable.empty() ? 0 : drawable[static_cast<size_t>(rng.Range(0, static_cast<int>(drawable.size())))];
    const int picture = a == 1 ? 1 : (a == 2 || a == 13) ? 2 : a == 3 ? 3 : 0;
    return {a, picture};
}

// ---------------------------------------------------------------- lifecycle

void TipsController::Awake() {
    // The animation clips call these handlers by name, so a renamed handler needs its clip changed
    // too. Each lambda copies n, because the loop variable is gone by the time an event fires.
    for (int n = 1; n <= 18; ++n) {
        RegisterHandler("SetInfoTips" + std::to_string(n), [this, n] { SetInfoTips(n); });
        RegisterHandler("Tip" + std::to_string(n) + "Action", [this, n] { TipAction(n); });
    }
    RegisterHandler("Tip15Action2", [this] { Tip15Action2(); });
    RegisterHandler("TipsOnComplete", [this] { TipsOnComplete(); });

    // The captions come from the localiser; it writes the device language into them as it starts.
    if (eng::GameObject* go = world().FindObject("LoadLanguage", true))
        if (auto* lang = go->GetComponent<LoadLanguage>(); lang && !lang->Tips1) {
            lang->WireTips(*this);
            for (auto [key, field] : {std::pair{"Tips1", &Tips1},
                                      {"Tips2", &Tips2},
                                      {"Tips3", &Tips3},
                                      {"Tips4", &Tips4},
                                      {"Tips6", &Tips6},
                                      {"Tips17", &Tips17}})
                *field = lang->Get(lang->language(), key);
        }

    // The stage as built is the rest pose every tip starts from.
    std::vector<eng::GameObject*> staged{
        Tip4,      CakeCreamTips10, BrickTips12,   Chocolate1Tips13, ChainIronTips14, BubbleBigLv2Tips18,
        TransHand, ImageBooster1,   ImageBooster2, ImageBooster3};
    for (const auto* list : {&DogTips6, &BubbleBigTips9, &ObjectTips11, &ObjectTips15, &BlockMove})
        staged.insert(staged.end(), list->begin(), list->end());
    // Every cell has to be listed: BlastStage shrinks cells to nothing, and ResetScene brings back
    // the position and scale of listed objects only.
    for (const auto& col : StageBlocks) staged.insert(staged.end(), col.begin(), col.end());
    for (eng::GameObject* g : staged)
        if (g) rest_.emplace_back(g, g->localPosition);
}

void TipsController::OnEnable() {
    // TipsOnComplete sets this flag so that it runs once per showing; left set, it would keep the
    // next showing from closing.
    completing_ = false;
    // 1. A clean stage.
    ResetScene();
    // 2. The tip plays in silence.
    PlayServices::StopEffects();
    PlayServices::StopMusic();
    // 3. The tip for the level about to be played.
    const bool inPlay = InPlay::Active();
    const int level = InPlay::Level();
    const Things met = inPlay ? ThingsMetBy(InPlay::Levels(), level) : Things{};
    // Outside play the filter is off rather than empty: an empty set would leave only the tips
    // without a subject.
    const TipChoice c =
        ChooseTip(level, static_cast<int>(ClipTips.size()), world().random, inPlay ? &met : nullptr);
    // Must be set before the clip plays, since SlidePiece picks the gap from it when the clip's
    // event arrives.
    tipIndex_ = c.index;
    Show(c.boosterPicture == 1   ? ImageBooster1
         : c.boosterPicture == 2 ? ImageBooster2
         : c.boosterPicture == 3 ? ImageBooster3
                                 : nullptr,
         true);
    if (Card) {
        Card->localScale = {0.88f, 0.88f, 1};
        world().tweens().DOScale(Card, 1.f, 0.25f);
    }
    // 4. Its animation calls the rest.
    if (tipIndex_ >= 0 && tipIndex_ < static_cast<int>(ClipTips.size()) && AnimatorTip &&
        AnimatorTip->HasState(ClipTips[static_cast<size_t>(tipIndex_)])) {
        AnimatorTip->Play(ClipTips[static_cast<size_t>(tipIndex_)]);
    } else {
        eng::Log::Warning("tips: no animation for tip " + std::to_string(tipIndex_ + 1) +
                          "; going straight on");
        // Queued rather than called directly, as TipsOnComplete deactivates this object while
        // OnEnable is still running. OnDisable cancels it if the panel closes first.
        Invoke("TipsOnComplete", 0.f, [this] { TipsOnComplete(); });
    }
    world().events.Add("tip_shown", {{"tip", tipIndex_ + 1}});
}

// A slide or shrink left running would switch cells on or off behind a closed panel through its
// completion callback. Raised effects get their recorded order back here, because they come from
// the world's pool and may outlive the panel.
void TipsController::OnDisable() {
    CancelInvoke();
    for (const auto& [g, pos] : rest_) world().tweens().Kill(g);
    if (Card) world().tweens().Kill(Card);
    RestoreLifted();
}

// Stops each tween before writing the pose, or the tween would go on changing the object
// afterwards. The staged objects all end hidden; SetInfoTips and StageTip then show just what one
// tip needs.
void TipsController::ResetScene() {
    for (const auto& [g, pos] : rest_) {
        world().tweens().Kill(g);
        g->localPosition = pos;
        g->localScale = {1, 1, 1};
    }
    Show(Tip4, false);
    ShowAll(DogTips6, false);
    ShowAll(BubbleBigTips9, false);
    ShowAll(ObjectTips11, false);
    ShowAll(ObjectTips15, false);
    ShowAll(BlockMove, false);
    for (eng::GameObject* g : {ImageBooster1, ImageBooster2, ImageBooster3, CakeCreamTips10, BrickTips12,
                               Chocolate1Tips13, ChainIronTips14, BubbleBigLv2Tips18})
        Show(g, false);
    for (const auto& col : StageBlocks) ShowAll(col, false);
    Show(StageStone, false);
    if (TransHand) Show(TransHand, false);
    SetCaption(_tipNull);
}

void TipsController::SetCaption(const std::string& s) {
    if (TextTips) TextTips->text = s;
}

// ---------------------------------------------------------------- staging

void TipsController::StageTip(int n) {
    const BlockColorDefine* reg = BlockColorDefine::Instance();
    // The offset of 3 keeps the piece's colour different from the blocks' for every tip: tip 8 has
    // blocks of colour 1 and a piece of colour 4.
    const std::string block = reg->GetBlockSpriteByColor(static_cast<BlockColor>(n % 7));
    const std::string piece = reg->GetBlockSpriteByColor(static_cast<BlockColor>((n + 3) % 7));
    auto fill = [&](int x, int y) {
        if (eng::GameObject* g = At(StageBlocks, x, y)) {
            SetSprite(g, block);
            Show(g, true);
        }
    };
    // Both ends of the gap are left out, so row(2, 2, 4) skips columns 2, 3 and 4. A gap of 8 to 8
    // fills the whole row as long as the stage has no column 8.
    auto row = [&](int y, int gapFrom, int gapTo) {
        for (int x = 0; x < static_cast<int>(StageBlocks.size()); ++x)
            if (x < gapFrom || x > gapTo) fill(x, y);
    };
    auto place = [&](eng::GameObject* obj, int x, int y) {
        if (eng::GameObject* cell = At(StageBlocks, x, y); obj && cell) obj->SetPosition(cell->position());
        Show(obj, true);
    };
    auto pointAt = [&](int x, int y) { place(TransHand, x, y); };
    // Done before the switch because SlidePiece reads the sprite of the first square to paint the
    // cells it lands on.
    for (eng::GameObject* g : BlockMove) SetSprite(g, piece);

    switch (n) {
        case 1:
        case 16:  // a stone keeps the row from clearing
            row(2, 2, 4);
            place(StageStone, 6, 2);
            Show(At(StageBlocks, 6, 2), false);
            SlidePiece(false);
            break;
        case 2:  // TNT
            // Leaves diagonal gaps: (2,1), (3,0) and (4,2) stay empty, so of the nine cells the
            // blast around (3,1) covers, six are filled.
            for (int x = 1; x <= 5; ++x)
                for (int y = 0; y <= 3; ++y)
                    if ((x + y) % 3 != 0) fill(x, y);
            pointAt(3, 1);
            break;
        case 3:  // bomb
            // Row 1 and column 3 cross under the hand at (3,1), and they are the two lines
            // TipAction clears. The blocks at (0,3) and (6,3) lie on neither and stay, which shows
            // the reach of the blast.
            row(1, 8, 8);
            for (int y = 0; y <= 3; ++y) fill(3, y);
            fill(0, 3);
            fill(6, 3);
            pointAt(3, 1);
            break;
        case 4:  // hammer
            row(3, 1, 2);
            row(2, 5, 6);
            // The hammer strikes the middle piece of the staged tray.
            if (TransHand && Tip4 && Tip4->childCount() > 1) {
                TransHand->SetPosition(Tip4->GetChild(1)->position());
                Show(TransHand, true);
            }
            break;
        case 5:
        case 6:
        case 9:
        case 10:
        case 12:
        case 15:
        case 18:
            row(2, 2, 4);
            SlidePiece(false);
            break;
        case 7:
            fill(3, 3);
            fill(1, 3);
            fill(6, 2);
            SlidePiece(true);
            break;
        case 8:  // a row and a column at once
            // Cell (3,2) is the only one missing from both lines, so a single square completes the
            // two together.
            row(2, 3, 3);
            for (int y = 0; y <= 3; ++y)
                if (y != 2) fill(3, y);
            SlidePiece(false);
            break;
        case 11:
        case 13:
            row(1, 2, 4);
            fill(1, 3);
            SlidePiece(false);
            break;
        case 14:
            row(2, 8, 8);
            fill(3, 1);
            pointAt(3, 2);
            break;
        case 17:  // the stone stays while the line beside it goes
            row(2, 8, 8);
            place(StageStone, 6, 2);
            Show(At(StageBlocks, 6, 2), false);
            row(1, 2, 4);
            SlidePiece(false);
            break;
        default:
            break;
    }
}

// The targets repeat the gaps StageTip leaves: row 1 for tips 11, 13 and 17, row 2 for the other
// row tips, cell (3,2) for tip 8 and column 3 for tip 7. A gap moved in one method must be moved
// in the other. The tip comes from tipIndex_, not from the event's number.
void TipsController::SlidePiece(bool vertical) {
    // The gap the piece fills: three cells of the tip's line (the row tips' gaps sit at columns 2 to 4).
    std::vector<eng::GameObject*> targets;
    const int tip = tipIndex_ + 1;
    if (vertical) {
        for (int y = 0; y <= 2; ++y) targets.push_back(At(StageBlocks, 3, y));
    } else if (tip == 8) {
        targets.push_back(At(StageBlocks, 3, 2));
    } else {
        const int y = (tip == 11 || tip == 13 || tip == 17) ? 1 : 2;
        for (int x = 2; x <= 4; ++x) targets.push_back(At(StageBlocks, x, y));
    }
    const std::string sprite = BlockMove.empty() || !BlockMove[0] || !BlockMove[0]->GetComponent<eng::Image>()
                                   ? std::string()
                                   : BlockMove[0]->GetComponent<eng::Image>()->sprite;
    for (size_t i = 0; i < BlockMove.size(); ++i) {
        eng::GameObject* sq = BlockMove[i];
        if (!sq) continue;
        eng::GameObject* to = i < targets.size() ? targets[i] : nullptr;
        if (!to) {
            Show(sq, false);
            continue;
        }
        Show(sq, true);
        // The piece keeps its shape on the way: it starts below the stage, laid out like its target.
        const eng::Vec3 from = targets[0]->position() + eng::Vec3{0, -4.2f, 0};
        // Works out as each target's own position less 4.2 in y, so all squares travel the same
        // distance in the same time and keep formation.
        sq->SetPosition(from + (to->position() - targets[0]->position()));
        world()
            .tweens()
            .DOMove(sq, to->position(), kSlideSeconds)
            .SetDelay(kSlideDelay)
            .OnComplete([sq, to, sprite] {
                // The square hands over to the cell it has reached, which takes the piece's
                // sprite. The later break events act on cells, so they find the piece as part of
                // the line.
                sq->SetActive(false);
                SetSprite(to, sprite);
                to->SetActive(true);
            });
    }
}

// ---------------------------------------------------------------- effects

eng::GameObject* TipsController::SpawnFx(const std::string& templ, const eng::GameObject* where) {
    if (templ.empty() || !where) return nullptr;
    eng::GameObject* fx = world().pool().Spawn(templ, where->position(), 0);
    if (!fx) return nullptr;
    // Walks the effect and all its descendants, since any of them may carry a sprite. An order of
    // 5 becomes 205, and the 5 is kept in lifted_ for RestoreLifted.
    std::vector<eng::GameObject*> stack{fx};
    while (!stack.empty()) {
        eng::GameObject* g = stack.back();
        stack.pop_back();
        if (auto* sr = g->GetComponent<eng::SpriteRenderer>()) {
            // The id is stored instead of the pointer because the effect may be gone before the
            // panel closes; RestoreLifted skips an id it no longer finds.
            lifted_.push_back({g->Id(), sr->sortingOrder});
            sr->sortingOrder += kLiftAbovePanel;
        }
        for (eng::GameObject* ch : g->children()) stack.push_back(ch);
    }
    return fx;
}

void TipsController::RestoreLifted() {
    for (const Lifted& l : lifted_)
        if (eng::GameObject* g = world().FindById(l.objectId))
            if (auto* sr = g->GetComponent<eng::SpriteRenderer>()) sr->sortingOrder = l.order;
    lifted_.clear();
}

void TipsController::BreakAt(const std::vector<eng::GameObject*>& cells) {
    const std::string fx = BlockColorDefine::Instance()->GetBreakEffectByColor(BC_2);
    for (eng::GameObject* c : cells) {
        if (!c) continue;
        SpawnFx(fx, c);
        c->SetActive(false);
    }
}

// ---------------------------------------------------------------- the tips' events

void TipsController::SetInfoTips(int n) {
    const BlockColorDefine* reg = BlockColorDefine::Instance();
    // Every tip says something: those without a catalogue caption take one from the words table.
    eng::IDevice* device = world().device();
    const Lang lang = DeviceLang(device ? device->Language() : std::string());
    // The table's text goes in first, so the catalogue captions set in the switch replace it. A
    // tip with neither keeps the text ResetScene wrote.
    if (const std::string own = Word(lang, "Tip" + std::to_string(n)); !own.empty()) SetCaption(own);
    switch (n) {
        case 1:
        case 16:
            SetCaption(Tips1);
            break;
        case 2:
            SetCaption(Tips2);
            break;
        case 3:
            SetCaption(Tips3);
            break;
        case 4:
            SetCaption(Tips4);
            Show(Tip4, true);
            break;
        case 6:
            SetCaption(Tips6);
            break;
        case 10:
            SetSprite(CakeCreamTips10, First(reg->LstCakeCream, 0));
            Show(CakeCreamTips10, true);
            break;
        case 11:
            break;
        case 12:
            Show(BrickTips12, true);
            break;
        case 13:
            Show(Chocolate1Tips13, true);
            break;
        case 14:
            Show(ChainIronTips14, true);
            break;
        case 17:
            SetCaption(Tips17);
            break;
        case 18:
            // Starts on entry 1 of the list; TipAction(18) switches to entry 0, so the bubble
            // changes its look but stays on the stage.
            SetSprite(BubbleBigLv2Tips18, First(reg->LstBubbleBig, 1));
            Show(BubbleBigLv2Tips18, true);
            break;
        default:
            break;
    }
    // A booster tip before the boosters arrive says when they do.
    if ((n == 2 || n == 3 || n == 4) && TextTips) {
        if (InPlay::Active() && !rules::LevelHasBoosters(InPlay::Level()))
            SetCaption(TextTips->text + "\n" + Word(lang, "FromLevel10"));
    }
    StageTip(n);
    // The animals and objects stand on the staged board once it is laid out.
    if (n == 6) ShowAll(DogTips6, true);
    // Hides each block within 0.1 units of an animal so the two do not overlap. It has to follow
    // StageTip, which would otherwise show those blocks again.
    if (n == 6)
        for (eng::GameObject* d : DogTips6)
            for (const auto& col : StageBlocks)
                for (eng::GameObject* b : col)
                    if (d && b && (b->position() - d->position()).Length() < 0.1f) b->SetActive(false);
    if (n == 9) ShowAll(BubbleBigTips9, true);
    if (n == 11) ShowAll(ObjectTips11, true);
    if (n == 15) ShowAll(ObjectTips15, true);
}

// Plays the second half of a tip, on the stage SetInfoTips has laid. Tips 1 and 16 have no case,
// since their stone keeps the row from clearing, so their action event changes nothing.
void TipsController::TipAction(int n) {
    const BlockColorDefine* reg = BlockColorDefine::Instance();
    switch (n) {
        case 2:
            SpawnFx(reg->FxBoosterTnt, TransHand);
            // Covers columns 2 to 4 and rows 0 to 2 around the cell (3,1) where StageTip put the
            // hand; the two places must stay in step.
            BlastStage(3, 1, 1, false);
            break;
        case 3:
            SpawnFx(reg->FxBoosterBomb, TransHand);
            BlastStage(3, 1, 0, true);
            break;
        case 4:
            SpawnFx(reg->FxBoosterHammer, TransHand);
            SwapStruckPiece();
            break;
        case 5:
            BreakAt(LstTransBlock);
            break;
        case 6:
            FreeTipAnimals();
            BreakAt(LstTransBlock);
            break;
        case 7:
            BreakAt(LstTransBlockTip7);
            break;
        case 8:
            BreakAt(LstTransBlockTip8);
            break;
        case 9:
            BreakAt(LstTransBlock);
            PopTipBigBubbles();
            break;
        case 10:
            BreakAt(LstTransBlock);
            BreakStaged(CakeCreamTips10, reg->FxBreakCakeCream1);
            break;
        case 11:
            BreakAt(LstTransBlockTip11);
            LaunchTipRocket();
            break;
        case 12:
            BreakAt(LstTransBlock);
            BreakStaged(BrickTips12, reg->FxBreakBrick);
            break;
        case 13:
            BreakAt(LstTransBlockTip11);
            BreakStaged(Chocolate1Tips13, reg->FxBreakChocolate);
            break;
        case 14:
            SpawnFx(reg->FxBoosterBomb, TransHand);
            BreakAt(LstTransBlock);
            BreakStaged(ChainIronTips14, reg->FxBreakChainIron);
            break;
        case 15:
            BreakAt(LstTransBlock);
            DropTipMelon();
            break;
        case 17:
            BreakAt(LstTransBlockTip17);
            break;
        case 18:
            BreakAt(LstTransBlock);
            SetSprite(BubbleBigLv2Tips18, First(reg->LstBubbleBig, 0));
            break;
        default:
            break;
    }
}

// Cells already hidden are passed over. A cell stays at scale 0 after the tween, so activating it
// alone would not make it visible again; ResetScene restores the scale.
void TipsController::VanishStaged(eng::GameObject* g) {
    if (g && g->activeSelf())
        world().tweens().DOScale(g, 0.f, 0.18f).SetEase(eng::Ease::InBack).OnComplete([g] {
            g->SetActive(false);
        });
}

void TipsController::BlastStage(int cx, int cy, int r, bool cross) {
    for (int x = 0; x < static_cast<int>(StageBlocks.size()); ++x)
        for (int y = 0; y < static_cast<int>(StageBlocks[static_cast<size_t>(x)].size()); ++y) {
            // With `cross` set the radius is ignored and the whole column cx and row cy are hit;
            // otherwise it is a square of side 2r + 1, so r = 1 gives 3 by 3.
            const bool hit = cross ? (x == cx || y == cy) : (std::abs(x - cx) <= r && std::abs(y - cy) <= r);
            if (hit) VanishStaged(At(StageBlocks, x, y));
        }
}

void TipsController::SwapStruckPiece() {
    if (!Tip4 || Tip4->childCount() <= 1) return;
    eng::GameObject* p = Tip4->GetChild(1);
    // The same object plays both the struck piece and its replacement: it drops to nothing, waits
    // 0.3 s during the hammer effect and is back to full size at 0.6 s.
    p->localScale = {0, 0, 1};
    world().tweens().DOScale(p, 1.f, 0.3f).SetDelay(0.3f);
}

void TipsController::FreeTipAnimals() {
    const BlockColorDefine* reg = BlockColorDefine::Instance();
    for (eng::GameObject* d : DogTips6) {
        if (!d) continue;
        d->SetActive(false);
        SpawnFx(reg->FxBreakBubble, d);
        if (eng::GameObject* fx = SpawnFx(reg->FxBubble, d))
            if (auto* b = fx->GetComponent<FxBubble>()) b->InitTutorial(0);
    }
}

void TipsController::PopTipBigBubbles() {
    const BlockColorDefine* reg = BlockColorDefine::Instance();
    for (eng::GameObject* b : BubbleBigTips9) {
        if (!b) continue;
        b->SetActive(false);
        SpawnFx(reg->FxBreakBubbleBig, b);
        if (eng::GameObject* fx = SpawnFx(reg->FxBubbleBig, b))
            if (auto* f = fx->GetComponent<FxBubbleBig>()) f->InitTips();
    }
}

void TipsController::BreakStaged(eng::GameObject* g, const std::string& fx) {
    SpawnFx(fx, g);
    Show(g, false);
}

void TipsController::LaunchTipRocket() {
    // Entry 0 is the staged object that gives way to the rocket effect, and entry 1 is handed to
    // that effect. With fewer than two entries the tip shows no launch.
    if (ObjectTips11.size() < 2 || !ObjectTips11[0]) return;
    ObjectTips11[0]->SetActive(false);
    if (eng::GameObject* fx = SpawnFx(BlockColorDefine::Instance()->FxRocket, ObjectTips11[0]))
        if (auto* r = fx->GetComponent<FxRocket>()) r->InitTipLoading(ObjectTips11[1]);
}

void TipsController::DropTipMelon() {
    if (ObjectTips15.empty() || !ObjectTips15[0]) return;
    // Cell (6,3) only marks the height at which the fall ends; the melon keeps its own x and takes
    // half a second, gathering speed.
    eng::GameObject* below = At(StageBlocks, 6, 3);
    if (!below) return;
    world().tweens().DOMoveY(ObjectTips15[0], below->position().y, 0.5f).SetEase(eng::Ease::InCubic);
}

void TipsController::Tip15Action2() {
    if (ObjectTips15.empty() || !ObjectTips15[0]) return;
    // Takes over from where DropTipMelon left the melon, so the clip has to send this event after
    // the half-second fall.
    ObjectTips15[0]->SetActive(false);
    if (eng::GameObject* fx = SpawnFx(BlockColorDefine::Instance()->FxFruitWaterMelon, ObjectTips15[0]))
        if (auto* m = fx->GetComponent<FxFruitWaterMelon>()) m->InitTutorial();
}

void TipsController::TipsOnComplete() {
    // A repeated completion event in the same showing would otherwise start the new game twice.
    if (completing_) return;
    completing_ = true;
    // Deactivating runs OnDisable, which stops the tweens and puts the effects' drawing order back
    // before the new game begins. Outside play the panel just closes.
    gameObject()->SetActive(false);
    if (InPlay::Active()) {
        InPlay::StartNewGame();
        if (eng::GameObject* won = InPlay::VictoryPanel()) won->SetActive(false);
    }
}

}  // namespace game
