// Engine semantics the game leans on: routines, timed calls, lifecycle, tweens, pool, scenes, line casts.
#include "engine/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Collider.h"
#include "engine/Component.h"
#include "engine/Log.h"

namespace {

// Drives a World by hand in fixed steps and checks what its components saw. Recorder and Touchable
// write their callbacks into a list, so a test can compare the order of events as well as their
// presence. Time moves only when a test calls Step, directly or through RunFor, so each wait can
// be counted in frames. What happens before the first Step is immediate; deferred work such as
// destruction or a queued scene load is checked after one. Tests share no world.
constexpr float kStep = 1.f / 120.f;

class Recorder : public eng::Component {
  public:
    std::vector<std::string> log;
    int updates = 0;
    void Awake() override { log.push_back("awake"); }
    void OnEnable() override { log.push_back("enable"); }
    void Start() override { log.push_back("start"); }
    void Update() override { ++updates; }
    void OnDisable() override { log.push_back("disable"); }
    void OnDestroy() override { log.push_back("destroy"); }

    // The tag is taken by value because the routine outlives the call: a reference to the caller's
    // temporary string would dangle after the first wait.
    eng::Routine WaitThen(double seconds, std::string tag) {
        log.push_back(tag + ":begin");
        co_await eng::WaitForSeconds{seconds};
        log.push_back(tag + ":end");
    }
    eng::Routine WaitReal(double seconds) {
        co_await eng::WaitForSecondsRealtime{seconds};
        log.push_back("real:end");
    }
    // Waits before it logs, so Frames(2) logs nothing at the start, then one entry in each of the
    // next two steps; n = 0 logs nothing.
    eng::Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await eng::NextFrame{};
            log.push_back("frame");
        }
    }
    // Awaiting another routine holds this one back until the inner one has finished, so
    // "outer:end" must follow "inner:end".
    eng::Routine Outer() {
        co_await WaitThen(0.1, "inner");
        log.push_back("outer:end");
    }
    bool flag = false;
    eng::Routine UntilFlag() {
        // The condition reads the flag through the component, so a change made by the test between
        // steps is seen at the next check.
        co_await eng::WaitUntil{[this] { return flag; }};
        log.push_back("until:end");
    }
};

// Rounds to the nearest whole frame instead of cutting off, since the division may land just under
// a whole number. 0.1 s gives 12 frames; 0.11 s is 13.2 and gives 13.
void RunFor(eng::World& w, float seconds) {
    const int frames = static_cast<int>(seconds / kStep + 0.5f);
    for (int i = 0; i < frames; ++i) w.Step(kStep);
}

// Echo is a setting of the log itself, not of a world, so it has to be put back after each test.
struct Quiet : ::testing::Test {
    void SetUp() override { eng::Log::SetEcho(false); }
    void TearDown() override { eng::Log::SetEcho(true); }
};
using WorldTest = Quiet;

TEST_F(WorldTest, LifecycleOrderAndStartBeforeFirstUpdate) {
    eng::World w;
    auto* r = w.CreateObject("a")->AddComponent<Recorder>();
    EXPECT_EQ(r->log, (std::vector<std::string>{"awake", "enable"}));
    w.Step(kStep);
    EXPECT_EQ(r->log.back(), "start");
    // Start and the first Update share one step: the log ends in "start" and the count is already
    // 1.
    EXPECT_EQ(r->updates, 1);
    r->gameObject()->SetActive(false);
    w.Step(kStep);
    EXPECT_EQ(r->updates, 1);  // hidden objects do not update
    r->gameObject()->SetActive(true);
    // The count is read after a step because destruction is finished there. The recorder pointer
    // must not be used from here on.
    w.Destroy(r->gameObject());
    w.Step(kStep);
    EXPECT_EQ(w.ObjectCount(), 0u);
}

TEST_F(WorldTest, AwakeWaitsUntilTheObjectIsFirstShown) {
    eng::World w;
    auto* parent = w.CreateObject("p");
    parent->SetActive(false);
    // The child is active itself but sits under a hidden parent, and that alone holds back Awake
    // and OnEnable.
    auto* r = w.CreateObject("c", parent)->AddComponent<Recorder>();
    EXPECT_TRUE(r->log.empty());
    parent->SetActive(true);
    EXPECT_EQ(r->log, (std::vector<std::string>{"awake", "enable"}));
}

TEST_F(WorldTest, RoutineRunsToFirstWaitAtOnceAndResumesWhenTimeIsReached) {
    eng::World w;
    auto* r = w.CreateObject("a")->AddComponent<Recorder>();
    r->StartCoroutine(r->WaitThen(0.45, "drop"));
    EXPECT_EQ(r->log.back(), "drop:begin");  // no frame has run yet
    // 0.45 s at 1/120 s per frame is 54 frames: frame 53 is early, frame 54 resumes.
    for (int i = 0; i < 53; ++i) w.Step(kStep);
    EXPECT_EQ(std::count(r->log.begin(), r->log.end(), "drop:end"), 0);
    w.Step(kStep);
    EXPECT_EQ(r->log.back(), "drop:end");
    EXPECT_EQ(w.RoutineCount(), 0u);
}

TEST_F(WorldTest, ScaledWaitsFreezeWithTimeScaleZeroButRealtimeWaitsGoOn) {
    eng::World w;
    auto* r = w.CreateObject("a")->AddComponent<Recorder>();
    r->StartCoroutine(r->WaitThen(0.1, "game"));
    r->StartCoroutine(r->WaitReal(0.1));
    // Both waits have begun by now. The 60 frames that follow add nothing to scaled time but 0.5 s
    // to real time, so only the 0.1 s realtime wait ends.
    w.time.timeScale = 0;
    RunFor(w, 0.5f);
    EXPECT_EQ(r->log.back(), "real:end");
    EXPECT_EQ(std::count(r->log.begin(), r->log.end(), "game:end"), 0);
    w.time.timeScale = 1;
    // 13 frames make about 0.108 s, enough for the whole scaled wait of 0.1 s, none of which
    // passed during the freeze.
    RunFor(w, 0.11f);
    EXPECT_EQ(r->log.back(), "game:end");
}

TEST_F(WorldTest, NextFrameNestedRoutinesAndConditions) {
    eng::World w;
    auto* r = w.CreateObject("a")->AddComponent<Recorder>();
    r->StartCoroutine(r->Frames(2));
    EXPECT_TRUE(r->log.back() != "frame");
    w.Step(kStep);
    EXPECT_EQ(std::count(r->log.begin(), r->log.end(), "frame"), 1);
    w.Step(kStep);
    EXPECT_EQ(std::count(r->log.begin(), r->log.end(), "frame"), 2);

    r->StartCoroutine(r->Outer());
    RunFor(w, 0.2f);
    const auto innerEnd = std::find(r->log.begin(), r->log.end(), "inner:end");
    const auto outerEnd = std::find(r->log.begin(), r->log.end(), "outer:end");
    // Stops here if the outer routine never ended. A missing "inner:end" would give the end
    // iterator and fail the comparison below.
    ASSERT_NE(outerEnd, r->log.end());
    EXPECT_LT(innerEnd, outerEnd);

    r->StartCoroutine(r->UntilFlag());
    RunFor(w, 0.1f);
    EXPECT_NE(r->log.back(), "until:end");
    r->flag = true;
    w.Step(kStep);
    EXPECT_EQ(r->log.back(), "until:end");
}

TEST_F(WorldTest, StoppingAndHidingEndRoutines) {
    eng::World w;
    auto* r = w.CreateObject("a")->AddComponent<Recorder>();
    auto h = r->StartCoroutine(r->WaitThen(0.05, "one"));
    r->StartCoroutine(r->WaitThen(0.05, "two"));
    // The handle stops one routine and leaves its twin on the same component running; IsRunning is
    // false at once, without a step.
    r->StopCoroutine(h);
    EXPECT_FALSE(h.IsRunning());
    RunFor(w, 0.1f);
    EXPECT_EQ(std::count(r->log.begin(), r->log.end(), "one:end"), 0);
    EXPECT_EQ(std::count(r->log.begin(), r->log.end(), "two:end"), 1);

    r->StartCoroutine(r->WaitThen(0.05, "three"));
    r->gameObject()->SetActive(false);  // a routine dies with its object being hidden
    // Showing the object again must not revive the routine: 12 frames pass, twice what its 0.05 s
    // wait needs, and "three:end" never appears.
    r->gameObject()->SetActive(true);
    RunFor(w, 0.1f);
    EXPECT_EQ(std::count(r->log.begin(), r->log.end(), "three:end"), 0);

    r->StartCoroutine(r->WaitThen(0.05, "four"));
    w.Destroy(r->gameObject());
    w.Step(kStep);
    EXPECT_EQ(w.RoutineCount(), 0u);
}

TEST_F(WorldTest, RepeatingCallCancelledByNameOnlyOnItsComponent) {
    eng::World w;
    auto* a = w.CreateObject("a")->AddComponent<Recorder>();
    auto* b = w.CreateObject("b")->AddComponent<Recorder>();
    int ticksA = 0, ticksB = 0, other = 0, once = 0;
    // The first 1 is the delay and the second the interval, so calls fall at 1 s, 2 s and so on:
    // two by 2.5 s, four by 4.5 s.
    a->InvokeRepeating("CountTimeGame", 1.f, 1.f, [&] { ++ticksA; });
    b->InvokeRepeating("CountTimeGame", 1.f, 1.f, [&] { ++ticksB; });
    a->InvokeRepeating("Other", 1.f, 1.f, [&] { ++other; });
    a->Invoke("Once", 0.5f, [&] { ++once; });
    a->Invoke("Once", 0.5f, [&] { ++once; });  // several of one name may be pending
    RunFor(w, 2.5f);
    EXPECT_EQ(ticksA, 2);
    EXPECT_EQ(once, 2);
    a->CancelInvoke("CountTimeGame");
    EXPECT_FALSE(a->IsInvoking("CountTimeGame"));
    EXPECT_TRUE(b->IsInvoking("CountTimeGame"));
    RunFor(w, 2.f);
    EXPECT_EQ(ticksA, 2);
    EXPECT_EQ(ticksB, 4);
    EXPECT_EQ(other, 4);
    // Without a name it cancels all that is pending on this component. "Other" would have reached
    // 5 by 5.5 s, but stays at 4.
    a->CancelInvoke();
    RunFor(w, 1.f);
    EXPECT_EQ(other, 4);
}

TEST_F(WorldTest, TweenCompletesAtItsDurationAndAKilledOneNeverCallsBack) {
    eng::World w;
    auto* g = w.CreateObject("g");
    bool done = false, killedDone = false;
    w.tweens().DOMove(g, {2, 0, 0}, 0.1f).SetEase(eng::Ease::Linear).OnComplete([&] { done = true; });
    auto* h = w.CreateObject("h");
    w.tweens().DOScale(h, 2.f, 0.1f).OnComplete([&] { killedDone = true; });
    // Six of the tween's twelve frames, 0.05 s of 0.1 s, so a linear move from 0 to 2 stands near
    // 1.
    for (int i = 0; i < 6; ++i) w.Step(kStep);
    EXPECT_NEAR(g->position().x, 1.f, 0.02f);  // halfway on a linear ease
    // Kill takes the tweened object and returns how many tweens it ended. The scale stays short of
    // 2 and OnComplete is not called, even long after the planned end.
    EXPECT_EQ(w.tweens().Kill(h), 1);
    for (int i = 0; i < 6; ++i) w.Step(kStep);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(g->position().x, 2.f);
    RunFor(w, 0.2f);
    EXPECT_FALSE(killedDone);
    EXPECT_LT(h->localScale.x, 2.f);
}

TEST_F(WorldTest, EasesHitTheirEnds) {
    for (auto e : {eng::Ease::Linear, eng::Ease::InCubic, eng::Ease::InBack, eng::Ease::OutQuad}) {
        EXPECT_NEAR(eng::Evaluate(e, 0), 0, 1e-6);
        EXPECT_NEAR(eng::Evaluate(e, 1), 1, 1e-6);
    }
    // InBack first pulls back below its start, so users of an ease must accept values outside 0 to
    // 1.
    EXPECT_LT(eng::Evaluate(eng::Ease::InBack, 0.2f), 0.f);  // the back swing
    EXPECT_GT(eng::Evaluate(eng::Ease::OutQuad, 0.5f), 0.5f);
}

class Counter : public eng::Component {
  public:
    int value = 0;
};

TEST_F(WorldTest, PooledObjectComesBackWithItsState) {
    eng::World w;
    int built = 0;
    // The builder runs only when the pool has no spare object to hand out, which is why the count
    // stays at 1 over two spawns.
    w.pool().RegisterTemplate("cell", [&](eng::World& wr) {
        ++built;
        auto* g = wr.CreateObject("cell");
        g->AddComponent<Counter>();
        return g;
    });
    auto* parent = w.CreateObject("board");
    auto* a = w.pool().Spawn("cell", {1, 2, 0}, 0, parent);
    a->GetComponent<Counter>()->value = 7;
    w.pool().Despawn(a);
    EXPECT_FALSE(a->activeSelf());
    auto* b = w.pool().Spawn("cell", {3, 4, 0});
    EXPECT_EQ(a, b);
    EXPECT_EQ(built, 1);
    // The pool does not reset components: the 7 written before Despawn is still there, so whoever
    // spawns an object must clear old state. The position, though, is set anew.
    EXPECT_EQ(b->GetComponent<Counter>()->value, 7);
    EXPECT_EQ(b->position(), (eng::Vec3{3, 4, 0}));
    // A delayed despawn leaves the object active meanwhile: still shown after 6 frames (0.05 s),
    // hidden after 13 (about 0.108 s).
    w.pool().Despawn(b, 0.1f);
    RunFor(w, 0.05f);
    EXPECT_TRUE(b->activeSelf());
    RunFor(w, 0.06f);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(w.pool().Spawn("nope", {}), nullptr);
}

TEST_F(WorldTest, SceneLoadDestroysAllButSurvivors) {
    eng::World w;
    int built = 0;
    w.RegisterScene("main_menu", [&](eng::World& wr) {
        ++built;
        wr.CreateObject("menu_thing");
    });
    w.LoadSceneNow("main_menu");
    auto* keep = w.CreateObject("GameManager");
    keep->dontDestroyOnLoad = true;
    // The child does not carry the flag itself; it survives the load because its parent does.
    w.CreateObject("child", keep);
    w.CreateObject("temporary");
    w.LoadScene("main_menu");
    EXPECT_NE(w.FindObject("temporary"), nullptr);  // deferred to the end of the frame
    w.Step(kStep);
    EXPECT_EQ(w.FindObject("temporary"), nullptr);
    EXPECT_NE(w.FindObject("GameManager"), nullptr);
    EXPECT_NE(w.FindObject("child"), nullptr);
    EXPECT_EQ(built, 2);
    EXPECT_EQ(w.ActiveScene(), "main_menu");
    // Both ways of loading report a scene_load event, the immediate one and the deferred one.
    auto ev = w.events.Drain();
    EXPECT_EQ(std::count_if(ev.begin(), ev.end(), [](auto& e) { return e["type"] == "scene_load"; }), 2);
}

TEST_F(WorldTest, LinecastFindsOnlyTaggedCollidersOnTheSegment) {
    eng::World w;
    // Places a box of size 1 by 1. The segment runs along y = 0 from x = 0 to 6, so "offLine" at y
    // = 3 and "beyond" at x = 9 are out of its reach.
    auto add = [&](const char* name, const char* tag, eng::Vec3 pos) {
        auto* g = w.CreateObject(name);
        g->tag = tag;
        g->localPosition = pos;
        g->AddComponent<eng::BoxCollider2D>()->size = {1, 1};
        return g;
    };
    add("near", "Bubble", {2, 0, 0});
    add("far", "Bubble", {5, 0, 0});
    add("wrongTag", "Cell", {3, 0, 0});
    add("offLine", "Bubble", {3, 3, 0});
    add("beyond", "Bubble", {9, 0, 0});
    auto hits = w.LinecastAll({0, 0}, {6, 0}, "Bubble");
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->name, "near");
    EXPECT_EQ(hits[1].gameObject->name, "far");
    // With no tag given the filter is off, so "wrongTag" joins "near" and "far".
    EXPECT_EQ(w.LinecastAll({0, 0}, {6, 0}).size(), 3u);
}

class Touchable : public eng::Component {
  public:
    std::vector<std::string> seen;
    void OnMouseDown() override { seen.push_back("down"); }
    // Repeated drags are folded into one entry, so the expected list does not depend on how many
    // frames report a drag.
    void OnMouseDrag() override {
        if (seen.empty() || seen.back() != "drag") seen.push_back("drag");
    }
    void OnMouseUp() override { seen.push_back("up"); }
};

TEST_F(WorldTest, FingerOnColliderGetsDownDragUpThroughTheCamera) {
    eng::World w;
    w.camera.orthographicSize = 10;  // 1920 px over 20 units: 96 px per unit
    auto* g = w.CreateObject("piece");
    g->localPosition = {1, -2, 0};
    g->AddComponent<eng::BoxCollider2D>()->size = {1, 1};
    auto* t = g->AddComponent<Touchable>();
    const eng::Vec2 onPiece = w.camera.WorldToScreenPoint({1, -2});
    EXPECT_NEAR(w.camera.ScreenToWorldPoint(onPiece).y, -2.f, 1e-4);
    w.input.Push(eng::FingerPhase::Down, onPiece);
    w.Step(kStep);
    // 300 px is about 3.1 units, well off the piece, yet drag and up still reach it: the object
    // pressed keeps the finger until release.
    w.input.Push(eng::FingerPhase::Move, {onPiece.x + 300, onPiece.y});
    w.Step(kStep);
    EXPECT_TRUE(w.input.GetMouseButton());
    w.input.Push(eng::FingerPhase::Up, {onPiece.x + 300, onPiece.y});
    w.Step(kStep);
    EXPECT_EQ(t->seen, (std::vector<std::string>{"down", "drag", "up"}));
    w.input.Push(eng::FingerPhase::Down, {10, 10});  // off the piece
    w.Step(kStep);
    EXPECT_EQ(t->seen.size(), 3u);
}

}  // namespace
