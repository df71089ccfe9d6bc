/*
 * Ties a uniquely named directory to an object's lifetime: the constructor makes it, the
 * destructor deletes it.
 */
#include "tests/support/temp_dir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace mc::test {

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/mc-test-XXXXXX";
    // mkdtemp fills in the X's in place, so `pattern` then holds the real path.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary directory like " + pattern + ": " +
                                 std::strerror(errno));
    _path = pattern;
}

TempDir::~TempDir() {
    // With an error code remove_all reports failure instead of throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

std::string TempDir::Write(std::string_view name, std::string_view text) const {
    const std::filesystem::path p = std::filesystem::path(_path) / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
    return p.string();
}

}  // namespace mc::test
