#include "support/demo_root.h"

#include "support/generated_demo.h"

namespace corvanel::test {

std::string EnterGeneratedDemo(TestRoot& root) { return CopyGeneratedDemo(root); }

}  // namespace corvanel::test
