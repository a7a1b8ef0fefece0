/*
 * Builds the window for one kind and turns its signals into step changes or element moves. The
 * sliders write passoGiro and passoMover in the current slice-view set, and the buttons call
 * moverPorBotao on that same set, which is looked up again at each event rather than stored. Both
 * handlers tell the controls apart by the sender's object name, so they work through signals and
 * not as direct calls. The element is passed on as it stands, null until setAtor is called.
 */
#include "CMovimentar.h"

#include "CControleExame.h"
#include "FuncoesJanela.h"
#include "IconesTavuko.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSlider>

namespace {

CConjuntoCortes* cortesAtuais()
{
    CControleExame* exame = CControleExame::atual();
    return exame ? exame->conjuntoCortes : nullptr;
}

} // namespace

// Slider values are hundredths, and the 'g' format drops trailing zeros: 50 reads "0.5 °" and 200
// reads "2 °".
QString CMovimentar::textoGraus(int v)
{
    return QStringLiteral("%0 %1").arg(QString::number(v / 100.0, 'g'), QString(QChar(0x00B0)));
}

QString CMovimentar::textoMilimetros(int v)
{
    return QStringLiteral("%0 mm").arg(QString::number(v / 100.0, 'g'));
}

CMovimentar::CMovimentar(const QString& titulo, QWidget* pai, int tipo) : CGUIGrid(titulo, pai), tipo(tipo)
{
    dialogo->setMinimumWidth(50);
    static const char* const titulos[4] = {"Prop", "Coronal", "Sagital", "Axial"};
    if (tipo >= 0 && tipo <= 3)
        dialogo->setWindowTitle(QString::fromLatin1(titulos[tipo]));

    // Beside the sagittal and axial views: 150 pixels apart across, 190 down.
    QWidget* principal = buscarJanelaWidget(QStringLiteral("VUXQuilm"));
    const QPoint origem = principal ? principal->pos() : QPoint();
    CConjuntoCortes* cortes = cortesAtuais();
    const int w = cortes && cortes->getCorteSagital() ? cortes->getCorteSagital()->getLarguraJanela() : 0;
    const int h = cortes && cortes->getCorteAxial() ? cortes->getCorteAxial()->getAlturaJanela() : 0;
    // The signs place the block: kind 0 top left, 3 top right, 2 bottom left and 1 bottom right.
    // The gaps are 80 - (-70) = 150 and 120 - (-70) = 190.
    const int dx = (tipo == 1 || tipo == 3) ? 80 : -70;
    const int dy = (tipo == 1 || tipo == 2) ? 120 : -70;
    // Never off the screen (a view not drawn yet has no size).
    const QRect tela = principal && principal->screen() ? principal->screen()->availableGeometry() : QRect();
    int x = origem.x() + w + dx, y = origem.y() + h + dy;
    if (tela.isValid()) {
        // Leaves at least 100 pixels to the right and 150 below the corner. On a screen whose
        // right edge is 1919, an x of 1980 becomes 1819.
        x = qBound(tela.left(), x, tela.right() - 100);
        y = qBound(tela.top(), y, tela.bottom() - 150);
    }
    dialogo->setGeometry(x, y, 100, 100);

    if (tipo == 0) {
        auto* sldGraus = new QSlider();
        auto* sldMM = new QSlider();
        sldGraus->setObjectName(QStringLiteral("sldGraus"));
        sldMM->setObjectName(QStringLiteral("sldMM"));
        for (QSlider* s : {sldGraus, sldMM}) {
            s->setMaximum(200);
            s->setMinimum(1);
            s->setValue(50);
        }
        adicionarLinha3(sldGraus, nullptr, sldMM);
        lblGraus = new QLabel(textoGraus(sldGraus->value()));
        lblMM = new QLabel(textoMilimetros(sldMM->value()));
        adicionarLinha3(lblGraus, nullptr, lblMM);
        // Connected after the start value of 50 is set, so opening the window writes no step; the
        // shared steps change when a slider first moves.
        connect(sldGraus, &QSlider::valueChanged, this, &CMovimentar::sldChange);
        connect(sldMM, &QSlider::valueChanged, this, &CMovimentar::sldChange);
        return;
    }
    const QString sufixo = QLatin1Char('_') + QString::number(tipo);
    auto botao = [this, &sufixo](const char* nome, const char* icone) {
        auto* b = new QPushButton();
        b->setObjectName(QString::fromLatin1(nome) + sufixo);
        b->setIcon(iconeTavuko(QStringLiteral(":/img/img/") + QString::fromLatin1(icone)));
        b->setIconSize(QSize(20, 20));
        b->setMaximumWidth(30);
        // This class declares no Q_OBJECT, so the slot is found by its name in a base class and
        // reaches the override here as a virtual call. Renaming girarE would break the link at run
        // time, not at compile time.
        connect(b, SIGNAL(pressed()), this, SLOT(girarE()));
        return b;
    };
    adicionarLinha3(botao("btnGirarE", "giroesq.png"), nullptr, botao("btnGirarD", "girodir.png"));
    adicionarLinha3(nullptr, botao("btnSobe", "setasobe.png"), nullptr);
    adicionarLinha3(botao("btnEsquerda", "setaesq.png"), nullptr, botao("btnDireita", "setadir.png"));
    adicionarLinha3(nullptr, botao("btnDesce", "setadesce.png"), nullptr);
}

void CMovimentar::girarE()
{
    const QString nome = sender() ? sender()->objectName() : QString();
    const int sep = nome.indexOf(QLatin1Char('_'));
    if (sep < 0)
        return;
    if (CConjuntoCortes* cortes = cortesAtuais())
        cortes->moverPorBotao(nome.left(sep), nome.mid(sep + 1), ator);
}

void CMovimentar::sldChange(int v)
{
    const QString nome = sender() ? sender()->objectName() : QString();
    CConjuntoCortes* cortes = cortesAtuais();
    if (nome == QLatin1String("sldGraus")) {
        // The step is stored in raw hundredths, as the slider gives it. The label follows even
        // when no study is open.
        if (cortes)
            cortes->passoGiro = v;
        if (lblGraus)
            lblGraus->setText(textoGraus(v));
    } else if (nome == QLatin1String("sldMM")) {
        if (cortes)
            cortes->passoMover = v;
        if (lblMM)
            lblMM->setText(textoMilimetros(v));
    }
}
