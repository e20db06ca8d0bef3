// The report's timings, written as scripts read them.

#include "cli/report_writer.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace zd {
namespace {

// Rounded to the microsecond and printed in the shortest form; the JSON
// library's own printing would give 0.002877 and 0.001298 with the float's
// noise (0.0028769999999999998).
TEST(ReportWriterTest, TimingsAreTheShortestNumberToTheMicrosecond) {
    struct Case {
        double seconds;
        std::string text;
    };
    const Case cases[] = {
        {0.002877, "0.002877"}, {0.0012979999, "0.001298"}, {0.00064949, "0.000649"},
        {0.0007, "0.0007"},     {0.00007, "7e-05"},         {0.0000004, "0.0"},
        {2.0000004, "2.0"},     {86400.25, "86400.25"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        ReportWriter report;
        ASSERT_TRUE(report.open(dir / "r.jsonl").ok());
        FileOutcome outcome;
        outcome.inputPath = "a.gif";
        outcome.converted = true;
        outcome.seconds = c.seconds;
        report.fileFinished(outcome);
        report.writeSummary(1, c.seconds, 0);
        const std::string text = test::ReadFile(dir / "r.jsonl");
        EXPECT_NE(text.find(",\"seconds\":" + c.text + "}\n"), std::string::npos) << c.text << "\n"
                                                                                  << text;
        EXPECT_NE(text.find(",\"seconds\":" + c.text + ",\"exit_status\":0}}\n"), std::string::npos)
            << c.text << "\n"
            << text;
    }
}

} // namespace
} // namespace zd
