// The three lessons: step waiting on one counter, the introductory boards, the lesson tray, the booster
// lesson.
#include "screens/TutorialControl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "data/ContentCodes.h"
#include "data/Lang.h"
#include "data/LevelThings.h"
#include "data/MapInfor.h"
#include "data/Words.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/SkeletonAnim.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "play/Block.h"
#include "play/BlockColorDefine.h"
#include "play/Grid.h"
#include "play/InPlay.h"
#include "play/PlayServices.h"
#include "play/ScorePopEffect.h"
#include "play/TopAdsbar.h"
#include "screens/ScreenServices.h"
#include "screens/SuperImage.h"
#include "screens/TutorialHand.h"
#include "screens/UiManager.h"

namespace game {

// Runs three kinds of lesson as coroutines: staged boards, steps on the level's own board, and a
// two-step booster lesson. Each one polls Count every frame, and when the value differs from the
// last one handled it clears the hand and line and either sets up that step or ends. While a step
// waits, TutorialGridPos holds the cell the player should aim for, where it has one, and IsTarget
// answers from it. The Show methods stop the running lesson before starting theirs, so a single
// lesson drives this shared state; StopTutorial cuts a lesson short and gives back what it had
// hidden.
TutorialControl* TutorialControl::instance = nullptr;

namespace {

/// The closing spotlight on the booster button: from this size down to the last, so many units a frame.
constexpr float kSpotlightFrom = 4875.f;
// The three sizes divide evenly: from 4875 to 250 in steps of 125 makes 38 frames, and the last
// one lands exactly on 250. Values that do not divide evenly would stop the spotlight short of its
// final size.
constexpr float kSpotlightTo = 250.f;
constexpr float kSpotlightStep = 125.f;
/// FocusTus at this size leaves the whole screen open.
constexpr float kSpotlightOpen = 5000.f;

/// Half the side of a tray slot's square, in world units.
constexpr float kSlotHalf = 1.7f;
/// The lesson line: its largest type, its tallest box and its widest, in canvas units.
constexpr float kLineFontMax = 48.f;
// With the 0.62 share used in PlaceLine, a full box would allow type of about 68, so kLineFontMax
// is the limit there. The box height only starts to shrink the type below roughly 77 units.
constexpr float kLineBoxMax = 110.f;
constexpr float kLineWidthMax = 1000.f;

/// Widths of the line's characters as a share of the type size: a CJK or Hangul character is about
/// square, everything else about half as wide. Enough to keep the line on one line.
float EmsOf(const std::string& text) {
    // Decodes UTF-8 by hand, taking the length of each character from its lead byte. Twenty Latin
    // letters give 11.2 ems and twenty Hangul syllables give 20.
    float ems = 0;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. Bytes ED 95 9C, for example, give 0xD, then 0x355, then U+D55C, which
        // counts as wide.
        char32_t cp = n == 1 ? lead : lead & (0x7F >> n);
        // The bound on the text size keeps a character cut off at the end of the string from being
        // read past it.
        for (size_t k = 1; k < n && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        // Hangul jamo onwards, leaving out the punctuation and symbol blocks of U+2000 to U+2E7F.
        const bool wide = cp >= 0x1100 && !(cp >= 0x2000 && cp < 0x2E80);
        ems += wide ? 1.f : 0.56f;
        i += n;
    }
    return ems;
}

// Null comes back both for a missing renderer and for an object without a skeleton, so callers
// need only one test before using animation.
eng::SkeletonAnim* SkeletonOn(eng::SpriteRenderer* r) {
    return r ? r->gameObject()->GetComponent<eng::SkeletonAnim>() : nullptr;
}

// An index outside the list, including any index into an empty list, yields the fallback, so a
// level without its own looks still gets a picture name.
std::string Look(const std::vector<std::string>& looks, int index, const std::string& fallback) {
    return index >= 0 && index < static_cast<int>(looks.size()) ? looks[static_cast<size_t>(index)]
                                                                : fallback;
}

/// Where the player sees a tray slot: the slot's marker (the piece itself is offset to centre its shape).
eng::Vec3 SlotPosition(const Block* b) {
    const eng::GameObject* g = b->gameObject();
    return g->parent() ? g->parent()->position() : g->position();
}

/// The booster bar's button, found by its name (the bar builds it).
eng::GameObject* BoosterButton(const eng::World& w) {
    // Falls back to the bar's own object, and to null when there is no bar either, so callers have
    // to check the result.
    if (eng::GameObject* b = w.FindObject("BtnBooster", true)) return b;
    return TopAdsbar::instance ? TopAdsbar::instance->gameObject() : nullptr;
}

}  // namespace

void TutorialControl::Awake() {
    instance = this;
    OverlayOff();
}

void TutorialControl::OnDestroy() {
    // Cleared only while it still points here; another controller may have woken in the meantime
    // and taken the pointer over.
    if (instance == this) instance = nullptr;
}

void TutorialControl::LateUpdate() {
    // The banner may come or go and the tray move while a step waits.
    if (LessonLine && LessonLine->gameObject()->activeInHierarchy()) PlaceLine();
}

// ---------------------------------------------------------------- starting and stopping

void TutorialControl::StopLesson() {
    // Stops the lesson coroutine and nothing else. The hand, line, overlay and tray stay as they
    // are, and the next lesson clears the hand and line itself when its first pass finds a changed
    // Count.
    if (lesson_.IsRunning()) StopCoroutine(lesson_);
}

void TutorialControl::ShowTutorial() {
    StopLesson();
    lesson_ = StartCoroutine(TutorialCoroutine());
}

void TutorialControl::ShowTutorialPlays() {
    StopLesson();
    lesson_ = StartCoroutine(TutorialGamePlayCoroutine());
}

void TutorialControl::ShowTutorialBooster() {
    for (Block* b : InPlay::Tray())
        if (b) b->gameObject()->SetActive(false);
    StopLesson();
    // Remembers that the tray is hidden because of the lesson. StopTutorial reads this to decide
    // whether the pieces must be brought back, and ShowTrayAgain clears it.
    trayHiddenByLesson_ = true;
    lesson_ = StartCoroutine(TutorialBoosterCoroutine());
}

void TutorialControl::StopTutorial() {
    isShowingTutorial = false;
    OverlayOff();
    HideHand();
    // Goes further than StopLesson, since the pulse of the target mark runs as a coroutine of its
    // own beside the lesson.
    StopAllCoroutines();
    HideLine();
    // A booster lesson cut short would otherwise leave the level without a tray for good.
    if (trayHiddenByLesson_) ShowTrayAgain();
}

void TutorialControl::OverlayOff() {
    if (SuperImage) SuperImage->SetEnabled(false);
    if (FocusTus) FocusTus->SetActive(false);
}

// ---------------------------------------------------------------- the lesson line

void TutorialControl::ShowLine(const std::string& key) {
    eng::IDevice* device = world().device();
    // Without a device the language name is empty, and DeviceLang still picks the language from
    // that.
    ShowLineText(Word(DeviceLang(device ? device->Language() : std::string()), key));
}

void TutorialControl::ShowLineText(const std::string& text) {
    if (!LessonLine) return;
    eng::GameObject* holder = LessonLine->gameObject()->parent();
    // The line and its dark copy under it.
    for (int i = 0; holder && i < holder->childCount(); ++i)
        if (auto* t = holder->GetChild(i)->GetComponent<eng::Text>()) t->text = text;
    // Set directly as well, so the line gets its words even when it has no holder to walk through.
    LessonLine->text = text;
    if (holder) holder->SetActive(true);
    PlaceLine();
}

void TutorialControl::HideLine() {
    if (LessonLine && LessonLine->gameObject()->parent())
        LessonLine->gameObject()->parent()->SetActive(false);
    // Undoes what the second step of the booster lesson switched off. As every step and every
    // ending goes through here, the bar's hints cannot stay hidden after a lesson.
    SetArmedHintsShown(true);
}

void TutorialControl::SetArmedHintsShown(bool on) {
    const TopAdsbar* bar = TopAdsbar::instance;
    if (!bar) return;
    // A copy, so that adding the bottom overlay for the loop does not change the bar's own list.
    // Each overlay's hint is looked up by the overlay's name plus "HintHolder".
    std::vector<eng::GameObject*> overlays = bar->FullBlackBoard;
    overlays.push_back(bar->FullBlackBottom);
    for (eng::GameObject* o : overlays)
        if (o)
            if (eng::GameObject* hint = o->Find(o->name + "HintHolder")) hint->SetActive(on);
}

// Fits the line into the gap between the tray's lower edge and the banner strip, measured in
// canvas units from the canvas centre. It runs on every frame the line is visible, so it only sets
// sizes and positions from current values and never accumulates anything.
void TutorialControl::PlaceLine() {
    if (!LessonLine) return;
    eng::GameObject* holder = LessonLine->gameObject()->parent();
    eng::GameObject* canvas = holder;
    while (canvas && !canvas->GetComponent<eng::Canvas>()) canvas = canvas->parent();
    const eng::Canvas* cv = canvas ? canvas->GetComponent<eng::Canvas>() : nullptr;
    auto* rt = holder ? holder->GetComponent<eng::RectTransform>() : nullptr;
    if (!cv || !rt) return;
    // World to canvas units: the canvas stands at the camera, scaled to world units per canvas unit.
    const float unit = canvas->localScale.x > 0 ? canvas->localScale.x : 1.f;
    const float originY = canvas->position().y;
    float trayBottom = 0;
    bool anySlot = false;
    for (const Block* b : InPlay::Tray()) {
        if (!b) continue;
        // The lower edge of this slot in canvas units. With the canvas at y 0 and a scale of 0.01,
        // a slot at y -5 gives (-5 - 1.7) / 0.01 = -670.
        const float y = (SlotPosition(b).y - kSlotHalf - originY) / unit;
        trayBottom = anySlot ? std::min(trayBottom, y) : y;
        anySlot = true;
    }
    // With no tray piece to measure from, the line hangs from a quarter of the canvas height below
    // the centre.
    if (!anySlot) trayBottom = -cv->size.y * 0.25f;
    // The banner's strip at the bottom stays clear, also before the banner has loaded.
    const float sizeScale = UiManager::Instance ? UiManager::Instance->sizeScale : 1.f;
    const float floor = -cv->size.y * 0.5f + ScreenServices::BannerHeight() * sizeScale;
    // Leaves 6 units free above and below the box. With the tray's edge at -600 and the floor at
    // -810, top is -606 and room is 198, so the box takes its full 110. A smaller gap shrinks the
    // box, but not below 40, where the type is still 24.8; in a gap too small even for that, the
    // box reaches past the floor.
    const float top = trayBottom - 6, room = std::max(top - floor - 6, 40.f);
    const float height = std::min(room, kLineBoxMax);
    const float width = std::min(cv->size.x - 60, kLineWidthMax);
    rt->sizeDelta = {width, height};
    rt->SetAnchoredPosition({0, top - height * 0.5f});
    const float ems = EmsOf(LessonLine->text);
    // The smallest of three limits wins: the largest type, what the box height allows, and what
    // the width allows. In a box 1000 wide and 110 high, forty Latin letters make 22.4 ems and get
    // type of about 44.6, while twenty would fit at 89 and are held at 48. An empty line skips the
    // division.
    const float size = std::min({kLineFontMax, height * 0.62f, ems > 0 ? width / ems : kLineFontMax});
    for (int i = 0; i < holder->childCount(); ++i) {
        eng::GameObject* g = holder->GetChild(i);
        auto* t = g->GetComponent<eng::Text>();
        auto* trt = g->GetComponent<eng::RectTransform>();
        if (!t || !trt) continue;
        t->fontSize = size;
        trt->sizeDelta = {width, height};
        // The dark copy sits a little below the line.
        trt->SetAnchoredPosition({0, t == LessonLine ? 0.f : -std::max(3.f, size * 0.06f)});
    }
}

// Tells whether shape id, dropped with its centre on (x, y), would complete a row or column. It
// adds the piece's cells to the board as it stands and does not test whether the drop is legal.
// Without a running game or a known shape the answer is false.
bool TutorialControl::DropFillsALine(int id, int x, int y) {
    const BlockGrid* shape = PlayServices::Shape(id);
    if (!InPlay::Active() || !shape) return false;
    std::set<std::pair<int, int>> cells;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            if ((*shape)[static_cast<size_t>(i)][static_cast<size_t>(j)] == 1)
                cells.insert({x + i - 2, y + j - 2});
    // A cell counts as filled if the piece would cover it or the board already has something
    // there. Holes set haveBlockCell too, so they do not keep a line open, whereas a position with
    // no cell does.
    auto filled = [&](int cx, int cy) {
        const Grid* g = InPlay::CellAt(cx, cy);
        return cells.count({cx, cy}) > 0 || (g && g->haveBlockCell);
    };
    // Only lines through a cell of the piece are tested, because the drop cannot complete any
    // other. The row test holds y and walks x; the column test does the opposite.
    for (const auto& [cx, cy] : cells) {
        bool row = true, column = true;
        for (int k = 0; k < InPlay::BoardWidth() && row; ++k) row = filled(k, cy);
        for (int k = 0; k < InPlay::BoardHeight() && column; ++k) column = filled(cx, k);
        if (row || column) return true;
    }
    return false;
}

// ---------------------------------------------------------------- the hand

bool TutorialControl::HandActive() const {
    return tutorialHand && tutorialHand->gameObject()->activeSelf();
}

void TutorialControl::HideHand() {
    if (tutorialHand) tutorialHand->gameObject()->SetActive(false);
    // Hiding the mark also ends its pulse, since PulseTarget runs only for as long as the mark is
    // active.
    if (TargetMark) TargetMark->SetActive(false);
}

void TutorialControl::MarkTarget() {
    if (!TargetMark || !TutorialGridPos) return;
    TargetMark->SetPosition(TutorialGridPos->gameObject()->position());
    TargetMark->SetActive(true);
    // The pulse of an earlier step has ended by now: HideHand hid its mark, and the second's wait
    // before the next step gave that loop frames in which to notice.
    StartCoroutine(PulseTarget());
}

// Swings the mark's size between 0.9 and 1.1 about once a second. Time is summed from frame
// deltas, so the speed does not depend on the frame rate.
eng::Routine TutorialControl::PulseTarget() {
    float t = 0;
    while (TargetMark && TargetMark->activeSelf()) {
        const float s = 1.f + 0.1f * std::sin(t * 6.f);
        TargetMark->localScale = {s, s, 1};
        co_await eng::NextFrame{};
        t += world().time.deltaTime;
    }
}

// Switches the picture alone and leaves the object active, so HandActive keeps its answer while
// the picture is hidden. ShowHandOf turns the picture on again for the next step.
void TutorialControl::SetHandPictureShown(bool on) {
    if (tutorialHand && tutorialHand->render) tutorialHand->render->SetEnabled(on);
}

bool TutorialControl::IsTarget(int x, int y) const {
    // With no target set, no cell matches, so the answer is false between lessons and during a
    // step whose target is not on the board.
    return TutorialGridPos && TutorialGridPos->X == x && TutorialGridPos->Y == y;
}

namespace {
TutorialHand* ShowHandOf(TutorialHand* hand) {
    if (!hand) return nullptr;
    hand->gameObject()->SetActive(true);
    if (hand->render) hand->render->SetEnabled(true);
    return hand;
}
}  // namespace

// ---------------------------------------------------------------- introductory lesson

eng::Routine TutorialControl::TutorialCoroutine() {
    if (!InPlay::Active()) co_return;
    const int level = InPlay::Level();
    const int steps = static_cast<int>(InPlay::LevelAsset(level).LstTutorial.size());
    Count = 0;
    isShowingTutorial = true;
    // Starts at a value Count never has at the beginning, so the first pass through the loop
    // builds step 0. The same pattern drives the other two lessons.
    int lastCount = -1;
    while (true) {
        if (Count != lastCount) {
            lastCount = Count;
            HideHand();
            HideLine();
            // Tested after the hand and line are hidden, so the pass that ends the lesson also
            // clears the last step's pointers. A level without steps ends here on the first pass.
            if (lastCount >= steps) break;
            co_await eng::WaitForSeconds{1};
            // Awaited to its end, so a change of Count during the build is noticed only once the
            // board stands complete.
            co_await BuildStep(level, lastCount);
        }
        co_await eng::NextFrame{};
    }
    isShowingTutorial = false;
    Count = 0;
    TutorialGridPos = nullptr;
    co_await eng::WaitForSeconds{0.68};
    if (PlayServices::IsChallengeMode()) {
        InPlay::StartGameAfterLesson(true);
    } else {
        // The lesson's points go; the player's own game starts, and is told so.
        InPlay::StartGameAfterLesson(false);
        eng::IDevice* device = world().device();
        const eng::GameObject* board = InPlay::BoardObject();
        const float cx = board ? board->position().x : 0.f;
        const float cy = board ? board->position().y : 0.f;
        ScorePopEffect::Pop(world(), kPraiseObject,
                            Word(DeviceLang(device ? device->Language() : std::string()), "YourTurn"),
                            {cx, cy, 0}, 1.8f);
    }
}

eng::Routine TutorialControl::BuildStep(int level, int step) {
    if (!InPlay::Active()) co_return;
    const std::vector<TutorialModule>& list = InPlay::LevelAsset(level).LstTutorial;
    if (step < 0 || step >= static_cast<int>(list.size())) co_return;
    // A copy, because the build suspends once per column and other code runs before the last use
    // of the step.
    const TutorialModule m = list[static_cast<size_t>(step)];

    PlayServices::SetPossBoardBackGround();
    InPlay::ResetBoard();
    const int w = InPlay::BoardWidth(), h = InPlay::BoardHeight();
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            // The board fills in from both ends at once.
            if (Grid* g = InPlay::CellAt(x, y)) g->AppearEffect();
            if (Grid* g = InPlay::CellAt(w - 1 - x, h - 1 - y)) g->AppearEffect();
            Grid* cell = InPlay::CellAt(x, y);
            if (!cell) continue;
            // Tiles are stored column after column: on a board 8 high, cell (2, 3) reads entry 3 +
            // 2 * 8 = 19. A list that is too short leaves the remaining cells with a default tile.
            const size_t i = static_cast<size_t>(y + x * h);
            SetUpStepCell(cell, i < m.ListTile.size() ? m.ListTile[i] : Tile{});
        }
        co_await eng::NextFrame{};
    }
    // Comes after the last column, since holes hide their background as they are set up and the
    // outline has to follow the finished board.
    InPlay::DrawOutline();
    // The very first step teaches the drag itself.
    StartStep(m.startBlock, m.startBlockMovePos, m.endBlockMovePosX, m.andBlockMovePosY,
              step == 0 ? "LessonDrag" : nullptr);
}

// Clears a cell and dresses it as the tile describes. The haveBlockCell flag matters beyond
// drawing, as DropFillsALine reads it to choose the line of the step. Each type handled below sets
// it except BlockedTile, which only shows its cross-out picture.
void TutorialControl::SetUpStepCell(Grid* g, const Tile& t) {
    const BlockColorDefine* reg = BlockColorDefine::Instance();
    g->ResetGrid();
    g->TypeId = t.TypeId;
    auto bubble = [&](int level) {
        g->haveBlockCell = true;
        SetShown(g->Bubble, true);
        g->LevelBubble = level;
        g->SkinDog = world().random.Range(0, 3);
        const std::string look =
            Look(InPlay::BubbleAnimalLooks(), g->SkinDog, "kitten_bubble_" + std::to_string(g->SkinDog));
        // The second level uses the same picture name with a suffix: animal 1 without a look of
        // its own becomes "kitten_bubble_1_lv2".
        if (g->Bubble) g->Bubble->sprite = level > 0 ? look + "_lv2" : look;
        if (eng::SkeletonAnim* a = SkeletonOn(g->Bubble)) {
            a->ClearTracks();
            if (level >= 0 && level < static_cast<int>(reg->LstBubble.size()))
                a->SetSkin(reg->LstBubble[static_cast<size_t>(level)]);
        }
    };
    switch (t.TypeId) {
        case Code::Block: {
            const std::vector<BlockColor>& colours = InPlay::PieceColours();
            const BlockColor c = colours.empty() ? BC_0 : colours[0];
            g->haveBlockCell = true;
            SetShown(g->subRender, true);
            if (g->subRender) {
                g->subRender->color = eng::Color::White();
                g->subRender->sprite = reg->GetBlockSpriteByColor(c);
            }
            g->gridCol = c;
            break;
        }
        case Code::BubbleLv1:
            bubble(0);
            break;
        case Code::BubbleLv2:
            bubble(1);
            break;
        case Code::Ghost:
            g->haveBlockCell = true;
            SetShown(g->TileGhost, true);
            g->LevelGhost = 1;
            if (eng::SkeletonAnim* a = SkeletonOn(g->TileGhost)) a->SetAnimation(0, "idle", true);
            InPlay::AddGhost(g);
            break;
        case Code::BlockedTile:
            SetShown(g->TileX, true);
            break;
        case Code::RandomBox:
            g->haveBlockCell = true;
            SetShown(g->BoxRandom, true);
            break;
        case Code::AnimalSpawner:
            g->haveBlockCell = true;
            SetShown(g->TileSpawnBb, true);
            g->SkinDog = world().random.Range(0, 3);
            if (g->TileSpawnBb)
                g->TileSpawnBb->sprite = Look(InPlay::SpawnerAnimalLooks(), g->SkinDog,
                                              "animal_spawner_" + std::to_string(g->SkinDog));
            if (eng::SkeletonAnim* a = SkeletonOn(g->TileSpawnBb)) a->ClearTracks();
            break;
        case Code::IronBox:
            g->haveBlockCell = true;
            SetShown(g->BoxIronRender, true);
            // Levels count from 1 and sprites from 0, so level 3 shows entry 2. A level outside
            // the list keeps the renderer's present sprite, but the cell still records the number.
            if (g->BoxIronRender && t.LevelBoxIron >= 1 &&
                t.LevelBoxIron <= static_cast<int>(reg->LstBoxIron.size()))
                g->BoxIronRender->sprite = reg->LstBoxIron[static_cast<size_t>(t.LevelBoxIron - 1)];
            g->LevelBoxIron = t.LevelBoxIron;
            break;
        case Code::IceTimeBomb:
            g->haveBlockCell = true;
            SetShown(g->TileTimeBombIce, true);
            // The counter is fixed for lesson boards and not read from the tile. It is set before
            // the handler runs, which works on the cell's current value.
            g->TimeBombIce = 10;
            g->TimeBombIce_Handle();
            break;
        case Code::ThreeRocket:
            // Code 12 is the triple rocket on a lesson board as on a level board.
            g->haveBlockCell = true;
            SetShown(g->ThreeRocket, true);
            break;
        case Code::IronBoxSpawner:
            g->haveBlockCell = true;
            SetShown(g->TileSpawnIronBox, true);
            break;
        case Code::CottonBox:
            g->haveBlockCell = true;
            SetShown(g->BoxCotton, true);
            break;
        case Code::Hole:
            // Drawn as the board builder draws a hole, so the outline and the line test agree.
            g->haveBlockCell = true;
            SetShown(g->RenderGrid, false);
            break;
        default:
            break;
    }
    SetShown(g->hintGrid, t.IsHint);
    // Done for every type, after the switch, since a tile carries its ice level separately from
    // what stands on the cell.
    InPlay::LayIce(g, t.LevelIceNormal);
}

// Shared by the staged lesson and the one on the level's board: sets the target, deals the tray,
// points the hand and shows the line. The board must already be in place, because the choice of
// line looks at its cells.
void TutorialControl::StartStep(const std::vector<int>& startBlock, int startBlockMovePos, int x, int y,
                                const char* lineKey) {
    if (!InPlay::Active()) return;
    TutorialGridPos = InPlay::CellAt(x, y);
    // A missing target is logged and the step goes on without a hand or mark; the tray is still
    // dealt and the line shown.
    if (!TutorialGridPos)
        eng::Log::Warning("tutorial: target cell (" + std::to_string(x) + ", " + std::to_string(y) +
                          ") is not on the board");
    InPlay::ShuffleColours();
    const std::vector<Block*>& tray = InPlay::Tray();
    const std::vector<BlockColor>& colours = InPlay::PieceColours();
    for (size_t i = 0; i < tray.size() && i < 3; ++i) {
        Block* b = tray[i];
        if (!b) continue;
        // A slot without an entry, or with a negative one, is meant to be empty and is hidden
        // silently. An id that names no shape is hidden too, but with a warning, as it points to
        // bad level data.
        const int id = i < startBlock.size() ? startBlock[i] : -1;
        if (id < 0 || !PlayServices::Shape(id)) {
            if (id >= 0)
                eng::Log::Warning("tutorial: shape " + std::to_string(id) + " is not in the catalogue");
            b->gameObject()->SetActive(false);
            continue;
        }
        b->gameObject()->SetActive(true);
        b->InitBlock(id);
        b->gameObject()->localScale = InPlay::TrayPieceScale();
        b->SetPossBlock();
        b->SetblockColor(colours[i % colours.size()]);
        b->SethaveMatchPos(true);
        b->NewBlockEffect();
    }
    // Level data counts tray slots from 1, so a value of 2 means the middle piece, index 1.
    const int slot = startBlockMovePos - 1;
    if (TutorialGridPos && InPlay::TrayPiece(slot))
        if (TutorialHand* hand = ShowHandOf(tutorialHand)) {
            hand->Move(SlotPosition(InPlay::TrayPiece(slot)), TutorialGridPos->gameObject()->position());
            MarkTarget();
        }
    // A drop that completes a row or column teaches the clearing; any other one the drag.
    const int id =
        slot >= 0 && slot < static_cast<int>(startBlock.size()) ? startBlock[static_cast<size_t>(slot)] : -1;
    // The line about a new item takes precedence over the usual ones and is used once; clearing it
    // lets the following steps fall back to their own lines.
    if (!itemLine_.empty()) {
        ShowLineText(itemLine_);
        itemLine_.clear();
        return;
    }
    ShowLine(lineKey ? lineKey : DropFillsALine(id, x, y) ? "LessonLine" : "LessonDrag");
}

// Picks the sentence that introduces something the level has and no earlier lesson covered; empty
// when there is nothing new. Levels count from 1, so entry 0 of the list is rejected as well.
std::string TutorialControl::NewItemLine(const std::vector<MapInfor>& maps, int level, Lang lang) {
    if (level < 1 || level >= static_cast<int>(maps.size())) return {};
    // What earlier lessons already showed; the boosters have lessons of their own.
    Things taught = Of(Thing::BoosterTnt) | Of(Thing::BoosterBomb) | Of(Thing::BoosterHammer);
    for (int n = 1; n < level; ++n) {
        const MapInfor& m = maps[static_cast<size_t>(n)];
        // Only levels that had a lesson count as teaching. An item that merely appeared on an
        // earlier level is still new here.
        if (!m.LstTutorialPlays.empty() || !m.LstTutorial.empty()) taught |= ThingsOn(m, n);
    }
    const MapInfor& L = maps[static_cast<size_t>(level)];
    const Things fresh = ThingsOn(L, level) & ~taught;
    if (fresh.none()) return {};
    struct Line {
        Thing thing;
        const char* key;
        int MapInfor::*quest;
    };
    // The thing a quest of the level counts comes first, then this order.
    static constexpr Line kLines[] = {
        {Thing::IronBox, "LearnIronBox", &MapInfor::CountQuestIronBox},
        {Thing::Ice, "LearnIce", &MapInfor::CountQuestIce},
        {Thing::Kitten, "LearnKitten", &MapInfor::CountQuest},
        {Thing::Ghost, "LearnGhost", &MapInfor::CountQuestGosh},
        {Thing::Rocket, "LearnRocket", &MapInfor::CountQuestRocket},
        {Thing::Chain, "LearnChain", &MapInfor::CountQuestChainIron},
        {Thing::Brick, "LearnBrick", &MapInfor::CountQuestBrick},
        {Thing::CrossBomb, "LearnCrossBomb", &MapInfor::CountQuestBoomSp1},
        {Thing::Chocolate, "LearnChocolate", nullptr},
        {Thing::EmptyBall, "LearnEmptyBall", nullptr},
        {Thing::IceBomb, "LearnIceBomb", nullptr},
        {Thing::ToxicBomb, "LearnToxicBomb", nullptr},
    };
    const Line* pick = nullptr;
    // First pass: new things that a quest of this level counts. If ice and kittens are both new
    // but only kittens have a quest count, kittens win although ice stands earlier in the table.
    // Entries without a quest field wait for the second pass.
    for (const Line& l : kLines)
        if (fresh.test(static_cast<size_t>(l.thing)) && l.quest && L.*l.quest > 0) {
            pick = &l;
            break;
        }
    // Second pass, for when no quest matched: the first new thing in table order is kept, because
    // pick is no longer null for the ones after it.
    for (const Line& l : kLines)
        if (!pick && fresh.test(static_cast<size_t>(l.thing))) pick = &l;
    if (!pick) return {};
    if (pick->thing != Thing::IronBox) return Word(lang, pick->key);
    // The hits an iron box takes are its level; the strongest box on the board speaks for them all.
    int hits = 1;
    for (const Tile& t : L.ListTile)
        if (t.TypeId == Code::IronBox) hits = std::max(hits, t.LevelBoxIron);
    // Boxes of level 1 and 3 on the same board give 3. If the level has the item but no box tile
    // of its own, the count stays at 1.
    return CountWord(lang, pick->key, hits);
}

// ---------------------------------------------------------------- lesson on the level's board

eng::Routine TutorialControl::TutorialGamePlayCoroutine() {
    if (!InPlay::Active()) co_return;
    // A copy of the whole list, since the lesson lasts many frames and the step reference taken
    // below must stay valid throughout. The board itself is left as the level built it; only the
    // tray is dealt anew.
    const std::vector<TutorialModulePlay> steps = InPlay::LevelAsset(InPlay::Level()).LstTutorialPlays;
    Count = 0;
    isShowingTutorial = true;
    int lastCount = -1;
    while (true) {
        if (Count != lastCount) {
            lastCount = Count;
            HideHand();
            HideLine();
            if (lastCount >= static_cast<int>(steps.size())) break;
            co_await eng::WaitForSeconds{1};
            const TutorialModulePlay& s = steps[static_cast<size_t>(lastCount)];
            // The first step says what the level's new item is.
            if (lastCount == 0) {
                eng::IDevice* device = world().device();
                // Has to be set before StartStep, which uses it up. If nothing is new it is empty,
                // and StartStep chooses the line from the drop instead.
                itemLine_ = NewItemLine(InPlay::Levels(), InPlay::Level(),
                                        DeviceLang(device ? device->Language() : std::string()));
            }
            StartStep(s.startBlock, s.startBlockMovePos, s.endBlockMovePosX, s.andBlockMovePosY);
        }
        co_await eng::NextFrame{};
    }
    isShowingTutorial = false;
    Count = 0;
    TutorialGridPos = nullptr;
}

// ---------------------------------------------------------------- booster lesson

int TutorialControl::LessonBoosterKind() {
    // The numbers are those given to SetTypeBooster: 1 is the hammer and 2 the TNT in the lesson
    // below. If several flags are set the first one tested wins, and -1 means the level has no
    // booster lesson.
    if (!InPlay::Active()) return -1;
    const TutorialModuleBooster& b = InPlay::LevelAsset(InPlay::Level()).TutorialModuleBooster;
    if (b.IsTutorialBoosterNinja) return 0;
    if (b.IsTutorialBoosterTnt) return 2;
    if (b.IsTutorialBoosterSwitch) return 1;
    return -1;
}

void TutorialControl::FocusOnBooster(float size) {
    if (!FocusTus) return;
    // Looked up again on each call, so the closing spotlight follows the button if it moves. If no
    // button is found the frame keeps its place and only changes size.
    if (eng::GameObject* button = BoosterButton(world())) FocusTus->SetPosition(button->position());
    if (auto* rt = FocusTus->GetComponent<eng::RectTransform>()) {
        // The position set above is the one to keep, not the layout's first placement.
        rt->hasPendingAnchored = false;
        rt->sizeDelta = {size, size};
    }
}

void TutorialControl::FocusOnWorld(eng::Vec3 centre, float side) {
    if (!FocusTus) return;
    FocusTus->SetPosition(centre);
    auto* rt = FocusTus->GetComponent<eng::RectTransform>();
    const eng::GameObject* parent = FocusTus->parent();
    // World units per canvas unit, taken from the parent because sizeDelta is measured in the
    // parent's space. A zero scale would divide by zero below, so the size is then left alone.
    const float perUnit = parent ? std::fabs(parent->lossyScale().x) : 0.f;
    if (!rt || !(perUnit > 0)) return;
    rt->hasPendingAnchored = false;
    // The window is the ring's inside: the side asked for plus the insets the dimming frame keeps.
    const float s = side / perUnit + (SuperImage ? SuperImage->margin.x + SuperImage->margin.z : 0.f);
    rt->sizeDelta = {s, s};
}

// Brings back all the pieces, replays their entrance and clears the flag, so a later StopTutorial
// does not do it a second time. The hammer step calls this early, because its target is a tray
// piece.
void TutorialControl::ShowTrayAgain() {
    trayHiddenByLesson_ = false;
    for (Block* b : InPlay::Tray()) {
        if (!b) continue;
        b->gameObject()->SetActive(true);
        b->SetPossBlock();
        b->NewBlockEffect();
    }
}

eng::Routine TutorialControl::ClosingSpotlight() {
    for (float s = kSpotlightFrom; s >= kSpotlightTo; s -= kSpotlightStep) {
        FocusOnBooster(s);
        co_await eng::NextFrame{};
    }
}

eng::Routine TutorialControl::TutorialBoosterCoroutine() {
    if (!InPlay::Active()) co_return;
    const int kind = LessonBoosterKind();
    const TutorialModuleBooster lesson = InPlay::LevelAsset(InPlay::Level()).TutorialModuleBooster;
    Count = 0;
    isShowingTutorial = true;
    int lastCount = -1;
    while (true) {
        if (Count != lastCount) {
            lastCount = Count;
            // Two steps only: pressing the button, then using the booster. The loop is left before
            // the clearing below, so the same clearing is repeated after it.
            if (lastCount >= 2) break;
            OverlayOff();
            HideHand();
            HideLine();
            if (TopAdsbar::instance && kind >= 0) TopAdsbar::instance->SetTypeBooster(kind);
            PlayServices::SetPossBoardBackGround();
            if (SuperImage) SuperImage->SetEnabled(true);
            // Sized before it is activated, so the frame does not appear with the size of an
            // earlier step. In the second step no frame passes before FocusOnWorld narrows it, and
            // if there is nothing to point at the screen stays open.
            FocusOnBooster(kSpotlightOpen);
            if (FocusTus) FocusTus->SetActive(true);
            if (lastCount == 0) {
                // The booster is readied and the hand shown only after the spotlight has closed,
                // so the player is not asked to tap during the animation.
                co_await ClosingSpotlight();
                if (TopAdsbar::instance) {
                    TopAdsbar::instance->ValueBarAds = 0;
                    TopAdsbar::instance->ActiveBooster();
                }
                if (TutorialHand* hand = ShowHandOf(tutorialHand))
                    if (eng::GameObject* button = BoosterButton(world())) hand->Click(button->position());
                ShowLine("LessonBooster");
            } else {
                TutorialHand* hand = ShowHandOf(tutorialHand);
                // The spotlight moves from the button to what the step points at: the middle tray piece
                // for the hammer, the target cell for the bomb, the TNT's square around it.
                if (kind == 1) {
                    // The hammer strikes a tray piece: point at the middle one.
                    ShowTrayAgain();
                    if (const Block* middle = InPlay::TrayPiece(1)) {
                        if (hand) hand->Click(SlotPosition(middle));
                        FocusOnWorld(SlotPosition(middle), kSlotHalf * 2.f);
                    }
                } else {
                    // Also the way for a level with no booster flagged. Setting the target here
                    // lets IsTarget recognise the cell; the hammer step sets none, as it is not
                    // aimed at a board cell.
                    TutorialGridPos = InPlay::CellAt(lesson.endBlockMovePosX, lesson.andBlockMovePosY);
                    if (TutorialGridPos) {
                        const eng::GameObject* cell = TutorialGridPos->gameObject();
                        const float unit = std::fabs(cell->lossyScale().x);
                        // With a cell scale of 0.9 the window is 2.88 world units wide for the TNT
                        // and 1.26 otherwise.
                        FocusOnWorld(cell->position(), unit * (kind == 2 ? 3.2f : 1.4f));
                    }
                    if (hand && TutorialGridPos) {
                        hand->Click(TutorialGridPos->gameObject()->position());
                        MarkTarget();
                    }
                }
                ShowLine(kind == 1 ? "LessonHammer" : "LessonTapTarget");
                // The lesson's own line takes the place of the bar's hints during this step.
                // HideLine shows them again, whether the lesson runs to its end or is stopped.
                SetArmedHintsShown(false);
            }
        }
        co_await eng::NextFrame{};
    }
    isShowingTutorial = false;
    Count = 0;
    TutorialGridPos = nullptr;
    HideHand();
    HideLine();
    // Needed for the kinds that kept the tray hidden throughout; after the hammer step it simply
    // places the pieces and plays their entrance again.
    ShowTrayAgain();
    OverlayOff();
}

}  // namespace game
