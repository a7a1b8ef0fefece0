#include "CVectorWidget.h"

#include "CControleExame.h"
#include "CParametros.h"
#include "CPerfilExibicao.h"
#include "IconesTavuko.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

CVectorWidget::CVectorWidget(QWidget*)
    : QWidget(nullptr)
{
    auto* layout = new QVBoxLayout(this);
    auto* linha = new QHBoxLayout();
    btnAngularVetor = new QToolButton(this);
    btnAngularVetor->setObjectName(QStringLiteral("btnAngularVetor"));
    btnAngularVetor->setCheckable(true);
    btnAngularVetor->setIcon(iconeTavuko(QStringLiteral(":/img/img/Angular.png")));
    btnAngularVetor->setIconSize(QSize(24, 24));
    btnAngularVetor->setToolTip(textoIdioma(QStringLiteral("Angular planos"), QStringLiteral("Angulate planes")));
    btnMostrarNaMPR = new QToolButton(this);
    btnMostrarNaMPR->setObjectName(QStringLiteral("btnMostrarNaMPR"));
    btnMostrarNaMPR->setCheckable(true);
    btnMostrarNaMPR->setIcon(iconeTavuko(QStringLiteral(":/img/img/mpr.png")));
    btnMostrarNaMPR->setIconSize(QSize(24, 24));
    btnMostrarNaMPR->setToolTip(textoIdioma(QStringLiteral("Mostrar na MPR"), QStringLiteral("Show in MPR")));
    linha->addWidget(btnAngularVetor);
    linha->addWidget(btnMostrarNaMPR);
    linha->addStretch();
    layout->addLayout(linha);
    auto* texto = new QLabel(textoIdioma(QStringLiteral("Vetores e canais endodônticos"),
                                         QStringLiteral("Endodontic vectors and canals")),
                             this);
    layout->addWidget(texto);
    layout->addStretch();
}

void CVectorWidget::atualizarBotoes()
{
    CControleExame* c = CParametros::getInstancia()->controleExame;
    const QSignalBlocker b1(btnAngularVetor);
    const QSignalBlocker b2(btnMostrarNaMPR);
    btnAngularVetor->setChecked(c && c->angulacaoAtiva && c->tipoAngulacao == 1);
    btnMostrarNaMPR->setChecked(c && c->perfilExibicao && c->perfilExibicao->canalMandibular);
}
