// The main window's export entries that write files of the open study: the DICOM series of
// a scene element with its options dialog ("Salvar como DICOM Multi-Files") and the STL
// mesh ("Salvar como STL"). Each tells where its files went, and only after they were written.
#include "VUXQuilm.h"

#include "CAtor.h"
#include "CControleExame.h"
#include "CGUIGrid.h"
#include "CListaAtores.h"
#include "CParametros.h"
#include "DialogoExportarDicom.h"
#include "ExportacaoDicom.h"
#include "FuncoesJanela.h"
#include "Perguntador.h"
#include "RegistroJanelas.h"
#include "Rotinas.h"
#include "Superficie.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>

#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkProp.h>
#include <vtkSmartVolumeMapper.h>

namespace {

// Turns the selected element into files on disk. The DICOM path checks that the element is a
// volume, asks for a folder and options, has exportarCranioArticulador fill an image in memory and
// hands that to exportarSerieDicom. The STL path tries a guided routine first and writes a mesh
// itself only when that routine does not run. Failures travel as an error text or as counts, and
// the user's message is chosen from them at the end. The DICOM dialog takes its element from the
// study's elementoSelecionado, so converterAtor_MF changes that field around the call.
QCheckBox* caixa(bool marcada)
{
    auto* c = new QCheckBox();
    c->setChecked(marcada);
    return c;
}

} // namespace

// Takes no arguments: the element comes from elementoSelecionado of the current study, so a caller
// chooses what is exported by setting that field first.
void dialogoExportarDicomMulti()
{
    CControleExame* c = CControleExame::atual();
    if (!c)
        return;
    CParametros* p = CParametros::getInstancia();
    QWidget* principal = buscarJanelaWidget(QStringLiteral("VUXQuilm"));
    const int indice = c->elementoSelecionado;
    // The selected index may be negative or past the end of the list, so it is checked before
    // at(); a bad index ends in the same message as an element that is not a volume.
    CAtor* elemento = c->listaAtores && indice >= 0 && indice < c->listaAtores->size() ? c->listaAtores->at(indice)
                                                                                       : nullptr;
    if (!elemento || !elemento->volume) {
        p->mostrarMensagem(textoIdioma(QStringLiteral("Não há um volume na posição atual da lista de elementos para "
                                                      "exportar como DICOM."),
                                       QStringLiteral("There is no volume at the current place of the element list to "
                                                      "export as DICOM.")));
        return;
    }
    const QString pasta = Perguntador::atual()->pasta(
        principal, textoIdioma(QStringLiteral("Escolher pasta"), QStringLiteral("Open Folder")), QStringLiteral("/"));
    // An empty path means that no folder was chosen, and the export ends without a message.
    if (pasta.isEmpty())
        return;

    CGUIGrid grade(QStringLiteral("Salvar como DICOM Multi-Files"));
    QCheckBox* tags = caixa(true);
    QCheckBox* invertido = caixa(true);
    QCheckBox* girarX = caixa(false);
    QCheckBox* girarY = caixa(false);
    QCheckBox* girarZ = caixa(false);
    auto* articulador = new QComboBox();
    // The order matters: the position in this box is passed on as the articulator type, 0 being
    // none.
    articulador->addItems({textoIdioma(QStringLiteral("Nenhum"), QStringLiteral("None")), QStringLiteral("Bioart"), QStringLiteral("Type A")});
    auto* volume = new QComboBox();
    volume->addItems({QStringLiteral("Original"), textoIdioma(QStringLiteral("Com filtros"), QStringLiteral("With filters"))});
    // The third entry exists only while the second volume has data, and is then preselected.
    // Choice 2 therefore cannot reach the export without a second volume.
    if (c->mapperVolume2 && c->mapperVolume2->GetInput()) {
        volume->addItem(textoIdioma(QStringLiteral("Usar o Segundo volume"), QStringLiteral("Use the second volume")));
        volume->setCurrentIndex(2);
    }
    tags->setObjectName(QStringLiteral("chkTags"));
    invertido->setObjectName(QStringLiteral("chkInvertido"));
    girarX->setObjectName(QStringLiteral("chkGirarX"));
    girarY->setObjectName(QStringLiteral("chkGirarY"));
    girarZ->setObjectName(QStringLiteral("chkGirarZ"));
    articulador->setObjectName(QStringLiteral("cmbArticulador"));
    volume->setObjectName(QStringLiteral("cmbVolume"));
    grade.adicionarLinha(textoIdioma(QStringLiteral("Exportar as TAGS Dicom?"), QStringLiteral("Export DICOM Tags?")),
                         tags);
    grade.adicionarLinha(textoIdioma(QStringLiteral("Invertido:"), QStringLiteral("Inverted:")), invertido);
    grade.adicionarLinha(textoIdioma(QStringLiteral("Girar X:"), QStringLiteral("Rotate X:")), girarX);
    grade.adicionarLinha(textoIdioma(QStringLiteral("Girar Y:"), QStringLiteral("Rotate Y:")), girarY);
    grade.adicionarLinha(textoIdioma(QStringLiteral("Girar Z:"), QStringLiteral("Rotate Z:")), girarZ);
    grade.adicionarLinha(textoIdioma(QStringLiteral("Articulador:"), QStringLiteral("Articulator:")), articulador);
    grade.adicionarLinha(QStringLiteral("Volume:"), volume);
    grade.adicionarBotaoOk();
    // 1 is the accepted result; any other ends the export below, after the dialog is deleted.
    const bool aceito = grade.mostrarModal() == 1;
    // The options are copied into plain values now, because the boxes must not be read once the
    // dialog is deleted.
    const bool copiarTags = tags->isChecked();
    const bool inverter = invertido->isChecked();
    const bool x = girarX->isChecked(), y = girarY->isChecked(), z = girarZ->isChecked();
    const int tipoArticulador = articulador->currentIndex();
    const int escolhaVolume = volume->currentIndex();
    // The dialog belongs to the main window: it goes with this export.
    delete grade.getDialogo();
    if (!aceito)
        return;

    // Nothing returns between this call and the matching one with 0, so the wait cursor is taken
    // back on failure too.
    setCursorAguarde(1);
    vtkNew<vtkImageData> imagem;
    QString erro;
    // Here the image receives the result and the format text is empty; exportaSLT calls the same
    // function with "stl" and no image, and uses the file path it returns.
    exportarCranioArticulador(elemento, QString(), x, y, z, tipoArticulador, imagem.GetPointer(), escolhaVolume, &erro);
    ResultadoExportacao r;
    // Without an image, or after an error, nothing is written and r keeps its initial state, from
    // which the failure message is worked out below.
    if (erro.isEmpty() && imagem->GetNumberOfPoints() > 0)
        r = exportarSerieDicom(imagem.GetPointer(), QFile::encodeName(pasta + QLatin1Char('/')).constData(), copiarTags, inverter);
    setCursorAguarde(0);
    if (r.ok()) {
        // The count goes in before the path, so a percent sign in the folder name is not taken for
        // a marker.
        p->mostrarMensagem(textoIdioma(QStringLiteral("Série DICOM gravada: %1 arquivos em %2"),
                                       QStringLiteral("DICOM series written: %1 files in %2"))
                               .arg(r.escritos)
                               .arg(QDir::toNativeSeparators(pasta)));
    } else {
        // The first cause wins: an error from building the image, then an empty volume, then
        // failed files. With 40 written and 3 failed the sum is 43, so the failures are reported;
        // only 0 and 0 reads as empty.
        const QString motivo = !erro.isEmpty() ? erro
                               : r.escritos + r.falhas == 0
                                   ? textoIdioma(QStringLiteral("o volume está vazio"), QStringLiteral("the volume is empty"))
                                   : mensagemFalhasExportacao(r);
        p->mostrarMensagem(textoIdioma(QStringLiteral("A série DICOM não foi gravada em %1:\n%2"),
                                       QStringLiteral("The DICOM series was not written to %1:\n%2"))
                               .arg(QDir::toNativeSeparators(pasta), motivo));
    }
}

// Exports element 0 whatever row is selected. The index is put back once the modal dialog and the
// export are over, so the user's selection survives; if element 0 is not a volume, the dialog
// function says so.
void VUXQuilm::converterAtor_MF()
{
    CControleExame* c = controleExame;
    if (!c)
        return;
    const int antes = c->elementoSelecionado;
    c->elementoSelecionado = 0;
    dialogoExportarDicomMulti();
    c->elementoSelecionado = antes;
}

void VUXQuilm::exportaSLT()
{
    CControleExame* c = controleExame;
    if (!c)
        return;
    CParametros* p = CParametros::getInstancia();
    // The folder has to exist before the routine or the direct export writes into it.
    p->criarPasta(c->pastaProjeto);
    // The guided routine "Gerar STL" leads through the mesh generation.
    if (executarRotina(QStringLiteral("Gerar STL")))
        return;
    // When its file cannot be used (the user was told why), the current element (the volume when no row is chosen) is written at once:
    // a mesh in its pose, the volume as its bone surface.
    CAtor* elemento = elementoAtual();
    QString arquivo;
    QString erro;
    setCursorAguarde(1);
    // No current element counts as the volume, so a null pointer takes the second branch and is
    // never passed on.
    if (elemento && !elemento->volume) {
        arquivo = exportarCranioArticulador(elemento, QStringLiteral("stl"), false, false, false, 0, nullptr, 0, &erro);
    } else {
        // The name is fixed, so every volume export of a project goes to the same file.
        const QString alvo = c->pastaProjeto + QStringLiteral("/cranio.stl");
        if (exportarSuperficie(c->getImagemAtual(), alvo, 400.0f))
            arquivo = alvo;
        else
            erro = textoIdioma(QStringLiteral("nenhuma superfície no volume"), QStringLiteral("no surface in the volume"));
    }
    setCursorAguarde(0);
    // Gets both texts: arquivo stays empty when the surface could not be written, and erro then
    // holds the reason.
    avisarMalhaStl(arquivo, erro);
}
