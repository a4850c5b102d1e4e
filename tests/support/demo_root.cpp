/*
 * Passes straight through to CopyGeneratedDemo, which does the copying and sets the session.
 */
#include "support/demo_root.h"

#include "support/generated_demo.h"

namespace corvanel::test {

std::string EnterGeneratedDemo(TestRoot& root, const std::string& layoutGroup) {
    return CopyGeneratedDemo(root, layoutGroup);
}

}  // namespace corvanel::test
