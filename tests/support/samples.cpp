/*
 * Builds the contents of two sample files as byte strings.
 */
#include "tests/support/samples.h"

namespace test_support {

std::string ConfigText(const std::string& fsPath, const std::string& kelPath,
                       const std::string& libPath) {
  return fsPath + "\r\n" + kelPath + "\r\n" + libPath + "\r\n";
}

std::string SampleAd1() {
  std::string bytes = "OLDNAME.SC1 ";
  for (int i = 0; i < 10; ++i) bytes.push_back(static_cast<char>(0xB0 + i));
  // The explicit length of 6 keeps the embedded zero bytes. The pieces give 12 + 10 + 6 + 12 = 40
  // bytes.
  bytes += std::string("\x00\x00\x88\x13\x0A\x00", 6);
  for (int i = 0; i < 12; ++i) bytes.push_back(static_cast<char>(0xC0 + i));
  return bytes;
}

}  // namespace test_support
