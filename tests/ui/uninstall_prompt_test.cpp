/*
 * Checks the uninstall prompt in three cases: ticked then Next, unticked then Next, and ticked
 * then closed. A timer armed before RunUninstallPrompt fires inside the prompt's own event loop.
 * It finds the visible prompt, checks its title, size, texts and geometry, then acts for the case.
 * The seam's record of opened addresses shows whether the uninstall page was opened.
 */
#include "ui/uninstall_prompt.h"

#include "strings/string_table.h"
#include "ui_support.h"

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace zd {
namespace {

using test::Find;
using test::RecordingSeam;

// "-U": the prompt's own event loop until it closes.
TEST(UninstallPromptTest, NextOpensTheUninstallPageOnlyWhenTicked) {
    // The application has to exist before any widget is built, and the string table is built
    // before the prompt.
    test::EnsureApplication();
    BuildStringTable();
    struct Case {
        const char* name;
        bool untick;
        bool next; // else the window is closed
        bool opens;
    };
    const Case cases[] = {
        {"ticked, Next", false, true, true},
        {"unticked, Next", true, true, false},
        {"ticked, closed", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh seam for each case, so `opened` holds only this case's addresses.
        RecordingSeam seam;
        bool seen = false;
        // RunUninstallPrompt blocks in the prompt's own loop until it closes, so the timer is
        // armed first. Its 50 ms delay gives the prompt time to show before the lambda looks for
        // it.
        test::Soon(
            [&] {
                QWidget* prompt = nullptr;
                for (QWidget* widget : QApplication::topLevelWidgets()) {
                    if (widget->objectName() == "uninstallPrompt" && widget->isVisible()) {
                        prompt = widget;
                    }
                }
                // An ASSERT inside the lambda returns only from the lambda. `seen` then stays
                // false, and the check after the run reports it.
                ASSERT_NE(prompt, nullptr);
                seen = true;
                EXPECT_EQ(prompt->windowTitle(), "Uninstall");
                EXPECT_EQ(prompt->size(), QSize(300, 100));
                auto* visit = Find<QCheckBox>(prompt, "uninstallVisit");
                EXPECT_EQ(visit->text(), "Full Uninstall - Visit Uninstall Center");
                EXPECT_EQ(visit->geometry(), QRect(30, 20, 250, 20));
                EXPECT_TRUE(visit->isChecked());
                auto* next = Find<QPushButton>(prompt, "uninstallNext");
                EXPECT_EQ(next->text(), "&Next");
                EXPECT_EQ(next->accessibleName(), "Next");
                EXPECT_EQ(next->geometry(), QRect(200, 60, 80, 25));
                if (c.untick) {
                    // The click lands 8 pixels in from the left edge at mid-height, where the tick
                    // box sits, and it toggles the box off.
                    QTest::mouseClick(visit, Qt::LeftButton, {}, QPoint(8, visit->height() / 2));
                    EXPECT_FALSE(visit->isChecked());
                }
                if (c.next) {
                    QTest::mouseClick(next, Qt::LeftButton);
                } else {
                    prompt->close();
                }
            },
            50);
        // The prompt returns 0 whether Next was pressed or the window was closed.
        EXPECT_EQ(RunUninstallPrompt(seam), 0);
        EXPECT_TRUE(seen);
        // Only the ticked, Next case opens the uninstall page. Unticking or closing leaves the
        // list empty.
        EXPECT_EQ(seam.opened, c.opens
                                   ? std::vector<QUrl>{QUrl(
                                         "http://www.marvost.example/frondel/pro/uninstall.html")}
                                   : std::vector<QUrl>{});
    }
}

} // namespace
} // namespace zd
