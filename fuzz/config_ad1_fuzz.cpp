// libFuzzer target for the reading and updating of CONFIG.AD1. The input's first
// 13 bytes choose three values and whether the name is written; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kvmem/config_ad1.h"

using namespace kvmem;

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

float ValueFrom(const uint8_t* p) {
  float v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 13) return 0;
  const std::string file(reinterpret_cast<const char*>(data) + 13, size - 13);
  const Ad1Fields f = ReadFields(file);
  Check(f.SceneryName.size() == static_cast<size_t>(kNameLength));
  for (long n : {f.Static, f.Dynamic, f.Objects}) Check(n >= 1 && n <= 65536);

  Ad1Write w{.SceneryName = std::nullopt,
             .Static = ValueFrom(data),
             .Dynamic = ValueFrom(data + 4),
             .Objects = ValueFrom(data + 8)};
  if (data[12] & 1) w.SceneryName = file.substr(0, data[12] >> 3);
  const std::string out = UpdatedFile(file, w);
  Check(out.size() == std::max(file.size(), static_cast<size_t>(kFieldsLength)));
  // Every byte not ours keeps its value.
  for (size_t i = 0; i < file.size(); ++i) {
    const bool name = w.SceneryName && i < static_cast<size_t>(kNameLength);
    const bool number = i >= kStaticPosition - 1 && i < static_cast<size_t>(kFieldsLength);
    if (!name && !number) Check(out[i] == file[i]);
  }
  const Ad1Fields back = ReadFields(out);
  const float written[] = {w.Static, w.Dynamic, w.Objects};
  const long read[] = {back.Static, back.Dynamic, back.Objects};
  for (int i = 0; i < 3; ++i) {
    const uint16_t stored = StoredNumber(written[i]);
    Check(read[i] == (stored == 0 ? 65536 : stored));
  }
  return 0;
}
