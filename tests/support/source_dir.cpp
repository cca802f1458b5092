// The source tree's root, the one place that knows it: the tests' other units are
// then the same in every clone of the tree, and the compiler cache serves them all.
#include "tests/support/documents.h"

namespace test_support {

std::string SourceDir() { return KAVIRON_SOURCE_DIR; }

}  // namespace test_support
