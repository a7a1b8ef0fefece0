/*
 * Builds the angulation window in code and turns its three angle boxes into one rotation of the
 * study's volume. Angles come in from the slice views through atualizar or from the plus and minus
 * buttons, which change only the boxes. They reach the volume only when btnFinalizar is pressed.
 * The study is looked up again at each use, so the window keeps no pointer to it and may outlive
 * it.
 */
#include "frmAngulacao.h"

#include "CControleExame.h"
#include "CParametros.h"
#include "persistence/CObliquo.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CVolume3d.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>

namespace {
// The parent owns the new widget, so nothing here deletes it. The object name matters beyond
// styling: btnMaisClick finds the axis of a button by it.
template <class T>
T* criar(QWidget* pai, const char* nome, int x, int y, int largura, int altura)
{
    auto* w = new T(pai);
    w->setObjectName(QString::fromLatin1(nome));
    w->setGeometry(x, y, largura, altura);
    return w;
}

QDoubleSpinBox* angulo(QWidget* pai, const char* nome, int x, int y, int largura, int altura)
{
    auto* s = criar<QDoubleSpinBox>(pai, nome, x, y, largura, altura);
    // The spin box holds a value outside the range at the nearest limit, so repeated steps stop at
    // 360 or -360 and do not wrap round.
    s->setRange(-360, 360);
    return s;
}
}

frmAngulacao::frmAngulacao(QWidget* pai)
    : QMainWindow(pai)
{
    setObjectName(QStringLiteral("frmAngulacao"));
    setWindowTitle(QString::fromUtf8(u8"Angulações||Angulations"));
    resize(416, 161);
    auto* centro = new QWidget(this);
    centro->setObjectName(QStringLiteral("centralwidget"));
    setCentralWidget(centro);

    label = criar<QLabel>(centro, "label", 20, 30, 55, 16);
    label->setText(QStringLiteral("Coronal :"));
    label_2 = criar<QLabel>(centro, "label_2", 20, 60, 55, 16);
    label_2->setText(QStringLiteral("Sagital :"));
    label_3 = criar<QLabel>(centro, "label_3", 20, 90, 55, 16);
    label_3->setText(QStringLiteral("Axial :"));
    txtCoronal = angulo(centro, "txtCoronal", 90, 30, 101, 22);
    txtSagital = angulo(centro, "txtSagital", 90, 60, 101, 22);
    txtAxial = angulo(centro, "txtAxial", 90, 90, 101, 22);
    // The step box shares the angle range, so a negative step is accepted and swaps the effect of
    // the plus and minus buttons.
    txtValor = angulo(centro, "txtValor", 200, 31, 101, 81);
    txtValor->setSingleStep(0.5);
    txtValor->setValue(0.5);

    struct Botao
    {
        QPushButton** membro;
        const char* nome;
        int x, y;
        const char* texto;
    };
    // Each row carries the address of the member to fill. The names must match those in the table
    // of btnMaisClick, or the button does nothing.
    const Botao botoes[] = {
        {&btnMaisCoro, "btnMaisCoro", 310, 30, "+"},   {&btnMaisSagi, "btnMaisSagi", 310, 60, "+"},
        {&btnMaisAxi, "btnMaisAxi", 310, 90, "+"},     {&btnMenosCoro, "btnMenosCoro", 350, 30, "-"},
        {&btnMenosSagi, "btnMenosSagi", 350, 60, "-"}, {&btnMenosAxi, "btnMenosAxi", 350, 90, "-"},
    };
    for (const Botao& b : botoes) {
        *b.membro = criar<QPushButton>(centro, b.nome, b.x, b.y, 41, 28);
        (*b.membro)->setText(QString::fromLatin1(b.texto));
        // The step is made as the button goes down, not on release. SLOT names the overload
        // without arguments, which then asks sender() which button it was.
        connect(*b.membro, SIGNAL(pressed()), this, SLOT(btnMaisClick()));
    }
    btnFinalizar = criar<QPushButton>(centro, "btnFinalizar", 50, 120, 211, 28);
    btnFinalizar->setText(QString::fromUtf8(u8"Definir como posição natural"));
    connect(btnFinalizar, SIGNAL(pressed()), this, SLOT(btnFinalizarClick()));

    CParametros::getInstancia()->traduzirControles(this);
    hide();
}

void frmAngulacao::atualizar()
{
    CControleExame* c = CControleExame::atual();
    CConjuntoCortes* cortes = c ? c->conjuntoCortes : nullptr;
    if (!cortes)
        return;
    const std::pair<CCorte2d*, QDoubleSpinBox*> pares[] = {
        {cortes->getCorteCoronal(), txtCoronal}, {cortes->getCorteSagital(), txtSagital}, {cortes->getCorteAxial(), txtAxial}};
    // A missing slice leaves its box as it was. The boxes keep two decimals, the Qt default, so
    // 12.3456 is held as 12.35 and that is the angle applied later.
    for (const auto& p : pares)
        if (p.first)
            p.second->setValue(p.first->getAnguloReferencia());
}

void frmAngulacao::btnMaisClick()
{
    if (QObject* s = sender())
        btnMaisClick(s->objectName());
}

// With a step of 0.5 and 10 in txtCoronal, "btnMaisCoro" gives 10.5 and "btnMenosCoro" gives 9.5.
// An unknown name changes nothing.
void frmAngulacao::btnMaisClick(const QString& nome)
{
    const double passo = txtValor->value();
    const struct
    {
        const char* mais;
        const char* menos;
        QDoubleSpinBox* caixa;
    } eixos[] = {{"btnMaisCoro", "btnMenosCoro", txtCoronal},
                 {"btnMaisSagi", "btnMenosSagi", txtSagital},
                 {"btnMaisAxi", "btnMenosAxi", txtAxial}};
    for (const auto& e : eixos) {
        if (nome == QLatin1String(e.mais))
            e.caixa->setValue(e.caixa->value() + passo);
        else if (nome == QLatin1String(e.menos))
            e.caixa->setValue(e.caixa->value() - passo);
    }
}

void frmAngulacao::btnFinalizarClick()
{
    CControleExame* c = CControleExame::atual();
    // If the slices or the volume are missing, the window stays open and nothing is changed.
    if (!c || !c->conjuntoCortes || !c->volume3d)
        return;
    c->conjuntoCortes->reiniciarOrientacao(false, false);
    const double coronal = txtCoronal->value();
    const double sagital = txtSagital->value();
    const double axial = txtAxial->value();
    c->tipoAngulacao = 0;
    c->angulacaoAtiva = false;
    // The signs are reversed to undo the measured tilt: boxes of 5, -3 and 0 turn the volume by
    // -5, 3 and 0.
    c->volume3d->aplicarAngulacao(-coronal, -sagital, -axial, true, true);
    // The first oblique record gets the same negated angles as the volume, so the two must change
    // together. A study without records is still turned.
    if (!c->obliquos.isEmpty() && c->obliquos.first()) {
        CObliquo* principal = c->obliquos.first();
        principal->angx = -coronal;
        principal->angy = -sagital;
        principal->angz = -axial;
    }
    c->setProgresso(100);
    c->renderizar3d();
    hide();
}
