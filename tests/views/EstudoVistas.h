#pragma once
// Test fixture: a current study over a generated 80 x 64 x 48 CT-like volume with the three
// MPR views created in off-screen windows (coronal, sagittal, axial, in that order).
#include "FakeControleVistas.h"
#include "support/CapturaJanela.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CVolume3d.h"

#include <gtest/gtest.h>
#include <memory>
#include <vtkRenderWindow.h>
#include <vtkSmartPointer.h>

vtkSmartPointer<vtkRenderWindow> janelaForaDaTela(int largura = 200, int altura = 200);

class EstudoVistas : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Creates the coronal, sagittal and axial views.
    void criarMpr();

    std::unique_ptr<FakeControleVistas> estudo;
    CConjuntoCortes* conjunto = nullptr;
    vtkSmartPointer<vtkRenderWindow> janelas[3];
};
