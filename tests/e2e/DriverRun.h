// Runs the real game executable headless with a driver script and collects its JSON replies.
#pragma once
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

namespace e2e {

/// A fresh folder under the system temp dir, removed when the object goes.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() /
               ("bw-e2e-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

struct RunResult {
    int exitCode = -1;
    std::vector<nlohmann::json> replies;
    std::vector<std::string> rawLines;
};

/// Writes `lines` to a script file and runs `blockwise --headless --script FILE` with extra flags.
inline RunResult RunScript(const std::filesystem::path& dataDir, const std::vector<std::string>& lines,
                           const std::string& extraFlags = "") {
    const auto script = dataDir / "script.jsonl";
    {
        std::ofstream out(script);
        for (auto& l : lines) out << l << "\n";
    }
    const std::string cmd = std::string(BW_EXE) + " --headless --data-dir '" + dataDir.string() +
                            "' --script '" + script.string() + "' " + extraFlags + " 2>'" +
                            (dataDir / "stderr.txt").string() + "'";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::string line;
    char buf[65536];
    while (fgets(buf, sizeof buf, p)) {
        line += buf;
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            r.rawLines.push_back(line);
            try {
                r.replies.push_back(nlohmann::json::parse(line));
            } catch (...) {
                r.replies.push_back(nlohmann::json{{"unparsable", line}});
            }
            line.clear();
        }
    }
    const int st = pclose(p);
    r.exitCode = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

/// Starts a data folder with a save record of these fields (the rest take their defaults), the way a
/// returning player's device holds it; e.g. {"IsShowTutorialClassic": true} skips the first-start lesson.
inline void SeedSave(const std::filesystem::path& dataDir, const nlohmann::json& record) {
    const nlohmann::json prefs = {{"fuckyou", {{"s", record.dump()}}}};
    std::ofstream(dataDir / "prefs.json") << prefs.dump(2) << "\n";
}

}  // namespace e2e
