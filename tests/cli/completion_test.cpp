// The bash completion script, run by bash as a shell would run it.

#include "cli/completion.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace zd {
namespace {

// What bash offers for the words typed so far (the last one being
// completed), as COMP_WORDS holds them: "=" is a word of its own.
std::string Offered(const test::TempDir& dir, const std::string& words) {
    const std::string script = dir.write("completion.bash", BashCompletion());
    const std::string command = "cd " + test::ShellQuote(dir.path()) + " && bash -c " +
                                test::ShellQuote("source completion.bash; COMP_WORDS=(" + words +
                                                 "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); "
                                                 "_ziridudadu; echo \"${COMPREPLY[*]}\"");
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            out.append(buffer, got);
        }
        pclose(pipe);
    }
    while (!out.empty() && out.back() == '\n') {
        out.pop_back();
    }
    return out;
}

TEST(Completion, OffersOptionsTheirWordsAndFileNames) {
    test::TempDir dir;
    dir.write("photo.gif", "x");
    struct Case {
        const char* words;
        const char* offered;
    };
    const Case cases[] = {
        {"ziridudadu --gif-frame-l", "--gif-frame-loading="},
        {"ziridudadu --skip-e", "--skip-existing"},
        {"ziridudadu --gif-frame-loading = fi", "first"},
        {"ziridudadu --wm-text-position = bottomc", "bottomcenter"},
        {"ziridudadu -c ''", "jpg"},
        {"ziridudadu -i pho", "photo.gif"},
        {"ziridudadu --report = pho", "photo.gif"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Offered(dir, c.words), c.offered) << c.words;
    }
}

} // namespace
} // namespace zd
