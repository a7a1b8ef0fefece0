#pragma once
// Test fixture of the panes: a private data folder, the panes' styles registered, a real exam
// controller opened on a generated volume (a U-shaped arch of bone in air) through the full
// opening path, its coronal, sagittal and axial views in 200 x 200 off-screen windows, and a
// listener that records what the styles and panes tell the main window.
#include "CControleExame.h"
#include "IEventListener.h"
#include "support/OuvinteVazio.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vtkImageData.h>
#include <vtkPolyData.h>
#include <vtkRenderWindow.h>
#include <vtkSmartPointer.h>

#include <memory>

class OuvinteTeste : public OuvinteVazio<IEventListener>
{
public:
    void showMessage(const QString& m, const QString&, const QString&) override { mensagens << m; }
    void atualizaEstadoToolbar() override {}
    void setCursorCorte(int tipo, CCorte2d*) override { cursores << tipo; }
    void menuController(const QString&, const QString&) override {}
    void duploClick(int tipo) override { duplos << tipo; }
    void contextMenuVTK(int lado) override { menus << lado; }
    void ligarRastreamento() override { ++rastreamentos; }
    void teclaVTK(int tecla, int tipo) override { teclas << qMakePair(tecla, tipo); }
    void salvarImagemAtual(int tipo) override { capturas << tipo; }
    bool isPanVisible() override { return panVisivel; }

    QStringList mensagens;
    QList<int> cursores, duplos, menus, capturas;
    QList<QPair<int, int>> teclas;
    int rastreamentos = 0;
    bool panVisivel = false;
};

// The generated study: dims 120 x 100 x 50 at the spacing given; bone (2000) within 3 mm
// (horizontally) of a half circle of radius 20 mm about (30, 15) mm, between heights 8 and
// 18 mm; air (0) elsewhere.
vtkSmartPointer<vtkImageData> criarVolumeArco(double ex = 0.5, double ey = 0.5, double ez = 0.5);
// The arch of that volume as a drawn curve (61 points) at height z.
vtkSmartPointer<vtkPolyData> curvaArco(double z);

class EstudoPaineis : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Opens `volume` (the arch volume when null) and creates the three MPR views.
    void abrir(vtkImageData* volume = nullptr);

    QTemporaryDir pasta;
    OuvinteTeste ouvinte;
    std::unique_ptr<CControleExame> controle;
    vtkSmartPointer<vtkRenderWindow> janelas[3];
};

// A render window off screen of that size.
vtkSmartPointer<vtkRenderWindow> janelaTeste(int largura, int altura);
// The grey level (red channel) at a display pixel of the window's last render.
int pixel(vtkRenderWindow* janela, int x, int y);
