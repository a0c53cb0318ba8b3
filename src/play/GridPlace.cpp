// Placing a piece on its anchor cell: fit test, preview, hint, placement, line clearing and the score award.
#include <algorithm>
#include <array>
#include <set>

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
#include "play/TopAdsbar.h"
#include "rules/Rules.h"

namespace game {
namespace {

/// Lines of this many or more make the board shake.
constexpr int kShakeLines = 3;

}  // namespace

std::array<bool, 2> Grid::Init(int _id, bool _createCell, bool isCheck, bool isCreateHint) {
    GameplayControl* gc = GameplayControl::instance;
    const BlockGrid* shape = PlayServices::Shape(_id);
    if (!gc || !shape) return {false, false};

    const bool fits = rules::Fits(*shape, X, Y, [gc](int x, int y) {
        const Grid* t = gc->GridAt(x, y);
        return t && t->TypeId == Code::Free;
    });
    if (_createCell && isCheck) return {fits, false};

    for (auto* l : {&_listPositionBlockEndMove1, &_listPositionBlockEndMove2, &_listPositionBlockEndMove3,
                    &_listPositionXBlockEndMove1, &_listPositionXBlockEndMove2, &_listPositionXBlockEndMove3})
        l->clear();
    comboScore = 0;
    if (!fits) return {false, false};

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
        return {false, false};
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

    BlockColorDefine* reg = BlockColorDefine::Instance();
    const BlockColor pieceColor = gc->moveBlock ? gc->moveBlock->blockColor() : BC_0;
    std::set<int> cakes;
    bool iceCracked = false, blockCleared = false, spreadRemoved = false;
    for (size_t k = 0; k < lines.size(); ++k) {
        Grid* c = lines[k];
        // Outward from the completing cell, one step apart.
        const float d = static_cast<float>(k) * _timeDelayDestroy;
        if (c->LevelBubbleBig > 0) c->ClearItemBubbleBig(d);
        if (c->TypeId != Code::Hole) {
            const int nx[4] = {1, -1, 0, 0}, ny[4] = {0, 0, 1, -1};
            for (int n = 0; n < 4; ++n) {
                Grid* nb = gc->GridAt(c->X + nx[n], c->Y + ny[n]);
                if (!nb) continue;
                if (nb->TypeId == Code::CakePart && !cakes.count(nb->IdCakeCream)) {
                    cakes.insert(nb->IdCakeCream);
                    if (nb->IdCakeCream >= 0 && nb->IdCakeCream < static_cast<int>(gc->ListAllGrids.size()))
                        gc->ListAllGrids[static_cast<size_t>(nb->IdCakeCream)]->ClearItemCakeCream(d);
                } else if (nb->TypeId == Code::BrickLv1 || nb->TypeId == Code::BrickLv2) {
                    nb->ClearItemBrick(d);
                }
            }
        }
        if (c->LevelChainIron > 0) continue;  // a chain keeps its cell as it is
        if (c->LevelIceSpread >= 1) {
            ++_haveDestroyFull;
            c->LevelIceSpread = 0;
            c->ClearItemIceSpread(d);
            spreadRemoved = true;
            continue;
        }
        if (c->LevelIceNormal >= 1) {
            // The ice takes the hit; the content under it is untouched.
            ++_haveDestroyFull;
            --c->LevelIceNormal;
            if (c->LevelIceNormal == 0) {
                c->CreditIceNormal();
                SetShown(c->IceNormalRender, false);
                // Ice held the animals still; they move again.
                for (eng::SpriteRenderer* r : {c->Bubble, c->TileSpawnBb, c->TileGhost})
                    if (IsShown(r))
                        if (eng::SkeletonAnim* a = SkeletonOf(r)) a->timeScale = 1;
                --gc->CountSpawnIceNormal;
            } else if (c->IceNormalRender) {
                const size_t lv = static_cast<size_t>(c->LevelIceNormal - 1);
                if (lv < reg->LstIceNormal.size()) c->IceNormalRender->sprite = reg->LstIceNormal[lv];
            }
            c->SpawnFx(reg->FxBreakIce);
            iceCracked = true;
            continue;
        }
        if (c->LevelChocolate >= 1) {
            ++_haveDestroyFull;
            c->ClearItemTileSpawnChocolate(d);
            continue;
        }
        switch (c->TypeId) {
            case Code::Block:
                if (c->subRender) c->subRender->sprite = reg->GetBlockSpriteByColor(pieceColor);
                c->ClearBlockNormal(d, pieceColor);
                blockCleared = true;
                break;
            case Code::BubbleLv1:
                c->ClearItemBubble(d);
                break;
            case Code::Ghost:
                if (c->LevelGhost > 0) ++_haveDestroyFull;
                c->ClearItemGhost(d);
                break;
            case Code::TimeBlock:
                c->ClearItemBlockTime(d);
                break;
            case Code::BubbleLv2:
                if (c->LevelBubble > 0) ++_haveDestroyFull;
                c->ClearItemBubble(d);
                break;
            case Code::RandomBox:
                ++_haveDestroyFull;
                c->ClearItemBoxRandom(d);
                break;
            case Code::AnimalSpawner:
                ++_haveDestroyFull;
                c->ClearItemTileSpawnBb(d);
                break;
            case Code::IronBox:
                if (c->LevelBoxIron > 0) ++_haveDestroyFull;
                c->ClearItemBoxIron(d);
                break;
            case Code::IceTimeBomb:
                c->ClearItemTimeBombIce(d);
                break;
            case Code::ThreeRocket:
                c->ClearItemThreeRocket(d);
                break;
            case Code::IronBoxSpawner:
                ++_haveDestroyFull;
                c->ClearItemTileSpawnIronBox(d);
                break;
            case Code::CottonBox:
                ++_haveDestroyFull;
                c->ClearItemBoxCotton(d);
                break;
            case Code::CrossBomb:
                ++_haveDestroyFull;
                c->ClearItemBoomSupport1(d);
                break;
            case Code::RenewingCrossBomb:
                ++_haveDestroyFull;
                c->ClearItemBoomSupportAutoSpawn1(d);
                break;
            case Code::AreaBomb:
                ++_haveDestroyFull;
                c->ClearItemBoomSupport2(d);
                break;
            case Code::RenewingAreaBomb:
                ++_haveDestroyFull;
                c->ClearItemBoomSupportAutoSpawn2(d);
                break;
            case Code::Rocket:
                c->ClearItemRocket(d);
                break;
            case Code::EmptyBall:
                c->ClearItemEmptyBall(d);
                break;
            case Code::BombToxic:
                c->ClearItemBombToxic(d);
                break;
            case Code::RocketToxic:
                c->ClearItemRocketToxic(d);
                break;
            case Code::RedBox:
                c->ClearItemBoxRed(d);
                break;
            case Code::YellowBox:
                c->ClearItemBoxYellow(d);
                break;
            case Code::BlueBox:
                c->ClearItemBoxBlue(d);
                break;
            default:
                break;  // free cells, holes and contents a line cannot break
        }
    }

    if (iceCracked) PlayServices::PlaySound("IceDestroy");
    if (blockCleared) {
        PlayServices::PlaySound("EatGoal");
        if (gc->TransQuestBlock && gc->TransQuestBlock->activeInHierarchy() &&
            gc->QuestBlock < gc->MapAt(gc->Level).CountQuestBlock) {
            PlayIconCollected(gc->TransQuestBlock);
            if (world().pool().HasTemplate(reg->FxStarActionPhase))
                world().pool().Spawn(reg->FxStarActionPhase, gc->TransQuestBlock->position());
        }
    }
    if (spreadRemoved) PlayServices::PlaySound("Crushice");

    // Floating bubbles beside the board are popped by a cleared row at their height (the cast is
    // skipped while none is out, which is always so in Classic mode).
    if (lines.size() >= 2 && lines[0]->Y == lines[1]->Y &&
        world().pool().SpawnedCount(gc->BubblePrefap) > 0) {
        const float h = lines[0]->gameObject()->position().y;
        for (const eng::RaycastHit2D& hit : world().LinecastAll({-6.5f, h}, {6.5f, h}, "BubblePrefaps")) {
            eng::GameObject* b = hit.gameObject;
            const eng::Vec3 at = b->position();
            world().pool().Despawn(b);
            PlayServices::PlaySound("BubbleBreak");
            eng::Pool& pool = world().pool();
            if (pool.HasTemplate(reg->FxBreakBubble)) pool.Spawn(reg->FxBreakBubble, at);
            // The freed animal flies to its quest (the effect credits it when it starts).
            if (eng::GameObject* fx =
                    pool.HasTemplate(reg->FxBubble) ? pool.Spawn(reg->FxBubble, at) : nullptr) {
                if (FxBubble* f = fx->GetComponent<FxBubble>())
                    f->Init(SkinDog);
                else
                    pool.Despawn(fx);
            }
            if (--gc->CountBubbleOutBoder < 1) gc->SpawnBubbleOutBoder();
        }
    }
    return _haveDestroyFull == 0;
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
        if (gc->_scoreCountUp.IsRunning()) StopCoroutine(gc->_scoreCountUp);
        gc->_scoreCountUp = StartCoroutine(CreateScoreEffectClassic(bonus, placedSquares));
    }
    if (comboScore >= kShakeLines) gc->ShakeBoard(comboScore);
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
    if (!PlayServices::IsShowingTutorial() && gc->Level >= 10 && TopAdsbar::instance) {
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
