// The order in which the world calls components when objects are shown, hidden, moved and destroyed
// mid-frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Renderers.h"
#include "engine/UI.h"
#include "engine/World.h"

namespace {

constexpr float kStep = 1.f / 120.f;

/// Writes "<name>.<hook>" to a shared log; a hook may be given something to do.
class Probe : public eng::Component {
  public:
    Probe(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    std::function<void()> onStart, onUpdate, onLate, onDisable;
    void Start() override {
        log_.push_back(name_ + ".start");
        if (onStart) onStart();
    }
    void Update() override {
        log_.push_back(name_ + ".update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { log_.push_back(name_ + ".late"); }
    void OnEnable() override { log_.push_back(name_ + ".enable"); }
    void OnDisable() override {
        log_.push_back(name_ + ".disable");
        if (onDisable) onDisable();
    }
    void OnDestroy() override { log_.push_back(name_ + ".destroy"); }

  private:
    std::vector<std::string>& log_;
    std::string name_;
};

struct WorldOrderTest : ::testing::Test {
    void SetUp() override { eng::Log::SetEcho(false); }
    void TearDown() override { eng::Log::SetEcho(true); }
    std::vector<std::string> log;  // before the world: its teardown still writes here
    eng::World w;
    Probe* Make(const std::string& name, eng::GameObject* parent = nullptr) {
        return w.CreateObject(name, parent)->AddComponent<Probe>(log, name);
    }
    std::vector<std::string> Frame() {
        log.clear();
        w.Step(kStep);
        return log;
    }
};
using Log = std::vector<std::string>;

TEST_F(WorldOrderTest, StartsAndUpdatesGoByCreationNotByWhenShown) {
    Probe* a = Make("a");
    a->gameObject()->SetActive(false);
    Make("b");
    Probe* c = Make("c");
    c->SetEnabled(false);
    Frame();
    c->SetEnabled(true);  // c, then a, shown again: they start and update in creation order
    a->gameObject()->SetActive(true);
    EXPECT_EQ(Frame(),
              (Log{"a.start", "c.start", "a.update", "b.update", "c.update", "a.late", "b.late", "c.late"}));
}

TEST_F(WorldOrderTest, ChangesDuringAPassTakeEffectByPosition) {
    Probe* a = Make("a");
    Probe* b = Make("b");
    Probe* c = Make("c");
    Probe* d = Make("d");
    Frame();
    d->gameObject()->SetActive(false);
    a->gameObject()->SetActive(false);
    Frame();
    // b hides c (later: skipped now) and shows a (earlier: next frame) and d (later: this frame).
    b->onUpdate = [&] {
        c->gameObject()->SetActive(false);
        a->gameObject()->SetActive(true);
        d->gameObject()->SetActive(true);
        b->onUpdate = nullptr;
    };
    EXPECT_EQ(Frame(), (Log{"b.update", "c.disable", "a.enable", "d.enable", "d.update", "a.late", "b.late",
                            "d.late"}));
    EXPECT_EQ(Frame(), (Log{"a.update", "b.update", "d.update", "a.late", "b.late", "d.late"}));
}

TEST_F(WorldOrderTest, StartPassTakesComponentsMadeOrShownDuringIt) {
    Probe* a = Make("a");
    a->gameObject()->SetActive(false);
    Probe* b = Make("b");
    Probe* made = nullptr;
    b->onStart = [&] {
        made = Make("made");               // made during the pass: starts in the same pass
        a->gameObject()->SetActive(true);  // earlier in order: waits for the next frame
    };
    EXPECT_EQ(Frame(), (Log{"b.start", "made.enable", "a.enable", "made.start", "b.update", "made.update",
                            "b.late", "made.late"}));
    EXPECT_EQ(Frame(),
              (Log{"a.start", "a.update", "b.update", "made.update", "a.late", "b.late", "made.late"}));
    ASSERT_NE(made, nullptr);
}

TEST_F(WorldOrderTest, HierarchyStateIsCurrentInsideCallbacks) {
    auto* root = w.CreateObject("root");
    Probe* p = Make("p", root);
    Probe* child = Make("child", p->gameObject());
    auto* hidden = w.CreateObject("hidden");
    hidden->SetActive(false);
    Frame();
    std::vector<bool> seen;
    p->onDisable = [&] { seen = {child->gameObject()->activeInHierarchy(), child->isActiveAndEnabled()}; };
    root->SetActive(false);
    EXPECT_EQ(seen,
              (std::vector<bool>{false, false}));  // the child is already hidden when the parent hears of it
    EXPECT_EQ(log.back(), "child.disable");
    root->SetActive(true);
    p->onDisable = nullptr;
    log.clear();
    p->gameObject()->SetParent(hidden);  // under a hidden parent: hidden with it
    EXPECT_EQ(log, (Log{"p.disable", "child.disable"}));
    EXPECT_FALSE(child->gameObject()->activeInHierarchy());
    EXPECT_TRUE(child->gameObject()->activeSelf());
    hidden->SetActive(true);
    EXPECT_TRUE(child->gameObject()->activeInHierarchy());
    child->gameObject()->SetParent(nullptr);
    hidden->SetActive(false);
    EXPECT_TRUE(child->gameObject()->activeInHierarchy());
    EXPECT_FALSE(p->gameObject()->activeInHierarchy());
}

TEST_F(WorldOrderTest, DestroyingInTheMiddleOfAFrame) {
    Probe* a = Make("a");
    Probe* b = Make("b");
    Probe* bChild = Make("bChild", b->gameObject());
    Probe* c = Make("c");
    Frame();
    const uint64_t bId = b->gameObject()->Id();
    a->onUpdate = [&] {
        w.DestroyImmediate(b->gameObject());  // children first, each hears disable before destroy
        w.Destroy(c->gameObject());           // end of frame: c still updates this frame
        a->onUpdate = nullptr;
    };
    EXPECT_EQ(Frame(), (Log{"a.update", "bChild.disable", "bChild.destroy", "b.disable", "b.destroy",
                            "c.update", "a.late", "c.late", "c.disable", "c.destroy"}));
    EXPECT_EQ(w.FindById(bId), nullptr);
    EXPECT_EQ(w.ObjectCount(), 1u);
    EXPECT_EQ(Frame(), (Log{"a.update", "a.late"}));
    (void)bChild;
}

TEST_F(WorldOrderTest, PoolReusesTheOldestFreeInstanceAndForgetsDestroyedOnes) {
    w.pool().RegisterTemplate("fx", [](eng::World& wr) { return wr.CreateObject("fx"); });
    w.pool().RegisterTemplate("other", [](eng::World& wr) { return wr.CreateObject("other"); });
    std::vector<eng::GameObject*> fx;
    for (int i = 0; i < 4; ++i) fx.push_back(w.pool().Spawn("fx", {}));
    eng::GameObject* other = w.pool().Spawn("other", {});
    w.pool().Despawn(fx[3]);
    w.pool().Despawn(fx[1]);
    w.pool().Despawn(other);
    w.pool().Despawn(fx[2], 0.05f);  // delayed
    EXPECT_EQ(w.pool().SpawnedCount("fx"), 2);
    EXPECT_EQ(w.pool().Spawn("fx", {}), fx[1]);  // oldest free first, not the last despawned
    w.pool().Despawn(fx[3], 0.02f);              // still waiting when the instance is destroyed
    w.DestroyImmediate(fx[3]);
    for (int i = 0; i < 8; ++i) w.Step(kStep);
    EXPECT_FALSE(fx[2]->activeSelf());
    EXPECT_EQ(w.pool().Spawn("fx", {}), fx[2]);
    EXPECT_EQ(w.pool().Spawn("other", {}), other);
    eng::GameObject* fresh = w.pool().Spawn("fx", {});
    EXPECT_NE(fresh, fx[0]);
    EXPECT_EQ(w.pool().SpawnedCount("fx"), 4);
    EXPECT_EQ(w.pool().Spawned(), (std::vector<eng::GameObject*>{fx[0], fx[1], fx[2], other, fresh}));
    w.pool().Despawn(fx[2], 0.05f);  // a delayed despawn does not touch a later reuse
    w.pool().Despawn(fx[2]);
    EXPECT_EQ(w.pool().Spawn("fx", {}), fx[2]);
    for (int i = 0; i < 8; ++i) w.Step(kStep);
    EXPECT_TRUE(fx[2]->activeSelf());
}

// The layout is redone only when something changed: each kind of change must still be seen.
TEST_F(WorldOrderTest, LayoutFollowsEveryKindOfUiChange) {
    auto* canvas = w.CreateObject("Canvas");
    canvas->AddComponent<eng::Canvas>();
    auto* panel = w.CreateObject("panel", canvas);
    auto* panelRt = panel->AddComponent<eng::RectTransform>();
    panelRt->sizeDelta = {200, 100};
    auto corner = [&](eng::GameObject* parent) {  // pinned to the parent's top-right corner
        auto* g = w.CreateObject("corner", parent);
        auto* rt = g->AddComponent<eng::RectTransform>();
        rt->anchorMin = rt->anchorMax = {1, 1};
        rt->SetAnchoredPosition({0, 0});
        return g;
    };
    eng::GameObject* a = corner(panel);
    w.Step(kStep);
    EXPECT_FLOAT_EQ(a->localPosition.x, 100);
    EXPECT_FLOAT_EQ(a->localPosition.y, 50);

    panelRt->sizeDelta.x = 400;  // a plain field written directly
    w.Step(kStep);
    EXPECT_FLOAT_EQ(a->localPosition.x, 200);

    auto* holder = w.CreateObject("holder");  // built outside the canvas, then moved in
    eng::GameObject* b = corner(holder);
    w.Step(kStep);
    EXPECT_FALSE(b->GetComponent<eng::RectTransform>()->laidOut);
    holder->SetParent(panel);
    w.Step(kStep);
    EXPECT_FLOAT_EQ(b->localPosition.x, 200);
    EXPECT_FLOAT_EQ(b->localPosition.y, 50);

    a->GetComponent<eng::RectTransform>()->SetAnchoredPosition({-10, -5});
    w.Step(kStep);
    EXPECT_FLOAT_EQ(a->localPosition.x, 190);

    const float before = w.UiScreenRect(panel).w;
    w.SetScreenSize(540, 960);  // half the reference: the canvas keeps its units, the panel its pixels halve
    EXPECT_GT(before, 0);
    EXPECT_NEAR(w.UiScreenRect(panel).w, before / 2, 1e-3);
    w.camera.position = {3, 4};  // canvases follow the camera every frame
    w.Step(kStep);
    EXPECT_FLOAT_EQ(canvas->localPosition.x, 3);
    EXPECT_FLOAT_EQ(canvas->localPosition.y, 4);
}

}  // namespace
