// A fresh temporary directory for one test, removed with everything in it
// (whatever its permissions) when the test ends; and whole-file helpers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;

    const std::string &path() const { return path_; }
    // path() + "/" + name
    std::string operator/(std::string_view name) const;

  private:
    std::string path_;
};

// The file's bytes, or nullopt when it cannot be read.
std::optional<std::string> readBytes(const std::string &path);
// Writes the file whole (creating it); fails the test on error.
void writeBytes(const std::string &path, std::string_view bytes);
