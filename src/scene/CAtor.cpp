/*
 * Looks after one scene element's own state: the heap objects it owns, its colour, stored pose,
 * private crop box and curve points. Most methods write plain fields; copiarPose also moves the
 * picture prop. Points are added to curva, while the destructor frees curvaPropria.
 */
#include "CAtor.h"

#include "Geometria.h"
#include "scene/CCaixaRecorte.h"
#include "CItemTemplate.h"
#include "CTemplate.h"

#include <vtkActor.h>
#include <vtkProp3D.h>
#include <vtkTubeFilter.h>

CAtor::CAtor() : nome(new QString) {}

CAtor::~CAtor()
{
    delete nome;
    delete crop;
    // curva is left alone because its template record shares it.
    if (curvaPropria) {
        qDeleteAll(*curvaPropria->itens);
        delete curvaPropria->itens;
        delete curvaPropria;
    }
}

void CAtor::setCorRgb(int r, int g, int b)
{
    cor = rgbParaInteiro(static_cast<unsigned char>(r), static_cast<unsigned char>(g),
                         static_cast<unsigned char>(b));
}

void CAtor::copiarPose(const CAtor* outro)
{
    if (imagem) {
        imagem->SetPosition(outro->posicao[0], outro->posicao[1], outro->posicao[2]);
        imagem->SetOrientation(outro->orientacao[0], outro->orientacao[1], outro->orientacao[2]);
        imagem->SetScale(outro->escala[0]);
    }
    for (int i = 0; i < 3; ++i) {
        posicao[i] = outro->posicao[i];
        orientacao[i] = outro->orientacao[i];
        escala[i] = outro->escala[i];
    }
    comprimento = outro->comprimento;
    regiao = outro->regiao;
}

void CAtor::alternarRecorteProprio(const CCaixaRecorte* caixaCortes)
{
    if (recortado) {
        recortado = false;
        return;
    }
    if (!caixaCortes)
        return;
    // Switching off returned earlier and kept the box, so the old one is replaced only here.
    delete crop;
    // The box is a plain record of twelve doubles: take the bounds, leave centre and size 0.
    crop = new CCaixaRecorte(*caixaCortes);
    crop->centroX = crop->centroY = crop->centroZ = 0.0;
    crop->tamanhoX = crop->tamanhoY = crop->tamanhoZ = 0.0;
    recortado = true;
}

void CAtor::adicionarPonto(int id, double x, double y, double z)
{
    if (!curva)
        return;
    // With comprimento 50 and two points stored, a third is dropped; with 0 the curve keeps
    // growing.
    if (comprimento > 0.0 && curva->itens->size() >= 2)
        return;
    curva->adicionarItem(id, x, y, z);
}
