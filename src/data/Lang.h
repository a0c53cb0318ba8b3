// The eight interface languages, how a platform language code picks one, and the built-in texts by key.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

/// Interface languages; every language without texts of its own plays in English.
enum class Lang : uint8_t { Eng, Jp, TayBaNha, BoDaoNha, China, German, Arab, Korean };

inline constexpr size_t kLangCount = 8;
inline constexpr std::array<Lang, kLangCount> kAllLangs = {
    Lang::Eng, Lang::Jp, Lang::TayBaNha, Lang::BoDaoNha, Lang::China, Lang::German, Lang::Arab, Lang::Korean};

// The tags and the built-in texts are plain data (data/Lang.cpp), so every folder from data/ up may use
// them; the play scene's LoadLanguage starts from these texts.

/// The language's tag as it appears in field names and in strings.json ("Eng", "Jp", "TayBaNha" ...).
std::string LangTag(Lang lang);
/// The language of a tag (exact, case-sensitive), nullopt for anything else.
std::optional<Lang> LangFromTag(const std::string& tag);

/// The language for a platform language code such as "ja", "pt_BR", "es-419", "zh-Hant-HK" or
/// "de_DE.UTF-8". Only the primary subtag counts (case-insensitive), so every Chinese locale,
/// simplified or traditional, gets the Chinese texts. Unknown, empty or malformed codes get English.
Lang DeviceLang(const std::string& platformCode);

/// Every text key: the six tip captions, the six interface texts, then the captions of the
/// localised pictures ("AreYouSure", "Exit", "IfYouLikeThisGame", "Rate", "LoadingTip") and of the
/// menu's loading panel ("Classic", "Challenge", "Loading").
const std::vector<std::string>& LocalizedKeys();

/// Built-in text of `key` in `lang`; empty for an unknown key. Texts read from strings.json or set
/// by a scene live on the scene's LoadLanguage (LoadLanguage::Get), not here.
std::string Localized(Lang lang, const std::string& key);

}  // namespace game
