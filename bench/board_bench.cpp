// Board costs per move: the tray's fit test with the lose test on a crowded board, and one whole drop.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "data/GameManager.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "play/Block.h"
#include "play/GameplayControl.h"
#include "play/Grid.h"
#include "play/PlayServices.h"
#include "scenes/PlayBoardLayout.h"
#include "screens/UITopControl.h"
#include "screens/UiManager.h"
#include "services/API.h"
#include "services/AudioManager.h"

namespace game {
// The benchmark sets the drag up by hand, as the touch code would.
struct GameplayControlTestAccess {
    static bool& DragHeld(GameplayControl& gc) { return gc.canMoveBlock; }
};
}  // namespace game

namespace {

using game::Block;
using game::GameplayControl;
using game::Grid;

/// A play board with its Classic start done.
struct Board {
    std::unique_ptr<eng::World> world;
    GameplayControl* gc = nullptr;

    Board() {
        eng::Log::SetEcho(false);
        game::GameManager::ResetStatics();
        game::AudioManager::ResetStatics();
        game::API::ResetStatics();
        game::UITopControl::ResetStatics();
        game::UiManager::ResetStatics();
        game::PlayServices::Reset();
        game::GameManager::Pieces().LoadFromFolder(std::string(BW_ASSETS_DIR) + "/data");
        game::ClassicFill(game::GameManager::RecordForTests());
        eng::WorldConfig cfg;
        cfg.seed = 3;
        world = std::make_unique<eng::World>(std::move(cfg));
        game::BuildPlayBoard(*world);
        game::WirePlayBoard(*world);
        gc = GameplayControl::instance;
        for (int i = 0; i < 120; ++i) world->Step(1.f / 120.f);
    }

    /// Rows top to bottom, '#' a block.
    void Draw(const char* const* rows) {
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                Grid* g = gc->GridAt(x, y);
                g->ResetGrid();
                if (rows[y][x] != '#') continue;
                g->TypeId = game::Code::Block;
                g->haveBlockCell = true;
                game::SetShown(g->subRender, true);
            }
    }

    void Tray(int a, int b, int c) {
        const int ids[3] = {a, b, c};
        for (int i = 0; i < 3; ++i) {
            Block* p = gc->listStartBlock[static_cast<size_t>(i)];
            p->gameObject()->SetActive(ids[i] >= 0);
            if (ids[i] >= 0) p->InitBlock(ids[i]);
        }
    }
};

// Free cells scattered so that most shapes fit nowhere and the search visits every anchor.
const char* const kCrowded[10] = {"#.###.###.", "###.###.##", ".###.###.#", "##.###.###", "#.###.###.",
                                  "###.###.##", ".###.###.#", "##.###.###", "#.###.###.", "###.###.##"};

void BM_TrayFitAndLoseTestOnACrowdedBoard(benchmark::State& state) {
    Board b;
    b.Draw(kCrowded);
    b.Tray(30, 7, 8);       // 3x3 square and the two five-long lines: none fits
    b.gc->IsFailed = true;  // measure the test, not the lose sequence it would start
    for (auto _ : state) {
        b.gc->CheckHaveStartBlockMatch();
        b.gc->CheckLose();
        benchmark::DoNotOptimize(b.gc->listStartBlock[0]->haveMatchPos());
    }
}
BENCHMARK(BM_TrayFitAndLoseTestOnACrowdedBoard);

// Two rows one square short; the last tray piece completes both, the tray refills.
const char* const kTwoRowsShort[10] = {"..........", "..........", "..........", "..........", "..........",
                                       "..........", "..........", "..........", ".#########", ".#########"};

void BM_OneDropFromReleaseToRefill(benchmark::State& state) {
    Board b;
    GameplayControl* gc = b.gc;
    for (auto _ : state) {
        // Let the previous drop's breaks and routines finish, then set the next drop up (not timed).
        for (int i = 0; i < 80; ++i) b.world->Step(1.f / 120.f);
        b.Draw(kTwoRowsShort);
        b.Tray(-1, -1, 6);
        gc->IsFailed = false;
        Block* piece = gc->listStartBlock[2];
        gc->SetstartBlock(piece);
        piece->gameObject()->SetActive(false);
        gc->moveBlock->gameObject()->SetPosition(gc->GridAt(0, 7)->gameObject()->position());
        game::GameplayControlTestAccess::DragHeld(*gc) = false;

        const auto start = std::chrono::steady_clock::now();
        gc->StartCoroutine(gc->OnMouseRelease());  // runs to its 0.45 s wait: place, clear, score, refill
        benchmark::DoNotOptimize(gc->Score());
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
// Each iteration also steps the world for 0.67 s to settle, so the count is fixed rather than timed.
BENCHMARK(BM_OneDropFromReleaseToRefill)->UseManualTime()->Iterations(300);

}  // namespace
