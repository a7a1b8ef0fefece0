#include "DialogosPosicionamento.h"

#include "CControleExame.h"
#include "CGUIGrid.h"
#include "CParametros.h"

#include <QDialog>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QSpinBox>

namespace {

QPushButton* botaoAcao(CGUIGrid* grade, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto);
    b->setObjectName(QString::fromLatin1(nome));
    QObject::connect(b, SIGNAL(pressed()), grade, SLOT(processarAcoes()));
    return b;
}

} // namespace

CGUIGrid* abrirPosicionarVolume(QWidget* principal)
{
    auto* grade = new CGUIGrid(QStringLiteral("Posicionar Volume"));
    grade->setObjectName(QStringLiteral("frmPosicionarVolume"));
    QDialog* d = grade->getDialogo();
    if (principal)
        d->setGeometry(principal->x() + principal->width() - 310, principal->y() + 130, 300, 320);
    else
        d->resize(300, 320);

    CControleExame* exame = CControleExame::atual();
    const bool temSegundo = exame && exame->getImagemVolume();
    const QString abrir = QStringLiteral("Abrir");
    grade->adicionarLinha(QStringLiteral("Fotos"), botaoAcao(grade, "btnDesligarFoto", QStringLiteral("Ocultar Fotos")));
    if (!temSegundo)
        grade->adicionarLinha(QStringLiteral("Abrir 2.o volume"), botaoAcao(grade, "btnAbreSegundo", abrir));
    grade->adicionarLinha(QStringLiteral("Abrir STL/OBJ/PLY"), botaoAcao(grade, "btnAbreSTL", abrir));
    grade->adicionarLinha(QStringLiteral("Marcar Pontos"), botaoAcao(grade, "btnMarcarPontos", QStringLiteral("Marcar")));
    grade->adicionarLinha(QStringLiteral("Pontos"), botaoAcao(grade, "btnVoltarPonto", QStringLiteral("Voltar Ponto")));
    grade->adicionarLinha(QStringLiteral("Posicionar Objeto"),
                          botaoAcao(grade, "btnPosicionarObj", QStringLiteral("Posicionar")));
    QPushButton* refinar = botaoAcao(grade, "btnRefinarPos", QStringLiteral("Refinar"));
    grade->adicionarLinha(QStringLiteral("Refinar / automatico"), refinar);
    refinar->setEnabled(false);
    grade->adicionarLinha(QStringLiteral("Ajuste Manual"),
                          botaoAcao(grade, "btnAjusteManualPos", QStringLiteral("Ajuste Manual")));
    grade->adicionarLinha(QStringLiteral("Stitch Objeto"), botaoAcao(grade, "btnSoldarPos", QStringLiteral("Stitch")));
    grade->adicionarLinha(QStringLiteral("Salvar como"), botaoAcao(grade, "btnSalvarDVUX", QStringLiteral("Salvar DVUX")));
    grade->adicionarLinha(QStringLiteral("."), nullptr);
    grade->adicionarLinha(QStringLiteral("Alternar Volume"),
                          botaoAcao(grade, "btnAlterarVolume", QStringLiteral("Alternar")));
    grade->adicionarLinha(textoIdioma(QStringLiteral("Fechar ferramentas"), QStringLiteral("Close tools")),
                          botaoAcao(grade, "btnFinalizar", QStringLiteral("Finalizar")));
    grade->mostrar();
    return grade;
}

CGUIGrid* abrirDensidadeMedia()
{
    auto* grade = new CGUIGrid(QStringLiteral("Densidade Média"));
    QDialog* d = grade->getDialogo();
    d->setMinimumHeight(180);
    auto* tamanho = new QSpinBox();
    tamanho->setObjectName(QStringLiteral("txtTamanho"));
    tamanho->setMaximum(300);
    tamanho->setValue(5);
    QPushButton* atualizar = botaoAcao(grade, "btnRun", QStringLiteral("Atualizar"));
    auto* saida = new QLabel();
    saida->setObjectName(QStringLiteral("lblsaida"));
    grade->adicionarLinha(textoIdioma(QStringLiteral("Dimensao"), QStringLiteral("Dimension")), tamanho);
    grade->adicionarLinha(QString(), atualizar);
    grade->adicionarLinha(QString(), saida, 2);
    grade->adicionarBotaoOk();
    // Closed for good: the window and its object go.
    QObject::connect(d, &QDialog::finished, grade, &QObject::deleteLater);
    QObject::connect(d, &QDialog::finished, d, &QObject::deleteLater);
    grade->mostrar();
    QMetaObject::invokeMethod(atualizar, "pressed");
    return grade;
}
