/*
 * Checks how ProgramDataFolder maps the folder holding the binary to a data folder: build and
 * themes map to themselves, usr/bin and usr/./bin map to the sibling usr/share/ziridudadu, and
 * every answer ends in one slash whether or not the input did.
 */
#include "platform/program_path.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace zd {
namespace {

namespace fs = std::filesystem;

TEST(ProgramDataFolder, BuildTreeBesideTheBinaryInstallationBelowShare) {
    test::TempDir dir;
    dir.write("build/manual.html", "<html></html>");
    // themes holds no manual.html and sits below no bin folder, yet the case expects it back
    // unchanged.
    fs::create_directories(dir / "themes/gfx");
    fs::create_directories(dir / "usr/bin");
    fs::create_directories(dir / "usr/share/ziridudadu");
    dir.write("usr/share/ziridudadu/manual.html", "<html></html>");
    struct Case {
        std::string binaryFolder;
        std::string expected;
    } cases[] = {
        {dir / "build/", dir / "build/"},
        {dir / "build", dir / "build/"},
        {dir / "themes/", dir / "themes/"},
        {dir / "usr/bin/", dir / "usr/share/ziridudadu/"},
        {dir / "usr/bin", dir / "usr/share/ziridudadu/"},
        {dir / "usr/./bin/", dir / "usr/share/ziridudadu/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProgramDataFolder(c.binaryFolder), c.expected) << c.binaryFolder;
    }
}

#if ZD_MANUAL_BUILT
TEST(ProgramDataFolder, ThisBuildTreeHoldsTheManual) {
    // The tests run from the build folder, where the manual is rendered.
    EXPECT_TRUE(fs::is_regular_file(ProgramDataFolder() + "manual.html")) << ProgramDataFolder();
}
#endif

} // namespace
} // namespace zd
