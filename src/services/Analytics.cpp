// Analytics events: one JSON line each in the data folder, mirrored into the driver's event log, and
// delivered in batches to the collector when one is set.
#include "services/Analytics.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <system_error>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Storage.h"
#include "engine/World.h"

namespace game {

Analytics* Analytics::instance = nullptr;

const char* ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

namespace {
std::string UtcNow() {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

// Eight hex digits that tell this run's events from every other run's. Drawn from the system, not
// from the game's seeded generator, so analytics never shifts a replay.
std::string NewRunId() {
    std::random_device rd;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08x", static_cast<unsigned>(rd()));
    return buf;
}

std::uintmax_t FileBytes(const std::string& path) {
    std::error_code ec;
    const std::uintmax_t n = std::filesystem::file_size(path, ec);
    return ec ? 0 : n;
}

constexpr const char* kContentType = "application/x-ndjson";
}  // namespace

void Analytics::Awake() {
    if (!instance) instance = this;
    runId_ = NewRunId();
}

void Analytics::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Analytics::LogEvent(const std::string& name) {
    if (instance) instance->Record(name, nullptr, nullptr);
}

void Analytics::LogEvent(const std::string& name, const std::string& parameter, int value) {
    LogEvent(name, parameter, static_cast<long long>(value));
}

void Analytics::LogEvent(const std::string& name, const std::string& parameter, long long value) {
    if (!instance) return;
    const eng::Json p = parameter, v = value;
    instance->Record(name, &p, &v);
}

void Analytics::LogEvent(const std::string& name, const std::string& parameter, double value) {
    if (!instance) return;
    const eng::Json p = parameter, v = value;
    instance->Record(name, &p, &v);
}

void Analytics::LogEvent(const std::string& name, const std::string& parameter, const std::string& value) {
    if (!instance) return;
    const eng::Json p = parameter, v = value;
    instance->Record(name, &p, &v);
}

void Analytics::LogEvent(const std::string& name, const std::string& parameter, const char* value) {
    LogEvent(name, parameter, std::string(value ? value : ""));
}

void Analytics::SetAnalyticsCollectionEnabled(bool on) {
    if (instance) instance->collectionEnabled_ = on;
}

void Analytics::SetUserProperty(const std::string& name, const std::string& value) {
    if (instance) instance->userProperties_[name] = value;
}

void Analytics::SetUserId(const std::string& id) {
    if (instance) instance->userId_ = id;
}

void Analytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    StartCoroutine(AnswerDependencies(std::move(done)));
}

eng::Routine Analytics::AnswerDependencies(std::function<void(DependencyStatus)> done) {
    // Answered a frame later, as a real service answers from its own thread.
    co_await eng::NextFrame{};
    if (done) done(DependencyStatus::Available);
}

void Analytics::Record(const std::string& name, const eng::Json* parameter, const eng::Json* value) {
    if (!collectionEnabled_) return;
    eng::Json mirror = eng::Json::object();
    mirror["name"] = name;
    if (parameter) mirror["param"] = *parameter;
    if (value) mirror["value"] = *value;
    world().events.Add("analytics", mirror);

    eng::Json line = eng::Json::object();
    line["ts"] = UtcNow();
    line["id"] = runId_ + "-" + std::to_string(nextEvent_++);
    line["user_id"] = userId_;
    if (!userProperties_.empty()) line["user_properties"] = userProperties_;
    for (auto& [k, v] : mirror.items()) line[k] = v;

    const eng::DataFolder* folder = world().dataFolder();
    const auto path = folder ? folder->Resolve(fileName) : std::nullopt;
    if (!path) {
        if (!warnedNoFolder_)
            eng::Log::Warning("analytics: no data folder for " + fileName + "; events are not kept");
        warnedNoFolder_ = true;
    } else {
        const std::string text = line.dump() + '\n';
        std::ofstream out(*path, std::ios::app | std::ios::binary);
        out << text;
        out.flush();
        if (!out) {
            if (!warnedNoFolder_) eng::Log::Warning("analytics: cannot append to " + *path);
            warnedNoFolder_ = true;
        }
        // Whatever happened, the file's size on disk is the truth the next post reads from.
        fileBytes_ = FileBytes(*path);
        if (fileBytes_ > maxFileBytes) Trim();
    }
}

void Analytics::Trim() {
    if (posting_) return;
    const eng::DataFolder* folder = world().dataFolder();
    const auto path = folder ? folder->Resolve(fileName) : std::nullopt;
    if (!path) return;
    const bool collector = !collectorUrl.empty();
    if (collector && !sentLoaded_) LoadSentMark();
    const std::uintmax_t size = FileBytes(*path);
    // Without a collector nothing is ever delivered; the file is only capped.
    const std::uintmax_t delivered = collector ? std::min(sent_, size) : 0;
    if (delivered == 0 && size <= maxFileBytes) {
        fileBytes_ = size;
        return;
    }
    std::string rest;
    if (delivered < size) {
        std::ifstream in(*path, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(delivered));
        rest.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    int dropped = 0;
    if (rest.size() > maxFileBytes) {
        // Whole lines only, the oldest first, down to three quarters of the cap.
        const std::size_t keep = static_cast<std::size_t>(maxFileBytes / 4 * 3);
        std::size_t cut = rest.size() - keep;
        const std::size_t nl = rest.find('\n', cut == 0 ? 0 : cut - 1);
        cut = nl == std::string::npos ? rest.size() : nl + 1;
        dropped =
            static_cast<int>(std::count(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(cut), '\n'));
        rest.erase(0, cut);
    }
    // The mark goes first: a crash between the two then sends some events again, never loses any.
    if (collector) {
        sent_ = 0;
        SaveSentMark();
    }
    if (!eng::WriteFileAtomic(*path, rest)) {
        eng::Log::Warning("analytics: cannot rewrite " + *path);
        fileBytes_ = FileBytes(*path);
        return;
    }
    fileBytes_ = rest.size();
    if (dropped > 0)
        eng::Log::Warning("analytics: " + std::to_string(dropped) +
                          " event(s) never delivered were dropped, " + "the oldest first, to keep " +
                          fileName + " under " + std::to_string(maxFileBytes) + " bytes");
}

void Analytics::LoadSentMark() {
    sentLoaded_ = true;
    const eng::DataFolder* folder = world().dataFolder();
    const auto path = folder ? folder->Resolve(fileName) : std::nullopt;
    fileBytes_ = path ? FileBytes(*path) : 0;
    sent_ = 0;
    if (!folder) return;
    const auto text = folder->Read(sentFileName);
    if (!text) return;
    // "<sent>" or "<sent> <end of a post in flight>". Anything else, or a mark past the end of a file
    // that was replaced, starts over from the beginning rather than skipping events never sent.
    std::istringstream in(*text);
    std::uintmax_t sent = 0, inFlight = 0;
    std::string rest;
    const bool ok = static_cast<bool>(in >> sent) && (!(in >> inFlight) || inFlight >= sent) &&
                    !(in >> rest) && sent <= fileBytes_ && inFlight <= fileBytes_;
    if (!ok) {
        eng::Log::Warning("analytics: " + sentFileName + " does not fit " + fileName +
                          "; every kept event will be sent again");
        return;
    }
    sent_ = sent;
    if (inFlight > sent) {
        // The last run ended while a post was out: it may have arrived. Never sending an event twice
        // wins over sending it at all.
        eng::Log::Warning("analytics: the last run ended during a post; its events are not sent again");
        sent_ = inFlight;
        SaveSentMark();
    }
}

void Analytics::SaveSentMark(std::uintmax_t inFlightEnd) {
    const eng::DataFolder* folder = world().dataFolder();
    if (!folder) return;
    const auto path = folder->Resolve(sentFileName);
    if (!path) return;
    // Written beside and renamed over, so a crash leaves the old mark or the new one, never half a number.
    const std::string temp = *path + ".tmp";
    std::string text = std::to_string(sent_);
    if (inFlightEnd > sent_) text += " " + std::to_string(inFlightEnd);
    if (!eng::WriteFile(temp, text + "\n")) {
        eng::Log::Warning("analytics: cannot write " + temp);
        return;
    }
    std::error_code ec;
    std::filesystem::rename(temp, *path, ec);
    if (ec) eng::Log::Warning("analytics: cannot replace " + *path + ": " + ec.message());
}

void Analytics::Update() {
    if (!trimmedAtStart_) {
        trimmedAtStart_ = true;
        Trim();
    }
    if (collectorUrl.empty()) return;
    if (!sentLoaded_) LoadSentMark();
    if (web_) web_->Poll();
    if (posting_ || sent_ >= fileBytes_) return;
    if (std::chrono::steady_clock::now() < nextPostAt_) return;
    StartPost();
}

void Analytics::StartPost() {
    const eng::DataFolder* folder = world().dataFolder();
    const auto path = folder ? folder->Resolve(fileName) : std::nullopt;
    if (!path) return;
    std::ifstream in(*path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(sent_));
    std::string chunk(std::max<std::size_t>(batchBytes, 1), '\0');
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    chunk.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));

    std::size_t take = chunk.rfind('\n');
    if (take == std::string::npos) {
        // No whole line yet. A line longer than a whole batch is no event of ours: step over it.
        if (chunk.size() < batchBytes) return;
        std::uintmax_t skip = sent_ + chunk.size();
        char c = 0;
        while (in.get(c) && c != '\n') ++skip;
        if (!in) return;  // the long line has no end yet
        eng::Log::Warning("analytics: skipped an event line of over " + std::to_string(batchBytes) +
                          " bytes");
        sent_ = skip + 1;
        SaveSentMark();
        return;
    }
    ++take;  // keep the newline

    std::string body;
    int events = 0, broken = 0;
    std::size_t start = 0;
    while (start < take) {
        const std::size_t end = chunk.find('\n', start);
        const std::string_view lineView(chunk.data() + start, end - start);
        start = end + 1;
        if (lineView.empty()) continue;
        const eng::Json parsed = eng::Json::parse(lineView, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) {
            ++broken;  // a line torn by a crash mid-write: nothing a collector could use
            continue;
        }
        body.append(lineView);
        body += '\n';
        ++events;
    }
    if (broken > 0)
        eng::Log::Warning("analytics: skipped " + std::to_string(broken) + " unreadable event line(s)");
    const std::uintmax_t end = sent_ + take;
    if (events == 0) {
        sent_ = end;
        SaveSentMark();
        return;
    }

    if (!web_) web_ = std::make_unique<eng::WebClient>();
    eng::WebRequestOptions opt;
    opt.connectTimeoutMs = 3000;
    opt.totalTimeoutMs = 10000;
    opt.maxBytes = 64 * 1024;  // the answer is not read; a collector has no reason to say much
    posting_ = true;
    SaveSentMark(end);  // noted before it leaves, so a run that dies now never sends it twice
    web_->Post(
        collectorUrl, std::move(body), kContentType,
        [this, end, events](const eng::WebResult& r) { OnPosted(r.ok, r.error, end, events); }, opt);
}

void Analytics::OnPosted(bool ok, const std::string& error, std::uintmax_t end, int events) {
    posting_ = false;
    const auto now = std::chrono::steady_clock::now();
    if (ok) {
        sent_ = std::max(sent_, end);
        SaveSentMark();
        // Everything the file holds has arrived: it starts again from nothing.
        if (sent_ >= fileBytes_) Trim();
        if (failures_ > 0)
            eng::Log::Info("analytics: the collector at " + collectorUrl + " accepts events again");
        failures_ = 0;
        // More waiting (a backlog from earlier runs) goes out on the next frame; otherwise wait.
        nextPostAt_ = sent_ < fileBytes_
                          ? now
                          : now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                      std::chrono::duration<double>(postIntervalSeconds));
        return;
    }
    SaveSentMark();  // not in flight any more: still to send
    if (failures_ == 0)
        eng::Log::Warning("analytics: could not post " + std::to_string(events) + " event(s) to " +
                          collectorUrl + " (" + error + "); they stay in " + fileName + " for a later try");
    ++failures_;
    const double wait =
        std::min(retryMaxSeconds, postIntervalSeconds * std::pow(2.0, std::min(failures_ - 1, 16)));
    nextPostAt_ = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(wait));
}

}  // namespace game
