// A PDF file's objects, cross-reference table and trailer; what the
// objects say is up to the caller.
#pragma once

#include <string>
#include <vector>

namespace paper {

class PdfFile {
  public:
    // The number of a new object, whose body is given later.
    int reserve();
    void set(int number, std::string body);
    int add(std::string body);
    // A stream object: `dictionary` entries (without << >>) and the data,
    // deflated.
    static std::string stream(const std::string &dictionary, const std::string &data);

    // The whole file, `root` its catalogue.
    std::string finish(int root) const;

  private:
    std::vector<std::string> bodies_;
};

} // namespace paper
