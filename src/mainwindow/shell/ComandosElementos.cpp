// The dispatcher's element, landmark, canal and registration commands: the scene elements
// of the element list, the registration landmarks, canals, threshold surfaces and the items
// of the dynamic report panel.
#include "VUXQuilm.h"

#include "CAtor.h"
#include "CBuildPST.h"
#include "CConjuntoJanelas.h"
#include "CControleExame.h"
#include "CFases.h"
#include "CFatias.h"
#include "CGravadorRegistro.h"
#include "CListaAtores.h"
#include "CListaDesenhos.h"
#include "CParametros.h"
#include "CPerfilExibicao.h"
#include "CPlanejamento.h"
#include "CPontosPST.h"
#include "CRelatorios.h"
#include "CRelatoriosPST.h"
#include "ILaudoDinamico.h"
#include "NomeArquivoSeguro.h"
#include "Perguntador.h"
#include "Rotinas.h"
#include "Ui_VUXQuilm.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CVUXDesenhos.h"
#include "views/CVolume3d.h"
#include "persistence/Ferramenta.h"

#include <vtkImageData.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QToolButton>

#include <vtkActor.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>
#include <vtkTubeFilter.h>
#include <vtkVolume.h>
#include <vtkXMLPolyDataWriter.h>

namespace {

// Unchecks a button without running its slots.
void desmarcarSemSinal(QAbstractButton* botao)
{
    // The former blocking state is put back rather than false, so a caller that had already
    // blocked the button keeps it blocked.
    const bool bloqueado = botao->blockSignals(true);
    botao->setChecked(false);
    botao->blockSignals(bloqueado);
}

} // namespace

// The row of the list widget is used directly as the index into listaAtores, so both must keep the
// same order. Null without a study, without a current row (currentRow gives -1), or when the
// widget has more rows than the list has elements.
CAtor* VUXQuilm::elementoAtual() const
{
    CListaAtores* lista = controleExame ? controleExame->listaAtores : nullptr;
    const int linha = ui->lstAtores->currentRow();
    if (!lista || linha < 0 || linha >= lista->size())
        return nullptr;
    return lista->at(linha);
}

// Needs an open study: controleExame is dereferenced at once. The result tells whether the name
// belongs to this group, not whether something was done; a known command that finds no element,
// list or view still returns true. False leaves the name to the other command groups.
bool VUXQuilm::comandosElementos(const QString& ch, const QString& parametros)
{
    CControleExame* c = controleExame;
    CConjuntoCortes* cortes = c->conjuntoCortes;
    CListaAtores* lista = c->listaAtores;
    CPerfilExibicao* perfil = c->perfilExibicao;
    // The slice views may be missing, so the commands below redraw through this check.
    auto renderizarTodos = [cortes]() {
        if (cortes)
            cortes->renderizarTodos();
    };
    auto e = [&ch](const char* nome) { return ch == QLatin1String(nome); };

    if (e("actionExcluir")) {
        if (cortes)
            cortes->excluirDesenhoAtual();
        renderizarTodos();
    } else if (e("mnuMostrarCanal")) {
        if (lista)
            lista->mostrarTodos();
        if (perfil)
            perfil->canalMandibular = true;
        atualizaEstadoToolbar();
    } else if (e("actionAddVolume")) {
        addVolume();
    } else if (e("btnMarcarPontos")) {
        marcarPontosRegistro();
    } else if (e("btnVoltarPonto")) {
        // Steps back one row and selects it, for example from 3 to 2. At row 0 the button does
        // nothing.
        if (cortes && cortes->indicePontoAtual > 0) {
            --cortes->indicePontoAtual;
            PontoSelecionado(0, cortes->indicePontoAtual);
        }
    } else if (e("btnFinalizarCanal")) {
        if (perfil)
            perfil->guias = true;
        if (lista)
            lista->mostrarTodos();
        if (cortes)
            cortes->setFerramenta(Ferramenta::Navegar);
        if (lista)
            lista->mostrarTodos();
        atualizaEstadoToolbar();
        // The canal work is over and the tool has been set back to Navegar above. With signals on,
        // unchecking these buttons would run their slots in the middle of this command.
        desmarcarSemSinal(ui->btnCanal);
        desmarcarSemSinal(ui->btnEspelharCanal);
        c->renderizar3d();
    } else if (e("chkMarcarSemAjustar")) {
        // The window keeps the choice as well, so it is not lost when there are no slice views to
        // take it.
        marcarSemAjustar = ui->chkMarcarSemAjustar->isChecked();
        if (cortes)
            cortes->marcarSemAjustar = marcarSemAjustar;
    } else if (e("chkCanalMPR")) {
        if (perfil)
            perfil->canalMandibular = ui->chkCanalMPR->isChecked();
        renderizarTodos();
    } else if (e("btnEspelharCanal")) {
        if (cortes && cortes->getCorteSagital())
            cortes->getCorteSagital()->espelhar();
    } else if (e("pSelectColor")) {
        CAtor* elemento = elementoAtual();
        if (!elemento)
            return true;
        // An invalid colour means that the user left the dialog; the command ends as handled, with
        // nothing changed.
        const QColor cor = Perguntador::atual()->cor(this, Qt::black, QString());
        if (!cor.isValid())
            return true;
        // The element takes components from 0 to 255, the VTK property takes fractions from 0 to
        // 1: (255, 128, 0) reaches the actor as about (1.0, 0.502, 0.0).
        elemento->setCorRgb(cor.red(), cor.green(), cor.blue());
        if (elemento->ator)
            elemento->ator->GetProperty()->SetColor(cor.redF(), cor.greenF(), cor.blueF());
        // The phase of the element's number gets the colour too, so the planning and the scene
        // agree. Without a planning or such a phase, the element alone changes.
        if (CPlanejamento* plano = build ? build->getPlanejamento() : nullptr)
            if (CFases* fase = buscarFase(plano->fases, elemento->fase))
                fase->cor = elemento->cor;
    } else if (e("pExportarSTL")) {
        exportarElemento();
    } else if (e("pPosicionarEmZero")) {
        CAtor* elemento = elementoAtual();
        if (elemento && elemento->ator) {
            const double* centro = elemento->ator->GetCenter();
            vtkNew<vtkTransform> t;
            t->Translate(-centro[0], -centro[1], -centro[2]);
            elemento->ator->SetUserTransform(t);
            c->renderizar3d();
        }
    } else if (e("pPosicionaVolume") || e("pPosicionarScan")) {
        // The parameter asks for the navigation tool to be chosen before the registration runs.
        if (parametros == QLatin1String("ferramenta=1"))
            setFerramenta(QStringLiteral("btnNavegar"));
        if (CAtor* elemento = elementoAtual()) {
            // Override cursors form a stack, so this one needs exactly one restore. An early
            // return placed between the two calls would leave the wait cursor on the whole
            // program.
            QApplication::setOverrideCursor(Qt::WaitCursor);
            c->registrarPorPontos(elemento);
            QApplication::restoreOverrideCursor();
        }
    } else if (e("pIncorporarRecorte")) {
        CAtor* elemento = elementoAtual();
        if (elemento) {
            elemento->alternarRecorteProprio(cortes ? cortes->caixaRecorte : nullptr);
            // Read after the toggle, so recortado is the new state: only an element that has just
            // become uncropped has its mapper passed on, this time without a crop box.
            if (!elemento->recortado && elemento->ator)
                c->aplicarPlanosRecorte(nullptr, elemento->ator->GetMapper());
        }
    } else if (e("pWizardRegistro") || e("btnRegistro")) {
        dialogoPosicionarVolume(elementoAtual());
        QApplication::restoreOverrideCursor();
    } else if (e("pSoldarVolume")) {
        c->costurarVolumes(c->getVolumeExibido());
        if (c->volume)
            c->volume->SetVisibility(false);
        if (c->volume3d) {
            c->volume3d->alternarVolume(1);
            c->volume3d->alternarVolume(1);
        }
    } else if (e("btnAlterarVolume")) {
        if (c->volume3d)
            c->volume3d->alternarVolume(1);
    } else if (e("btnAjusteManualPos")) {
        // No effect.
    } else if (e("actionAngular_Pela_Fotografia")) {
        c->angularPelaFotografia();
        showMessage(textoIdioma(QStringLiteral("Checar oclusao"), QStringLiteral("Check the occlusion!")),
                    QStringLiteral("ltr.checarOclusao"), QString());
    } else if (e("mnuOcultarFotos") || e("btnDesligarFoto")) {
        if (lista)
            for (int i = 0; i < lista->size(); ++i) {
                // Lower-cased first, so "Face.STL" is matched as well. An element without a name
                // gives an empty text, matches no ending and stays visible.
                const QString nome = lista->at(i)->nome ? lista->at(i)->nome->toLower() : QString();
                if (nome.endsWith(QLatin1String(".obj")) || nome.endsWith(QLatin1String(".jpg"))
                    || nome.endsWith(QLatin1String(".stl")) || nome.endsWith(QLatin1String(".ply")))
                    lista->esconder(i);
            }
        c->renderizar3d();
        renderizarTodos();
    } else if (e("mnuOcultaCanal")) {
        // Takes the actors of tube elements out of the three slice renderers. The elements stay in
        // the list, and removing an actor that a renderer does not hold has no effect.
        if (lista && cortes)
            for (CAtor* elemento : *lista)
                if (elemento->tubo && elemento->ator)
                    for (CCorte2d* vista : {cortes->getCorteAxial(), cortes->getCorteSagital(), cortes->getCorteCoronal()})
                        if (vista && vista->getRenderizador())
                            vista->getRenderizador()->RemoveActor(elemento->ator);
        c->renderizar3d();
        renderizarTodos();
    } else if (e("pSelecionaPlanos")) {
        // Evaluation 0 is valid; -1 means that no row is current. The two reference planes of the
        // study change only when the evaluation is found.
        const int id = avaliacaoDaLinhaAtual();
        if (id >= 0)
            if (CRelatorios* r = build->getRelatorios()->getRelatorio(id)) {
                c->idPlanoReferencia1 = r->plano;
                c->idPlanoReferencia2 = r->planoV;
            }
    } else if (e("setThreshold")) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Only the last element is looked at. If its name contains "fromDicom" its surface is
        // computed anew; otherwise an empty one is added first. With three elements, the surface
        // is index 2 in the first case and index 3 in the second, which is why the last index is
        // passed below.
        const bool temSuperficie =
            lista && !lista->isEmpty() && lista->last()->nome && lista->last()->nome->contains(QLatin1String("fromDicom"));
        if (!temSuperficie)
            abrirModeloSuperficie();
        if (lista && !lista->isEmpty())
            c->gerarSuperficieLimiar(lista->size() - 1, parametros);
        QApplication::restoreOverrideCursor();
    } else if (e("pAdd2SegundoVolume")) {
        if (CConjuntoJanelas* janelas = CConjuntoJanelas::doExame(c)) {
            // The smart pointer keeps the resampled image alive during the call that shows it. A
            // null image leaves the 3-D view as it is.
            vtkSmartPointer<vtkImageData> girado = janelas->getPainelPanoramico()->reamostrarGirado();
            if (c->volume3d && girado)
                c->volume3d->mostrarSegundoVolume(girado);
        }
    } else if (e("actionNovo_Item_New_Item")) {
        if (laudo)
            laudo->btnNovoAchadoClick();
    } else if (e("actionNovo_Detalhe_New_Detail")) {
        if (laudo)
            laudo->selecionaItemAtual();
        renderizarTodos();
    } else {
        return false;
    }
    return true;
}

// Starts a new round of registration landmarks: chooses the point tool, removes the landmarks with
// the ids 10000 to 10009 and makes the row of id 10000 the current one. The study must be open and
// build set, since both are used without a check.
void VUXQuilm::marcarPontosRegistro()
{
    CControleExame* c = controleExame;
    setFerramenta(QStringLiteral("btnPontos"));
    CConjuntoCortes* cortes = c->conjuntoCortes;
    CCorte2d* axial = cortes ? cortes->getCorteAxial() : nullptr;
    CVUXDesenhos* desenhos = axial ? axial->getDesenhos() : nullptr;
    // Earlier registration landmarks go before new ones are marked.
    for (int id = 10000; id <= 10009 && desenhos && c->pontosMarcados; ++id) {
        // Looked up anew for every id, because a removal moves the later drawings down: after
        // index 4 is removed, the former index 5 is 4.
        const int indice = desenhos->indiceDesenho(id);
        // The index comes from the axial view's drawings but is applied to the study's marked
        // points, so it is checked against that list before use.
        if (indice >= 0 && indice < c->pontosMarcados->desenhos.size()) {
            c->pontosMarcados->desenhos.removeAt(indice);
            // The separate count has to follow the list after each removal.
            c->pontosMarcados->quantidade = c->pontosMarcados->desenhos.size();
        }
    }
    // The slice views' current index and the selected row must be the same, or the next mark would
    // go to another landmark than the highlighted one.
    const int linha = build->getGradePontos()->linhaPorId(10000);
    if (cortes)
        cortes->indicePontoAtual = linha;
    PontoSelecionado(0, linha);
}

// Chooses the export by what the element holds, and the order of the tests decides: a volume goes
// to exportaSLT, a curve is written as sampled points to a file of the project folder, and
// everything else goes to the routine Gerar3d.
void VUXQuilm::exportarElemento()
{
    CControleExame* c = controleExame;
    CAtor* elemento = elementoAtual();
    if (!elemento)
        return;
    if (elemento->volume) {
        exportaSLT();
        return;
    }
    if (elemento->curva && c->listaAtores) {
        vtkNew<vtkPolyData> curva;
        // A curve that gives no samples ends the command without a file or a message.
        if (!c->listaAtores->gerarCurvaAmostrada(elemento, curva, 2000, -1.0, false))
            return;
        // The element's name is free text: one safe file-name component.
        const QString nome = nomeArquivoSeguro(elemento->nome ? *elemento->nome : QString());
        // Both values are filled in by one call, so a "%1" that happens to be in the folder's name
        // is left as it is.
        const QString arquivo = QStringLiteral("%0/%1_curval.pd").arg(c->pastaProjeto, nome);
        // Written through the one atomic writer: a failure keeps an older export and is told.
        vtkNew<vtkXMLPolyDataWriter> escritor;
        escritor->SetInputData(curva);
        // The writer fills a string in memory instead of opening the file itself, so a failed
        // generation does not touch the disk.
        escritor->WriteToOutputStringOn();
        const bool gerado = escritor->Write() == 1;
        // The text belongs to the writer; this copy is handed on with its length, so a zero byte
        // would not cut it short.
        const std::string texto = gerado ? escritor->GetOutputString() : std::string();
        if (!gerado || !CGravadorRegistro::gravarArquivo(arquivo, QByteArray(texto.data(), int(texto.size()))))
            Perguntador::atual()->aviso(this, QGuiApplication::applicationDisplayName(),
                                        textoIdioma(QStringLiteral("Não foi possível gravar a curva em %1."),
                                                    QStringLiteral("The curve could not be written to %1."))
                                            .arg(arquivo));
        return;
    }
    executarRotina(QStringLiteral("Gerar3d"));
}

void VUXQuilm::abrirModeloSuperficie()
{
    // The element that a threshold surface fills: an empty mesh in the 3-D view.
    CControleExame* c = controleExame;
    if (!c->listaAtores)
        return;
    vtkNew<vtkPolyDataMapper> mapper;
    // An empty mesh gives the mapper an input from the start, so the view can render before a
    // surface has been computed.
    vtkNew<vtkPolyData> vazia;
    mapper->SetInputData(vazia);
    auto* ator = vtkActor::New();
    ator->SetMapper(mapper);
    if (c->volume3d && c->volume3d->renderer)
        c->volume3d->renderer->AddActor(ator);
    // setThreshold finds the surface again by this name; with another name, it would add a new
    // element on every change of the threshold. The phase is the current one, or 0 when none is
    // chosen.
    c->listaAtores->adicionarAtor(ator, QStringLiteral("fromDicom"), 0, c->faseAtual ? c->faseAtual->numero : 0, 0,
                                  true);
    // Gives back the reference that New created. From here on the actor lives through the
    // references of those that hold it, so it must not be used below.
    ator->Delete();
    c->modificado = true;
}
