/*
 * Opens the about box over a shown parent window and checks its fixed geometry, texts and
 * modality. It checks that each link label passes exactly its URL to the recording seam when
 * clicked. It also checks that the OK button, with its Alt mnemonic, hides the dialog with an
 * Accepted result.
 */
#include "ui/about_box.h"

#include "strings/string_table.h"
#include "ui_support.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace zd {
namespace {

using test::Find;
using test::RecordingSeam;

TEST(AboutBoxTest, ShowsTheTitleAndOpensTheLinksThroughTheSeam) {
    test::EnsureApplication();
    BuildStringTable();
    RecordingSeam seam;
    QWidget window;
    window.setGeometry(100, 100, 600, 400);
    window.show();
    AboutBox about(&window, seam);
    about.show();
    // Geometry reads and synthetic clicks below need the dialog mapped and laid out, so the test
    // stops here if it never becomes exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));

    EXPECT_EQ(about.windowTitle(), "About...");
    EXPECT_EQ(about.size(), QSize(360, 240));
    EXPECT_TRUE(about.isModal());
    auto* picture = Find<QLabel>(&about, "aboutPicture");
    EXPECT_EQ(picture->geometry(), QRect(0, 0, 360, 40));
    EXPECT_FALSE(picture->pixmap().isNull());
    auto* title = Find<QLabel>(&about, "aboutTitle");
    EXPECT_EQ(title->text(), "Marvost Frondel ZAV 2.8");
    EXPECT_EQ(title->geometry(), QRect(20, 50, 320, 20));
    EXPECT_TRUE(
        Find<QLabel>(&about, "aboutRights")->text().startsWith("Copyright \u00a9 2010-2026"));

    // Captions are told apart from the link labels by their column alone: every QLabel at x = 80
    // counts. The comparison therefore also checks that no other label sits there, and the order
    // findChildren yields.
    QStringList captions;
    for (QLabel* label : about.findChildren<QLabel*>()) {
        if (label->geometry().x() == 80) {
            captions << label->text();
        }
    }
    EXPECT_EQ(captions, QStringList({"Web:", "E-mail:"}));

    struct Case {
        const char* link;
        QRect place;
        QString shown;
        QUrl opens;
    };
    const Case cases[] = {
        {"aboutWebsite", QRect(140, 100, 215, 20), "http://www.marvost.example",
         QUrl("http://www.marvost.example")},
        {"aboutEmail", QRect(140, 120, 215, 20), "support@marvost.example",
         QUrl("mailto:support@marvost.example")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        // Cleared for each case so that the comparison sees only the URL from this case's click.
        seam.opened.clear();
        auto* link = Find<QLabel>(&about, c.link);
        EXPECT_EQ(link->geometry(), c.place);
        EXPECT_TRUE(link->text().contains(c.shown));
        // A click on the start of the shown text.
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(8, link->height() / 2));
        // One URL per click; the e-mail label shows a bare address but opens it as a mailto: URL.
        EXPECT_EQ(seam.opened, std::vector<QUrl>{c.opens});
    }

    auto* ok = Find<QPushButton>(&about, "aboutOk");
    // Alt+O presses it; the accessible name has no mark.
    EXPECT_EQ(ok->text(), "&OK");
    EXPECT_EQ(ok->accessibleName(), "OK");
    EXPECT_EQ(ok->geometry(), QRect(80, 200, 80, 25));
    QTest::mouseClick(ok, Qt::LeftButton);
    // Hidden together with Accepted separates a press of OK from a close or reject.
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

} // namespace
} // namespace zd
