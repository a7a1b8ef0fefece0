/*
 * Owns one image of three bytes per pixel and counts the frames put into it through Set. Set, and
 * assignment from an image with pixels, go through Resize before copying, which reallocates only
 * when the size differs.
 */
#include "QFrameBuffer.h"

#include <cstring>

QFrameBuffer gFrameBuffer;

QFrameBuffer::QFrameBuffer(const QFrameBuffer& Other)
{
    *this = Other;
}

QFrameBuffer::~QFrameBuffer()
{
    delete[] Pixels;
}

void QFrameBuffer::Resize(int NewWidth, int NewHeight)
{
    // Compared before the old size is overwritten. A new 800 x 600 buffer takes 480000 * 3 =
    // 1440000 bytes, not initialised; a zero or negative side leaves no buffer.
    const bool sameSize = Pixels && NewWidth == Width && NewHeight == Height;
    Width = NewWidth;
    Height = NewHeight;
    NoPixels = (Width > 0 && Height > 0) ? Width * Height : 0;
    if (sameSize)
        return;
    delete[] Pixels;
    Pixels = NoPixels > 0 ? new unsigned char[size_t(NoPixels) * 3] : nullptr;
}

QFrameBuffer& QFrameBuffer::operator=(const QFrameBuffer& Other)
{
    if (this == &Other)
        return *this;
    // A source without pixels frees the buffer here but still hands over its size.
    if (!Other.Pixels || Other.NoPixels <= 0) {
        delete[] Pixels;
        Pixels = nullptr;
        Width = Other.Width;
        Height = Other.Height;
        NoPixels = Other.NoPixels;
        return *this;
    }
    Resize(Other.Width, Other.Height);
    if (Pixels)
        std::memcpy(Pixels, Other.Pixels, size_t(NoPixels) * 3);
    return *this;
}

void QFrameBuffer::Set(int NewWidth, int NewHeight, const unsigned char* Source)
{
    Resize(NewWidth, NewHeight);
    if (Pixels && Source)
        std::memcpy(Pixels, Source, size_t(NoPixels) * 3);
    // Raised after the copy; assignment leaves this count alone.
    ++NoFramesPublished;
}
