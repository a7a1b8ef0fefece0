// What the open study was opened from (CControleExame::modoAbertura, and the views' view of
// it through IControleVistas::modoAbertura).
#pragma once

namespace ModoAbertura {
enum : int {
    Volume = 0,   // a volume study: a DICOM series, a volume file, a project
    Modelo = 1,   // a mesh model file opened by itself (".stl", ".obj", ".ply", ".wrl")
    Imagem = 2,   // a picture file (".jpg", ".png")
};
} // namespace ModoAbertura
