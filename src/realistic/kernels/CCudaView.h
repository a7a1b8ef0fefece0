// The device view record: the film-sized image buffers that the kernels read and write
// (running and frame estimates, blur scratch, tone-mapped and display images) and the two
// per-pixel seed buffers. The same declaration serves the host and the kernels, which get
// a copy of the record for every frame. gCudaView is the one view in use.
#pragma once

#include "CCudaBuffer2D.h"
#include "CCudaRandomBuffer2D.h"
#include "CColorRgbLdr.h"
#include "CColorRgbaLdr.h"
#include "CColorXyza.h"
#include "CResolution2D.h"

class CCudaView
{
public:
    CCudaView();
    virtual ~CCudaView();
    CCudaView(const CCudaView&) = delete;
    CCudaView& operator=(const CCudaView&) = delete;

    // Resizes every buffer when the width or height differs; new seeds are drawn only here.
    void Resize(const CResolution2D& NewResolution);
    void Free();
    // Drops every buffer without freeing it (after a device reset freed the memory).
    void Forget();

    CResolution2D Resolution;
    CCudaBuffer2D<CColorXyza, true> RunningEstimateXyza;
    CCudaBuffer2D<CColorXyza, true> FrameEstimateXyza;
    CCudaBuffer2D<CColorXyza, true> FrameBlurXyza;
    CCudaBuffer2D<CColorRgbaLdr, true> RunningEstimateRgbaLdr;
    CCudaBuffer2D<CColorRgbLdr, false> DisplayEstimateRgbLdr;
    CCudaRandomBuffer2D RandomSeeds1;
    CCudaRandomBuffer2D RandomSeeds2;
};

extern CCudaView gCudaView;
