// The editable transfer function: node order, ranges and IDs, selection, fine adjustment,
// assignment and the built-in preset.
#include "QHistogram.h"
#include "QTransferFunction.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace
{
// The node gets a null first argument and belongs to no function yet. AddNode receives a
// temporary, so tests must fetch the stored node through GetNode.
QNode MakeNode(float Intensity, float Opacity = 0.5f)
{
    return QNode(nullptr, Intensity, Opacity, Qt::white, Qt::white, Qt::black, 1.0f);
}
}

// The count is asserted, not merely expected, because the GetNode calls after it would index past
// a shorter list.
TEST(QTransferFunction, BuiltInPreset)
{
    QTransferFunction tf = QTransferFunction::Default();
    EXPECT_EQ(tf.GetName(), "Default");
    ASSERT_EQ(tf.GetNodes().size(), 4);
    EXPECT_FLOAT_EQ(tf.GetNode(1).GetIntensity(), 0.2f);
    EXPECT_FLOAT_EQ(tf.GetNode(2).GetOpacity(), 1.0f);
    EXPECT_EQ(tf.GetNode(0).GetDiffuse(), QColor(160, 160, 164));
    EXPECT_FLOAT_EQ(tf.GetDensityScale(), 100.0f);
    EXPECT_EQ(tf.GetShadingType(), 2);
    EXPECT_FLOAT_EQ(tf.GetGradientFactor(), 10.0f);
}

TEST(QTransferFunction, AddedNodeIsSortedRangedAndSelected)
{
    QTransferFunction tf = QTransferFunction::Default();
    // Created after Default(), so that selections made while building the preset are not counted.
    QSignalSpy selection(&tf, &QTransferFunction::SelectionChanged);
    tf.AddNode(MakeNode(0.5f));
    ASSERT_EQ(tf.GetNodes().size(), 5);
    // The preset has nodes at 0, 0.2, 0.7 and 1, so 0.5 lands at index 2 and the nodes behind it
    // must be renumbered to 3 and 4.
    QNode& added = tf.GetNode(2);
    EXPECT_FLOAT_EQ(added.GetIntensity(), 0.5f);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(tf.GetNode(i).GetID(), i);
    // An inner node may move only between its neighbours, here 0.2 and 0.7.
    EXPECT_FLOAT_EQ(added.GetMinX(), 0.2f);
    EXPECT_FLOAT_EQ(added.GetMaxX(), 0.7f);
    EXPECT_EQ(tf.GetSelectedNode(), &added);
    EXPECT_EQ(selection.size(), 1);
}

TEST(QTransferFunction, EndNodesArePinned)
{
    QTransferFunction tf;
    tf.AddNode(MakeNode(0.1f));
    EXPECT_FLOAT_EQ(tf.GetNode(0).GetMinX(), 0.0f);   // a single node counts as the first
    EXPECT_FLOAT_EQ(tf.GetNode(0).GetMaxX(), 0.0f);
    tf.AddNode(MakeNode(0.9f));
    EXPECT_FLOAT_EQ(tf.GetNode(1).GetMinX(), 1.0f);

    QSignalSpy changed(&tf, &QTransferFunction::Changed);
    // 0.3 lies outside both ranges: the first node allows only 0 and the last starts at 1. Each
    // setter therefore ends on its own end, and each call still raises Changed once.
    tf.GetNode(0).SetIntensity(0.3f);
    tf.GetNode(1).SetIntensity(0.3f);
    EXPECT_FLOAT_EQ(tf.GetNode(0).GetIntensity(), 0.0f);
    EXPECT_FLOAT_EQ(tf.GetNode(1).GetIntensity(), 1.0f);
    EXPECT_EQ(changed.size(), 2);
    EXPECT_TRUE(tf.GetDirty());

    QSignalSpy nodeChanged(&tf.GetNode(0), &QNode::NodeChanged);
    tf.GetNode(0).SetIntensity(0.0f);   // the current value: nothing
    EXPECT_EQ(nodeChanged.size(), 0);
}

TEST(QTransferFunction, RemovingSelectsTheNodeBefore)
{
    QTransferFunction tf = QTransferFunction::Default();
    // Removing the last of four nodes selects index 2, the one before it.
    tf.RemoveNode(&tf.GetNode(3));
    ASSERT_EQ(tf.GetNodes().size(), 3);
    EXPECT_EQ(tf.GetSelectedNode(), &tf.GetNode(2));
    // Nothing precedes the first node, so the selection falls to the new first one. It keeps its
    // intensity of 0.2 although it is now an end node.
    tf.RemoveNode(&tf.GetNode(0));
    EXPECT_EQ(tf.GetSelectedNode(), &tf.GetNode(0));
    EXPECT_FLOAT_EQ(tf.GetNode(0).GetIntensity(), 0.2f);
    // Two nodes are left. Once both are gone the selection must be null, not a pointer to a
    // removed node.
    tf.RemoveNode(&tf.GetNode(0));
    tf.RemoveNode(&tf.GetNode(0));
    EXPECT_TRUE(tf.GetNodes().isEmpty());
    EXPECT_EQ(tf.GetSelectedNode(), nullptr);
}

TEST(QTransferFunction, ShiftMovesInnerNodesTogetherWithinTheEndsAndBack)
{
    // Default inner nodes at 0.2 and 0.7; the ends stay at 0 and 1. A shift that an end
    // stops is not lost: shifting back puts the nodes where they were.
    QTransferFunction tf = QTransferFunction::Default();
    // Each shift is relative to the step before, and the expected positions follow from the
    // running sum, clamped to 0..1. After 0.6 the second node would be at 1.3 and shows 1.0; -0.6
    // brings the sum to 0 and both nodes home. The next three shifts add up to -1.1, which holds
    // both at 0; 0.5 makes it -0.6, so 0.7 becomes 0.1 while 0.2 stays at 0.
    const struct
    {
        double shift;
        float inner[2];
    } steps[] = {{0.6, {0.8f, 1.0f}},   {-0.6, {0.2f, 0.7f}}, {-0.3, {0.0f, 0.4f}}, {-0.3, {0.0f, 0.1f}},
                 {-0.5, {0.0f, 0.0f}},  {0.5, {0.0f, 0.1f}},  {0.6, {0.2f, 0.7f}},  {0.05, {0.25f, 0.75f}}};
    for (const auto& s : steps) {
        tf.ShiftNodes(s.shift);
        EXPECT_FLOAT_EQ(tf.GetNode(0).GetIntensity(), 0.0f);
        EXPECT_NEAR(tf.GetNode(1).GetIntensity(), s.inner[0], 1e-6) << s.shift;
        EXPECT_NEAR(tf.GetNode(2).GetIntensity(), s.inner[1], 1e-6) << s.shift;
        EXPECT_FLOAT_EQ(tf.GetNode(3).GetIntensity(), 1.0f);
    }
    // A node moved by hand between two shifts: the next shift starts from there.
    tf.GetNode(1).SetIntensity(0.5f);
    // The other inner node still stands at 0.75 from the last step, hence 0.65.
    tf.ShiftNodes(-0.1);
    EXPECT_NEAR(tf.GetNode(1).GetIntensity(), 0.4f, 1e-6);
    EXPECT_NEAR(tf.GetNode(2).GetIntensity(), 0.65f, 1e-6);
}

TEST(QTransferFunction, AssignmentCopiesNodesAndSelectsTheFirst)
{
    QTransferFunction target = QTransferFunction::Default();
    QSignalSpy changed(&target, &QTransferFunction::Changed);
    QSignalSpy selection(&target, &QTransferFunction::SelectionChanged);

    QTransferFunction empty;
    empty.SetName("Empty");
    // Assigning an empty function drops the four nodes, yet signals once for the content and once
    // for the selection, whose argument is then null.
    target = empty;
    EXPECT_TRUE(target.GetNodes().isEmpty());
    EXPECT_EQ(target.GetName(), "Empty");
    EXPECT_EQ(changed.size(), 1);
    ASSERT_EQ(selection.size(), 1);
    EXPECT_EQ(selection[0][0].value<QNode*>(), nullptr);

    const QTransferFunction source = QTransferFunction::Default();
    target = source;
    ASSERT_EQ(target.GetNodes().size(), 4);
    // The second index goes through the list element to the node itself, so node addresses are
    // compared.
    EXPECT_NE(&target.GetNode(0), &source.GetNodes()[0][0]);   // own copies
    EXPECT_EQ(target.GetSelectedNode(), &target.GetNode(0));
    // The copies are connected: editing one reaches the target.
    changed.clear();
    target.GetNode(1).SetOpacity(0.25f);
    EXPECT_EQ(changed.size(), 1);
}

TEST(QTransferFunction, ScalarsSignalOnlyChanges)
{
    QTransferFunction tf;
    QSignalSpy changed(&tf, &QTransferFunction::Changed);
    // These three values equal those of a default-constructed function, which differ from the
    // preset's 100, 2 and 10, so no signal may follow.
    tf.SetDensityScale(5.0f);
    tf.SetShadingType(1);
    tf.SetGradientFactor(0.0f);
    EXPECT_EQ(changed.size(), 0);
    tf.SetDensityScale(6.0f);
    EXPECT_EQ(changed.size(), 1);
}

TEST(QHistogram, SetBinsAndReset)
{
    QHistogram histogram;
    const int zeros[3] = {0, 0, 0};
    // Bins that are all zero still enable the histogram; its maximum is simply 0.
    histogram.SetBins(zeros, 3);
    EXPECT_TRUE(histogram.GetEnabled());
    EXPECT_EQ(histogram.GetMax(), 0);
    const int counts[3] = {4, 9, 1};
    // A second call replaces the earlier bins.
    histogram.SetBins(counts, 3);
    EXPECT_EQ(histogram.GetMax(), 9);
    EXPECT_EQ(histogram.GetBins(), QList<int>({4, 9, 1}));
    histogram.Reset();
    EXPECT_FALSE(histogram.GetEnabled());
    EXPECT_TRUE(histogram.GetBins().isEmpty());
}
