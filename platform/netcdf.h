// Reading netCDF files (the mapping tools' data) through the system's netCDF
// library. The library is loaded on the first Open, never at start-up: it brings
// some forty libraries with it, which would cost a program's first frame several
// milliseconds. Read-only; one file per object, closed when it goes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class NetCdfFile {
 public:
  NetCdfFile() = default;
  ~NetCdfFile();
  NetCdfFile(const NetCdfFile&) = delete;
  NetCdfFile& operator=(const NetCdfFile&) = delete;

  // "" when the file is open; else why not: the library is not installed, or the
  // file is missing or no netCDF file.
  std::string Open(const std::string& hostPath);
  bool IsOpen() const { return id_ >= 0; }
  // The number of values of a one-dimensional variable; -1 when there is none.
  int64_t Length(const char* variable) const;
  // count values of a one-dimensional variable from start; false (values empty)
  // when there is no such variable or the range goes past its end.
  bool Read(const char* variable, size_t start, size_t count, std::vector<int32_t>& values) const;
  bool Read(const char* variable, size_t start, size_t count, std::vector<int16_t>& values) const;
  bool Read(const char* variable, size_t start, size_t count, std::vector<int8_t>& values) const;
  // A text attribute of the file (variable nullptr) or of a variable; "" for none.
  std::string Text(const char* attribute, const char* variable = nullptr) const;

 private:
  int Variable(const char* name) const;
  int id_ = -1;
};

// The library's file name as the build found it (libnetcdf.so.19).
std::string NetCdfLibraryName();

}  // namespace platform
