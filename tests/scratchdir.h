#pragma once
// A folder of the running test program's own under the temporary folder:
// made on first use, removed with everything in it when the program ends,
// so test runs leave nothing behind.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace vrt::testdirs {

inline const std::string& scratchDir() {
  struct Folder {
    std::string path;
    Folder() {
      std::string tmpl = (std::filesystem::temp_directory_path() / "vrt-test-XXXXXX").string();
      if (::mkdtemp(tmpl.data()) != nullptr) path = tmpl;
    }
    ~Folder() {
      std::error_code ec;
      if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
  };
  static const Folder folder;
  return folder.path;
}

}  // namespace vrt::testdirs
