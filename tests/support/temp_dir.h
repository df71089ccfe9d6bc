#pragma once
// A fresh temporary directory for one test, removed with everything in it at the end.
#include <string>
#include <string_view>

namespace mc::test {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return _path; }
    std::string File(std::string_view name) const { return _path + "/" + std::string(name); }
    // Writes `text` to `name` in the directory (making the folders on its way); its path.
    std::string Write(std::string_view name, std::string_view text) const;

  private:
    std::string _path;
};

}  // namespace mc::test
