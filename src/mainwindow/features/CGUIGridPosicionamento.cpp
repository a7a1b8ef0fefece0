// The tool-dialog actions of the mean-density dialog and of the volume-positioning panel
// with the windows it opens (registration view, manual-move windows, slab window).
#include "CGUIGrid.h"

#include "CAtor.h"
#include "CContexto.h"
#include "CControleExame.h"
#include "CFatiarDicom.h"
#include "CListaAtores.h"
#include "CMovimentar.h"
#include "CParametros.h"
#include "CViewDicom.h"
#include "FuncoesJanela.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CVolume3d.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QSpinBox>

#include <vtkActor.h>
#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkImageSlice.h>
#include <vtkImageSliceMapper.h>
#include <vtkVolume.h>

namespace {

// The view is found by object name and only hidden, not destroyed; when there is none, nothing
// happens.
void ocultarVistaRegistro()
{
    if (QWidget* vista = buscarJanelaWidget(QStringLiteral("dicomview")))
        vista->hide();
}

// Every code-built tool dialog goes: its window and its object.
void fecharFerramentas()
{
    // The grid objects are parentless windows, so they appear among the top-level widgets even
    // though they are never shown; each leads to its visible dialog.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* grade = qobject_cast<CGUIGrid*>(w);
        if (!grade || !grade->getDialogo())
            continue;
        grade->getDialogo()->close();
        // Deletion waits for the event loop because this runs inside a slot of one of these
        // objects, called from a button of its dialog. Deleting at once would destroy both while
        // still in use.
        grade->getDialogo()->deleteLater();
        grade->deleteLater();
    }
}

} // namespace

void CGUIGrid::habilitarControle(const QString& nome, bool habilitado)
{
    if (QWidget* c = buscarControle(nome))
        c->setEnabled(habilitado);
}

// Returns true for every name it knows, even when something needed is absent and nothing is done,
// so the caller does not pass the name on to the application context.
bool CGUIGrid::processarAcaoPosicionamento(const QString& nome)
{
    CControleExame* exame = gContexto.controleExame;
    // Both pointers may be null here; each branch tests what it uses.
    CConjuntoCortes* cortes = exame ? exame->conjuntoCortes : nullptr;
    auto e = [&nome](const char* n) { return nome == QLatin1String(n); };

    if (e("btnRun")) {
        // The two cells are fixed by the order in which the dialog adds its rows: the size box in
        // row 0, column 2, and the result label in row 2, column 1. Changing that order makes the
        // casts give null, and the button then does nothing.
        auto* tamanho = celulaComo<QSpinBox>(0, 2);
        auto* saida = celulaComo<QLabel>(2, 1);
        if (!tamanho || !saida || !exame || !exame->volume3d)
            return true;
        QString texto;
        exame->volume3d->calcularDensidades(tamanho->value(), &texto);
        saida->setText(texto);
        // The figures are read whole: the window grows to hold them.
        if (dialogo->isVisible()) {
            dialogo->layout()->activate();
            dialogo->resize(dialogo->size().expandedTo(dialogo->sizeHint()));
        }
    } else if (e("btnAbreSegundo")) {
        gContexto.processarAcao(QStringLiteral("actionAddVolume"), QString());
        // Both import buttons are disabled, so a second volume and a mesh can't both be loaded
        // from this dialog.
        habilitarControle(QStringLiteral("btnAbreSegundo"), false);
        habilitarControle(QStringLiteral("btnAbreSTL"), false);
    } else if (e("btnAbreSTL")) {
        for (const char* n : {"btnSalvarDVUX", "btnAbreSegundo", "btnAbreSTL", "btnSoldarPos"})
            habilitarControle(QString::fromLatin1(n), false);
        gContexto.processarAcao(QStringLiteral("actionAbrir_STL"), QString());
    } else if (e("btnMarcarPontos")) {
        habilitarControle(QStringLiteral("btnMarcarPontos"), false);
        auto* vista = new CViewDicom(QStringLiteral("Registro"));
        vista->mostrar();
        // The same name goes straight to the context, now with a parameter. Sending it through
        // this method again would re-enter this branch and open another view.
        gContexto.processarAcao(QStringLiteral("btnMarcarPontos"), QStringLiteral("modoRegistro"));
    } else if (e("btnPosicionarObj")) {
        ocultarVistaRegistro();
        habilitarControle(QStringLiteral("btnPosicionarObj"), false);
        habilitarControle(QStringLiteral("btnVoltarPonto"), false);
        // Opacity 0 makes the images drawn with this property invisible without removing them.
        if (cortes && cortes->propriedade1)
            cortes->propriedade1->SetOpacity(0.0);
        CListaAtores* lista = exame ? exame->listaAtores : nullptr;
        // The switch is made only when the last element of the list is a volume; a mesh added last
        // leaves the 3-D view as it is.
        if (lista && lista->ultimo && lista->ultimo->volume && exame->volume3d)
            exame->volume3d->alternarVolume(1);
        gContexto.processarAcao(QStringLiteral("pPosicionaVolume"), QStringLiteral("ferramenta=1"));
    } else if (e("btnRefinarPos")) {
        // Walks from the axial view to its slice and then to its mapper, whose input is the second
        // image of the registration. A missing link leaves the mapper null and the step is
        // skipped.
        CCorte2d* axial = cortes ? cortes->getCorteAxial() : nullptr;
        vtkImageSlice* fatia = axial ? axial->getImagemSlice() : nullptr;
        auto* mapper = fatia ? vtkImageSliceMapper::SafeDownCast(fatia->GetMapper()) : nullptr;
        if (exame && mapper) {
            // Override cursors form a stack, so this call needs its matching restore below.
            QApplication::setOverrideCursor(Qt::WaitCursor);
            exame->registrarPorSuperficie(exame->getImagemAtual(), mapper->GetInput());
            QApplication::restoreOverrideCursor();
        }
    } else if (e("btnSoldarPos")) {
        gContexto.processarAcao(QStringLiteral("pSoldarVolume"), QString());
    } else if (e("btnFinalizar")) {
        // This dialog is one of them.
        fecharFerramentas();
    } else if (e("btnSalvarDVUX")) {
        if (exame)
            exame->costurarVolumesPadrao(2);
    } else if (e("btnAjusteManualPos")) {
        ocultarVistaRegistro();
        CListaAtores* lista = exame ? exame->listaAtores : nullptr;
        const int indice = exame ? exame->elementoSelecionado : -1;
        // An index of -1 or past the end gives null. A non-null element also means the exam
        // exists, which lets the next test read its second volume.
        CAtor* elemento = lista && indice >= 0 && indice < lista->size() ? lista->at(indice) : nullptr;
        // The arrows move a mesh or the second volume: with nothing of the kind selected
        // they would move nothing, so the user is told what to pick instead.
        if (!elemento || (elemento->volume ? !exame->volume2.GetPointer() : !elemento->ator)) {
            CParametros::getInstancia()->mostrarMensagem(
                textoIdioma(QStringLiteral("Selecione na lista de elementos a malha ou o segundo volume a ajustar."),
                            QStringLiteral("Select the mesh or the second volume to adjust in the element list.")));
            return true;
        }
        // Opens four windows, one for each type 0 to 3, named "frmMovimentar0" to
        // "frmMovimentar3". All of them get the same element, fixed now: selecting another row
        // later does not change it through this code.
        for (int tipo = 0; tipo < 4; ++tipo) {
            auto* janela = new CMovimentar(QStringLiteral("Movimentar"), nullptr, tipo);
            janela->setAtor(lista->at(indice));
            janela->setObjectName(QStringLiteral("frmMovimentar") + QString::number(tipo));
            janela->mostrar();
        }
    } else if (e("btnSlice3d")) {
        auto* fatias = new CFatiarDicom(QStringLiteral("Slice 3d"));
        fatias->mostrar();
    } else {
        // The only false result: the name is unknown here and the caller tries the next handler.
        return false;
    }
    return true;
}
