// make-render-docs BASH ZSH TEMPLATE MAN: writes rulivane-render's shell
// completion for bash and zsh and its man page from the renderer's
// registry of kinds, at build time, so that neither is kept by hand.
#include "paper/sheet.h"
#include "tools/make-render-docs/command_words.h"
#include "tools/make-render-docs/completion.h"
#include "tools/make-render-docs/man_page.h"
#include "tools/rulivane-render/output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

std::string readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) throw paper::Error("cannot read " + path + ": " + std::strerror(errno));
    return text.str();
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: make-render-docs BASH ZSH TEMPLATE MAN\n");
        return 2;
    }
    try {
        const std::vector<docs::Word> words = docs::commandWords();
        render::writeOutput(argv[1], docs::bashCompletion(words));
        render::writeOutput(argv[2], docs::zshCompletion(words));
        render::writeOutput(argv[4], docs::manPage(readFile(argv[3])));
    } catch (const paper::Error &e) {
        std::fprintf(stderr, "make-render-docs: %s\n", e.what());
        return 1;
    }
    return 0;
}
