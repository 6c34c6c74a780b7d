/*
 * Gives each test a unique directory under TMPDIR, or under /tmp when TMPDIR is unset or empty,
 * made with mkdtemp. At destruction it gives the owner full permissions on every directory again
 * and then removes the whole tree. Whole-file read and write helpers come with it.
 */
#include "support/scratch_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
    const char *tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/rulivane-test-XXXXXX";
    // mkdtemp fills in the XXXXXX in place. On failure the constructor throws, since the test
    // would have nowhere to work.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    // Tests take permissions away; give them back so that all can go.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    // Errors go into ec instead of being thrown, so the destructor never throws. Symlinked
    // directories are skipped so that nothing outside the tree is changed.
    for (auto it = fs::recursive_directory_iterator(path_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_directory(ec) && !it->is_symlink(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(path_, ec);
}

std::string ScratchDir::operator/(std::string_view name) const {
    return path_ + "/" + std::string(name);
}

std::optional<std::string> readBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    // Opening at the end (ate) makes tellg the file size. A short read gives nullopt.
    std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!in) return std::nullopt;
    return bytes;
}

void writeBytes(const std::string &path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    ASSERT_TRUE(out) << "cannot write " << path;
}
