// The tool-dialog actions of the guided routines ("Gerar STL", "Gerar3d", "Importa Dicom",
// "Endoscopy", "FiltrosMix", "Calcular Volume"): they read the routine's controls by name
// or by their grid cell and act on the open study, or hand their values to the dispatcher.
#include "CGUIGrid.h"

#include "CAtor.h"
#include "CContexto.h"
#include "CControleExame.h"
#include "CListaAtores.h"
#include "CParametros.h"
#include "FuncoesJanela.h"
#include "IEventListener.h"
#include "NomeArquivoSeguro.h"
#include "Perguntador.h"
#include "Superficie.h"
#include "views/CConjuntoCortes.h"
#include "views/CVolume3d.h"
#include "persistence/Ferramenta.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QProgressDialog>
#include <QSlider>

#include <vtkActor.h>

namespace {

// The main window's scene-element list (its rows stand for the elements one to one).
QListWidget* listaElementos()
{
    // Looked up by name on every call, so no pointer outlives the window; callers must test for
    // null, which means the window or the list was not found.
    QWidget* principal = buscarJanelaWidget(QStringLiteral("VUXQuilm"));
    return principal ? principal->findChild<QListWidget*>(QStringLiteral("lstAtores")) : nullptr;
}

// A null pointer or a control that is not a check box counts as unticked, so the result of celula
// or buscarControle can be passed in without a test.
bool marcado(QWidget* controle)
{
    auto* caixa = qobject_cast<QCheckBox*>(controle);
    return caixa && caixa->isChecked();
}

} // namespace

// Rows come out in ascending order whatever the order of the clicks, and the result is empty when
// the list is not found. They serve as indices into listaAtores, so a caller must still check them
// against its size.
QList<int> CGUIGrid::linhasSelecionadasElementos()
{
    QList<int> linhas;
    if (QListWidget* lista = listaElementos())
        for (int i = 0; i < lista->count(); ++i)
            if (lista->item(i)->isSelected())
                linhas << i;
    return linhas;
}

// Asks for a name and stores the full path in the element, while the list row shows just the file
// name. With extension "stl" and a name kept as "cranio", the element gets pastaProjeto +
// "/cranio.stl" and the row reads "cranio.stl".
void CGUIGrid::nomearAtor(int linha, const QString& extensao)
{
    CControleExame* exame = gContexto.controleExame;
    if (!exame || !exame->listaAtores || linha < 0 || linha >= exame->listaAtores->size())
        return;
    QWidget* principal = buscarJanelaWidget(QStringLiteral("VUXQuilm"));
    bool ok = false;
    const QString texto = Perguntador::atual()->texto(principal, textoIdioma(QStringLiteral("Nomear"), QStringLiteral("Name")),
                                                      textoIdioma(QStringLiteral("Nome :"), QStringLiteral("Name :")),
                                                      QStringLiteral("cranio"), &ok);
    // Cancelling or leaving the text empty keeps the old name, and the callers go on with their
    // export all the same.
    if (!ok || texto.isEmpty())
        return;
    // The typed name names one file in the project folder, never a path elsewhere.
    const QString caminho =
        exame->pastaProjeto + QLatin1Char('/') + nomeArquivoSeguro(texto) + QLatin1Char('.') + extensao;
    if (QListWidget* lista = listaElementos())
        if (QListWidgetItem* item = lista->item(linha))
            item->setText(caminho.mid(caminho.lastIndexOf(QLatin1Char('/')) + 1));
    CAtor* elemento = exame->listaAtores->at(linha);
    // The element holds its name through a raw pointer, so the old string is freed before the new
    // one replaces it; a pointer to the old name taken earlier is invalid after this call.
    // Deleting a null name does nothing.
    delete elemento->nome;
    elemento->nome = new QString(caminho);
}

// True means the name belongs to one of these actions, not that the action succeeded: a branch
// that finds a control, the study or the volume absent also gives true. False is kept for names
// that match no branch.
bool CGUIGrid::processarAcaoRotina(const QString& nome)
{
    CControleExame* exame = gContexto.controleExame;
    // A volume that is not null implies an open study; branches that test just the volume rely on
    // this when they use exame.
    CVolume3d* volume = exame ? exame->volume3d : nullptr;
    auto e = [&nome](const char* n) { return nome == QLatin1String(n); };

    if (e("btnDesenhar")) {
        if (exame && exame->conjuntoCortes)
            exame->conjuntoCortes->setFerramenta(Ferramenta::Curva);
    } else if (e("setThreshold") || e("btnAtualizarSTL") || e("setCompactaSTL") || e("btnGerarSTL")) {
        // All four buttons dispatch the same "setThreshold" action with the sliders of rows 0 to
        // 4, column 1, in row order. Values 10, 20, 30, 40 and 50 travel as "10;20;30;40;50", so
        // the order of the rows is part of the format.
        QStringList valores;
        for (int linha = 0; linha < 5; ++linha) {
            auto* slider = celulaComo<QSlider>(linha, 1);
            if (!slider) {
                // The routine file no longer matches the layout these actions read.
                CParametros::getInstancia()->mostrarMensagem(
                    textoIdioma(QStringLiteral("exclua a rotina gerar stl"), QStringLiteral("Delete generate stl file")),
                    QStringLiteral("ltr.deleteRotStl"), QString());
                // Leaves before the dispatch, so a partial set of values is never sent.
                return true;
            }
            valores << QString::number(slider->value());
        }
        gContexto.processarAcao(QStringLiteral("setThreshold"), valores.join(QLatin1Char(';')));
        // Three of the four buttons end here with the dialog still open; "btnGerarSTL" goes on to
        // export.
        if (!e("btnGerarSTL") || !exame || !exame->listaAtores || exame->listaAtores->isEmpty())
            return true;
        // The last element of the list is the one exported: with four elements, index 3.
        const int indice = exame->listaAtores->size() - 1;
        if (exame->ouvinte)
            exame->ouvinte->objetoSelecionado(3, indice);
        CAtor* elemento = exame->listaAtores->at(indice);
        if (elemento->nome && elemento->nome->contains(QLatin1String("fromDicom")))
            nomearAtor(indice, QStringLiteral("stl"));
        QString erro;
        // The check boxes in rows 8, 9 and 10 of column 2 are read by position, so moving a row in
        // the routine changes what is passed here.
        const QString arquivo = exportarCranioArticulador(elemento, QStringLiteral("stl"), marcado(celula(8, 2)),
                                                          marcado(celula(9, 2)), marcado(celula(10, 2)), 0, nullptr, 0,
                                                          &erro);
        avisarMalhaStl(arquivo, erro);
        // deleteLater leaves the deletion to the event loop. Deleting at once could destroy the
        // button whose signal is still being handled.
        dialogo->close();
        dialogo->deleteLater();
    } else if (e("btnGerarMultiVUX")) {
        auto* primeiro = celulaComo<QSlider>(0, 1);
        auto* segundo = celulaComo<QSlider>(1, 1);
        if (!primeiro || !segundo || !exame || !volume)
            return true;
        // A slider at 0 skips its level. With both above 0 the second is handled last, so its
        // level is the one left as the current volume.
        for (QSlider* nivel : {primeiro, segundo}) {
            if (nivel->value() <= 0)
                continue;
            const QString arquivo = exame->arquivoNivelMultiVolume(nivel->value());
            if (arquivo.isEmpty())
                continue;
            CParametros::getInstancia()->criarPasta(QFileInfo(arquivo).path());
            // The noise-reduced level becomes the current volume, which is then cached.
            volume->gerarNivelMultiVolume(nivel->value(), true);
            // The bytes made by encodeName live until the end of this statement, so the pointer is
            // good for the duration of the call and no longer.
            exame->salvarVolume(QFile::encodeName(arquivo).constData(), 0, false, false, 0);
        }
        if (exame->ouvinte)
            exame->ouvinte->showMessage(textoIdioma(QStringLiteral("Gerado!"), QStringLiteral("Generated!")),
                                        QStringLiteral("ltr.Gerado"), QString());
    } else if (e("btnGerar3d")) {
        // "cmbTipo" is required, while "cmbArticulador" may be absent and then counts as index 0.
        auto* tipo = qobject_cast<QComboBox*>(buscarControle(QStringLiteral("cmbTipo")));
        auto* articulador = qobject_cast<QComboBox*>(buscarControle(QStringLiteral("cmbArticulador")));
        if (!exame || !exame->listaAtores || !tipo)
            return true;
        // Override cursors stack, so this call needs its matching restore after the loop. The loop
        // skips rows with continue for that reason too: a return in between would leave the wait
        // cursor on.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QStringList gravados, falhas;
        for (int linha : linhasSelecionadasElementos()) {
            // Skips a row beyond the end of listaAtores and an element without a surface actor.
            if (linha >= exame->listaAtores->size() || !exame->listaAtores->at(linha)->ator)
                continue;
            // The chosen type in lower case becomes the file extension, so an entry "STL" gives
            // "stl".
            if (exame->listaAtores->at(linha)->nome
                && exame->listaAtores->at(linha)->nome->contains(QLatin1String("fromDicom")))
                nomearAtor(linha, tipo->currentText().toLower());
            QString erro;
            const QString arquivo = exportarCranioArticulador(
                exame->listaAtores->at(linha), tipo->currentText(), marcado(buscarControle(QStringLiteral("chkGirarX"))),
                marcado(buscarControle(QStringLiteral("chkGirarY"))), marcado(buscarControle(QStringLiteral("chkGirarZ"))),
                articulador ? articulador->currentIndex() : 0, nullptr, 0, &erro);
            if (!arquivo.isEmpty())
                gravados << arquivo;
            else if (!erro.isEmpty())
                falhas << erro;
        }
        QApplication::restoreOverrideCursor();
        // Where each file went, or why none was written.
        QString texto;
        if (!gravados.isEmpty())
            texto = textoIdioma(QStringLiteral("Gravado:\n%1"), QStringLiteral("Written:\n%1")).arg(gravados.join('\n'));
        if (!falhas.isEmpty())
            texto += (texto.isEmpty() ? QString() : QStringLiteral("\n\n"))
                     + textoIdioma(QStringLiteral("Não gravado: %1"), QStringLiteral("Not written: %1")).arg(falhas.join('\n'));
        // Still empty when no row was selected or the selected ones were all skipped, hence the
        // hint to select something.
        if (texto.isEmpty())
            texto = textoIdioma(QStringLiteral("Selecione na lista os elementos a gravar."),
                                QStringLiteral("Select the elements to write in the list."));
        CParametros::getInstancia()->mostrarMensagem(texto);
    } else if (e("btnGerarVolumes")) {
        if (!exame)
            return true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (exame->dialogoProgresso)
            exame->dialogoProgresso->show();
        // Lets the progress dialog paint before the saves below block the event loop; otherwise it
        // could stay blank or unseen until they end.
        QCoreApplication::processEvents();
        for (const char* n : {"cmbVolume1", "cmbVolume2", "cmbVolume3"}) {
            auto* combo = qobject_cast<QComboBox*>(buscarControle(QString::fromLatin1(n)));
            // Index 0 stands for no choice, and so does a combo that is not found. The volumes
            // start at index 1, so index 3 saves volume 2 as "volume-2.dfx".
            const int i = combo ? combo->currentIndex() : 0;
            if (i <= 0)
                continue;
            const QString arquivo = exame->pastaProjeto + QStringLiteral("/volume-%0.dfx").arg(i - 1);
            exame->salvarVolume(QFile::encodeName(arquivo).constData(), i - 1, false, true, 0);
        }
        QApplication::restoreOverrideCursor();
        exame->setProgresso(100);
        if (exame->dialogoProgresso)
            exame->dialogoProgresso->hide();
    } else if (e("btnEndoscopy")) {
        if (exame)
            exame->ativarEndoscopia();
    } else if (e("btnFecharEndo")) {
        if (exame)
            exame->posicionarCamera('A', true);
    } else if (e("setThresholdImg")) {
        auto* inicio = celulaComo<QSlider>(0, 1);
        auto* fim = celulaComo<QSlider>(1, 1);
        auto* faixa = celulaComo<QComboBox>(2, 2);
        if (!inicio || !fim || !faixa || !volume)
            return true;
        // Index 1 gives mode 5, index 2 gives mode 6, and anything else, including -1 for no
        // selection, gives mode 2.
        const int modo = faixa->currentIndex() == 1 ? 5 : faixa->currentIndex() == 2 ? 6 : 2;
        volume->aplicarLimiar(modo, inicio->value(), fim->value(), marcado(celula(3, 2)));
    } else if (e("btnMostrarVias_Aereas")) {
        auto* nivel = celulaComo<QSlider>(2, 1);
        if (!nivel || !volume)
            return true;
        volume->executarAcao(1, nivel->value());
        // exame needs no test of its own here, because volume was read from it and is not null.
        exame->posicionarCamera('A', true);
    } else {
        return false;
    }
    return true;
}
