// The published frame: copies carry size and pixels, and the pixel array is reallocated
// only when the size changes.
#include "QFrameBuffer.h"

#include <gtest/gtest.h>

#include <vector>

TEST(QFrameBuffer, PublishesAndCopiesFrames)
{
    QFrameBuffer published;
    EXPECT_EQ(published.Pixels, nullptr);
    EXPECT_EQ(published.NoPixels, 0);

    std::vector<unsigned char> frame(4 * 3 * 3);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<unsigned char>(i);
    published.Set(4, 3, frame.data());
    ASSERT_NE(published.Pixels, nullptr);
    EXPECT_EQ(published.Width, 4);
    EXPECT_EQ(published.Height, 3);
    EXPECT_EQ(published.NoPixels, 12);
    const unsigned char* array = published.Pixels;

    // Same size: the array is reused.
    frame[5] = 200;
    published.Set(4, 3, frame.data());
    EXPECT_EQ(published.Pixels, array);
    EXPECT_EQ(published.Pixels[5], 200);

    QFrameBuffer view;
    view = published;
    ASSERT_NE(view.Pixels, nullptr);
    EXPECT_EQ(view.NoPixels, 12);
    EXPECT_TRUE(std::equal(frame.begin(), frame.end(), view.Pixels));
    const unsigned char* viewArray = view.Pixels;
    view = published;
    EXPECT_EQ(view.Pixels, viewArray);

    // A new size reallocates; a source without pixels leaves none.
    std::vector<unsigned char> wide(8 * 2 * 3, 7);
    published.Set(8, 2, wide.data());
    view = published;
    EXPECT_EQ(view.Width, 8);
    EXPECT_EQ(view.Height, 2);
    EXPECT_EQ(view.Pixels[47], 7);

    QFrameBuffer empty;
    view = empty;
    EXPECT_EQ(view.Pixels, nullptr);
    EXPECT_EQ(view.NoPixels, 0);

    published.Set(0, 0, wide.data());
    EXPECT_EQ(published.NoPixels, 0);
    EXPECT_EQ(published.Pixels, nullptr);
}
