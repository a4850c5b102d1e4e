// The interface font: the windows are drawn, here as on a fresh machine, in a proportional
// family that the installation's own package list brings, whatever the machine's default
// sans-serif resolves to (a fresh Debian's is Liberation Mono).
#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/window_size.h"

namespace corvanel::test {
namespace {

TEST(InterfaceFontTest, IsAProportionalFamilyTheInstallationInstalls) {
    const QFont font = QApplication::font();
    const QFontInfo drawn(font);
    EXPECT_EQ(drawn.family().toStdString(), kInterfaceFamilies[0]);
    EXPECT_FALSE(drawn.fixedPitch());
    EXPECT_NE(font.styleHint(), QFont::Monospace);
    // A proportional face draws "i" narrower than "M".
    const QFontMetrics metrics(font);
    EXPECT_LT(metrics.horizontalAdvance("iiiiiiiiii"), metrics.horizontalAdvance("MMMMMMMMMM"));
    std::string deps_file = CORVANEL_SOURCE_DIR;
    deps_file += "/scripts/install-deps";
    std::ifstream in(deps_file);
    const std::string deps((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(deps.find(" fonts-dejavu-core "), std::string::npos) << "the package of " << kInterfaceFamilies[0];
    EXPECT_NE(deps.find(" fonts-liberation "), std::string::npos) << "the package of " << kInterfaceFamilies[1];
}

}  // namespace
}  // namespace corvanel::test
