#include "CfrmOclusograma.h"

#include "CParametros.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {
QPushButton* botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}
QDoubleSpinBox* numero(QWidget* pai, const char* nome)
{
    auto* s = new QDoubleSpinBox(pai);
    s->setObjectName(QString::fromLatin1(nome));
    s->setRange(-100, 100);
    return s;
}
}

CfrmOclusograma::CfrmOclusograma(QWidget* pai)
    : QWidget(pai)
{
    setObjectName(QStringLiteral("frmOclusograma"));
    auto* g = new QGridLayout(this);
    const QString sup = textoIdioma(QStringLiteral("Superior"), QStringLiteral("Upper"));
    const QString inf = textoIdioma(QStringLiteral("Inferior"), QStringLiteral("Lower"));
    g->addWidget(new QLabel(sup, this), 0, 0);
    g->addWidget(new QLabel(inf, this), 1, 0);
    btnkelvraSup = botao(this, "btnkelvraSup", QStringLiteral("kelvra"));
    btnAtualSup = botao(this, "btnAtualSup", textoIdioma(QStringLiteral("Atual"), QStringLiteral("Current")));
    btnReplicaSup = botao(this, "btnReplicaSup", textoIdioma(QStringLiteral("Replicar"), QStringLiteral("Replicate")));
    btnkelvraInf = botao(this, "btnkelvraInf", QStringLiteral("kelvra"));
    btnAtualInf = botao(this, "btnAtualInf", textoIdioma(QStringLiteral("Atual"), QStringLiteral("Current")));
    btnReplicaInf = botao(this, "btnReplicaInf", textoIdioma(QStringLiteral("Replicar"), QStringLiteral("Replicate")));
    dsbSupX = numero(this, "dsbSupX");
    dsbSupY = numero(this, "dsbSupY");
    dsbGiroSup = numero(this, "dsbGiroSup");
    dsbInfX = numero(this, "dsbInfX");
    dsbInfY = numero(this, "dsbInfY");
    dsbGiroInf = numero(this, "dsbGiroInf");
    QWidget* linha0[] = {btnkelvraSup, btnAtualSup, btnReplicaSup, dsbSupX, dsbSupY, dsbGiroSup};
    QWidget* linha1[] = {btnkelvraInf, btnAtualInf, btnReplicaInf, dsbInfX, dsbInfY, dsbGiroInf};
    for (int i = 0; i < 6; ++i) {
        g->addWidget(linha0[i], 0, i + 1);
        g->addWidget(linha1[i], 1, i + 1);
    }
    cmbReposicao = new QComboBox(this);
    cmbReposicao->setObjectName(QStringLiteral("cmbReposicao"));
    g->addWidget(cmbReposicao, 0, 7, 2, 1);
}
