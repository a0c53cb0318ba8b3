// File reading and writing inside one folder (the app's data folder), refusing paths that leave it.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace eng {

/// Whole file as bytes, nullopt if it cannot be read.
std::optional<std::string> ReadFile(const std::string& path);
/// Plain (non-atomic) write; creates parent folders.
bool WriteFile(const std::string& path, const std::string& bytes);

class DataFolder {
  public:
    explicit DataFolder(std::string root);
    const std::string& Root() const { return root_; }
    /// Full path for a relative name; nullopt when the name is absolute, empty, or climbs out with "..".
    std::optional<std::string> Resolve(const std::string& relative) const;
    std::optional<std::string> Read(const std::string& relative) const;
    bool Write(const std::string& relative, const std::string& bytes) const;
    bool Exists(const std::string& relative) const;
    bool Remove(const std::string& relative) const;
    std::vector<std::string> List(const std::string& relativeDir = "") const;

  private:
    std::string root_;
};

}  // namespace eng
