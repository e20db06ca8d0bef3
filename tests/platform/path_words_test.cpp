/*
 * Tests ShortenPath, which leaves a text of at most max characters unchanged. A longer text loses
 * its middle, replaced by "...", and keeps (max - 3) / 2 characters, rounded down, from each end.
 */
#include "platform/path_words.h"

#include <gtest/gtest.h>

namespace zd {
namespace {

TEST(ShortenPath, KeepsBothEndsOfALongPath) {
    const std::string hundred = "/" + std::string(49, 'a') + "/" + std::string(49, 'b');
    struct Case {
        std::string text;
        int max;
        std::string expected;
    };
    const Case cases[] = {
        // A label 280 wide with 7-pixel characters holds 40: 18 + "..." + 18.
        {hundred, 40, hundred.substr(0, 18) + "..." + hundred.substr(82)},
        {"/short/path.gif", 40, "/short/path.gif"},
        {"", 10, ""},
        {"abcdefghij", 10, "abcdefghij"},
        {"abcdefghijk", 10, "abc...ijk"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShortenPath(c.text, c.max), c.expected) << c.text << " " << c.max;
    }
}

} // namespace
} // namespace zd
