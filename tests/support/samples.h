// Sample files that tests write: KAVIRON.CFG and the scenery designer's CONFIG.AD1.
#pragma once
#include <string>

namespace test_support {

// KAVIRON.CFG: the three paths, each ended by CR LF; by default the demo's
// (C:\FS4\, C:\KAV\, C:\LIB\).
std::string ConfigText(const std::string& fsPath = "C:\\FS4\\",
                       const std::string& kelPath = "C:\\KAV\\",
                       const std::string& libPath = "C:\\LIB\\");

// CONFIG.AD1 of 40 bytes: the name OLDNAME.SC1, ten bytes of the add-on's own,
// static 0 (read as 65536), dynamic 5000, objects 10, and twelve more of its own.
std::string SampleAd1();

}  // namespace test_support
