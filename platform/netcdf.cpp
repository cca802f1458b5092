/*
 * Reads netCDF files through the netCDF C library. The library is loaded with dlopen on the first
 * call to TheLibrary, and its functions are looked up by name into a table of function pointers.
 * If the library or any one function is missing, the table stays unloaded and every call fails
 * softly: Open says why, lookups give -1, reads give false and text gives "". NetCdfFile holds a
 * file id, -1 when closed, and Variable turns a name into the library's variable id for Length,
 * the typed Read overloads (all through ReadRange) and Text.
 */
#include "platform/netcdf.h"

#include <dlfcn.h>
#include <netcdf.h>

#include <mutex>

namespace platform {

namespace {

#ifndef KAVIRON_NETCDF_LIBRARY
// A build names another library path by defining KAVIRON_NETCDF_LIBRARY.
#define KAVIRON_NETCDF_LIBRARY "libnetcdf.so"
#endif

// The library's functions this reader uses, found once.
struct Library {
  bool loaded = false;
  decltype(&nc_open) open = nullptr;
  decltype(&nc_close) close = nullptr;
  decltype(&nc_inq_varid) varid = nullptr;
  decltype(&nc_inq_varndims) ndims = nullptr;
  decltype(&nc_inq_vardimid) dimids = nullptr;
  decltype(&nc_inq_dimlen) dimlen = nullptr;
  decltype(&nc_inq_attlen) attlen = nullptr;
  decltype(&nc_get_att_text) text = nullptr;
  decltype(&nc_get_vara_int) ints = nullptr;
  decltype(&nc_get_vara_short) shorts = nullptr;
  decltype(&nc_get_vara_schar) bytes = nullptr;
  decltype(&nc_set_chunk_cache) chunkCache = nullptr;
};

const Library& TheLibrary() {
  static Library library;
  static std::once_flag once;
  // call_once runs the load a single time even with several threads; a failed load is not tried
  // again.
  std::call_once(once, [] {
    // Kept loaded for the rest of the run: its libraries are not made to be unloaded.
    void* handle = dlopen(KAVIRON_NETCDF_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return;
    auto find = [&](auto& function, const char* name) {
      // The && chain stops at the first missing name, so later pointers stay null, but loaded is
      // then false and nothing calls them.
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
      return function != nullptr;
    };
    Library l;
    l.loaded = find(l.open, "nc_open") && find(l.close, "nc_close") &&
               find(l.varid, "nc_inq_varid") && find(l.ndims, "nc_inq_varndims") &&
               find(l.dimids, "nc_inq_vardimid") && find(l.dimlen, "nc_inq_dimlen") &&
               find(l.attlen, "nc_inq_attlen") && find(l.text, "nc_get_att_text") &&
               find(l.ints, "nc_get_vara_int") && find(l.shorts, "nc_get_vara_short") &&
               find(l.bytes, "nc_get_vara_schar") && find(l.chunkCache, "nc_set_chunk_cache");
    // A small cache of decompressed chunks: a reader here takes short runs once.
    if (l.loaded) l.chunkCache(1 << 20, 101, 0.75f);
    // The table is copied in only when complete, so a partial lookup leaves the static default
    // with loaded false.
    if (l.loaded) library = l;
  });
  return library;
}

template <typename T, typename F>
bool ReadRange(const Library& l, int file, int variable, size_t start, size_t count,
               std::vector<T>& values, F function) {
  values.clear();
  if (!l.loaded || file < 0 || variable < 0) return false;
  // A count of 0 succeeds with empty values and never reaches the library.
  if (count == 0) return true;
  values.resize(count);
  const size_t starts[1] = {start}, counts[1] = {count};
  // The member pointer picks the typed getter; start and count are one-element arrays for a
  // one-dimensional variable. Values are cleared on error, so a caller never sees a partial read.
  if ((l.*function)(file, variable, starts, counts, values.data()) != NC_NOERR) {
    values.clear();
    return false;
  }
  return true;
}

}  // namespace

std::string NetCdfLibraryName() { return KAVIRON_NETCDF_LIBRARY; }

NetCdfFile::~NetCdfFile() {
  if (id_ >= 0) TheLibrary().close(id_);
}

std::string NetCdfFile::Open(const std::string& hostPath) {
  const Library& l = TheLibrary();
  if (!l.loaded) return "the netCDF library (" + NetCdfLibraryName() + ") is not installed";
  // Opening again closes the previous file first, and id_ stays -1 until the new open succeeds, so
  // a failed open leaves the object closed.
  if (id_ >= 0) l.close(id_);
  id_ = -1;
  int id = -1;
  if (l.open(hostPath.c_str(), NC_NOWRITE, &id) != NC_NOERR) return hostPath + " cannot be read";
  id_ = id;
  return "";
}

int NetCdfFile::Variable(const char* name) const {
  int variable = -1;
  if (id_ < 0 || TheLibrary().varid(id_, name, &variable) != NC_NOERR) return -1;
  return variable;
}

int64_t NetCdfFile::Length(const char* name) const {
  const Library& l = TheLibrary();
  const int variable = Variable(name);
  int dims = 0, dim = -1;
  size_t length = 0;
  // A variable with any number of dimensions other than one also gives -1.
  if (variable < 0 || l.ndims(id_, variable, &dims) != NC_NOERR || dims != 1 ||
      l.dimids(id_, variable, &dim) != NC_NOERR || l.dimlen(id_, dim, &length) != NC_NOERR)
    return -1;
  return static_cast<int64_t>(length);
}

bool NetCdfFile::Read(const char* name, size_t start, size_t count,
                      std::vector<int32_t>& values) const {
  return ReadRange(TheLibrary(), id_, Variable(name), start, count, values, &Library::ints);
}

bool NetCdfFile::Read(const char* name, size_t start, size_t count,
                      std::vector<int16_t>& values) const {
  return ReadRange(TheLibrary(), id_, Variable(name), start, count, values, &Library::shorts);
}

bool NetCdfFile::Read(const char* name, size_t start, size_t count,
                      std::vector<int8_t>& values) const {
  return ReadRange(TheLibrary(), id_, Variable(name), start, count, values, &Library::bytes);
}

std::string NetCdfFile::Text(const char* attribute, const char* variable) const {
  const Library& l = TheLibrary();
  if (id_ < 0) return "";
  // With no variable named, the attribute belongs to the file (NC_GLOBAL).
  const int owner = variable == nullptr ? NC_GLOBAL : Variable(variable);
  size_t length = 0;
  // An attribute longer than 4096 characters is treated as none and gives "".
  if ((variable != nullptr && owner < 0) || l.attlen(id_, owner, attribute, &length) != NC_NOERR || length > 4096) return "";
  std::string text(length, '\0');
  if (l.text(id_, owner, attribute, text.data()) != NC_NOERR) return "";
  // Written with its C string's end by some tools.
  while (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

}  // namespace platform
