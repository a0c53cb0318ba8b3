// Animator curves, state events across loops and jumps, skeletal tracks, queues, skins and data loading.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/Renderers.h"
#include "engine/SkeletonAnim.h"
#include "engine/World.h"

namespace {

namespace fs = std::filesystem;

constexpr float kStep = 1.f / 120.f;
const std::string kExamples =
    (fs::path(__FILE__).parent_path() / "../../assets/anims/examples.json").string();

void Frames(eng::World& w, int n) {
    for (int i = 0; i < n; ++i) w.Step(kStep);
}

// Keeps the log quiet and counts warnings and errors, so tests can tell bad input was reported.
struct AnimTest : ::testing::Test {
    int problems = 0;
    std::vector<std::string> lines;
    void SetUp() override {
        eng::Log::SetEcho(false);
        eng::Log::SetSink([this](eng::LogLevel level, const std::string& msg) {
            if (level != eng::LogLevel::Info) {
                ++problems;
                lines.push_back(msg);
            }
        });
    }
    void TearDown() override {
        eng::Log::SetSink({});
        eng::Log::SetEcho(true);
    }
};

std::shared_ptr<const eng::AnimatorController> ExampleController() {
    auto all = eng::LoadAnimatorControllers(kExamples);
    return all.count("example_popup") ? all.at("example_popup") : nullptr;
}

std::shared_ptr<const eng::SkeletonData> ExampleSkeleton() {
    auto all = eng::LoadSkeletonData(kExamples);
    return all.count("example_kitten") ? all.at("example_kitten") : nullptr;
}

// Counts the frames on which a named handler was called.
class HandlerLog : public eng::Component {
  public:
    std::vector<int64_t> frames;
    void Listen(const std::string& handler) {
        RegisterHandler(handler, [this] { frames.push_back(world().time.frameCount); });
    }
};

// ---------------------------------------------------------------- curves and data

TEST(AnimCurveTest, InterpolatesLinearlyAndClampsOutsideTheKeys) {
    const eng::AnimCurve curve{"scale", {{0.f, 0.5f}, {0.3f, 1.1f}, {0.5f, 1.f}, {0.5f, 2.f}, {0.8f, 2.f}}};
    const struct {
        float t, expected;
    } cases[] = {{-1.f, 0.5f},
                 {0.f, 0.5f},
                 {0.15f, 0.8f},
                 {0.3f, 1.1f},
                 {0.4f, 1.05f},
                 {0.49f, 1.005f},
                 {0.5f, 2.f} /* two keys at one time make a step */,
                 {0.6f, 2.f},
                 {9.f, 2.f}};
    for (const auto& c : cases) EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-5f) << "t=" << c.t;
    EXPECT_EQ(eng::AnimCurve{}.Evaluate(0.3f), 0.f);
}

TEST_F(AnimTest, ExampleFileLoadsBothKinds) {
    const auto ctrl = ExampleController();
    ASSERT_TRUE(ctrl);
    EXPECT_EQ(ctrl->states.size(), 2u);
    EXPECT_EQ(ctrl->DefaultState()->name, "open");
    const auto skel = ExampleSkeleton();
    ASSERT_TRUE(skel);
    EXPECT_TRUE(skel->FindAnimation("idle") && skel->FindAnimation("pop"));
    EXPECT_EQ(skel->DefaultSkin(), "default");
    EXPECT_EQ(problems, 0) << (lines.empty() ? "" : lines.front());
}

TEST_F(AnimTest, BadEntriesAreLoggedAndSkippedTheRestLoads) {
    const eng::Json doc = eng::Json::parse(R"({
      "controllers": {
        "good": {"states": [{"name": "a", "length": 1,
                             "curves": [{"property": "posX", "keys": [[1, 2], [0, 1]]}]}]},
        "noStates": {"states": []},
        "badProperty": {"states": [{"name": "a", "curves": [{"property": "colour", "keys": [[0, 1]]}]}]},
        "zeroLength": {"states": [{"name": "a", "length": 0}]},
        "eventPastEnd": {"states": [{"name": "a", "length": 1, "events": [{"time": 2, "handler": "H"}]}]},
        "missingDefault": {"defaultState": "b", "states": [{"name": "a"}]},
        "typo": {"states": [{"name": "a", "lenght": 1}]},
        "twice": {"states": [{"name": "a"}, {"name": "a"}]},
        "notAnObject": 3
      },
      "skeletons": {
        "good": {"skins": {"s": "sprite"},
                 "animations": {"idle": {"duration": 1, "motions": [{"type": "bob"}]}}},
        "noSkins": {"skins": {}, "animations": {}},
        "badMotion": {"skins": {"s": "x"}, "animations": {"a": {"motions": [{"type": "wobble"}]}}},
        "badWindow": {"skins": {"s": "x"},
                      "animations": {"a": {"duration": 1,
                                           "motions": [{"type": "pop", "start": 0.5, "end": 0.2}]}}},
        "eventNoName": {"skins": {"s": "x"}, "animations": {"a": {"events": [{"time": 0.1}]}}}
      }
    })");
    const auto ctrls = eng::ParseAnimatorControllers(doc);
    ASSERT_EQ(ctrls.size(), 1u);
    ASSERT_TRUE(ctrls.count("good"));
    // Keys are sorted on load, so data written out of order still samples right.
    EXPECT_FLOAT_EQ(ctrls.at("good")->states[0].curves[0].Evaluate(0.5f), 1.5f);
    EXPECT_EQ(problems, 8);

    problems = 0;
    const auto skels = eng::ParseSkeletonData(doc);
    ASSERT_EQ(skels.size(), 1u);
    EXPECT_TRUE(skels.count("good"));
    EXPECT_EQ(problems, 4);

    problems = 0;
    EXPECT_TRUE(eng::LoadAnimatorControllers("/no/such/file.json").empty());
    EXPECT_TRUE(eng::LoadSkeletonData("/no/such/file.json").empty());
    EXPECT_EQ(problems, 2);
}

// ---------------------------------------------------------------- animator

TEST_F(AnimTest, AnimatorOffsetsTheRestPoseAndPutsItBackWhenHidden) {
    eng::World w;
    auto* go = w.CreateObject("popup");
    go->localPosition = {2, 3, 0};
    go->localScale = {2, 2, 1};
    go->localRotation = 10;
    auto* sprite = go->AddComponent<eng::SpriteRenderer>();
    sprite->color.a = 0.8f;
    auto* anim = go->AddComponent<eng::Animator>();
    anim->controller = ExampleController();
    ASSERT_TRUE(anim->controller);

    // Starts in the default state; 15 frames = 0.125 s into "open".
    Frames(w, 15);
    EXPECT_EQ(anim->CurrentState(), "open");
    EXPECT_NEAR(go->localScale.x, 2 * 0.75f, 1e-4f);
    EXPECT_NEAR(go->localScale.y, 2 * 0.75f, 1e-4f);
    EXPECT_NEAR(sprite->color.a, 0.5f, 1e-4f);
    EXPECT_NEAR(anim->NormalizedTime(), 0.25f, 1e-4f);

    // "pulse" has no scale or alpha curve: those sit at rest while its own curves play.
    anim->Play("pulse");
    Frames(w, 60);
    EXPECT_NEAR(go->localPosition.y, 3.2f, 1e-4f);
    EXPECT_NEAR(go->localPosition.x, 2.f, 1e-6f);
    EXPECT_NEAR(go->localRotation, 14.f, 1e-3f);
    EXPECT_NEAR(go->localScale.x, 2.f, 1e-6f);
    EXPECT_NEAR(sprite->color.a, 0.8f, 1e-6f);
    Frames(w, 90);
    EXPECT_NEAR(anim->NormalizedTime(), 1.25f, 1e-4f);  // loops count on

    // Hidden: back to rest, state forgotten. Shown again: default state from its start.
    go->SetActive(false);
    EXPECT_FLOAT_EQ(go->localPosition.y, 3.f);
    EXPECT_FLOAT_EQ(go->localRotation, 10.f);
    go->localPosition = {5, 5, 0};  // moved while hidden (a pooled object being reused)
    go->SetActive(true);
    Frames(w, 1);
    EXPECT_EQ(anim->CurrentState(), "open");
    anim->Play("pulse", 0.5f);
    Frames(w, 1);
    EXPECT_NEAR(go->localPosition.y, 5.2f, 1e-2f);  // new rest pose

    problems = 0;
    anim->Play("missing");
    EXPECT_EQ(anim->CurrentState(), "pulse");
    EXPECT_EQ(problems, 1);
}

TEST_F(AnimTest, EventsFireOncePerPassAcrossWrapsAndNotWhenJumpedOver) {
    // "pulse" (examples): length 1, loops, OnPulse at 0.25. "edge": loops every 0.5 s with events
    // at its very start and very end.
    auto edge = std::make_shared<eng::AnimatorController>(*ExampleController());
    edge->states.push_back({"edge", 0.5f, true, {}, {{0.f, "OnStart"}, {0.5f, "OnEnd"}}});
    const struct {
        const char* state;
        float from;
        const char* handler;
        int frames;
        std::vector<int64_t> expected;  ///< frames counted from the Play call
    } cases[] = {
        {"pulse", 0.f, "OnPulse", 300, {30, 150, 270}},
        {"pulse", 0.5f, "OnPulse", 200, {90}},       // jumped past 0.25: waits for the next pass
        {"pulse", 0.25f, "OnPulse", 130, {1, 120}},  // played from the event's own time: fires
        {"pulse", 2.9f, "OnPulse", 60, {42}},        // a loop may start beyond its first pass
        {"edge", 0.f, "OnStart", 130, {1, 60, 120}},
        {"edge", 0.f, "OnEnd", 130, {60, 120}},
    };
    for (const auto& c : cases) {
        eng::World w;
        auto* go = w.CreateObject("obj");
        auto* log = go->AddComponent<HandlerLog>();
        log->Listen(c.handler);
        auto* anim = go->AddComponent<eng::Animator>();
        anim->controller = edge;
        Frames(w, 3);  // the default state runs first; it has no events
        anim->Play(c.state, c.from);
        const int64_t origin = w.time.frameCount;
        Frames(w, c.frames);
        std::vector<int64_t> got;
        for (int64_t f : log->frames) got.push_back(f - origin);
        EXPECT_EQ(got, c.expected) << c.state << " from " << c.from << " " << c.handler;
    }
}

TEST_F(AnimTest, AHandlerThatSwitchesStateStopsTheRestOfThatFrame) {
    auto ctrl = std::make_shared<eng::AnimatorController>();
    ctrl->name = "c";
    ctrl->states.push_back({"a", 1.f, false, {}, {{0.1f, "First"}, {0.1f, "Second"}}});
    ctrl->states.push_back({"b", 1.f, false, {}, {}});
    eng::World w;
    auto* go = w.CreateObject("obj");
    auto* log = go->AddComponent<HandlerLog>();
    log->Listen("Second");
    auto* anim = go->AddComponent<eng::Animator>();
    log->RegisterHandler("First", [anim] { anim->Play("b"); });
    anim->controller = ctrl;
    Frames(w, 60);
    EXPECT_EQ(anim->CurrentState(), "b");
    EXPECT_TRUE(log->frames.empty());
}

// ---------------------------------------------------------------- skeleton

struct Kitten {
    eng::World w;
    eng::GameObject* go = w.CreateObject("kitten");
    eng::SkeletonAnim* anim = go->AddComponent<eng::SkeletonAnim>();
    std::vector<std::string> log;

    explicit Kitten(std::shared_ptr<const eng::SkeletonData> data) {
        anim->skeleton = std::move(data);
        anim->onEvent = [this](eng::TrackEntry& e, const std::string& name) {
            Note(e.animation + ":" + name);
        };
        anim->onComplete = [this](eng::TrackEntry& e) { Note(e.animation + ":complete"); };
    }
    void Note(const std::string& what) { log.push_back(std::to_string(w.time.frameCount) + " " + what); }
};

TEST_F(AnimTest, QueuedAnimationsFollowInOrderWithTheirCompletions) {
    // pop (0.5 s, "burst" at 0.2) then idle (1 s loop, "breathe" at 0.5).
    Kitten k(ExampleSkeleton());
    eng::TrackEntry* pop = k.anim->SetAnimation(0, "pop", false);
    ASSERT_TRUE(pop);
    pop->onComplete = [&k](eng::TrackEntry&) { k.Note("entry pop:complete"); };
    ASSERT_TRUE(k.anim->AddAnimation(0, "idle", true, 0));
    Frames(k.w, 300);
    EXPECT_EQ(k.log, (std::vector<std::string>{"24 pop:burst", "60 entry pop:complete", "60 pop:complete",
                                               "120 idle:breathe", "180 idle:complete", "240 idle:breathe",
                                               "300 idle:complete"}));

    // A looping entry finishes its pass in progress, keeps looping through the delay, then makes way.
    Kitten q(ExampleSkeleton());
    q.anim->SetAnimation(0, "idle", true);
    Frames(q.w, 48);
    eng::TrackEntry* next = q.anim->AddAnimation(0, "pop", false, 0.25f);
    ASSERT_TRUE(next);
    EXPECT_FLOAT_EQ(next->delay, 0.25f);
    Frames(q.w, 252);
    EXPECT_EQ(q.log, (std::vector<std::string>{"60 idle:breathe", "120 idle:complete", "174 pop:burst",
                                               "210 pop:complete"}));
    // The finished entry holds its last pose: faded out.
    ASSERT_TRUE(q.anim->GetCurrent(0));
    EXPECT_EQ(q.anim->GetCurrent(0)->animation, "pop");
    EXPECT_FLOAT_EQ(q.anim->renderer()->color.a, 0.f);

    // A loop with an event at its start: the pass that would begin as the next entry takes over
    // never starts, so its start event does not fire; with a delay the loop goes on and it does.
    auto ticks = std::make_shared<eng::SkeletonData>();
    ticks->name = "ticks";
    ticks->skins = {{"default", "s"}};
    ticks->animations["tick"] = {"tick", 0.25f, {}, {{0.f, "t0"}}};
    ticks->animations["end"] = {"end", 0.1f, {}, {}};
    const struct {
        float delay;
        std::vector<std::string> expected;
    } handovers[] = {
        {0.f, {"1 tick:t0", "30 tick:complete", "42 end:complete"}},
        {0.05f, {"1 tick:t0", "30 tick:complete", "30 tick:t0", "48 end:complete"}},
    };
    for (const auto& h : handovers) {
        Kitten t(ticks);
        t.anim->SetAnimation(0, "tick", true);
        t.anim->AddAnimation(0, "end", false, h.delay);
        Frames(t.w, 60);
        EXPECT_EQ(t.log, h.expected) << "delay " << h.delay;
    }

    // Queued on an empty track, the delay counts from the call.
    Kitten e(ExampleSkeleton());
    e.anim->AddAnimation(0, "pop", false, 0.5f);
    Frames(e.w, 120);
    EXPECT_EQ(e.log, (std::vector<std::string>{"84 pop:burst", "120 pop:complete"}));
}

TEST_F(AnimTest, TimeScaleZeroFreezesTimeEventsAndPose) {
    for (const bool wholeComponent : {true, false}) {
        Kitten k(ExampleSkeleton());
        eng::TrackEntry* idle = k.anim->SetAnimation(0, "idle", true);
        Frames(k.w, 30);
        const eng::GameObject* visual = k.anim->Visual();
        const float y = visual->localPosition.y;
        EXPECT_NEAR(y, 0.04f, 1e-4f);                          // bob at a quarter period
        EXPECT_EQ(k.go->localPosition, (eng::Vec3{0, 0, 0}));  // the object itself is left alone
        if (wholeComponent)
            k.anim->timeScale = 0;
        else
            idle->timeScale = 0;
        Frames(k.w, 240);
        EXPECT_TRUE(k.log.empty()) << k.log.front();
        EXPECT_NEAR(idle->trackTime, 0.25, 1e-4);
        EXPECT_FLOAT_EQ(visual->localPosition.y, y);
        k.anim->timeScale = 1;
        idle->timeScale = 1;
        Frames(k.w, 30);
        EXPECT_EQ(k.log, (std::vector<std::string>{"300 idle:breathe"}))
            << "whole component: " << wholeComponent;
    }
}

TEST_F(AnimTest, SkinsAndBadNamesNeverBreakPlayback) {
    Kitten k(ExampleSkeleton());
    Frames(k.w, 1);
    EXPECT_EQ(k.anim->renderer()->sprite, "kitten_bubble_0");
    k.anim->SetSkin("grey");
    EXPECT_EQ(k.anim->renderer()->sprite, "kitten_bubble_1");
    EXPECT_EQ(k.anim->Skin(), "grey");

    k.anim->SetAnimation(0, "idle", true);
    problems = 0;
    k.anim->SetSkin("purple");
    EXPECT_EQ(k.anim->SetAnimation(0, "dance", false), nullptr);
    EXPECT_EQ(k.anim->AddAnimation(0, "dance", false, 0), nullptr);
    EXPECT_EQ(k.anim->SetAnimation(-1, "idle", false), nullptr);
    EXPECT_EQ(problems, 4);
    EXPECT_EQ(k.anim->renderer()->sprite, "kitten_bubble_1");
    ASSERT_TRUE(k.anim->GetCurrent(0));
    EXPECT_EQ(k.anim->GetCurrent(0)->animation, "idle");

    // Without data at all, calls are logged and ignored.
    eng::World w;
    auto* bare = w.CreateObject("bare")->AddComponent<eng::SkeletonAnim>();
    EXPECT_EQ(bare->SetAnimation(0, "idle", true), nullptr);
    Frames(w, 2);
}

TEST_F(AnimTest, ClearedTracksFireNothingMoreAndDropTheirPose) {
    Kitten k(ExampleSkeleton());
    k.anim->SetAnimation(0, "idle", true);
    k.anim->AddAnimation(0, "pop", false, 0);
    Frames(k.w, 30);
    k.anim->ClearTrack(0);
    Frames(k.w, 240);
    EXPECT_TRUE(k.log.empty()) << k.log.front();
    EXPECT_EQ(k.anim->GetCurrent(0), nullptr);
    EXPECT_FLOAT_EQ(k.anim->Visual()->localPosition.y, 0.f);

    // Cleared from inside its own event: neither the event due at the same moment nor the
    // completion follows, the other track stops too, and nothing dangles.
    auto twin = std::make_shared<eng::SkeletonData>(*ExampleSkeleton());
    twin->animations["twin"] = {"twin", 0.5f, {}, {{0.2f, "a"}, {0.2f, "b"}}};
    Kitten c(twin);
    c.anim->onEvent = [&c](eng::TrackEntry& e, const std::string& name) {
        c.Note(e.animation + ":" + name);
        c.anim->ClearTracks();
    };
    c.anim->SetAnimation(0, "twin", false);
    c.anim->SetAnimation(1, "idle", true);
    Frames(c.w, 120);
    EXPECT_EQ(c.log, (std::vector<std::string>{"24 twin:a"}));
}

TEST(SkeletonMotionTest, MotionsShapeThePoseInsideTheirWindows) {
    eng::SkeletonAnimation a;
    a.duration = 1;
    using T = eng::MotionType;
    const struct {
        eng::Motion m;
        float t;
        eng::MotionPose expected;
    } cases[] = {
        {{T::Bob, 0.1f, 2, 0, -1}, 0.125f, {{0, 0.1f}, {1, 1}, 0, 1}},
        {{T::Squash, 0.2f, 1, 0, -1}, 0.25f, {{0, 0}, {1.2f, 0.8f}, 0, 1}},
        {{T::Pop, 0.5f, 1, 0.2f, 0.6f}, 0.4f, {{0, 0}, {1.5f, 1.5f}, 0, 1}},
        {{T::Pop, 0.5f, 1, 0.2f, 0.6f}, 0.8f, {{0, 0}, {1, 1}, 0, 1}},  // outside: untouched
        {{T::Spin, 0, 0.5f, 0, -1}, 0.5f, {{0, 0}, {1, 1}, 90, 1}},
        {{T::Blink, 1, 2, 0, -1}, 0.3f, {{0, 0}, {1, 1}, 0, 0}},
        {{T::Blink, 1, 2, 0, -1}, 0.1f, {{0, 0}, {1, 1}, 0, 1}},
        {{T::Fade, 1, 1, 0.5f, -1}, 0.75f, {{0, 0}, {1, 1}, 0, 0.5f}},
        {{T::Fade, 1, 1, 0.5f, 0.75f}, 0.9f, {{0, 0}, {1, 1}, 0, 0}},  // holds after its window
        {{T::Fade, -1, 1, 0.5f, -1}, 0.2f, {{0, 0}, {1, 1}, 0, 0}},    // fade in: holds before
        {{T::Shake, 0.2f, 1, 0, -1}, 1.f, {{0, 0}, {1, 1}, 0, 1}},     // died out at the end
    };
    for (const auto& c : cases) {
        a.motions = {c.m};
        const eng::MotionPose p = eng::SampleSkeletonAnimation(a, c.t);
        const std::string at =
            "type " + std::to_string(static_cast<int>(c.m.type)) + " t=" + std::to_string(c.t);
        EXPECT_NEAR(p.offset.x, c.expected.offset.x, 1e-4f) << at;
        EXPECT_NEAR(p.offset.y, c.expected.offset.y, 1e-4f) << at;
        EXPECT_NEAR(p.scale.x, c.expected.scale.x, 1e-4f) << at;
        EXPECT_NEAR(p.scale.y, c.expected.scale.y, 1e-4f) << at;
        EXPECT_NEAR(p.rotation, c.expected.rotation, 1e-3f) << at;
        EXPECT_NEAR(p.alpha, c.expected.alpha, 1e-4f) << at;
    }
}

}  // namespace
