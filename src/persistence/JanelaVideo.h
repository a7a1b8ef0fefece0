// Which pane a video definition films (CGravaVideo::janela): the entries of the video form's
// "cmbVideoJanela" in their order. This numbering is the video form's own: the panes
// number their kinds differently (there 1 is the coronal view and 3 the axial one).
#pragma once

namespace JanelaVideo {
enum : int {
    Vista3d = 0,   // the 3-D view
    Axial = 1,
    Sagital = 2,
    Coronal = 3,
    Axial2 = 4,    // the second axial pane
};
} // namespace JanelaVideo
