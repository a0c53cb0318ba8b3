// Settings of the services read from assets/data/services.json: analytics identity, the remote source, music.
#pragma once
#include <string>

#include "data/Lang.h"
#include "engine/Json.h"

namespace game {

struct ServicesSettings {
    /// Analytics user id and the sign-up-method user property.
    std::string userId = "uber_user_510";
    std::string signUpMethod = "Google";
    /// Data-folder file the analytics events are appended to.
    std::string analyticsFile = "analytics.jsonl";
    /// Where analytics events would also be posted; empty = nowhere.
    std::string analyticsCollector;
    /// The online boards' server ("http://127.0.0.1:8787"); empty = the local boards only.
    std::string onlineBoards;
    /// The browser build's online boards: a path on the page's own origin ("/"), which the host forwards
    /// to blockwise-server; empty = the local boards only. A page never talks to another origin.
    std::string onlineBoardsWeb;
    /// Remote settings source: an http(s) address, an absolute path, or a path under the assets folder.
    std::string remoteSettingsSource = "data/remote_settings.json";
    long remoteSettingsTimeoutMs = 8000;
    /// Push messaging topic.
    std::string pushTopic = "TestTopic";
    /// The music player's clip, and whether it loops and starts with the audio manager.
    std::string musicClip = "music";
    bool musicLoop = true;
    bool musicPlayOnStart = true;
    /// Running inside an editing preview (no ads).
    bool editor = false;
    /// The privacy notice the home panel opens: a page under the assets folder (shipped with the game)
    /// or an http(s) address.
    std::string privacyNotice = "privacy/privacy.html";

    /// Reads the file; a missing or broken file is logged and gives the defaults, as do missing fields.
    static ServicesSettings Load(const std::string& path);
};
BW_JSON_RECORD(ServicesSettings, userId, signUpMethod, analyticsFile, analyticsCollector, onlineBoards,
               onlineBoardsWeb, remoteSettingsSource, remoteSettingsTimeoutMs, pushTopic, musicClip,
               musicLoop, musicPlayOnStart, editor, privacyNotice)

/// The address that opens the privacy notice `notice` (ServicesSettings::privacyNotice) at the part in
/// `lang`: an http(s) address as it is; a page under the assets folder as a file address (in the
/// browser, relative to the game's page, where it is copied). Anything else (another scheme, a
/// path out of the assets folder) gives the shipped notice instead.
std::string PrivacyNoticeAddress(const std::string& notice, Lang lang);

/// The browser build's address of the online boards: `path` (ServicesSettings::onlineBoardsWeb, such as
/// "/" or "/boards") on the page's `origin` ("https://example.org"), without a trailing "/". Empty when
/// either is empty or `path` could leave the origin (not one leading "/", a "//", a backslash, a space,
/// a control character, a query or a fragment).
std::string SameOriginBoardsAddress(const std::string& path, const std::string& origin);

}  // namespace game
