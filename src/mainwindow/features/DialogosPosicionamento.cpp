/*
 * Lays out two tool dialogs row by row on a CGUIGrid, whose action buttons are told apart by
 * object name and share the grid's slot processarAcoes, so no button handler lives here. Both
 * functions show the dialog without waiting for it and hand the grid back to the caller. The
 * density dialog also takes a snapshot of the crop state before its first calculation. The
 * snapshot is put back when the dialog finishes or is destroyed, provided the same study is still
 * open.
 */
#include "DialogosPosicionamento.h"

#include "CContexto.h"
#include "CControleExame.h"
#include "CGUIGrid.h"
#include "CParametros.h"
#include "scene/CCaixaRecorte.h"
#include "views/CConjuntoCortes.h"

#include <QDialog>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QSpinBox>

#include <memory>

namespace {

// The signal pressed() carries no argument, so the object name given here is what identifies the
// action; renaming a button means changing whatever looks it up by that name. The action starts
// when the mouse button goes down, not on release. The connection is made by text, so a misspelt
// slot shows up as a run-time warning instead of a build error.
QPushButton* botaoAcao(CGUIGrid* grade, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto);
    b->setObjectName(QString::fromLatin1(nome));
    QObject::connect(b, SIGNAL(pressed()), grade, SLOT(processarAcoes()));
    return b;
}

// What the mean-density tool changes while its window is open (the crop switch, the crop
// box around the cursor and "ignorarRecorte"), as it was before: put back when the window
// closes, so that exports and the views take the study as the user left it.
class RecorteAntesDaDensidade
{
public:
    // The second initialiser reads exame, so exame must stay declared before cortes: members are
    // initialised in the order of their declaration. Without a study both pointers are null and
    // just the setting "ignorarRecorte" is remembered.
    RecorteAntesDaDensidade()
        : exame(gContexto.controleExame),
          cortes(exame ? exame->conjuntoCortes : nullptr),
          ignorar(CParametros::getInstancia()->lerValor(QStringLiteral("ignorarRecorte")))
    {
        if (exame)
            fatiado = exame->fatiado;
        // The box object itself is assigned, not its pointer, because the tool goes on to change
        // the live box.
        if (cortes && cortes->caixaRecorte)
            caixa = *cortes->caixaRecorte;
    }

    void restaurar()
    {
        // Both the finished and the destroyed signal of the dialog lead here; the second call must
        // not overwrite what the user has changed since the first.
        if (restaurado)
            return;
        restaurado = true;
        // This setting belongs to the program and not to a study, so it goes back before the check
        // that may end the method early.
        CParametros::getInstancia()->gravarValor(QStringLiteral("ignorarRecorte"), ignorar, false);
        // Another study opened meanwhile keeps its own.
        if (!exame || exame != gContexto.controleExame || cortes != exame->conjuntoCortes)
            return;
        // The switch and the box are put back before the renders below, so that the slices and the
        // 3-D view are drawn with the old crop.
        exame->fatiado = fatiado;
        if (cortes && cortes->caixaRecorte) {
            *cortes->caixaRecorte = caixa;
            cortes->renderizarTodos();
        }
        exame->renderizar3d();
    }

private:
    // Kept as plain pointers that own nothing. restaurar() compares exame with the current study
    // before following it, since the study may have been closed while the dialog was open.
    CControleExame* exame;
    CConjuntoCortes* cortes;
    QString ignorar;
    bool fatiado = false;
    CCaixaRecorte caixa;
    bool restaurado = false;
};

} // namespace

CGUIGrid* abrirPosicionarVolume(QWidget* principal)
{
    auto* grade = new CGUIGrid(textoIdioma(QStringLiteral("Posicionar Volume"), QStringLiteral("Position Volume")));
    grade->setObjectName(QStringLiteral("frmPosicionarVolume"));
    QDialog* d = grade->getDialogo();
    // The 300 pixel wide panel ends 10 pixels inside the right edge: a main window at x = 0 with a
    // width of 1920 puts it at 1610, reaching to 1910.
    if (principal)
        d->setGeometry(principal->x() + principal->width() - 310, principal->y() + 130, 300, 320);
    else
        d->resize(300, 320);

    CControleExame* exame = CControleExame::atual();
    // Decided once, while the panel is built; a second volume opened later does not remove the row
    // from a panel already on screen.
    const bool temSegundo = exame && exame->getImagemVolume();
    const QString abrir = textoIdioma(QStringLiteral("Abrir"), QStringLiteral("Open"));
    grade->adicionarLinha(textoIdioma(QStringLiteral("Fotos"), QStringLiteral("Photos")), botaoAcao(grade, "btnDesligarFoto", textoIdioma(QStringLiteral("Ocultar Fotos"), QStringLiteral("Hide Photos"))));
    if (!temSegundo)
        grade->adicionarLinha(textoIdioma(QStringLiteral("Abrir 2.o volume"), QStringLiteral("Open 2nd volume")), botaoAcao(grade, "btnAbreSegundo", abrir));
    grade->adicionarLinha(textoIdioma(QStringLiteral("Abrir STL/OBJ/PLY"), QStringLiteral("Open STL/OBJ/PLY")), botaoAcao(grade, "btnAbreSTL", abrir));
    grade->adicionarLinha(textoIdioma(QStringLiteral("Marcar Pontos"), QStringLiteral("Mark Landmarks")), botaoAcao(grade, "btnMarcarPontos", textoIdioma(QStringLiteral("Marcar"), QStringLiteral("Mark"))));
    grade->adicionarLinha(textoIdioma(QStringLiteral("Pontos"), QStringLiteral("Landmarks")), botaoAcao(grade, "btnVoltarPonto", textoIdioma(QStringLiteral("Voltar Ponto"), QStringLiteral("Previous Landmark"))));
    grade->adicionarLinha(textoIdioma(QStringLiteral("Posicionar Objeto"), QStringLiteral("Position Object")),
                          botaoAcao(grade, "btnPosicionarObj", textoIdioma(QStringLiteral("Posicionar"), QStringLiteral("Position"))));
    // Held in a variable because the button is disabled once it has its row; the panel opens with
    // it greyed out.
    QPushButton* refinar = botaoAcao(grade, "btnRefinarPos", textoIdioma(QStringLiteral("Refinar"), QStringLiteral("Refine")));
    grade->adicionarLinha(textoIdioma(QStringLiteral("Refinar / automatico"), QStringLiteral("Refine / automatic")), refinar);
    refinar->setEnabled(false);
    grade->adicionarLinha(textoIdioma(QStringLiteral("Ajuste Manual"), QStringLiteral("Manual Adjust")),
                          botaoAcao(grade, "btnAjusteManualPos", textoIdioma(QStringLiteral("Ajuste Manual"), QStringLiteral("Manual Adjust"))));
    grade->adicionarLinha(textoIdioma(QStringLiteral("Stitch Objeto"), QStringLiteral("Stitch Object")), botaoAcao(grade, "btnSoldarPos", QStringLiteral("Stitch")));
    grade->adicionarLinha(textoIdioma(QStringLiteral("Salvar como"), QStringLiteral("Save as")), botaoAcao(grade, "btnSalvarDVUX", textoIdioma(QStringLiteral("Salvar DVUX"), QStringLiteral("Save DVUX"))));
    grade->adicionarLinha(QStringLiteral("."), nullptr);
    grade->adicionarLinha(textoIdioma(QStringLiteral("Alternar Volume"), QStringLiteral("Switch Volume")),
                          botaoAcao(grade, "btnAlterarVolume", textoIdioma(QStringLiteral("Alternar"), QStringLiteral("Switch"))));
    grade->adicionarLinha(textoIdioma(QStringLiteral("Fechar ferramentas"), QStringLiteral("Close tools")),
                          botaoAcao(grade, "btnFinalizar", textoIdioma(QStringLiteral("Finalizar"), QStringLiteral("Finish"))));
    grade->mostrar();
    return grade;
}

CGUIGrid* abrirDensidadeMedia()
{
    auto* grade = new CGUIGrid(textoIdioma(QStringLiteral("Densidade Média"), QStringLiteral("Mean Density")));
    QDialog* d = grade->getDialogo();
    d->setMinimumHeight(180);
    auto* tamanho = new QSpinBox();
    tamanho->setObjectName(QStringLiteral("txtTamanho"));
    // The minimum stays at the spin box's default of 0, so the accepted range is 0 to 300.
    tamanho->setMaximum(300);
    tamanho->setValue(5);
    QPushButton* atualizar = botaoAcao(grade, "btnRun", textoIdioma(QStringLiteral("Atualizar"), QStringLiteral("Update")));
    auto* saida = new QLabel();
    saida->setObjectName(QStringLiteral("lblsaida"));
    grade->adicionarLinha(textoIdioma(QStringLiteral("Dimensao"), QStringLiteral("Dimension")), tamanho);
    grade->adicionarLinha(QString(), atualizar);
    grade->adicionarLinha(QString(), saida, 2);
    grade->adicionarBotaoOk();
    // Taken before the simulated press below, which runs the first calculation and may already
    // change the crop. The two lambdas share the one object, so its "restaurado" flag holds for
    // both, and it lives as long as either connection does.
    auto antes = std::make_shared<RecorteAntesDaDensidade>();
    QObject::connect(d, &QDialog::finished, grade, [antes] { antes->restaurar(); });
    // Covers a dialog that is destroyed without finishing, for instance together with its parent.
    QObject::connect(d, &QObject::destroyed, grade, [antes] { antes->restaurar(); });
    // Closed for good: the window and its object go.
    QObject::connect(d, &QDialog::finished, grade, &QObject::deleteLater);
    // deleteLater waits for the event loop, so the other slots of finished still run on a living
    // dialog.
    QObject::connect(d, &QDialog::finished, d, &QObject::deleteLater);
    // The figures first, so that the window opens large enough to show them.
    QMetaObject::invokeMethod(atualizar, "pressed");
    grade->mostrar();
    return grade;
}
