// Slice-view settings and the placement commands of the scene-element list: MPR guide
// lines, the slice-size combos, the 3-D background colour, and scaling, turning, laying
// flat, lifting and hiding the selected elements.
#include "VUXQuilm.h"

#include "CControleExame.h"
#include "CFormBuilder.h"
#include "CPerfilExibicao.h"
#include "Perguntador.h"
#include "Ui_VUXQuilm.h"
#include "views/CConjuntoCortes.h"
#include "views/CVolume3d.h"
#include "persistence/TipoVista.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QSignalBlocker>

void VUXQuilm::exibirGuiasMPR()
{
    CControleExame* c = controleExame;
    if (!c || !c->perfilExibicao)
        return;
    c->perfilExibicao->guias = !c->perfilExibicao->guias;
    if (c->conjuntoCortes)
        c->conjuntoCortes->renderizarTodos();
}

void VUXQuilm::updateCmbTamanho(int lado)
{
    CFormBuilder* j = lado == TipoVista::Coronal   ? janelaCoronal
                      : lado == TipoVista::Sagital ? janelaSagital
                      : lado == TipoVista::Axial   ? janelaAxial
                                                   : nullptr;
    if (!j || !j->cmbTamanhos || j->cmbTamanhos->count() == 0)
        return;
    const QSignalBlocker bloqueio(j->cmbTamanhos);
    j->cmbTamanhos->setCurrentIndex(j->cmbTamanhos->count() - 1);
}

void VUXQuilm::setAmpliacao(int valor)
{
    CControleExame* c = controleExame;
    if (!c)
        return;
    const int linha = ui->lstAtores->currentRow();
    // The slider set to the element's own scale (a row just selected) changes nothing.
    if (valor != int(c->getEscalaElemento(linha) * 100))
        c->setAmpliacao(linha, valor / 100.0);
}

void VUXQuilm::setCorFundo()
{
    CControleExame* c = controleExame;
    if (!c || !c->volume3d)
        return;
    const QColor cor = Perguntador::atual()->cor(this, Qt::black, QString());
    // A cancelled dialog keeps the background as it is.
    if (!cor.isValid())
        return;
    c->volume3d->setCorFundo(cor.red(), cor.green(), cor.blue());
    c->renderizar3d();
}

void VUXQuilm::setGiro()
{
    CControleExame* c = controleExame;
    if (!c)
        return;
    double angulo = ui->updGiro->value();
    if (sender() && sender()->objectName() == QLatin1String("btnGiroH"))
        angulo = -angulo;
    c->girarElemento(ui->lstAtores->currentRow(), angulo, ui->cmbDirecaoGiro->currentIndex());
}

void VUXQuilm::deixarPlano()
{
    if (CControleExame* c = controleExame)
        for (int linha : getAtoresSelecionados())
            c->deixarPlano(linha);
}

void VUXQuilm::fixarAltura()
{
    if (CControleExame* c = controleExame)
        for (int linha : getAtoresSelecionados())
            c->fixarAlturaElemento(linha, -1);
}

void VUXQuilm::ocultarMostrar() { selecionaAtorDuploClique(nullptr); }
