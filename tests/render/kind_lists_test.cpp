// The lists of kinds kept by hand, each against the registry: a kind that
// one of them misses, or a name in one that is no kind, fails with the
// kind and the place. (The completion and the man page's option lists are
// written from the registry; only the man page's prose is kept by hand.)
#include "tools/make-render-docs/man_page.h"
#include "tools/rulivane-render/drawing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string sourceFile(const std::string &path) {
    std::ifstream in(std::string(RULIVANE_SOURCE_DIR) + "/" + path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(in) << "cannot read " << path;
    return text.str();
}

bool sourceExists(const std::string &path) {
    return std::filesystem::is_regular_file(std::string(RULIVANE_SOURCE_DIR) + "/" + path);
}

// Paper, or the sheet that calibrates a printer: the one kind with no
// paper, and so no place in the tables of papers.
bool isPaper(const paper::Kind &kind) {
    return &kind != &render::calibrationSheet();
}

// The picture of a kind that the README and the help show, made by
// scripts/paper-pictures into docs/ and beside the help file.
std::string pictureOf(const paper::Kind &kind) {
    return isPaper(kind) ? "kind-" + kind.name + ".png" : "calibration-sheet.png";
}

bool has(const std::string &text, const std::string &pattern) {
    return std::regex_search(text, std::regex(pattern, std::regex::multiline));
}

// The first group of each match of a pattern.
std::vector<std::string> named(const std::string &text, const std::string &pattern) {
    std::vector<std::string> names;
    const std::regex re(pattern, std::regex::multiline);
    for (auto m = std::sregex_iterator(text.begin(), text.end(), re); m != std::sregex_iterator();
         ++m)
        names.push_back((*m)[1]);
    return names;
}

struct Place {
    const char *path;
    // What the place lacks of a kind (empty: nothing).
    std::function<std::string(const paper::Kind &, const std::string &text)> lacks;
    // The names of kinds the place holds.
    std::function<std::vector<std::string>(const std::string &text)> names;
};

void PrintTo(const Place &place, std::ostream *out) {
    *out << place.path;
}

class KindList : public testing::TestWithParam<Place> {};

TEST_P(KindList, HoldsEveryKindOfTheRegistryAndNoOther) {
    const Place &place = GetParam();
    const std::string text = sourceFile(place.path);
    std::vector<std::string> problems;
    for (const paper::Kind &kind : render::kinds()) {
        const std::string lacking = place.lacks(kind, text);
        if (!lacking.empty())
            problems.push_back(std::string(place.path) + " lacks the kind " + kind.name + ": " +
                               lacking);
    }
    for (const std::string &name : place.names(text))
        if (!render::kindNamed(name))
            problems.push_back(std::string(place.path) + " names " + name +
                               ", which is no kind of the registry");
    EXPECT_THAT(problems, testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Render, KindList,
    testing::Values(
        Place{"paper/CMakeLists.txt",
              [](const paper::Kind &kind, const std::string &text) -> std::string {
                  const std::string file = "kinds/" + kind.name + ".cpp";
                  if (!has(text, "^\\s*" + file + "\\s*\\)?$")) return "no line " + file;
                  if (!sourceExists("paper/" + file)) return "no file paper/" + file;
                  return "";
              },
              [](const std::string &text) { return named(text, "^\\s*kinds/(\\w+)\\.cpp"); }},
        Place{"scripts/paper-pictures",
              [](const paper::Kind &kind, const std::string &text) -> std::string {
                  if (isPaper(kind) ? has(text, "^kind " + kind.name + "( |$)")
                                    : text.find(pictureOf(kind)) != std::string::npos)
                      return "";
                  return "no picture of it: " + pictureOf(kind);
              },
              [](const std::string &text) { return named(text, "^kind (\\S+)"); }},
        Place{"README.md",
              [](const paper::Kind &kind, const std::string &text) -> std::string {
                  const std::string picture = "docs/" + pictureOf(kind);
                  if (!sourceExists(picture)) return "no " + picture;
                  // A paper has its row in the table of kinds.
                  if (isPaper(kind) ? !has(text, "^\\| !\\[[^\\]]*\\]\\(" + picture + "\\) \\| `" +
                                                     kind.name + "`")
                                    : text.find("](" + picture + ")") == std::string::npos)
                      return "no row with " + picture + " and `" + kind.name + "`";
                  if (text.find("rulivane-render " + kind.name + " ") == std::string::npos)
                      return "no example rulivane-render " + kind.name;
                  return "";
              },
              [](const std::string &text) {
                  return named(text, "^\\| !\\[[^\\]]*\\]\\(docs/kind-[^)]*\\) \\| `([^`]+)`");
              }},
        Place{"man/rulivane-render.1.in",
              [](const paper::Kind &kind, const std::string &text) -> std::string {
                  const auto prose = docs::kindProse(text);
                  const auto found = prose.find(kind.name);
                  if (found == prose.end() ||
                      found->second.find_first_not_of(" \n") == std::string::npos)
                      return "no prose after a line .\\\" kind " + kind.name;
                  return "";
              },
              [](const std::string &text) {
                  std::vector<std::string> names;
                  for (const auto &[name, prose] : docs::kindProse(text))
                      names.push_back(name);
                  return names;
              }},
        Place{"res/help/rulivane.hlp",
              [](const paper::Kind &kind, const std::string &text) -> std::string {
                  if (text.find("src=\"" + pictureOf(kind) + "\"") == std::string::npos)
                      return "no picture " + pictureOf(kind);
                  if (!has(text, "<b>" + kind.name + "</b>|rulivane-render " + kind.name + " "))
                      return "its word is nowhere (<b>" + kind.name + "</b>)";
                  return "";
              },
              [](const std::string &text) { return named(text, "src=\"kind-([^\"]+)\\.png\""); }}));

} // namespace
