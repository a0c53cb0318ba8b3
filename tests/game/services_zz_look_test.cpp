// Throwaway: renders the ad card and banner to PNG for a look.
#include <gtest/gtest.h>

#include "engine/SpriteCatalog.h"
#include "engine/World.h"
#include "engine/UI.h"
#include "platform/headless/HeadlessRenderer.h"
#include "scenes/Scenes.h"
#include "scenes/ServicesLayout.h"
#include "services/API.h"
#include "services/HouseAdNetwork.h"

// Saves three pictures, of the banner, the card and the video, to be judged by eye; there are no
// checks.
TEST(ServicesLook, Card) {
    eng::WorldConfig cfg;
    cfg.sprites = std::make_unique<eng::SpriteCatalog>();
    cfg.sprites->LoadDir(game::AssetPath("sprites"));
    // The renderer refers to the catalog, which stays at the same address when cfg is moved into
    // the world.
    cfg.renderer = std::make_unique<plat::HeadlessRenderer>(*cfg.sprites);
    eng::World w(std::move(cfg));
    game::MakeBackground(w, 5);
    game::BuildServices(w);
    // 3720 steps of 1/120 s, or 31 s of game time, before the banner is drawn.
    for (int i = 0; i < 120 * 31; ++i) w.Step(1.f / 120);
    w.Render();
    w.renderer()->SavePng("/tmp/svc_banner.png");
    game::API::Instance->ShowFull({});
    w.Step(1.f / 120);
    w.Render();
    w.renderer()->SavePng("/tmp/svc_card.png");
    // The card is closed, and a frame stepped, before the video is shown.
    w.FindObject("BtnCloseAd")->GetComponent<eng::Button>()->Click();
    w.Step(1.f / 120);
    game::API::Instance->ShowVideo({});
    for (int i = 0; i < 120 * 2; ++i) w.Step(1.f / 120);
    w.Render();
    w.renderer()->SavePng("/tmp/svc_video.png");
    game::API::ResetStatics();
}
