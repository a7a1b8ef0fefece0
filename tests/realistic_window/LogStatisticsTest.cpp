// The log and statistics panels: icons and tips by line type, progress lines updating one
// row, clearing, nested statistics groups and emptying at the end of a render.
#include "CStatus.h"
#include "PathTracerUi.h"
#include "QLogWidget.h"
#include "QLogger.h"
#include "QStatisticsWidget.h"
#include "support/FakePerguntador.h"

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Each new line goes in at row 0, so the row numbers in these checks run from the newest line back
// to the oldest. The second argument of Log is the line type, and it decides the tip: type 2 puts
// "Critical error: " before the text, while type 1 repeats the text as it is.
TEST(LogPanelTest, LinesProgressAndClearing)
{
    QLogWidget log;
    log.SetLogger(&gLogger);
    Log("plain", 0);
    Log("broken", 2);
    Log("typed one", 1);
    ASSERT_EQ(log.rowCount(), 3);
    EXPECT_EQ(log.item(0, 2)->text(), "typed one");
    EXPECT_EQ(log.item(0, 2)->toolTip(), "typed one");
    EXPECT_EQ(log.item(1, 2)->toolTip(), "Critical error: broken");
    EXPECT_EQ(log.item(1, 0)->statusTip(), "Message recorded at " + log.item(1, 0)->text());

    // Both signals carry the same text, so the second rewrites the row the first one added: three
    // rows become four, not five. At 100 the row's text ends in "Done".
    emit gLogger.LogProgress("Loading ", 50.0f);
    emit gLogger.LogProgress("Loading ", 100.0f);
    EXPECT_EQ(log.rowCount(), 4);
    EXPECT_EQ(log.item(0, 2)->text(), "Loading ... Done");

    // No cell is current yet, so there is no single line to clear and the menu offers only "Clear
    // All".
    EXPECT_EQ(log.MenuEntries(), QStringList({"Clear All"}));
    log.setCurrentCell(1, 2);
    EXPECT_EQ(log.MenuEntries(), QStringList({"Clear", "Clear All"}));
    // Removes only the row of the current cell, which takes the count from 4 to 3.
    log.OnClear();
    EXPECT_EQ(log.rowCount(), 3);
    log.OnClearAll();
    EXPECT_EQ(log.rowCount(), 0);
    Log("again", 0);
    EXPECT_EQ(log.item(0, 2)->text(), "again");
}

TEST(StatisticsPanelTest, GroupsNestAndEmptyAtTheEnd)
{
    QStatisticsWidget statistics;
    // The five groups exist before any statistic arrives. "Elsewhere" is not one of them, so it
    // becomes the sixth further down.
    ASSERT_EQ(statistics.topLevelItemCount(), 5);
    emit gStatus.StatisticChanged("Performance", "Timings", "");
    // The first argument is looked up at any depth: "Timings" is itself a row under "Performance"
    // by now, and this value nests below it. The repeat with 13.00 overwrites the value instead of
    // adding a second child.
    emit gStatus.StatisticChanged("Timings", "Render Image", "12.00", "ms");
    emit gStatus.StatisticChanged("Timings", "Render Image", "13.00", "ms");
    emit gStatus.StatisticChanged("Elsewhere", "Value", "1");
    QTreeWidgetItem* timings = statistics.FindItem("Timings");
    ASSERT_NE(timings, nullptr);
    EXPECT_EQ(timings->parent()->text(0), "Performance");
    ASSERT_EQ(timings->childCount(), 1);
    EXPECT_EQ(timings->child(0)->text(1), "13.00");
    EXPECT_EQ(statistics.topLevelItemCount(), 6);

    // The end of a render removes what hangs below the groups, so "Timings" goes, but top-level
    // rows stay, including "Elsewhere", which was added on the fly.
    emit gStatus.RenderEnd();
    EXPECT_EQ(statistics.FindItem("Timings"), nullptr);
    EXPECT_EQ(statistics.topLevelItem(0)->childCount(), 0);
    EXPECT_NE(statistics.FindItem("Elsewhere"), nullptr);
}

TEST(SaveImageTest, WritesByExtensionWithoutShearAndReportsFailures)
{
    QTemporaryDir dir;
    FakePerguntador asker;
    // 5 pixels wide: rows are 15 bytes apart, not padded to 4.
    std::vector<unsigned char> frame(5 * 3 * 3, 0);
    // Marks the red byte of pixel x = 4 in each row, at offsets 12, 27 and 42. A writer that took
    // the rows as 16 bytes apart would read each row one byte further off, and the red column
    // would not come back straight.
    for (int y = 0; y < 3; ++y)
        frame[size_t(y * 15 + 4 * 3)] = 255;   // red last column
    EXPECT_TRUE(SaveImage(frame.data(), 5, 3, dir.path() + "/a.png"));
    QImage png(dir.path() + "/a.png");
    ASSERT_EQ(png.width(), 5);
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(png.pixelColor(4, y), QColor(255, 0, 0));
    // 15118 dots per metre is about 384 dots per inch (384 / 0.0254).
    EXPECT_EQ(png.dotsPerMeterX(), 15118);
    EXPECT_TRUE(SaveImage(frame.data(), 5, 3, dir.path() + "/a.jpg"));
    QFile jpg(dir.path() + "/a.jpg");
    ASSERT_TRUE(jpg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(jpg.read(2) == QByteArray("\xFF\xD8"));

    // The spy starts after the two good saves, so the count of three below covers the failing
    // calls alone. QOverload is needed because Log has more than one signature.
    QSignalSpy logs(&gLogger, QOverload<const QString&, const int&>::of(&QLogger::Log));
    EXPECT_FALSE(SaveImage(nullptr, 5, 3, dir.path() + "/b.png"));
    EXPECT_FALSE(SaveImage(frame.data(), 5, 3, QString()));   // the save dialog is cancelled
    // The folder "missing" is never created, so buffer and path pass their checks and it is the
    // write itself that fails.
    EXPECT_FALSE(SaveImage(frame.data(), 5, 3, dir.path() + "/missing/c.png"));
    ASSERT_EQ(logs.size(), 3);
    EXPECT_EQ(logs[0][0].toString(), "Can't save image, buffer is empty");
    EXPECT_EQ(logs[1][0].toString(), "Can't save image, file path is empty");
    EXPECT_EQ(logs[2][0].toString(), "Unable to save image");
}
