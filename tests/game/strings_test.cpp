// Localised strings: language choice from platform codes, the catalogue and its font coverage,
// writing texts into the play scene, and the strings file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/Lang.h"
#include "data/Words.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/SpriteCatalog.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "platform/headless/HeadlessDevice.h"
#include "platform/sdl/FontSet.h"
#include "scenes/Scenes.h"
#include "screens/LoadLanguage.h"

namespace fs = std::filesystem;

namespace {

using game::kAllLangs;
using game::Lang;
using game::LoadLanguage;

// Diverts the global log into memory for the life of the object. The sink holds this pointer, so
// the object must not be copied or moved while active. Only one may live at a time, since
// destroying any of them removes whatever sink is installed.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        eng::Log::SetEcho(false);
        eng::Log::SetSink([this](eng::LogLevel, const std::string& m) { lines.push_back(m); });
    }
    ~LogCapture() {
        // The sink is removed before the vector is destroyed, so no later message is written into
        // freed memory.
        eng::Log::SetSink({});
        eng::Log::SetEcho(true);
    }
    // Counts matching lines, not occurrences: a line that holds the needle twice still adds one.
    size_t Count(const std::string& needle) const {
        size_t n = 0;
        for (const std::string& l : lines) n += l.find(needle) != std::string::npos;
        return n;
    }
};

// The process id keeps parallel runs apart, but tests within one process share the directory. File
// names must therefore differ between tests, and nothing may create absent.json, which one test
// needs to be missing.
fs::path TempDir() {
    const fs::path dir = fs::temp_directory_path() / ("bw_strings_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

// Stands in for the tips panel: only its caption fields matter here.
struct TipsFields {
    // The dash tells a field that was never written from one that received a blank text. The
    // member names matter, because WireTips is handed this local type and finds the captions by
    // name.
    std::string Tips1 = "-", Tips2 = "-", Tips3 = "-", Tips4 = "-", Tips6 = "-", Tips17 = "-";
};

// Paired by index with the array of field pointers in the device language test, so both must keep
// the same order.
const char* const kTipKeys[] = {"Tips1", "Tips2", "Tips3", "Tips4", "Tips6", "Tips17"};

// The part before the first separator decides, in any letter case, and it must match in full. So
// "JA-jp" is Japanese, while "jav", "kok" and "ja!" fall back to English, as does an empty code.
TEST(DeviceLang, PlatformCodesPickTheLanguage) {
    struct Case {
        const char* code;
        Lang want;
    };
    const Case cases[] = {
        {"ja", Lang::Jp},
        {"ja_JP", Lang::Jp},
        {"JA-jp", Lang::Jp},
        {"es", Lang::TayBaNha},
        {"es-419", Lang::TayBaNha},
        {"es_ES.UTF-8", Lang::TayBaNha},
        {"pt", Lang::BoDaoNha},
        {"pt_BR", Lang::BoDaoNha},
        {"pt-PT", Lang::BoDaoNha},
        {"zh", Lang::China},
        {"zh-CN", Lang::China},
        {"zh_TW", Lang::China},
        {"zh-Hant-HK", Lang::China},
        {"zh-Hans", Lang::China},
        {"ZH", Lang::China},
        {"de", Lang::German},
        {"de_DE@euro", Lang::German},
        {"ar-EG", Lang::Arab},
        {"ko_KR", Lang::Korean},
        {"en", Lang::Eng},
        {"en-US", Lang::Eng},
        {"fr", Lang::Eng},
        {"fr_CA", Lang::Eng},
        {"", Lang::Eng},
        {"x", Lang::Eng},
        {"C", Lang::Eng},
        {"-ja", Lang::Eng},
        {"ja!", Lang::Eng},
        {"jv", Lang::Eng},
        {"jav", Lang::Eng},  // Javanese is not Japanese
        {"zhx", Lang::Eng},
        {"kok", Lang::Eng},
        {"deu", Lang::Eng},
    };
    // Compares tags rather than enum values so that a failure prints a readable language.
    for (const Case& c : cases)
        EXPECT_EQ(game::LangTag(game::DeviceLang(c.code)), game::LangTag(c.want))
            << "code \"" << c.code << "\"";

    // Every language must survive the trip to its tag and back. Tags are case-sensitive, unlike
    // device codes: "eng" yields no value.
    for (const Lang lang : kAllLangs) EXPECT_EQ(game::LangFromTag(game::LangTag(lang)), lang);
    EXPECT_FALSE(game::LangFromTag("eng").has_value());
    EXPECT_FALSE(game::LangFromTag("").has_value());
}

// Covers the built-in table only. Five Japanese tips are blank there, and this test requires them
// to stay blank; their wording comes from the shipped file.
TEST(Catalogue, EveryKeyHasItsTextInEveryLanguage) {
    const std::vector<std::string>& keys = game::LocalizedKeys();
    ASSERT_EQ(keys.size(), 20u);
    for (const Lang lang : kAllLangs)
        for (const std::string& key : keys) {
            // True for each Japanese tip except Tips17, the one tip that has a built-in Japanese
            // text.
            const bool japaneseTip = lang == Lang::Jp && key.rfind("Tips", 0) == 0 && key != "Tips17";
            EXPECT_EQ(game::Localized(lang, key).empty(), japaneseTip) << game::LangTag(lang) << " " << key;
        }
    // An unknown key gives an empty string, not an error, so a misspelt key shows up as a blank
    // label.
    EXPECT_EQ(game::Localized(Lang::Eng, "NoSuchKey"), "");

    // The system's own texts stand as written, odd spelling and spacing included.
    const LoadLanguage l;
    // Reads the members by name, which checks that each one is tied to the right language and key.
    // Their spelling is uneven, with an underscore in some and not in others, so a mix-up is easy
    // to make.
    EXPECT_EQ(l.StrEng_Tips3, "This booster can detroy row and column");
    EXPECT_EQ(l.StrEngLevel, "LEVEL");
    EXPECT_EQ(l.StrJpNoThanks, "いいえ");
    EXPECT_EQ(l.StrJpShowVideoAdsInfo, " 短いビデオを見て、アイテムを受け取りませんか。");
    EXPECT_EQ(l.StrGerman_Level, " Ebene");
    EXPECT_EQ(l.StrGerman_Tips1, "Diese Linie kann man nicht zerstören..");
    EXPECT_EQ(l.StrArab_Tips6, "مر الصف لإنقاذ  القطط  الصغار");
    EXPECT_EQ(l.StrArab_QuestScore, "االنقاط");
    EXPECT_EQ(l.StrBoDaoNha_QuestScore, "pontuação");
    EXPECT_EQ(l.StrChina_Updating, "正在更新。。。");
    EXPECT_EQ(l.StrKorean_Level, " 레벨");
    EXPECT_EQ(l.Get(Lang::Korean, "Level"), l.StrKorean_Level);
    // Picture names are empty by default, and a picture without art leaves the words on its label.
    EXPECT_EQ(l.SprKorean_IfYouLikeThisGame, "");
}

// Entries of the shipped strings file that mend a typo, a wrong word or a line break of the built-in text.
struct Mended {
    // Language and key pick the entry; text is the exact wording expected in the shipped file.
    Lang lang;
    const char* key;
    const char* text;
};
// Every allowed difference between the shipped file and the built-in table. Changing a text in
// strings.json means adding or updating an entry here, or the next test fails.
const Mended kMended[] = {
    {Lang::Eng, "Tips3", "This booster can destroy a row and a column"},
    {Lang::Eng, "Tips4", "This booster can destroy one of the three pieces below"},
    {Lang::Eng, "Tips6", "Destroy lines to save the baby cats"},
    {Lang::Eng, "Tips17", "You can't destroy this block!"},
    {Lang::Jp, "Tips1", "このラインは消せません。"},
    {Lang::Jp, "Tips2", "このブースターは3x3のブロックを壊せます。"},
    {Lang::Jp, "Tips3", "このブースターは横一列と縦一列を壊せます。"},
    {Lang::Jp, "Tips4", "このブースターは下の3つのピースのうち1つを壊せます。"},
    {Lang::Jp, "Tips6", "ラインを消して子ネコを助けよう！"},
    {Lang::Jp, "IfYouLikeThisGame", "このゲームが気に入ったら、\nぜひ評価してください！"},
    {Lang::China, "Tips1", "你不能破坏这一行。"},
    {Lang::China, "Tips2", "这个助推器可以摧毁3x3区域的方块。"},
    {Lang::China, "Tips3", "这个助推器可以摧毁一行和一列。"},
    {Lang::China, "Tips4", "这个助推器可以摧毁\n下面三个方块中的其中一个。"},
    {Lang::China, "Tips6", "消除这一行来拯救小猫。"},
    {Lang::German, "Tips1", "Diese Linie kannst du nicht zerstören."},
    {Lang::German, "Tips6", "Räum die Linie ab, um die Katzenbabys zu retten."},
    {Lang::German, "Tips17", "Diesen Block kannst du nicht zerstören!"},
    {Lang::German, "ShowVideoAdsInfo", "Sieh dir ein kurzes Video an, um diesen Booster zu bekommen."},
    {Lang::German, "Level", " Level"},
    {Lang::German, "NextLevel", "NÄCHSTES LEVEL"},
    {Lang::German, "Updating", "Aktualisierung..."},
    {Lang::German, "NoThanks", "Nein danke"},
    {Lang::Arab, "Tips2", "هذا المعزز يمكنه تدمير مساحة 3x3 من المكعبات"},
    {Lang::Arab, "Tips3", "هذا المعزز يمكنه تدمير صف وعمود"},
    {Lang::Arab, "Tips4", "هذا المعزز يمكنه تدمير قطعة من القطع الثلاث أدناه"},
    {Lang::Arab, "Tips6", "دمّر الصف لإنقاذ القطط الصغيرة"},
    {Lang::Arab, "ShowVideoAdsInfo", "شاهد مقطع فيديو قصيرًا للحصول على هذا المعزز"},
    {Lang::Arab, "NextLevel", "المرحلة التالية"},
    {Lang::Arab, "QuestScore", "النقاط"},
};

// Checks each shipped text one of two ways: a listed entry must equal its mend and differ from the
// built-in text, and an unlisted one must equal the built-in text.
TEST(Catalogue, ShippedStringsFileMatchesTheBuiltInsSaveItsMends) {
    const auto text = eng::ReadFile(game::AssetPath("strings/strings.json"));
    ASSERT_TRUE(text.has_value());
    const eng::Json doc = eng::Json::parse(*text);
    // Equal sizes together with the contains checks below rule out extra languages and keys as
    // well as absent ones.
    ASSERT_EQ(doc.size(), kAllLangs.size());
    for (const Lang lang : kAllLangs) {
        const std::string tag = game::LangTag(lang);
        ASSERT_TRUE(doc.contains(tag)) << tag;
        EXPECT_EQ(doc[tag].size(), game::LocalizedKeys().size()) << tag;
        for (const std::string& key : game::LocalizedKeys()) {
            ASSERT_TRUE(doc[tag].contains(key)) << tag << " " << key;
            // Stays null when the pair is not listed, which selects the comparison with the
            // built-in text.
            const Mended* mend = nullptr;
            for (const Mended& m : kMended)
                if (m.lang == lang && key == m.key) mend = &m;
            const std::string shipped = doc[tag][key].get<std::string>();
            if (mend) {
                EXPECT_EQ(shipped, mend->text) << tag << " " << key;
                // An entry equal to the built-in text no longer mends anything and should leave
                // the table.
                EXPECT_NE(shipped, game::Localized(lang, key)) << tag << " " << key << " mends nothing";
            } else {
                EXPECT_EQ(shipped, game::Localized(lang, key)) << tag << " " << key;
            }
        }
    }
    // The mends themselves: no typo left behind, no tip blank in Japanese.
    for (const Lang lang : kAllLangs)
        for (const std::string& key : game::LocalizedKeys()) {
            // This pass ignores the table of mends, so it also catches a bad word that was copied
            // into both the file and the table, which the first pass would accept.
            const std::string shipped = doc[game::LangTag(lang)][key].get<std::string>();
            EXPECT_EQ(shipped.find("detroy"), std::string::npos) << key;
            EXPECT_EQ(shipped.find("Detroy"), std::string::npos) << key;
            EXPECT_EQ(shipped.find("Ebene"), std::string::npos) << key;
            EXPECT_EQ(shipped.find("الصاروخ"), std::string::npos) << key;
            EXPECT_FALSE(shipped.empty()) << game::LangTag(lang) << " " << key;
        }
}

// Covers what players see from the strings file and from the separate word table, then the clock
// text.
TEST(Catalogue, EveryShippedTextAndWordIsDrawableWithTheGameFonts) {
    plat::FontSet fonts;
    const auto text = eng::ReadFile(game::AssetPath("strings/strings.json"));
    ASSERT_TRUE(text.has_value());
    const eng::Json doc = eng::Json::parse(*text);
    for (const Lang lang : kAllLangs) {
        for (const auto& [key, value] : doc[game::LangTag(lang)].items())
            EXPECT_TRUE(fonts.CanRender(value.get<std::string>())) << game::LangTag(lang) << " " << key;
        // Words are not part of strings.json. They are looked up in code, so blanks have to be
        // checked here as well as glyphs.
        for (const std::string& key : game::WordKeys()) {
            const std::string word = game::Word(lang, key);
            EXPECT_FALSE(word.empty()) << key;
            EXPECT_TRUE(fonts.CanRender(word)) << "missing glyph in " << game::LangTag(lang) << " " << key;
        }
    }
    EXPECT_EQ(game::Word(Lang::Eng, "NoSuchWord"), "");
    struct Clock {
        int seconds;
        const char* shown;
    };
    // Negative time shows as 0:00, seconds are padded to two digits, and minutes do not roll over
    // into hours: 3600 seconds gives 60:00.
    for (const Clock c :
         {Clock{240, "4:00"}, {59, "0:59"}, {9, "0:09"}, {0, "0:00"}, {-3, "0:00"}, {3600, "60:00"}})
        EXPECT_EQ(game::ClockText(c.seconds), c.shown) << c.seconds;
}

// The built-in texts need their glyphs too, because they appear whenever the strings file lacks an
// entry. The blank Japanese tips pass through as well, so CanRender has to accept an empty string.
TEST(Catalogue, EveryTextIsDrawableWithTheGameFonts) {
    plat::FontSet fonts;
    for (const Lang lang : kAllLangs)
        for (const std::string& key : game::LocalizedKeys()) {
            const std::string text = game::Localized(lang, key);
            EXPECT_TRUE(fonts.CanRender(text))
                << "missing glyph in " << game::LangTag(lang) << " " << key << ": \"" << text << "\"";
        }
}

// ---------------------------------------------------------------------------------------------

// A play scene's worth of localised targets, some deliberately left unwired.
struct Scene {
    // The raw pointers below were handed out by this world and must not be used once it is gone.
    std::unique_ptr<eng::World> world;
    LoadLanguage* lang = nullptr;
    TipsFields tips;
    std::vector<eng::Text*> texts;

    // Building a scene does not write any text; the caller must step the world once. That gap lets
    // a test add pictures, labels or art names before the language is applied.
    explicit Scene(const std::string& deviceLanguage, std::unique_ptr<eng::SpriteCatalog> sprites = nullptr) {
        eng::WorldConfig cfg;
        // The sprites go into the configuration, so a catalogue has to be complete before the
        // scene is built.
        cfg.sprites = std::move(sprites);
        world = std::make_unique<eng::World>(std::move(cfg));
        // Set before the first step, when the device language is read. The device needs the
        // world's event queue, so the world has to exist first.
        world->SetDevice(std::make_unique<plat::HeadlessDevice>(world->events, deviceLanguage, "app"));
        eng::GameObject* canvas = world->CreateObject("Canvas");
        canvas->AddComponent<eng::Canvas>();
        // Adding the component wakes it, and waking loads the strings file. A test that wants
        // other assets must set the assets root before making a Scene.
        lang = world->CreateObject("LoadLanguage")->AddComponent<LoadLanguage>();
        lang->WireTips(tips);
        lang->TxtLevel = MakeText(canvas, "TxtLevel");
        lang->TxtLevelOutLine = MakeText(canvas, "TxtLevelOutLine");
        lang->TxtNoThanks = MakeText(canvas, "TxtNoThanks");
        lang->TxtUpdating = MakeText(canvas, "TxtUpdating");
        lang->TxtQuestScore = MakeText(canvas, "TxtQuestScore");
        lang->TxtQuestScoreGoal = MakeText(canvas, "TxtQuestScoreGoal");
        lang->TxtRate = MakeText(canvas, "TxtRate");
        // TxtShowVideoAdsInfo, TxtNextLevel, TxtQuestScoreLose/Win, the other labels and every
        // picture stay null.
    }

    // Each label starts with a marker text, so a test can tell one that was never written. Labels
    // made after construction join the same list.
    eng::Text* MakeText(eng::GameObject* parent, const std::string& name) {
        eng::GameObject* go = world->CreateObject(name, parent);
        go->AddComponent<eng::RectTransform>();
        eng::Text* t = go->AddComponent<eng::Text>();
        t->text = "untouched";
        texts.push_back(t);
        return t;
    }

    eng::Image* MakeImage(const std::string& name, eng::Vec2 size) {
        eng::GameObject* go = world->CreateObject(name, world->FindObject("Canvas"));
        go->AddComponent<eng::RectTransform>()->sizeDelta = size;
        eng::Image* img = go->AddComponent<eng::Image>();
        img->sprite = "placeholder";
        return img;
    }
};

// One step must fill every wired label and tip, while the targets left null must be skipped
// without a crash.
TEST(LoadLanguageStart, WritesTheDeviceLanguageIntoWiredTextsOnly) {
    struct Case {
        const char* device;
        Lang want;
    };
    const Case cases[] = {{"ko_KR", Lang::Korean}, {"zh-Hant-TW", Lang::China}, {"pt_BR", Lang::BoDaoNha},
                          {"ja", Lang::Jp},        {"fr_FR", Lang::Eng},        {"", Lang::Eng}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        // Declared before the scene so that it outlives it and also swallows whatever the world
        // logs while being destroyed.
        LogCapture quiet;
        Scene s(c.device);
        for (eng::Text* t : s.texts) EXPECT_EQ(t->text, "untouched");  // nothing before the first frame
        s.world->Step(1.f / 60);

        EXPECT_EQ(s.lang->language(), c.want);
        EXPECT_EQ(s.lang->TxtLevel->text, game::ShippedText(c.want, "Level"));
        EXPECT_EQ(s.lang->TxtLevelOutLine->text, game::ShippedText(c.want, "Level"));
        EXPECT_EQ(s.lang->TxtNoThanks->text, game::ShippedText(c.want, "NoThanks"));
        EXPECT_EQ(s.lang->TxtUpdating->text, game::ShippedText(c.want, "Updating"));
        EXPECT_EQ(s.lang->TxtQuestScore->text, game::ShippedText(c.want, "QuestScore"));
        EXPECT_EQ(s.lang->TxtQuestScoreGoal->text, game::ShippedText(c.want, "QuestScore"));
        EXPECT_EQ(s.lang->TxtRate->text, game::ShippedText(c.want, "Rate"));
        // Same order as kTipKeys, since the loop below pairs the two by index.
        const std::string* got[] = {&s.tips.Tips1, &s.tips.Tips2, &s.tips.Tips3,
                                    &s.tips.Tips4, &s.tips.Tips6, &s.tips.Tips17};
        for (size_t i = 0; i < 6; ++i)
            EXPECT_EQ(*got[i], game::ShippedText(c.want, kTipKeys[i])) << kTipKeys[i];
    }

    // The wired texts are the shipped strings file's. Spot-check real values, so a table mix-up between
    // languages cannot pass unnoticed.
    LogCapture quiet;
    // The loop above takes its expected values from ShippedText, so a fault there could hide on
    // both sides. These literals do not depend on it.
    Scene korean("ko");
    korean.world->Step(1.f / 60);
    EXPECT_EQ(korean.lang->TxtLevel->text, " 레벨");
    EXPECT_EQ(korean.tips.Tips17, "이 블록을 파괴 할 수 없습니다!");
    Scene japanese("ja_JP");
    japanese.world->Step(1.f / 60);
    EXPECT_EQ(japanese.tips.Tips1, "このラインは消せません。");  // the shipped table fills the blank built-in
    EXPECT_EQ(japanese.lang->TxtQuestScore->text, "得点");
}

// Texts are written on the first frame only, so a label changed later keeps its new value through
// further steps.
TEST(LoadLanguageStart, RunsOnceAndCopesWithoutDeviceOrReferences) {
    LogCapture quiet;
    Scene s("de");
    s.world->Step(1.f / 60);
    EXPECT_EQ(s.lang->TxtLevel->text, " Level");  // the shipped table, mended
    s.lang->TxtLevel->text = "changed later";
    s.world->Step(1.f / 60);
    EXPECT_EQ(s.lang->TxtLevel->text, "changed later");

    // Without a device the language must fall back to English, and null labels and tips must be
    // tolerated.
    eng::World bare;  // no device, nothing wired
    auto* lone = bare.CreateObject("LoadLanguage")->AddComponent<LoadLanguage>();
    bare.Step(1.f / 60);
    EXPECT_EQ(lone->language(), Lang::Eng);
}

// Three pictures cover the three outcomes: art that exists, art that is named but not in the
// catalogue, and no art for the current language. All names are set before the step because they
// are read only then.
TEST(LoadLanguageStart, PicturesTakeTheirArtAtNativeSizeOrKeepTheTextLabel) {
    auto sprites = std::make_unique<eng::SpriteCatalog>();
    // The only sprite known to this world. Its 320 by 96 size is what the Rate picture must take
    // in place of 10 by 10.
    sprites->Add({"rate_ar", "rate_ar.svg", 320, 96});
    LogCapture log;
    Scene s("ar", std::move(sprites));
    s.lang->Rate = s.MakeImage("Rate", {10, 10});
    s.lang->SprArab_Rate = "rate_ar";
    s.lang->Exit = s.MakeImage("Exit", {10, 10});
    s.lang->TxtExit = s.MakeText(s.world->FindObject("Canvas"), "TxtExit");
    s.lang->SprArab_Exit = "exit_ar_not_drawn_yet";
    s.lang->AreYouSure = s.MakeImage("AreYouSure", {10, 10});
    s.lang->TxtAreYouSure = s.MakeText(s.world->FindObject("Canvas"), "TxtAreYouSure");
    s.lang->SprEng_AreYouSure = "english_art_only";  // another language's art must not leak in
    s.world->Step(1.f / 60);

    // Real art: the picture takes it at its native size and the label steps aside.
    EXPECT_EQ(s.lang->Rate->sprite, "rate_ar");
    const eng::Vec2 rateSize = s.lang->Rate->gameObject()->GetComponent<eng::RectTransform>()->sizeDelta;
    EXPECT_FLOAT_EQ(rateSize.x, 320);
    EXPECT_FLOAT_EQ(rateSize.y, 96);
    // The art carries the words itself, so the label is emptied to avoid showing them twice.
    EXPECT_EQ(s.lang->TxtRate->text, "");
    // Art named but missing: logged, picture untouched, the words stay on the label.
    EXPECT_EQ(s.lang->Exit->sprite, "placeholder");
    // The Arabic Exit text has no mend, so the built-in and shipped wording are the same and
    // either can be expected here.
    EXPECT_EQ(s.lang->TxtExit->text, game::Localized(Lang::Arab, "Exit"));
    EXPECT_EQ(log.Count("exit_ar_not_drawn_yet"), 1u);
    // No art for this language: the label carries the text.
    EXPECT_EQ(s.lang->AreYouSure->sprite, "placeholder");
    EXPECT_EQ(s.lang->TxtAreYouSure->text, "هل أنت متأكد؟");
}

// ---------------------------------------------------------------------------------------------

TEST(StringsFile, OverridesBuiltInsAndSkipsWhatItDoesNotKnow) {
    const fs::path file = TempDir() / "override.json";
    ASSERT_TRUE(eng::WriteFile(file.string(), R"({
        "Eng": {"Level": "STAGE", "Rate": "Rate us"},
        "Jp": {"Tips1": "この列は壊せません", "NoSuchKey": "x"},
        "Klingon": {"Level": "x"}
    })"));
    LogCapture log;
    // Created directly rather than added to a world, so it never wakes and still holds the
    // built-in texts when the file is loaded.
    LoadLanguage l;
    EXPECT_TRUE(l.LoadStringsFile(file.string()));
    EXPECT_EQ(l.StrEngLevel, "STAGE");
    EXPECT_EQ(l.Get(Lang::Eng, "Rate"), "Rate us");
    EXPECT_EQ(l.StrJp_Tips1, "この列は壊せません");
    EXPECT_EQ(l.StrJpLevel, "ステージ");  // not in the file: built-in
    EXPECT_EQ(l.StrEngNoThanks, "No thanks");
    // Loading changes this object's members only; the catalogue behind Localized is shared and
    // must stay as it was.
    EXPECT_EQ(game::Localized(Lang::Eng, "Level"), "LEVEL");  // the built-in catalogue is untouched
    EXPECT_EQ(log.Count("NoSuchKey"), 1u);
    EXPECT_EQ(log.Count("Klingon"), 1u);

    // A missing file counts as success and keeps the current texts. It does not reset them to the
    // built-ins, so STAGE survives.
    EXPECT_TRUE(l.LoadStringsFile((TempDir() / "absent.json").string()));
    EXPECT_EQ(l.StrEngLevel, "STAGE");
}

// Loading is all or nothing: the whole file has to be checked before any text is replaced.
TEST(StringsFile, BrokenFileIsLoggedAndChangesNothing) {
    // In the entry with both Jp and Eng, the valid Japanese text comes first. Applying values
    // while reading would leave it behind when the bad English number is reached.
    const char* const broken[] = {
        "",
        "{\"Eng\": {\"Level\": \"STAGE\"",                        // cut short
        "[\"Eng\"]",                                              // not an object of languages
        "{\"Eng\": \"LEVEL\"}",                                   // a language that is not an object of texts
        "{\"Jp\": {\"Level\": \"X\"}, \"Eng\": {\"Level\": 5}}",  // one bad value spoils the whole file
        "{\"Eng\": {\"Level\": \"\xff\xfe\"}}",                   // not UTF-8
    };
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        const fs::path file = TempDir() / "broken.json";
        ASSERT_TRUE(eng::WriteFile(file.string(), text));
        LogCapture log;
        LoadLanguage l;
        EXPECT_FALSE(l.LoadStringsFile(file.string()));
        // One message per failure, and it names the file so the culprit can be found from the log.
        EXPECT_EQ(log.Count(file.string()), 1u);
        // Compares every text in every language, so even a single value applied from a broken file
        // is noticed.
        for (const Lang lang : kAllLangs)
            for (const std::string& key : game::LocalizedKeys())
                EXPECT_EQ(l.Get(lang, key), game::Localized(lang, key)) << game::LangTag(lang) << " " << key;
    }
}

// Shows the order of precedence: a value set by the scene beats the strings file, and the file
// beats the built-in text.
TEST(StringsFile, LoadedOnWakeAndSceneValuesWinOverIt) {
    const fs::path root = TempDir() / "assets";
    fs::create_directories(root / "strings");
    ASSERT_TRUE(eng::WriteFile((root / "strings/strings.json").string(),
                               R"({"Korean": {"Level": "단계", "NoThanks": "아니요"}})"));
    // The assets root is global, so it is saved here and put back at the end. Keep the checks in
    // between non-fatal: a failing ASSERT would return early and leave later tests reading from
    // the temporary directory.
    const std::string savedRoot = game::AssetsRoot();
    game::SetAssetsRoot(root.string());
    {
        LogCapture quiet;
        // Must come after the root is changed, because the strings file is read as the component
        // wakes inside this constructor.
        Scene s("ko");
        s.lang->StrKorean_NoThanks = "scene text";  // the scene builder sets values after waking
        s.world->Step(1.f / 60);
        EXPECT_EQ(s.lang->TxtLevel->text, "단계");
        // The file offers its own text for this key, but the later assignment wins because it is
        // made after waking and before the first frame.
        EXPECT_EQ(s.lang->TxtNoThanks->text, "scene text");
        // This key is not in the file, so the built-in text shows.
        EXPECT_EQ(s.lang->TxtUpdating->text, "업데이트 중...");
    }
    game::SetAssetsRoot(savedRoot);
}

}  // namespace
