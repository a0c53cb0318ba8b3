// Analytics events: one JSON line each in the data folder, mirrored into the driver's event log.
#include "services/Analytics.h"

#include <chrono>
#include <ctime>
#include <fstream>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace game {

Analytics* Analytics::instance = nullptr;

const char* ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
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
}  // namespace

void Analytics::Awake() {
    if (!instance) instance = this;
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
    line["user_id"] = userId_;
    if (!userProperties_.empty()) line["user_properties"] = userProperties_;
    for (auto& [k, v] : mirror.items()) line[k] = v;

    const eng::DataFolder* folder = world().dataFolder();
    const auto path = folder ? folder->Resolve(fileName) : std::nullopt;
    if (!path) {
        if (!warnedNoFolder_) eng::Log::Warning("analytics: no data folder for " + fileName + "; events are not kept");
        warnedNoFolder_ = true;
    } else {
        std::ofstream out(*path, std::ios::app | std::ios::binary);
        out << line.dump() << '\n';
        if (!out && !warnedNoFolder_) {
            eng::Log::Warning("analytics: cannot append to " + *path);
            warnedNoFolder_ = true;
        }
    }

    if (!collectorUrl.empty() && !warnedNoPost_) {
        warnedNoPost_ = true;
        eng::Log::Warning("analytics: posting to " + collectorUrl +
                          " is not available (the web client only fetches); events stay in " + fileName);
    }
}

}  // namespace game
