#include "CTransferFunction.h"

#include <gtest/gtest.h>

namespace
{
CTransferFunction TwoNodes()
{
    CTransferFunction tf;
    tf.NoNodes = 2;
    tf.Position[0] = 0.2f;
    tf.Color[0] = CColorRgbHdr(1, 0, 0);
    tf.Position[1] = 0.6f;
    tf.Color[1] = CColorRgbHdr(0, 0, 1);
    return tf;
}
} // namespace

TEST(CTransferFunctionTest, InterpolatesBetweenEnclosingNodes)
{
    const CTransferFunction tf = TwoNodes();
    const CColorRgbHdr first = tf.F(0.2f);
    EXPECT_FLOAT_EQ(first.r, 1.0f);
    const CColorRgbHdr mid = tf.F(0.4f);
    EXPECT_NEAR(mid.r, 0.5f, 1e-6f);
    EXPECT_NEAR(mid.b, 0.5f, 1e-6f);
    // At the last node, below the first node and above the last: black.
    EXPECT_FLOAT_EQ(tf.F(0.6f).b, 0.0f);
    EXPECT_FLOAT_EQ(tf.F(0.1f).r, 0.0f);
    EXPECT_FLOAT_EQ(tf.F(0.9f).b, 0.0f);
}

TEST(CTransferFunctionTest, NodeCountBeyondTheSlotsIsBounded)
{
    CTransferFunction tf = TwoNodes();
    tf.NoNodes = 1000; // a writer that did not respect the 20 slots
    EXPECT_EQ(tf.GetNoNodes(), CTransferFunction::MaxNoNodes);
    tf.F(0.5f); // reads only the 20 slots
    tf.NoNodes = -3;
    EXPECT_EQ(tf.GetNoNodes(), 0);
    EXPECT_FLOAT_EQ(tf.F(0.3f).r, 0.0f);
}
