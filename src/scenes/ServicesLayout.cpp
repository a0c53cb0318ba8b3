// The service objects: "API" (analytics, remote settings, push messaging, ads adapter, facade),
// "AudioManager" with its two players, and "AdsCanvas" with the test-mode level entry.
#include "scenes/ServicesLayout.h"

#include "data/AssetPath.h"
#include "engine/AudioSource.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "services/API.h"
#include "services/AdmobManager.h"
#include "services/Analytics.h"
#include "services/AudioManager.h"
#include "services/HouseAdViews.h"
#include "services/PushMessaging.h"
#include "services/RemoteSettings.h"
#include "services/ServicesSettings.h"

namespace game {
namespace {

// Builds the service objects in order: the ads canvas with its level entry, the "API" object, then
// the "AudioManager" object. BuildServices loads the settings first, copies them into components
// while their object is inactive, and activates that object last. The live-instance check is not
// made here, so a repeated call builds a fresh facade and audio manager, while the level entry is
// built just once with its canvas. ResolveSource passes empty, absolute and http(s) sources
// through unchanged and treats the rest as asset paths.
std::string ResolveSource(const std::string& source) {
    if (source.empty() || source[0] == '/' || source.rfind("http://", 0) == 0 ||
        source.rfind("https://", 0) == 0)
        return source;
    return AssetPath(source);
}

/// Test mode's level entry at the top left of the ads canvas; the facade shows it only in test mode.
eng::GameObject* BuildLevelTestField(eng::World& w, eng::GameObject* canvas, eng::Text*& text) {
    eng::GameObject* field = w.CreateObject("InputField", canvas);
    auto* rt = field->AddComponent<eng::RectTransform>();
    // Anchors and pivot share the top left corner, so the position below is an offset from that
    // corner: 24 right and 240 down, with the field covering x 24 to 444.
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->pivot = {0, 1};
    rt->sizeDelta = {420, 100};
    rt->SetAnchoredPosition({24, -240});
    field->AddComponent<eng::Image>()->color = eng::Color::Hex(0x0d0a26, 0.9f);

    eng::GameObject* t = w.CreateObject("InputFieldText", field);
    auto* trt = t->AddComponent<eng::RectTransform>();
    // Taken about their centres, the text spans x -190 to 10 and the button below spans 20 to 200,
    // which leaves a gap of 10 between them inside the 420-wide field.
    trt->sizeDelta = {200, 80};
    trt->SetAnchoredPosition({-90, 0});
    // Handed back through the reference parameter, so the caller's pointer stays null when this
    // builder is not run.
    text = t->AddComponent<eng::Text>();
    text->fontSize = 44;

    eng::GameObject* btn = w.CreateObject("BtnSetLevelTest", field);
    auto* brt = btn->AddComponent<eng::RectTransform>();
    brt->sizeDelta = {180, 80};
    brt->SetAnchoredPosition({110, 0});
    btn->AddComponent<eng::Image>()->sprite = "btn_pill_blue";
    auto* b = btn->AddComponent<eng::Button>();
    b->handlerName = "SetLevelTest";
    b->AddListener([] {
        // The facade is looked up at each press instead of being captured, because the canvas can
        // be older than the current facade. Without one the press does nothing.
        if (API::Instance) API::Instance->SetLevelTest();
    });
    eng::GameObject* label = w.CreateObject("BtnSetLevelTestText", btn);
    label->AddComponent<eng::RectTransform>()->sizeDelta = {170, 70};
    label->AddComponent<eng::Text>()->text = "Level";
    label->GetComponent<eng::Text>()->fontSize = 34;

    field->SetActive(false);
    return field;
}

}  // namespace

void BuildServices(eng::World& w) {
    const ServicesSettings settings = ServicesSettings::Load(AssetPath("data/services.json"));
    const std::string adsPath = AssetPath("data/ads_settings.json");

    // Ask before EnsureAdsCanvas runs: once it has made the canvas, this test could no longer tell
    // a first build from a reuse.
    const bool canvasExists = w.FindObject(HouseAdViews::kCanvasName, true) != nullptr;
    eng::GameObject* canvas = HouseAdViews::EnsureAdsCanvas(w);
    eng::Text* levelText = nullptr;
    // On a reused canvas both level pointers stay null, and the facade built below receives them
    // as null.
    eng::GameObject* levelField = canvasExists ? nullptr : BuildLevelTestField(w, canvas, levelText);

    // Built hidden so every reference is in place before the components wake up; the parts come before the
    // facade so they are awake when it starts them.
    eng::GameObject* apiGo = w.CreateObject("API");
    apiGo->SetActive(false);
    auto* analytics = apiGo->AddComponent<Analytics>();
    analytics->fileName = settings.analyticsFile;
    analytics->collectorUrl = settings.analyticsCollector;
    auto* remote = apiGo->AddComponent<RemoteSettings>();
    remote->source = ResolveSource(settings.remoteSettingsSource);
    remote->timeoutMs = settings.remoteSettingsTimeoutMs;
    auto* push = apiGo->AddComponent<PushMessaging>();
    push->topic = settings.pushTopic;
    auto* admob = apiGo->AddComponent<AdmobManager>();
    admob->houseSettings = HouseAdSettings::Load(adsPath);
    auto* api = apiGo->AddComponent<API>();
    api->admobManager = admob;
    api->RemoteSettings = remote;
    api->PushMessaging = push;
    api->analytics = analytics;
    api->Data = ApiData::Load(adsPath);
    api->InputField = levelField;
    api->InputFieldText = levelText;
    api->userId = settings.userId;
    api->signUpMethod = settings.signUpMethod;
    api->isEditor = settings.editor;
    // Waking happens here, so a field that a component reads while waking has to be set above this
    // line.
    apiGo->SetActive(true);

    eng::GameObject* audioGo = w.CreateObject("AudioManager");
    audioGo->SetActive(false);
    // Both players are created under the inactive parent, so clip and loop are set before they can
    // start.
    auto* sound = w.CreateObject("AS_SOUND", audioGo)->AddComponent<eng::AudioSource>();
    auto* music = w.CreateObject("AS_MUSIC", audioGo)->AddComponent<eng::AudioSource>();
    music->clip = settings.musicClip;
    music->loop = settings.musicLoop;
    auto* audio = audioGo->AddComponent<AudioManager>();
    audio->AS_SOUND = sound;
    audio->AS_MUSIC = music;
    audio->playMusicOnStart = settings.musicPlayOnStart;
    audioGo->SetActive(true);
}

}  // namespace game
