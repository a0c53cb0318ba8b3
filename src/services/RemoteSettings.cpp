// Fetching the remote settings document from a web address or a file, and reading values with defaults.
#include "services/RemoteSettings.h"

#include <cstdio>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/WebClient.h"
#include "engine/World.h"

namespace game {
namespace {
bool IsWebAddress(const std::string& s) { return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0; }
}  // namespace

void RemoteSettings::Start() {
    eng::Log::Info("Fetching data...");
    FetchAsync();
}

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
        std::weak_ptr<int> alive = alive_;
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
    const auto text = eng::ReadFile(source);
    if (!text) {
        eng::Log::Warning("remote settings: cannot read " + source);
        StartCoroutine(AnswerNextFrame({}));
        return;
    }
    // Answered a frame later, like a web answer, so readers see the same order either way.
    StartCoroutine(AnswerNextFrame(ReadDocument(*text, source)));
}

RemoteSettings::FetchAnswer RemoteSettings::ReadDocument(const std::string& text, const std::string& where) {
    FetchAnswer a;
    try {
        const eng::Json doc = eng::Json::parse(text);
        if (!doc.is_object()) {
            eng::Log::Warning("remote settings: " + where + " is not a JSON object; the defaults stay");
            return a;
        }
        a.values = eng::Json::object();
        for (auto& [key, value] : doc.items())
            if (!key.empty() && key[0] != '_') a.values[key] = value;
        a.task = TaskState::Completed;
        a.status = FetchStatus::Success;
    } catch (const std::exception& e) {
        eng::Log::Warning("remote settings: " + where + " is not valid JSON (" + e.what() + "); the defaults stay");
    }
    return a;
}

eng::Routine RemoteSettings::AnswerNextFrame(FetchAnswer answer) {
    co_await eng::NextFrame{};
    HandleAnswer(answer);
}

void RemoteSettings::HandleAnswer(const FetchAnswer& answer) {
    switch (answer.task) {
        case TaskState::Canceled: eng::Log::Info("Fetch canceled."); break;
        case TaskState::Faulted: eng::Log::Info("Fetch encountered an error."); break;
        case TaskState::Completed: eng::Log::Info("Fetch completed successfully!"); break;
    }
    switch (answer.status) {
        case FetchStatus::Success: {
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
        case FetchStatus::Pending: eng::Log::Info("Latest Fetch call still pending."); break;
    }
    IsFetchDone = true;
}

void RemoteSettings::SetDefaults(const eng::Json& defaults) {
    if (!defaults.is_object()) return;
    for (auto& [key, value] : defaults.items()) defaults_[key] = value;
}

RemoteValue RemoteSettings::GetValue(const std::string& key) const {
    if (IsFetchSuccess && fetched_.contains(key)) return {fetched_.at(key), RemoteValue::Source::Remote};
    if (defaults_.contains(key)) return {defaults_.at(key), RemoteValue::Source::Default};
    return {};
}

}  // namespace game
