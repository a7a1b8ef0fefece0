// The published display frame of the path tracer: 8-bit RGB pixels, rows in film order,
// guarded by its own mutex. The render thread fills the global gFrameBuffer after every
// frame; the render view copies it (assignment) while holding the mutex.
#pragma once

#include <QMutex>

class QFrameBuffer
{
public:
    QFrameBuffer() = default;
    QFrameBuffer(const QFrameBuffer& Other);
    virtual ~QFrameBuffer();

    // Copies size and pixels. The pixel array is reallocated only when the width or
    // height differ from this buffer's previous ones; a source without pixels leaves none.
    // The caller holds the source's mutex.
    QFrameBuffer& operator=(const QFrameBuffer& Other);

    // Publishes a frame of Width x Height pixels (3 bytes each) from Source. The caller
    // holds Mutex. Non-positive sizes publish no pixels.
    void Set(int Width, int Height, const unsigned char* Source);

    QMutex Mutex;
    unsigned char* Pixels = nullptr;
    int Width = 0;
    int Height = 0;
    int NoPixels = 0;
    // Counts the frames published (Set), so that a viewer shows each one once.
    unsigned long long NoFramesPublished = 0;

private:
    void Resize(int NewWidth, int NewHeight);
};

extern QFrameBuffer gFrameBuffer;
