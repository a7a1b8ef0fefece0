// The transfer-function view: clicks add nodes on the canvas only, a right click removes an
// inner node but never the first or the last, shifted nodes are redrawn where they went,
// and a histogram without a usable scale is not drawn.
#include "QNode.h"
#include "QTFView.h"
#include "QTransferFunction.h"

#include <QTest>
#include <gtest/gtest.h>

namespace
{
class TFViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gTransferFunction = QTransferFunction::Default();
        view.resize(440, 225);
        view.SetEnabled(true);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    QPoint At(const QNode& Node) const { return view.NodePoint(Node.GetIntensity(), Node.GetOpacity()).toPoint(); }
    QTFView view;
};

TEST_F(TFViewTest, ClicksAddSelectAndRemoveNodes)
{
    const int before = gTransferFunction.GetNodes().size();
    ASSERT_GE(before, 2);
    ASSERT_EQ(view.NodeItems().size(), before);
    const QRect canvas = view.Canvas();
    EXPECT_EQ(canvas, QRect(25, 10, 400, 200));

    // A click in a margin adds nothing; one on empty canvas adds a node there.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(5, 100));
    EXPECT_EQ(gTransferFunction.GetNodes().size(), before);
    const QPoint spot(25 + 100, 10 + 150);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, spot);
    ASSERT_EQ(gTransferFunction.GetNodes().size(), before + 1);
    QNode* added = gTransferFunction.GetSelectedNode();
    ASSERT_NE(added, nullptr);
    EXPECT_NEAR(added->GetIntensity(), 0.25f, 0.01f);
    EXPECT_NEAR(added->GetOpacity(), 0.25f, 0.01f);
    EXPECT_EQ(view.NodeItems().size(), before + 1);

    // The first and the last node stay; an inner node goes.
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, At(*gTransferFunction.GetNodes().first()));
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, At(*gTransferFunction.GetNodes().last()));
    EXPECT_EQ(gTransferFunction.GetNodes().size(), before + 1);
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, At(*added));
    EXPECT_EQ(gTransferFunction.GetNodes().size(), before);

    // A right click on empty canvas clears the selection.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, At(*gTransferFunction.GetNodes().first()));
    EXPECT_NE(gTransferFunction.GetSelectedNode(), nullptr);
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, QPoint(25 + 390, 10 + 5));
    EXPECT_EQ(gTransferFunction.GetSelectedNode(), nullptr);
}

TEST_F(TFViewTest, ShiftedNodesAreRedrawnWhereTheyWent)
{
    gTransferFunction.ShiftNodes(0.6);
    const QList<QNode*>& nodes = gTransferFunction.GetNodes();
    ASSERT_EQ(view.NodeItems().size(), nodes.size());
    for (int i = 0; i < nodes.size(); ++i) {
        const QPointF expected = view.NodePoint(nodes[i]->GetIntensity(), nodes[i]->GetOpacity());
        const QPointF shown = view.NodeItems()[i]->scenePos();
        EXPECT_NEAR(shown.x(), expected.x(), 0.5);
        EXPECT_NEAR(shown.y(), expected.y(), 0.5);
    }
}

TEST_F(TFViewTest, HistogramsWithoutAScaleAreNotDrawn)
{
    QHistogram histogram;
    view.SetHistogram(histogram);
    EXPECT_TRUE(view.HistogramPolygon().isEmpty());
}
}
