#include "platform/text.h"

#include <gtest/gtest.h>

namespace zd {
namespace {

// A name shown on a terminal cannot move the cursor, recolour the screen or
// start a line of its own; plain and non-ASCII text pass as they are.
TEST(EscapeControls, ShowsControlsAndStrayBytesAsEscapes) {
    struct Case {
        std::string text, shown;
    };
    const Case cases[] = {
        {"in/a.gif", "in/a.gif"},
        {"caf\xc3\xa9 \xe2\x82\xac.gif", "caf\xc3\xa9 \xe2\x82\xac.gif"},
        {"a\nziridudadu: forged", "a\\nziridudadu: forged"},
        {"a\r\tb", "a\\r\\tb"},
        {"\x1b[31mred\x1b[0m", "\\x1B[31mred\\x1B[0m"},
        {"del\x7f", "del\\x7F"},
        {"csi\xc2\x9b"
         "2J",
         "csi\\u009B2J"},                     // U+009B, CSI
        {"stray\xff\xc3", "stray\\xFF\\xC3"}, // not UTF-8
        {"over\xc0\xaflong", "over\\xC0\\xAFlong"},
        {std::string("nul\0x", 5), "nul\\x00x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EscapeControls(c.text), c.shown) << c.shown;
        EXPECT_TRUE(IsValidUtf8(EscapeControls(c.text))) << c.shown;
    }
}

} // namespace
} // namespace zd
