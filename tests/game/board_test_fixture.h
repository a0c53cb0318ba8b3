// A fresh play board per test: the real scene builder, boards drawn as text, a tray set by hand, a finger.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/GameManager.h"
#include "engine/Log.h"
#include "engine/Storage.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "fresh_game_fixture.h"
#include "play/Block.h"
#include "play/BlockColorDefine.h"
#include "play/GameplayControl.h"
#include "play/Grid.h"
#include "play/PlayServices.h"
#include "scenes/PlayBoardLayout.h"
#include "screens/UITopControl.h"
#include "screens/UiManager.h"
#include "services/API.h"
#include "services/AudioManager.h"

namespace boardtest {

using game::Block;
using game::GameplayControl;
using game::Grid;

// Catalogue ids of the shipped shapes the tests use.
constexpr int kSingle = 0;
constexpr int kLine3H = 3;
constexpr int kLine4V = 6;  // rows -1..+2 around the centre
constexpr int kLine5H = 7;
constexpr int kLine5V = 8;
constexpr int kSquare2 = 29;  // the centre and the cells right, below and below-right

constexpr float kFrame = 1.f / 120.f;

class BoardTest : public gametest::FreshGameTest {
  protected:
    std::unique_ptr<eng::World> world;
    GameplayControl* gc = nullptr;
    eng::Text* txtScore = nullptr;
    eng::GameObject* losePopupClassic = nullptr;
    /// A test that reads the counters a game keeps sets this before SetUp: the world's storage file.
    std::string storageFile;

    void SetUp() override {
        FreshGameTest::SetUp();
        game::GameManager::Pieces().LoadFromFolder(std::string(BW_ASSETS_DIR) + "/data");
        game::ClassicFill(game::GameManager::RecordForTests());
        OpenWorld();
    }

    /// A play scene on the save record as it stands (SetUp's, or what an earlier world stored).
    void OpenWorld() {
        world.reset();
        eng::WorldConfig cfg;
        cfg.seed = 7;
        if (!storageFile.empty()) cfg.storage = std::make_unique<eng::Storage>(storageFile);
        world = std::make_unique<eng::World>(std::move(cfg));
        // Stand-ins for what other builders put in the play scene.
        eng::GameObject* bar = world->CreateObject("TopBar");
        bar->SetActive(false);
        auto* top = bar->AddComponent<game::UITopControl>();
        txtScore = world->CreateObject("TxtScore", bar)->AddComponent<eng::Text>();
        top->TxtScore = txtScore;
        bar->SetActive(true);
        losePopupClassic = world->CreateObject("LosePopupClassic");
        losePopupClassic->SetActive(false);
        game::BuildPlayBoard(*world);
        game::WirePlayBoard(*world);
        gc = GameplayControl::instance;
    }

    void TearDown() override {
        world.reset();
        FreshGameTest::TearDown();
    }

    void Run(float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) world->Step(kFrame);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Step(kFrame);
    }

    /// Lets the Classic start finish: board sweep, saved tray back after 0.3 s.
    void StartClassic() { Run(1.0f); }

    Grid* Cell(int x, int y) const { return gc->GridAt(x, y); }
    Block* Slot(int i) const { return gc->listStartBlock[static_cast<size_t>(i)]; }

    /// Rows top to bottom: '#' block, '.' free, 'O' hole, 'X' blocked tile.
    void DrawBoard(const std::vector<const char*>& rows) {
        int y = 0;
        for (const char* row : rows) {
            for (int x = 0; row[x] && x < gc->SizeMatrixX; ++x) {
                Grid* g = Cell(x, y);
                g->ResetGrid();
                switch (row[x]) {
                    case '#':
                        g->TypeId = game::Code::Block;
                        g->haveBlockCell = true;
                        g->gridCol = game::BC_2;
                        game::SetShown(g->subRender, true);
                        g->subRender->sprite =
                            game::BlockColorDefine::Instance()->GetBlockSpriteByColor(game::BC_2);
                        break;
                    case 'O':
                        g->TypeId = game::Code::Hole;
                        g->haveBlockCell = true;
                        game::SetShown(g->RenderGrid, false);
                        break;
                    case 'X':
                        g->TypeId = game::Code::BlockedTile;
                        game::SetShown(g->TileX, true);
                        break;
                    default:
                        break;
                }
            }
            ++y;
        }
    }

    /// The board as text, as DrawBoard takes it ('#' for any filled cell that is not a hole).
    std::string BoardText() const {
        std::string s;
        for (int y = 0; y < gc->SizeMatrixY; ++y) {
            for (int x = 0; x < gc->SizeMatrixX; ++x) {
                const Grid* g = Cell(x, y);
                s += g->TypeId == game::Code::Hole ? 'O' : g->haveBlockCell ? '#' : '.';
            }
            s += '\n';
        }
        return s;
    }

    /// Puts shapes in the tray at once (negative: empty slot) and refreshes which of them fit.
    void SetTray(int a, int b, int c) {
        const int ids[3] = {a, b, c};
        for (int i = 0; i < 3; ++i) {
            Block* p = Slot(i);
            p->StopAllCoroutines();
            p->gameObject()->SetActive(ids[i] >= 0);
            if (ids[i] < 0) continue;
            p->InitBlock(ids[i]);
            p->gameObject()->localScale = gc->ScaleStarBlock;
            p->SetPossBlock();
            p->SetblockColor(static_cast<game::BlockColor>(i));
        }
        gc->CheckHaveStartBlockMatch();
    }

    eng::Vec2 Screen(eng::Vec2 worldPoint) const { return world->camera.WorldToScreenPoint(worldPoint); }

    /// Finger down on a tray slot's piece (one frame).
    void FingerDownOnSlot(int slot) {
        world->input.Push(eng::FingerPhase::Down, Screen(Slot(slot)->gameObject()->position().xy()));
        Frames(1);
    }
    /// Finger moved so that the drag piece's centre lies at `offset` from cell (x, y) (one frame).
    void FingerToCell(int x, int y, eng::Vec2 offset = {0, 0}) {
        const eng::Vec3 c = Cell(x, y)->gameObject()->position();
        const float px = gc->moveBlock->PossCenter.x;
        world->input.Push(eng::FingerPhase::Move, Screen({c.x + px + offset.x, c.y - 3.f + offset.y}));
        Frames(1);
    }
    void FingerUp() {
        world->input.Push(eng::FingerPhase::Up, world->input.mousePosition());
        Frames(1);
    }
    /// A whole drag of a tray piece onto cell (x, y): down, a few moves, up.
    void Drag(int slot, int x, int y, eng::Vec2 offset = {0, 0}) {
        FingerDownOnSlot(slot);
        for (int i = 0; i < 3; ++i) FingerToCell(x, y, offset);
        FingerUp();
    }
};

}  // namespace boardtest
