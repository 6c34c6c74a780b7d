// A PDF file's objects, cross-reference table and trailer; what the
// objects say is up to the caller. Plain C++ over zlib: the paper engine's
// PDF writer and the renderer's vector-file context both write through it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pdf {

class PdfFile {
  public:
    // The number of a new object, whose body is given later.
    int reserve();
    void set(int number, std::string body);
    int add(std::string body);
    // A stream object: `dictionary` entries (without << >>) and the data,
    // deflated at zlib's level (-1: its default); nullopt when deflating
    // fails.
    static std::optional<std::string> stream(const std::string &dictionary, const std::string &data,
                                             int level = -1);
    // The whole file, `root` its catalogue.
    std::string finish(int root) const;

  private:
    std::vector<std::string> bodies_;
};

} // namespace pdf
