// TEMPORARY look check (to be removed).
#include <gtest/gtest.h>
#include <filesystem>
#include "data/GameManager.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/SpriteCatalog.h"
#include "engine/Storage.h"
#include "engine/World.h"
#include "platform/headless/HeadlessDevice.h"
#include "platform/headless/HeadlessRenderer.h"
#include "scenes/Scenes.h"
#include "scenes/XPromoLayout.h"
#include "services/API.h"
#include "services/CrossAdsController.h"
#include "services/GPG_LeaderboardManager.h"
#include "services/RemoteSettings.h"
#include "services/ShareSheet.h"
namespace fs = std::filesystem;
// Walks the cross-promotion popup, the leaderboard screen and the share notice through one
// headless world and saves a picture of each stage. Nothing compares the pictures: a pass says
// only that the popup became ready and nothing threw, so the PNG files, which stay after the run,
// have to be looked at.
TEST(XPromoLook, Shots) {
    fs::path dir = "/tmp/xp_look";
    fs::remove_all(dir);
    fs::create_directories(dir / "data/crossads");
    const char* names[] = {"Alpha_pos1.png", "Delta_pos2.png", "Charlie_pos2.png"};
    // The source icons must already be in place, since copy_file throws when one is missing.
    // Target names join an entry's Name and Position from the document below, so icon1.png becomes
    // Delta_pos2.png.
    for (int i = 0; i < 3; ++i) fs::copy_file("/tmp/xp_coro/icon" + std::to_string(i) + ".png", dir / "data/crossads" / names[i]);
    std::string doc = R"({"CrossAdsVersion":"1","CrossAdsDatas":[{"Name":"Alpha","BundleId":"a","LinkIconGame":"http://127.0.0.1:1/a.png","Position":1},{"Name":"Charlie","BundleId":"c","LinkIconGame":"http://127.0.0.1:1/c.png","Position":2},{"Name":"Delta","BundleId":"d","LinkIconGame":"http://127.0.0.1:1/d.png","Position":2}],"BundleIdsStart":["a","d","c"]})";
    {
        eng::Storage s((dir / "prefs.json").string());
        s.SetString("CrossAdsVersion", "1");
        // Written out and closed in its own scope, so that the Load below reads version 1, the
        // same version the document carries.
        s.Flush();
    }
    eng::WorldConfig cfg;
    cfg.storage = std::make_unique<eng::Storage>((dir / "prefs.json").string());
    cfg.storage->Load();
    cfg.dataFolder = std::make_unique<eng::DataFolder>((dir / "data").string());
    cfg.sprites = std::make_unique<eng::SpriteCatalog>();
    cfg.sprites->LoadDir(game::AssetPath("sprites"));
    // The renderer takes the catalogue itself, not the pointer, so it must be built before cfg is
    // moved; the move hands over ownership and leaves the catalogue where it is.
    cfg.renderer = std::make_unique<plat::HeadlessRenderer>(*cfg.sprites);
    cfg.web = std::make_unique<eng::WebClient>();
    auto w = std::make_unique<eng::World>(std::move(cfg));
    w->SetDevice(std::make_unique<plat::HeadlessDevice>(w->events, "en", "com.blockwise.puzzle"));
    w->CreateObject("GameManager")->AddComponent<game::GameManager>()->LoadDataSaved();
    game::MakeBackground(*w, w->camera.orthographicSize);
    // The document goes in as one string value: dump escapes its quotes, giving JSON text inside
    // JSON.
    eng::WriteFile((dir / "remote.json").string(), eng::Json{{"CrossAdsDataGetFromServer_ver2", doc}}.dump());
    auto* rs = w->CreateObject("RS")->AddComponent<game::RemoteSettings>();
    rs->source = (dir / "remote.json").string();
    game::BuildCrossPromo(*w);
    game::CrossAdsController::Instance->remoteSettings = rs;
    for (int i = 0; i < 10; ++i) w->Step(1 / 60.f);
    ASSERT_TRUE(game::CrossAdsController::Instance->IsReadyToShow);
    game::CrossAdsController::Instance->ShowCrossAds();
    for (int i = 0; i < 15; ++i) w->Step(1 / 60.f);
    w->renderer()->Render(w->BuildDrawList());
    w->renderer()->SavePng("/tmp/xp_look/crossads_mid.png");
    for (int i = 0; i < 30; ++i) w->Step(1 / 60.f);
    w->renderer()->Render(w->BuildDrawList());
    w->renderer()->SavePng("/tmp/xp_look/crossads.png");
    game::CrossAdsController::Instance->Click_Close();
    for (int i = 0; i < 60; ++i) w->Step(1 / 60.f);
    game::GameManager::dataSave.HighScore = 12345;
    game::GameManager::dataSave.LevelMax = 42;
    game::GPG_LeaderboardManager::instance->OnShowLeaderBoard();
    // Drawn without a Step after the press, so sign-in has not completed yet; the five steps that
    // follow let it finish.
    w->renderer()->Render(w->BuildDrawList());
    w->renderer()->SavePng("/tmp/xp_look/leaderboard_signed_out.png");
    for (int i = 0; i < 5; ++i) w->Step(1 / 60.f);
    w->renderer()->Render(w->BuildDrawList());
    w->renderer()->SavePng("/tmp/xp_look/leaderboard.png");
    game::GPG_LeaderboardManager::instance->Local()->CloseScreen();
    game::ShareSheet::Share(*w, game::ShareSheet::Kind::Menu);
    w->Step(1 / 60.f);
    w->renderer()->Render(w->BuildDrawList());
    w->renderer()->SavePng("/tmp/xp_look/share.png");
    // The world's objects go before the statics are reset; without a fixture the test must do this
    // itself, or later tests in the process would see its leftovers.
    w.reset();
    game::API::ResetStatics();
    game::CrossAdsController::ResetStatics();
    game::GPG_LeaderboardManager::ResetStatics();
    game::GameManager::ResetStatics();
}
