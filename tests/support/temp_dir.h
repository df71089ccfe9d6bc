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

  private:
    std::string _path;
};

}  // namespace mc::test
