// The preset gallery: every 3-D preset of one folder of "filtros" rendered on the open
// volume, one picture per preset, in a code-built tool dialog. GUI thread only.
#pragma once

#include <QImage>
#include <QString>

class CGUIGrid;
class QListWidget;

// Builds and shows the gallery dialog for the open study (nothing without one) and fills it
// with the presets lying directly in "filtros"; returns the dialog's grid.
CGUIGrid* dialogoGaleriaFiltros();
// Fills `lista` with the presets of `grupo` (a sub-folder of "filtros"; empty: "filtros"
// itself), rendering each on the volume; writes missing thumbnails while the dialog is open.
void carregarGaleriaFiltros(QListWidget* lista, CGUIGrid* grade, const QString& grupo);
// Registers "galeriaFiltros" and the gallery's group loader.
void registrarGaleriaFiltros();
