// Placing a piece on its anchor cell: fit test, preview, hint, placement, line clearing and the score award.
#include <algorithm>
#include <array>
#include <set>

#include "data/Lang.h"
#include "data/Words.h"
#include "engine/Device.h"
#include "engine/Math.h"
#include "engine/SkeletonAnim.h"
#include "engine/World.h"
#include "play/Block.h"
#include "play/BlockColorDefine.h"
#include "play/CollectFx.h"
#include "play/GameplayControl.h"
#include "play/Grid.h"
#include "play/GridPrefab.h"
#include "play/PlayServices.h"
#include "play/ScorePopEffect.h"
#include "play/TopAdsbar.h"
#include "rules/BoardGeometry.h"
#include "rules/Rules.h"

namespace game {
namespace {

/// Lines of this many or more make the board shake.
constexpr int kShakeLines = 3;

}  // namespace

namespace {

/// Whether `shape` fits with its centre on (x, y) of the controller's board.
bool ShapeFits(const GameplayControl& gc, const BlockGrid& shape, int x, int y) {
    return rules::Fits(shape, x, y, [&gc](int cx, int cy) {
        const Grid* t = gc.GridAt(cx, cy);
        return t && t->TypeId == Code::Free;
    });
}

}  // namespace

bool Grid::FitsAt(int id) const {
    const GameplayControl* gc = GameplayControl::instance;
    const BlockGrid* shape = PlayServices::Shape(id);
    return gc && shape && ShapeFits(*gc, *shape, X, Y);
}

void Grid::ShowPreview(int id) {
    LayPiece(id, AnchorUse::Preview);
}

void Grid::ShowHint(int id) {
    LayPiece(id, AnchorUse::Hint);
}

Grid::PlaceResult Grid::Place(int id) {
    return LayPiece(id, AnchorUse::Place);
}

std::array<bool, 2> Grid::Init(int _id, bool _createCell, bool isCheck, bool isCreateHint) {
    if (_createCell && isCheck) return {FitsAt(_id), false};
    const PlaceResult r = LayPiece(_id, _createCell    ? AnchorUse::Place
                                        : isCreateHint ? AnchorUse::Hint
                                                       : AnchorUse::Preview);
    return {r.placed, r.completedLine};
}

Grid::PlaceResult Grid::LayPiece(int id, AnchorUse use) {
    GameplayControl* gc = GameplayControl::instance;
    const BlockGrid* shape = PlayServices::Shape(id);
    if (!gc || !shape) return {};
    const bool fits = ShapeFits(*gc, *shape, X, Y);
    const bool _createCell = use == AnchorUse::Place;
    const bool isCreateHint = use == AnchorUse::Hint;

    for (auto* l : {&_listPositionBlockEndMove1, &_listPositionBlockEndMove2, &_listPositionBlockEndMove3,
                    &_listPositionXBlockEndMove1, &_listPositionXBlockEndMove2, &_listPositionXBlockEndMove3})
        l->clear();
    comboScore = 0;
    if (!fits) return {};

    const BlockColor color = gc->moveBlock ? gc->moveBlock->blockColor() : BC_0;
    const std::string sprite = BlockColorDefine::Instance()->GetBlockSpriteByColor(color);
    int placed = 0, countBlock = 0;
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j) {
            if ((*shape)[static_cast<size_t>(i)][static_cast<size_t>(j)] != 1) continue;
            Grid* t = gc->GridAt(X + i - 2, Y + j - 2);
            if (!t || IsShown(t->subRender)) continue;
            if (_createCell) {
                SetShown(t->subRender, true);
                if (t->subRender) {
                    t->subRender->color = col1;
                    t->subRender->sprite = sprite;
                }
                t->haveBlockCell = true;
                t->TypeId = Code::Block;
                t->gridCol = color;
                SetShown(t->hintGrid, false);
                if (CheckDestroyRowColl(t)) {
                    const bool rows = gc->DestroyHorizontal;
                    AddRunPosition(rows ? t->Y : t->X, rows);
                }
                ++placed;
                countBlock = std::max(countBlock, _countListGridMatch);
            } else if (isCreateHint) {
                SetShown(t->hintGrid, true);
            } else {
                t->haveBlockCell = true;
                SetShown(t->subRender, true);
                if (t->subRender) {
                    t->subRender->color = t->col2;
                    t->subRender->sprite = sprite;
                }
                // Light up the lines this drop would complete, in the piece's colour.
                for (Grid* c : gc->CheckMatch(t)) {
                    if (c->TypeId != Code::Hole) SetShown(c->_highlightGrid, true);
                    if (c->TypeId != Code::Block || !c->subRender) continue;
                    if (c->BeforeBlockSprite.empty()) c->BeforeBlockSprite = c->subRender->sprite;
                    c->subRender->sprite = sprite;
                }
            }
        }
    }
    if (!_createCell) {
        comboScore = 0;
        return {};
    }

    const bool anyRun = !_listPositionBlockEndMove1.empty() || !_listPositionXBlockEndMove1.empty();
    const MapInfor& level = gc->MapAt(gc->Level);
    if (level.IsBlockDown && anyRun) {
        gc->IsFailed = true;  // play waits while the board moves
        AutoMoveDownHandle(countBlock);
    } else if (level.IsBlockUp && anyRun) {
        gc->IsFailed = true;
        AutoMoveUpHandle(countBlock);
    }
    const bool completedLine = comboScore > 0;
    AwardScore(placed);
    comboScore = 0;
    return {placed > 0, completedLine};
}

void Grid::AddRunPosition(int value, bool horizontal) {
    auto& l1 = horizontal ? _listPositionBlockEndMove1 : _listPositionXBlockEndMove1;
    auto& l2 = horizontal ? _listPositionBlockEndMove2 : _listPositionXBlockEndMove2;
    auto& l3 = horizontal ? _listPositionBlockEndMove3 : _listPositionXBlockEndMove3;
    if (l1.empty() || l1.back() == value - 1)
        l1.push_back(value);
    else if (l2.empty() || l2.back() == value - 1)
        l2.push_back(value);
    else
        l3.push_back(value);
}

void Grid::ClearInit() {
    GameplayControl* gc = GameplayControl::instance;
    if (!gc) return;
    for (int x = X - 2; x <= X + 2; ++x)
        for (int y = Y - 2; y <= Y + 2; ++y) {
            Grid* g = gc->GridAt(x, y);
            if (!g || g->TypeId != Code::Free) continue;
            SetShown(g->subRender, false);
            g->haveBlockCell = false;
        }
}

namespace {

/// One line clear in progress: what its cells' clears report back for the sounds and the star after it.
struct LineClear {
    /// The cell the clear runs on; its _haveDestroyFull counts the cleared cells that resisted.
    Grid& anchor;
    BlockColor pieceColor;
    bool iceCracked = false, blockCleared = false, spreadRemoved = false;
};

/// What clearing a line does to a content of one code: the cell, its delay in seconds.
using ContentClear = void (*)(LineClear& clear, Grid& cell, float delay);

// The shapes of the handlers: a plain clear; a clear of a content that resists (it keeps the placement
// from being a plain clear), always or while it has levels left (looked at before its clear).
template <void (Grid::*Clear)(float)>
void Plain(LineClear&, Grid& c, float d) {
    (c.*Clear)(d);
}
template <void (Grid::*Clear)(float)>
void Resists(LineClear& clear, Grid& c, float d) {
    ++clear.anchor._haveDestroyFull;
    (c.*Clear)(d);
}
template <int Grid::*Level, void (Grid::*Clear)(float)>
void ResistsWhileLevelled(LineClear& clear, Grid& c, float d) {
    if (c.*Level > 0) ++clear.anchor._haveDestroyFull;
    (c.*Clear)(d);
}
// A block breaks in the colour of the piece that completed the line.
void ClearBlock(LineClear& clear, Grid& c, float d) {
    if (c.subRender)
        c.subRender->sprite = BlockColorDefine::Instance()->GetBlockSpriteByColor(clear.pieceColor);
    c.ClearBlockNormal(d, clear.pieceColor);
    clear.blockCleared = true;
}

struct ContentClearRow {
    int code;
    ContentClear clear;
};

// Every content a line breaks; free cells, holes and contents a line cannot break have no row.
constexpr ContentClearRow kContentClears[] = {
    {Code::Block, ClearBlock},
    {Code::BubbleLv1, Plain<&Grid::ClearItemBubble>},
    {Code::Ghost, ResistsWhileLevelled<&Grid::LevelGhost, &Grid::ClearItemGhost>},
    {Code::TimeBlock, Plain<&Grid::ClearItemBlockTime>},
    {Code::BubbleLv2, ResistsWhileLevelled<&Grid::LevelBubble, &Grid::ClearItemBubble>},
    {Code::RandomBox, Resists<&Grid::ClearItemBoxRandom>},
    {Code::AnimalSpawner, Resists<&Grid::ClearItemTileSpawnBb>},
    {Code::IronBox, ResistsWhileLevelled<&Grid::LevelBoxIron, &Grid::ClearItemBoxIron>},
    {Code::IceTimeBomb, Plain<&Grid::ClearItemTimeBombIce>},
    {Code::ThreeRocket, Plain<&Grid::ClearItemThreeRocket>},
    {Code::IronBoxSpawner, Resists<&Grid::ClearItemTileSpawnIronBox>},
    {Code::CottonBox, Resists<&Grid::ClearItemBoxCotton>},
    {Code::CrossBomb, Resists<&Grid::ClearItemBoomSupport1>},
    {Code::RenewingCrossBomb, Resists<&Grid::ClearItemBoomSupportAutoSpawn1>},
    {Code::AreaBomb, Resists<&Grid::ClearItemBoomSupport2>},
    {Code::RenewingAreaBomb, Resists<&Grid::ClearItemBoomSupportAutoSpawn2>},
    {Code::Rocket, Plain<&Grid::ClearItemRocket>},
    {Code::EmptyBall, Plain<&Grid::ClearItemEmptyBall>},
    {Code::BombToxic, Plain<&Grid::ClearItemBombToxic>},
    {Code::RocketToxic, Plain<&Grid::ClearItemRocketToxic>},
    {Code::RedBox, Plain<&Grid::ClearItemBoxRed>},
    {Code::YellowBox, Plain<&Grid::ClearItemBoxYellow>},
    {Code::BlueBox, Plain<&Grid::ClearItemBoxBlue>},
};

// The handlers by code, so a cleared cell finds its own without a search.
constexpr std::size_t kCodeLimit = Code::Hole + 1;
constexpr std::array<ContentClear, kCodeLimit> kContentClearByCode = [] {
    std::array<ContentClear, kCodeLimit> byCode{};
    for (const ContentClearRow& row : kContentClears) byCode[static_cast<std::size_t>(row.code)] = row.clear;
    return byCode;
}();

/// The line clear of a content code; null for one a line leaves as it is.
ContentClear ContentClearOf(int code) {
    return code >= 0 && code < static_cast<int>(kCodeLimit)
               ? kContentClearByCode[static_cast<std::size_t>(code)]
               : nullptr;
}

/// The cakes and bricks beside a cleared cell take a hit; each cake once per clear (`cakes` keeps them).
void HitNeighbours(GameplayControl& gc, const Grid& c, float d, std::set<int>& cakes) {
    const int nx[4] = {1, -1, 0, 0}, ny[4] = {0, 0, 1, -1};
    for (int n = 0; n < 4; ++n) {
        Grid* nb = gc.GridAt(c.X + nx[n], c.Y + ny[n]);
        if (!nb) continue;
        if (nb->TypeId == Code::CakePart && !cakes.count(nb->IdCakeCream)) {
            cakes.insert(nb->IdCakeCream);
            if (nb->IdCakeCream >= 0 && nb->IdCakeCream < static_cast<int>(gc.ListAllGrids.size()))
                gc.ListAllGrids[static_cast<size_t>(nb->IdCakeCream)]->ClearItemCakeCream(d);
        } else if (nb->TypeId == Code::BrickLv1 || nb->TypeId == Code::BrickLv2) {
            nb->ClearItemBrick(d);
        }
    }
}

/// Normal ice over a cleared cell takes the hit instead of what it covers: one level less, and at the
/// last one the ice goes, credited, and the animals under it move again.
void CrackIceNormal(GameplayControl& gc, Grid& c) {
    const BlockColorDefine* reg = BlockColorDefine::Instance();
    --c.LevelIceNormal;
    if (c.LevelIceNormal == 0) {
        c.CreditIceNormal();
        SetShown(c.IceNormalRender, false);
        // Ice held the animals still; they move again.
        for (eng::SpriteRenderer* r : {c.Bubble, c.TileSpawnBb, c.TileGhost})
            if (IsShown(r))
                if (eng::SkeletonAnim* a = SkeletonOf(r)) a->timeScale = 1;
        --gc.CountSpawnIceNormal;
    } else if (c.IceNormalRender) {
        const size_t lv = static_cast<size_t>(c.LevelIceNormal - 1);
        if (lv < reg->LstIceNormal.size()) c.IceNormalRender->sprite = reg->LstIceNormal[lv];
    }
    c.SpawnFx(reg->FxBreakIce);
}

/// A layer over a cleared cell that takes the hit for its content (spreading ice, normal ice, chocolate,
/// looked at in that order); false when it has none, and its content takes the hit.
bool LayerTakesHit(GameplayControl& gc, LineClear& clear, Grid& c, float d) {
    if (c.LevelIceSpread >= 1) {
        ++clear.anchor._haveDestroyFull;
        c.LevelIceSpread = 0;
        c.ClearItemIceSpread(d);
        clear.spreadRemoved = true;
        return true;
    }
    if (c.LevelIceNormal >= 1) {
        ++clear.anchor._haveDestroyFull;
        CrackIceNormal(gc, c);
        clear.iceCracked = true;
        return true;
    }
    if (c.LevelChocolate >= 1) {
        ++clear.anchor._haveDestroyFull;
        c.ClearItemTileSpawnChocolate(d);
        return true;
    }
    return false;
}

/// The cues of a line clear, and the block quest's icon and star when a block was cleared.
void PlayLineClearCues(GameplayControl& gc, const LineClear& clear, eng::World& world) {
    if (clear.iceCracked) PlayServices::PlaySound("IceDestroy");
    if (clear.blockCleared) {
        PlayServices::PlaySound("EatGoal");
        if (gc.TransQuestBlock && gc.TransQuestBlock->activeInHierarchy() &&
            gc.QuestBlock < gc.MapAt(gc.Level).CountQuestBlock) {
            Grid::PlayIconCollected(gc.TransQuestBlock);
            const BlockColorDefine* reg = BlockColorDefine::Instance();
            if (world.pool().HasTemplate(reg->FxStarActionPhase))
                world.pool().Spawn(reg->FxStarActionPhase, gc.TransQuestBlock->position());
        }
    }
    if (clear.spreadRemoved) PlayServices::PlaySound("Crushice");
}

}  // namespace

bool Grid::CheckDestroyRowColl(Grid* grids) {
    GameplayControl* gc = GameplayControl::instance;
    if (!gc || !grids) return false;
    _haveDestroyFull = 1;
    const std::vector<Grid*> lines = gc->CheckMatch(grids);
    if (lines.empty()) return false;
    gc->LoadListGridTargetRocket();

    _haveDestroyFull = 0;
    _countListGridMatch = static_cast<int>(lines.size());
    comboScore += static_cast<int>(lines.size()) > std::max(gc->SizeMatrixX, gc->SizeMatrixY) ? 2 : 1;

    LineClear clear{*this, gc->moveBlock ? gc->moveBlock->blockColor() : BC_0};
    std::set<int> cakes;
    for (size_t k = 0; k < lines.size(); ++k) {
        Grid* c = lines[k];
        // Outward from the completing cell, one step apart.
        const float d = static_cast<float>(k) * _timeDelayDestroy;
        if (c->LevelBubbleBig > 0) c->ClearItemBubbleBig(d);
        if (c->TypeId != Code::Hole) HitNeighbours(*gc, *c, d, cakes);
        if (c->LevelChainIron > 0) continue;  // a chain keeps its cell as it is
        if (LayerTakesHit(*gc, clear, *c, d)) continue;
        if (const ContentClear clearContent = ContentClearOf(c->TypeId)) clearContent(clear, *c, d);
    }
    PlayLineClearCues(*gc, clear, world());
    PopFloatingBubblesInRow(lines);
    return _haveDestroyFull == 0;
}

void Grid::PopFloatingBubblesInRow(const std::vector<Grid*>& lines) {
    GameplayControl* gc = GameplayControl::instance;
    const BlockColorDefine* reg = BlockColorDefine::Instance();
    // Floating bubbles beside the board are popped by a cleared row at their height (the cast is
    // skipped while none is out, which is always so in Classic mode).
    if (lines.size() < 2 || lines[0]->Y != lines[1]->Y || world().pool().SpawnedCount(gc->BubblePrefap) <= 0)
        return;
    const float h = lines[0]->gameObject()->position().y;
    for (const eng::RaycastHit2D& hit : world().LinecastAll({-6.5f, h}, {6.5f, h}, "BubblePrefaps")) {
        eng::GameObject* b = hit.gameObject;
        const eng::Vec3 at = b->position();
        world().pool().Despawn(b);
        PlayServices::PlaySound("BubbleBreak");
        eng::Pool& pool = world().pool();
        if (pool.HasTemplate(reg->FxBreakBubble)) pool.Spawn(reg->FxBreakBubble, at);
        // The freed animal flies to its quest (the effect credits it when it starts).
        if (eng::GameObject* fx = pool.HasTemplate(reg->FxBubble) ? pool.Spawn(reg->FxBubble, at) : nullptr) {
            if (FxBubble* f = fx->GetComponent<FxBubble>())
                f->Init(SkinDog);
            else
                pool.Despawn(fx);
        }
        if (--gc->CountBubbleOutBoder < 1) gc->SpawnBubbleOutBoder();
    }
}

void Grid::AwardScore(int placedSquares) {
    GameplayControl* gc = GameplayControl::instance;
    if (!gc) return;
    const int bonus = rules::LineBonus(comboScore);
    if (rules::LineBonusCue(comboScore)) gc->SoundEat();
    if (bonus == 0 && placedSquares == 0) return;
    if (PlayServices::IsChallengeMode()) {
        CreateScoreEffectChallenge(rules::DropScore(placedSquares, comboScore));
    } else {
        gc->CountClassicLines(comboScore);
        if (gc->ScoreCountUp().IsRunning()) StopCoroutine(gc->ScoreCountUp());
        gc->ScoreCountUp() = StartCoroutine(CreateScoreEffectClassic(bonus, placedSquares));
    }
    if (comboScore >= kShakeLines) gc->ShakeBoard(comboScore);
    PraiseLines(comboScore);
}

void Grid::PraiseLines(int lines) {
    if (lines < 2) return;
    const GameplayControl* gc = GameplayControl::instance;
    eng::IDevice* device = world().device();
    const Lang lang = DeviceLang(device ? device->Language() : std::string());
    const std::string word = Word(lang, lines >= 4 ? "Praise4" : lines == 3 ? "Praise3" : "Praise2");
    // Over the middle of the board, a little above where the lines met, clear of the "+N".
    const float cx = gc && gc->Board ? gc->Board->position().x : 0.f;
    const eng::Vec3 at = gameObject()->position();
    ScorePopEffect::Pop(world(), kPraiseObject, word, {cx, at.y + 1.8f, 0}, 1.2f);
}

void Grid::CreateScoreEffectChallenge(int scoreAdd) {
    GameplayControl* gc = GameplayControl::instance;
    if (!gc) return;
    if (QuestOpen(gc->TransQuestScore, gc->QuestScore, gc->MapAt(gc->Level).CountQuestScore)) {
        PlayIconCollected(gc->TransQuestScore);
        gc->QuestScore = eng::SaturatingAdd(gc->QuestScore, scoreAdd);
        gc->CheckWin();
        PlayServices::RefreshQuestTexts();
    }
    // The booster bar drains with the score from level 10 on, but never during a lesson.
    if (!PlayServices::IsShowingTutorial() && rules::LevelHasBoosters(gc->Level) && TopAdsbar::instance) {
        TopAdsbar::instance->ValueBarAds -= static_cast<float>(scoreAdd);
        TopAdsbar::instance->ActiveBooster();
    }
}

eng::Routine Grid::CreateScoreEffectClassic(int scoreAdd, int score) {
    GameplayControl* gc = GameplayControl::instance;
    if (!gc) co_return;
    int shown = gc->Score();
    gc->SetScore(eng::SaturatingAdd(shown, eng::SaturatingAdd(scoreAdd, score)));
    if (scoreAdd > 0 && gc->TextGetScoreEffect) {
        std::string label(1, '+');
        label += std::to_string(scoreAdd);
        gc->TextGetScoreEffect->text = label;
        eng::GameObject* t = gc->TextGetScoreEffect->gameObject();
        // The popup rises from where the lines were completed, kept clear of the board's sides.
        const eng::Vec3 at = gameObject()->position();
        const float cx = gc->Board ? gc->Board->position().x : 0.f;
        const float reach = std::max(0.f, gc->SizeMatrixX * 0.5f - 1.5f);
        t->SetPosition({std::clamp(at.x, cx - reach, cx + reach), at.y + 0.5f, t->position().z});
        t->SetActive(false);
        t->SetActive(true);
    }
    const double step = scoreAdd < 100 ? 0.02 : 0.01;
    while (GameplayControl::instance && shown < GameplayControl::instance->Score()) {
        ++shown;
        PlayServices::ShowScoreTexts(shown);
        co_await eng::WaitForSeconds{step};
    }
}

eng::Routine Grid::CheckHaveStartBlockMatch(float _timeDelay) {
    co_await eng::WaitForSeconds{_timeDelay};
    if (GameplayControl::instance) GameplayControl::instance->CheckHaveStartBlockMatch();
}

}  // namespace game
