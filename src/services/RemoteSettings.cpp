// Fetching the remote settings document from a web address or a file, and reading values with defaults.
#include "services/RemoteSettings.h"

#include <cstdio>
#include <filesystem>
#include <optional>

#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/WebClient.h"
#include "engine/World.h"

namespace game {
namespace {
bool IsWebAddress(const std::string& s) {
    return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0;
}
}  // namespace

void RemoteSettings::Start() {
    eng::Log::Info("Fetching data...");
    FetchAsync();
}

// Picks the source by its form and hands each outcome to HandleAnswer. Failures found before a
// request is sent go through AnswerNextFrame with an empty answer, so they too arrive a frame
// later rather than inside Start.
void RemoteSettings::FetchAsync() {
    // Nothing is cached between fetches: every start asks the source again.
    if (source.empty()) {
        eng::Log::Warning("remote settings: no source is set");
        StartCoroutine(AnswerNextFrame({}));
        return;
    }
    if (IsWebAddress(source)) {
        eng::WebClient* web = world().web();
        if (!web) {
            eng::Log::Warning("remote settings: no web client to fetch " + source);
            StartCoroutine(AnswerNextFrame({}));
            return;
        }
        eng::WebRequestOptions opt;
        opt.totalTimeoutMs = timeoutMs;
        opt.maxBytes = kMaxDocumentBytes;
        // The callback may run after this component is destroyed, so it carries a weak reference
        // and tests it before touching `this`. A shared_ptr here would keep the count up and
        // defeat the test.
        std::weak_ptr<int> alive = alive_;
        // `source` is a public field that can change while the request is under way; the copy
        // keeps the log naming the address really asked.
        const std::string where = source;
        web->Get(
            source,
            [this, alive, where](const eng::WebResult& r) {
                if (alive.expired()) return;
                if (!r.ok) {
                    eng::Log::Warning("remote settings: fetching " + where + " failed: " + r.error);
                    HandleAnswer({});
                    return;
                }
                HandleAnswer(ReadDocument(r.body, where));
            },
            opt);
        return;
    }
    // The size is checked before the file is loaded. With the error_code overload a missing file
    // does not throw: `ec` is set, the test is skipped, and the failed read below reports it.
    std::error_code ec;
    if (const auto size = std::filesystem::file_size(source, ec); !ec && size > kMaxDocumentBytes) {
        eng::Log::Warning("remote settings: " + source + " is larger than " +
                          std::to_string(kMaxDocumentBytes) + " bytes; the defaults stay");
        StartCoroutine(AnswerNextFrame({}));
        return;
    }
    const auto text = eng::ReadFile(source);
    if (!text) {
        eng::Log::Warning("remote settings: cannot read " + source);
        StartCoroutine(AnswerNextFrame({}));
        return;
    }
    // Answered a frame later, like a web answer, so readers see the same order either way.
    StartCoroutine(AnswerNextFrame(ReadDocument(*text, source)));
}

// A new FetchAnswer starts as Faulted and Failure, so each early return already is a failure.
// Exactly 65536 bytes still pass; 65537 do not.
RemoteSettings::FetchAnswer RemoteSettings::ReadDocument(const std::string& text, const std::string& where) {
    FetchAnswer a;
    if (text.size() > kMaxDocumentBytes) {
        eng::Log::Warning("remote settings: " + where + " is larger than " +
                          std::to_string(kMaxDocumentBytes) + " bytes; the defaults stay");
        return a;
    }
    std::string error;
    std::optional<eng::Json> doc = eng::ParseJson(text, &error);
    if (!doc) {
        eng::Log::Warning("remote settings: " + where + " is not valid JSON (" + error +
                          "); the defaults stay");
        return a;
    }
    // Valid JSON such as [1, 2] stops here, because GetValue looks settings up by key.
    if (!doc->is_object()) {
        eng::Log::Warning("remote settings: " + where + " is not a JSON object; the defaults stay");
        return a;
    }
    a.values = std::move(*doc);
    a.task = TaskState::Completed;
    a.status = FetchStatus::Success;
    return a;
}

// The answer is taken by value so that it lives in the coroutine across the suspension; a
// reference to the caller's temporary would dangle by the next frame.
eng::Routine RemoteSettings::AnswerNextFrame(FetchAnswer answer) {
    co_await eng::NextFrame{};
    HandleAnswer(answer);
}

// The first switch only logs; the second decides what is stored. A default answer therefore logs
// two lines, the error and then the unknown reason, and leaves earlier values untouched.
void RemoteSettings::HandleAnswer(const FetchAnswer& answer) {
    switch (answer.task) {
        case TaskState::Canceled:
            eng::Log::Info("Fetch canceled.");
            break;
        case TaskState::Faulted:
            eng::Log::Info("Fetch encountered an error.");
            break;
        case TaskState::Completed:
            eng::Log::Info("Fetch completed successfully!");
            break;
    }
    switch (answer.status) {
        case FetchStatus::Success: {
            // Replaces the whole document, so keys from an earlier fetch do not linger.
            fetched_ = answer.values;
            IsFetchSuccess = true;
            // The clock of this run (not the wall clock) keeps replays identical.
            char when[48];
            std::snprintf(when, sizeof when, "%.3f s after start", world().time.realtimeSinceStartup);
            eng::Log::Info(std::string("Remote data loaded and ready (last fetch time ") + when + ").");
            break;
        }
        case FetchStatus::Failure:
            if (answer.reason == FailureReason::Throttled)
                eng::Log::Warning("Fetch throttled until " + answer.throttledUntil);
            else
                eng::Log::Warning("Fetch failed for unknown reason");
            break;
        case FetchStatus::Pending:
            eng::Log::Info("Latest Fetch call still pending.");
            break;
    }
    // Set last, so whoever sees it true finds the values and IsFetchSuccess already settled.
    IsFetchDone = true;
}

// Merges key by key: a later call overwrites the keys it repeats and keeps the others.
void RemoteSettings::SetDefaults(const eng::Json& defaults) {
    if (!defaults.is_object()) return;
    for (auto& [key, value] : defaults.items()) defaults_[key] = value;
}

// With fetched {"a": 3} and defaults {"a": 1, "b": 5}, "a" gives 3 as Remote and "b" gives 5 as
// Default. A fetched null still hides the default, since only the key's presence is tested.
RemoteValue RemoteSettings::GetValue(const std::string& key) const {
    const bool note = !key.empty() && key[0] == '_';
    if (IsFetchSuccess && !note && fetched_.contains(key))
        return {fetched_.at(key), RemoteValue::Source::Remote};
    if (defaults_.contains(key)) return {defaults_.at(key), RemoteValue::Source::Default};
    return {};
}

}  // namespace game
