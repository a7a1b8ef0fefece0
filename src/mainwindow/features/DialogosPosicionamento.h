// The two tool windows of the main window built with CGUIGrid: the volume-positioning
// panel (open a second volume or a mesh, mark three landmark pairs, position the object by
// them, adjust it by hand, stitch or save it, close every tool window) and the mean-density
// dialog (density statistics of a cube around the slice cursor). Their buttons act through
// CGUIGrid::processarAcoes. GUI thread only.
#pragma once

class CGUIGrid;
class QWidget;

// The positioning panel ("frmPosicionarVolume"), shown without blocking at the right edge
// of `principal` (x = left + width - 310, y = top + 130, 300 x 320). The row that opens a
// second volume is left out when the study already has one.
CGUIGrid* abrirPosicionarVolume(QWidget* principal);
// The mean-density dialog, shown without blocking, already holding the statistics of a
// 5 mm cube; registered as "densidadeMedia". It goes when closed.
CGUIGrid* abrirDensidadeMedia();
