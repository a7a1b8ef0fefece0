// The exam controller's cephalometry, phases, panoramic template, view-state snapshot and
// project saving.
#include "CControleExame.h"
#include "DestinoGravacao.h"

#include "AdaptadorControleVistas.h"
#include "AdaptadorExamePST.h"
#include "CAtor.h"
#include "IEventListener.h"
#include "CBuildPST.h"
#include "CCalculoCefalometrico.h"
#include "CDesenho.h"
#include "CEscritorPlano.h"
#include "CExportarSTL.h"
#include "CFases.h"
#include "CFiltro3d.h"
#include "CFiltroCorte.h"
#include "CGravadorRegistro.h"
#include "CImpressaoPST.h"
#include "CListaAtores.h"
#include "CListaDesenhos.h"
#include "CParametros.h"
#include "CPerfilExibicao.h"
#include "CObliquo.h"
#include "CPosicao.h"
#include "CProjeto.h"
#include "CProjetoPST.h"
#include "CPropriedadesElemento.h"
#include "CTemplate.h"
#include "CTemplatePST.h"
#include "ArquivoDanificado.h"
#include "ArquivoGravacao.h"
#include "GravacaoEstudo.h"
#include "Perguntador.h"
#include "ResolvedorCaminho.h"
#include "Superficie.h"
#include "scene/CCaixaRecorte.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CMedidas.h"
#include "views/CVUXDesenhos.h"
#include "views/CVolume3d.h"
#include "IConjuntoJanelas.h"
#include "views/ModoAbertura.h"
#include "persistence/TipoVista.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProgressDialog>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkMapper.h>
#include <vtkPolyData.h>
#include <vtkImageResliceMapper.h>
#include <vtkColorTransferFunction.h>
#include <vtkPiecewiseFunction.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>
#include <vtkRenderer.h>

#include <memory>
#include <vector>

// ---------------------------------------------------------------------------------------
// Cephalometry

CCalculoCefalometrico* CControleExame::calculoCefalometrico()
{
    // The calculator is made on first use and then kept. Its callbacks hold `this` and look up the
    // slice set, the element list and the listener when they run, so a later replacement of those
    // members is seen without setting the callbacks again.
    if (!calculo) {
        calculo = std::make_shared<CCalculoCefalometrico>();
        calculo->temCortes = [this] { return conjuntoCortes != nullptr; };
        // Factor kind 38: the measured length of the element's curve.
        calculo->comprimentoElemento = [this](const QString& texto, double* valor) {
            // With no element list, or no name that matches, the callback returns false and leaves
            // `*valor` untouched.
            if (!listaAtores)
                return false;
            const QString procurado = texto.toLower();
            for (int i = 0; i < listaAtores->size(); ++i) {
                const CAtor* e = listaAtores->at(i);
                // The text may stand anywhere in the name and case is ignored, so "mand" finds
                // "Mandibula". The first match in list order wins, and elements without a name are
                // passed over.
                if (e->nome && e->nome->toLower().contains(procurado)) {
                    *valor = listaAtores->comprimentoCurva(i);
                    return true;
                }
            }
            return false;
        };
        // Problems of the computations go to the main window's log (kind 0); without a
        // main window, to the log file.
        calculo->registrarLog = [this](const QString& texto) {
            if (ouvinte)
                ouvinte->addLog(texto, 0);
            else
                gravarLog(texto);
        };
    }
    // The study's members may be replaced between calls: take them afresh every time.
    calculo->dados = dadosProjeto;
    calculo->pontosMarcados = pontosMarcados;
    for (int i = 0; i < 4; ++i)
        calculo->valoresOclusograma[i] = valoresOclusograma[i];
    calculo->idPlanoReferencia1 = idPlanoReferencia1;
    calculo->idPlanoReferencia2 = idPlanoReferencia2;
    // The list of missing points goes in here, and getPonto, calcularPonto, calcularPlano and
    // calcularFator take it back after their computation. A result left only in the calculator is
    // overwritten by the next call of this method.
    calculo->pontosFaltantes = pontosFaltantes;
    // The controller keeps ownership; callers must not delete the pointer.
    return calculo.get();
}

CExportarSTL* CControleExame::exportarStl()
{
    // The collector is created at the first request and reused afterwards. The caller gets a plain
    // pointer to an object that the controller owns.
    if (!coletorStl)
        coletorStl = std::make_shared<CExportarSTL>(this);
    return coletorStl.get();
}

CDesenho* CControleExame::getPonto(int id)
{
    CDesenho* d = calculoCefalometrico()->getPonto(id);
    // Read through `calculo`, not through calculoCefalometrico(): that call would first copy the
    // controller's old list over the one the computation has just left.
    pontosFaltantes = calculo->pontosFaltantes;
    return d;
}

// Works as getPonto does, but from a point definition: refresh the calculator, compute, then take
// back the list of missing points before anything refreshes the calculator again.
CDesenho* CControleExame::calcularPonto(CPontos* definicao)
{
    CDesenho* d = calculoCefalometrico()->calcularPonto(definicao);
    pontosFaltantes = calculo->pontosFaltantes;
    return d;
}

CPlano* CControleExame::calcularPlano(CFatores* fator)
{
    CPlano* p = calculoCefalometrico()->calcularPlano(fator);
    pontosFaltantes = calculo->pontosFaltantes;
    return p;
}

double CControleExame::calcularFator(CFatores* fator, bool* calculado)
{
    // `calculado` is handed straight to the calculator; this wrapper neither sets nor tests it.
    const double v = calculoCefalometrico()->calcularFator(fator, calculado);
    pontosFaltantes = calculo->pontosFaltantes;
    return v;
}

// ---------------------------------------------------------------------------------------
// Phases and the panoramic template

int CControleExame::proximoNumeroFase(const QList<CFases*>& fases)
{
    // One past the number maiorNumeroFase gives, unless that falls in the reserved range. After
    // 8898 comes 8899, but after 8899 the sum is 8900 and the result is 9101; after 9101 the count
    // goes on with 9102.
    int numero = maiorNumeroFase(fases) + 1;
    // 8998 (captures), 8999 (capture groups) and their neighbours are reserved.
    if (numero >= 8900 && numero <= 9100)
        numero = 9101;
    return numero;
}

CFases* CControleExame::novaFase(const QString& nome, CFases* pai)
{
    // Without an open study nothing is created and the caller gets null, so the result has to be
    // tested.
    if (!dadosProjeto)
        return nullptr;
    auto* posicao = new CPosicao;
    // The snapshot is taken before the phase exists, so it shows the views as they were when the
    // phase was asked for.
    salvarEstadoVisualizacao(posicao);
    auto* fase = new CFases;
    fase->pai = pai;
    fase->setDescricao(nome);
    // The position is put in the study's list, and the phase below points to that same object
    // rather than to a second copy.
    dadosProjeto->getPosicoes()->append(posicao);
    fase->posicao = posicao;
    QList<CFases*>* fases = dadosProjeto->getFases();
    // The number is worked out before the phase is appended, so the new phase does not count
    // itself.
    fase->numero = proximoNumeroFase(*fases);
    fase->ordem = fase->numero;
    fases->append(fase);
    // The listener is told last, when the phase is already in the list with its number and
    // position, so it can look the phase up at once.
    if (ouvinte)
        ouvinte->objetoAdicionado(5, fase->numero);
    return fase;
}

CFases* CControleExame::novaFase(const QString& nome)
{
    // The parent is whatever phase is current at the moment of the call.
    return novaFase(nome, faseAtual);
}

void CControleExame::novaPosicao()
{
    novaFase(textoIdioma(QStringLiteral("Nova posicao"), QStringLiteral("New position")), faseAtual);
}

void CControleExame::reiniciarPanoramica()
{
    if (!pontosMarcados || !dadosProjeto)
        return;
    // Only the list is emptied; the points it held are not deleted here. This happens before the
    // template is read, so every later return leaves the curve empty or newly built, never the old
    // one.
    pontosMarcados->pontosCurva.clear();
    std::unique_ptr<CTemplate> modelo(dadosProjeto->getTemplates()->lerTemplate(QStringLiteral("pan.tpt")));
    // A missing or empty template is replaced by a default of eight landmarks, which is saved for
    // the next time. If it can't be saved, the method stops with an empty curve.
    if (!modelo || modelo->itens->isEmpty()) {
        modelo = std::make_unique<CTemplate>();
        for (int id : {1, 68, 35, 24, 25, 39, 70, 2})
            modelo->adicionarItem(id, 0.0, 0.0, 0.0);
        if (!dadosProjeto->getTemplates()->salvarTemplate(QStringLiteral("pan.tpt"), *modelo))
            return;
    }
    // Points join the curve in template order, so with the default the curve begins at landmark 1
    // and ends at landmark 2. Landmarks that can't be found are skipped and leave no gap.
    for (const CItemTemplate* item : *modelo->itens) {
        CDesenho* d = getPonto(item->ponto);
        if (!d)
            continue;
        // Landmarks at x + y = 0 are not marked. A calculated landmark's new item is kept
        // by the curve list.
        if (d->x1 + d->y1 != 0.0)
            pontosMarcados->pontosCurva.append(d);
        else if (!pontosMarcados->desenhos.contains(d))
            delete d;
    }
}

// ---------------------------------------------------------------------------------------
// View-state snapshot

namespace {

// Without a renderer the outputs are left alone, so the position record keeps the values it
// already had for that view.
void lerCamera(vtkRenderer* r, CPonto3d* vu, CPonto3d* pos, double* zoom, CPonto3d* fp)
{
    if (!r)
        return;
    // VTK creates a camera when the renderer has none, so this pointer needs no test. The vectors
    // returned below belong to the camera and are copied at once.
    vtkCamera* c = r->GetActiveCamera();
    const double* v = c->GetViewUp();
    *vu = CPonto3d(v[0], v[1], v[2]);
    const double* p = c->GetPosition();
    *pos = CPonto3d(p[0], p[1], p[2]);
    const double* f = c->GetFocalPoint();
    *fp = CPonto3d(f[0], f[1], f[2]);
    *zoom = c->GetParallelScale();
}

// Counterpart of lerCamera. With `comFoco` false the camera keeps its present focal point, and the
// viewing direction then follows from that point and the restored position.
void aplicarCamera(vtkRenderer* r, const CPonto3d& vu, const CPonto3d& pos, double zoom, const CPonto3d& fp,
                   bool comFoco)
{
    if (!r)
        return;
    vtkCamera* c = r->GetActiveCamera();
    if (comFoco)
        c->SetFocalPoint(fp.x, fp.y, fp.z);
    c->SetPosition(pos.x, pos.y, pos.z);
    c->SetViewUp(vu.x, vu.y, vu.z);
    c->SetParallelScale(zoom);
}

// Passes a missing view on as a null renderer, which lerCamera and aplicarCamera both skip, so
// callers need no test of their own.
vtkRenderer* renderizadorCorte(CCorte2d* corte) { return corte ? corte->getRenderizador() : nullptr; }

// The three reference points of a slice view's overlay painter as a plane record.
void lerPlanoReferencia(CCorte2d* corte, CPlano* plano)
{
    CVUXDesenhos* d = corte ? corte->getDesenhos() : nullptr;
    if (!d)
        return;
    // Each pointer leads to three coordinates held by the painter. Here they are only read;
    // escreverPlanoReferencia writes through the same pointers.
    const double* p1 = d->getPontoReferencia(1);
    const double* p2 = d->getPontoReferencia(2);
    const double* p3 = d->getPontoReferencia(3);
    plano->x1 = p1[0]; plano->y1 = p1[1]; plano->z1 = p1[2];
    plano->x2 = p2[0]; plano->y2 = p2[1]; plano->z2 = p2[2];
    plano->x3 = p3[0]; plano->y3 = p3[1]; plano->z3 = p3[2];
}

void escreverPlanoReferencia(CCorte2d* corte, const CPlano& plano)
{
    CVUXDesenhos* d = corte ? corte->getDesenhos() : nullptr;
    if (!d)
        return;
    // Writing through these pointers changes the painter's own points in place. The view is not
    // updated here: aplicarFase calls atualizarPlanosObliquos afterwards.
    double* p1 = d->getPontoReferencia(1);
    double* p2 = d->getPontoReferencia(2);
    double* p3 = d->getPontoReferencia(3);
    p1[0] = plano.x1; p1[1] = plano.y1; p1[2] = plano.z1;
    p2[0] = plano.x2; p2[1] = plano.y2; p2[2] = plano.z2;
    p3[0] = plano.x3; p3[1] = plano.y3; p3[2] = plano.z3;
}

} // namespace

void CControleExame::salvarEstadoVisualizacao(CPosicao* posicao, bool comMiniatura)
{
    // The record gets the version mark of a fresh CPosicao, even if it was loaded with another
    // one. aplicarFase looks at the first character of this mark to decide whether the stored
    // focal points are used.
    posicao->Ver1 = CPosicao().Ver1;
    // The current transfer function is registered in the study's used filters under a name
    // of the moment; only its thumbnail is written, the preset goes into "filtros.dat".
    const QString nome = QStringLiteral("fltPac") +
                         QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyyyHHmmss")) +
                         QStringLiteral(".f3d");
    // Without a project folder the thumbnail would land at the file-system root.
    if (volume3d && !pastaProjeto.isEmpty()) {
        const QByteArray caminho = QFile::encodeName(pastaProjeto + QLatin1Char('/') + nome);
        volume3d->salvarFiltro(caminho.constData(), nome.toLatin1().constData(), "paciente", true, comMiniatura);
    }
    // The name is recorded even when no filter was saved above. On restoring, aplicarFase asks
    // filtroDisponivel first and keeps the current filter if the name leads nowhere.
    posicao->filtro3d = nome.toLatin1();
    posicao->qualidade3d = 0;
    posicao->stereo = false;
    // The order of the two tests matters: a visible panoramic window is tested second, so with
    // oblique planes also active the mode ends as 1, not 2.
    if (angulacaoAtiva && tipoAngulacao == 2)
        posicao->modo = 2;
    if (ouvinte && ouvinte->isPanVisible())
        posicao->modo = 1;

    if (volume3d)
        lerCamera(volume3d->renderer, &posicao->vu3d, &posicao->pos3d, &posicao->zoom3d, &posicao->fp3d);
    // Any of the three views may be missing; the null then passes through renderizadorCorte or is
    // tested before use.
    CCorte2d* axial = conjuntoCortes ? conjuntoCortes->getCorteAxial() : nullptr;
    CCorte2d* sagital = conjuntoCortes ? conjuntoCortes->getCorteSagital() : nullptr;
    CCorte2d* coronal = conjuntoCortes ? conjuntoCortes->getCorteCoronal() : nullptr;
    lerCamera(renderizadorCorte(axial), &posicao->vuAxi, &posicao->posAxi, &posicao->zoomAxi, &posicao->fpAxi);
    lerCamera(renderizadorCorte(sagital), &posicao->vuSagi, &posicao->posSagi, &posicao->zoomSagi, &posicao->fpSagi);
    lerCamera(renderizadorCorte(coronal), &posicao->vuCoro, &posicao->posCoro, &posicao->zoomCoro, &posicao->fpCoro);

    if (conjuntoCortes) {
        // The filter returned is owned by the caller. Its contents are copied into the record and
        // the object is freed at the end of the block.
        std::unique_ptr<CFiltroCorte> filtro(conjuntoCortes->getFiltroCorte());
        posicao->mpr2d = *filtro;
        // The box is stored whether or not cropping is switched on; `corte`, taken from `fatiado`
        // below, tells the two cases apart.
        if (CCaixaRecorte* c = conjuntoCortes->caixaRecorte) {
            posicao->Cropx1 = c->x1;
            posicao->Cropy1 = c->y1;
            posicao->Cropz1 = c->z1;
            posicao->Cropx2 = c->x2;
            posicao->Cropy2 = c->y2;
            posicao->Cropz2 = c->z2;
        }
    }
    posicao->corte = fatiado;
    posicao->disposicao = disposicao;
    posicao->espessura3d = posicao->suavizacao3d = posicao->ruido3d = 0;
    if (volume3d) {
        posicao->shift3d = volume3d->shiftFiltro;
        posicao->shiftAltura3d = volume3d->alturaFiltro;
    }
    // The panoramic window's panes, arc positions, filters, oblique name and cross-section
    // mode, only while its views manager exists.
    if (conjuntoJanelas) {
        IPainelFatias* pan = conjuntoJanelas->getPainelPanoramico();
        IPainelFatias* cortes = conjuntoJanelas->getPainelCortes();
        // Receives the focal points of both panes and is then dropped, as the record has no place
        // for them. aplicarFase therefore restores these two cameras without a focal point.
        CPonto3d fp;
        lerCamera(pan->getRenderer(), &posicao->vuPan, &posicao->posPan, &posicao->zoomPan, &fp);
        lerCamera(cortes->getRenderer(), &posicao->vuCortes, &posicao->posCortes, &posicao->zoomCortes, &fp);
        posicao->cortePan = pan->getPosicao();
        posicao->corteCortes = cortes->getPosicaoPercentual();
        posicao->corteATMD = cortes->getPosicaoLado1();
        posicao->corteATME = cortes->getPosicaoLado2();
        std::unique_ptr<CFiltroCorte> fPan(pan->getFiltroCorte());
        std::unique_ptr<CFiltroCorte> fCortes(cortes->getFiltroCorte());
        posicao->pan2d = *fPan;
        posicao->cortes2d = *fCortes;
        // Without a slice set the index becomes -1 and fails the range test, so the oblique's name
        // in the record stays unchanged.
        const int indice = conjuntoCortes ? conjuntoCortes->indiceObliquoAtual : -1;
        if (indice >= 0 && indice < obliquos.size() && obliquos[indice])
            posicao->obliquo = obliquos[indice]->nome;
        posicao->direcao = cortes->getModoCortes();
    }

    // Relies on the mode settled above. A position saved with the panoramic window visible has
    // mode 1 and stores no reference planes, even if oblique planes were active.
    if (posicao->modo == 2) {
        lerPlanoReferencia(axial, &posicao->planoAxi);
        lerPlanoReferencia(sagital, &posicao->planoSagi);
        lerPlanoReferencia(coronal, &posicao->planoCoro);
    }
    if (coronal)
        posicao->corteCoronal = coronal->getPosicao();
    if (sagital)
        posicao->corteSagital = sagital->getPosicao();
    if (axial)
        posicao->corteAxial = axial->getPosicao();
    if (axial && axial->getMapper()) {
        posicao->thickAxi = axial->getMapper()->GetSlabThickness();
        if (sagital && sagital->getMapper())
            posicao->thickSagi = sagital->getMapper()->GetSlabThickness();
        if (coronal && coronal->getMapper())
            posicao->thickCoro = coronal->getMapper()->GetSlabThickness();
    }
    // Copied by value, so later changes to the live profile do not reach the saved position.
    if (perfilExibicao)
        posicao->perfil = *perfilExibicao;
}

bool CControleExame::filtroDisponivel(const QString& caminho) const
{
    if (QFileInfo::exists(ResolvedorCaminho::resolver(caminho)))
        return true;
    // A filter saved with a view position is registered in the used list, not written.
    const QString nome = QFileInfo(caminho).fileName();
    // Folders are ignored and only the file names are compared, with case. A filter registered
    // under a bare name is thus found when the caller asks with the full project path.
    for (const CFiltro3d* f : filtros3d)
        if (QFileInfo(QString::fromLatin1(f->nome.constData())).fileName() == nome)
            return true;
    return false;
}

// With `mpr` false only the axial camera is set; with true the sagittal and coronal cameras
// follow. aplicarFase calls it more than once because later steps can move the cameras.
void CControleExame::aplicarCamerasCortes(const CPosicao* posicao, bool comFoco, bool mpr)
{
    if (!conjuntoCortes)
        return;
    aplicarCamera(renderizadorCorte(conjuntoCortes->getCorteAxial()), posicao->vuAxi, posicao->posAxi,
                  posicao->zoomAxi, posicao->fpAxi, comFoco);
    if (!mpr)
        return;
    aplicarCamera(renderizadorCorte(conjuntoCortes->getCorteSagital()), posicao->vuSagi, posicao->posSagi,
                  posicao->zoomSagi, posicao->fpSagi, comFoco);
    aplicarCamera(renderizadorCorte(conjuntoCortes->getCorteCoronal()), posicao->vuCoro, posicao->posCoro,
                  posicao->zoomCoro, posicao->fpCoro, comFoco);
}

void CControleExame::aplicarFase(CPosicao* posicao)
{
    if (!posicao)
        return;
    // A mark such as "2.1" turns the focal points on and "1.0" leaves them off. For records
    // without that mark the cameras keep the focal point they have.
    const bool comFoco = QByteArray(posicao->Ver1.constData()).startsWith('2');

    // 1. The 3-D filter: one saved with the patient comes from the project folder.
    const QString filtro = QString::fromLatin1(posicao->filtro3d.constData());
    // With no filter name, or with one that filtroDisponivel can't find, the filter on screen
    // stays and the rest of the position is still applied.
    if (!filtro.isEmpty()) {
        if (filtro.startsWith(QLatin1String("fltPac"))) {
            const QString caminho = pastaProjeto + QLatin1Char('/') + filtro;
            if (filtroDisponivel(caminho))
                carregarFiltro(QFile::encodeName(caminho).constData());
        } else {
            const QString caminho = CParametros::getInstancia()->caminhoDados(QStringLiteral("filtros/"), filtro);
            if (filtroDisponivel(caminho)) {
                carregarFiltro(QFile::encodeName(caminho).constData());
                if (volume3d) {
                    // The name string is created at first need and then reused. It is set only for
                    // catalogue filters; the branch for patient filters leaves it alone.
                    if (!volume3d->nomeFiltro)
                        volume3d->nomeFiltro = new QString;
                    *volume3d->nomeFiltro = filtro;
                }
            }
        }
    }

    // 2. Slab mode by the arrangement.
    eixoFatia = posicao->disposicao == 6 ? 2 : posicao->disposicao == 7 ? 1 : posicao->disposicao == 8 ? 3 : 0;

    // 3. Axial camera and slice; 4. the slice views' 2-D filter.
    aplicarCamerasCortes(posicao, comFoco, false);
    if (conjuntoCortes) {
        // A stored position, as every value read from a file, may lie beyond this volume:
        // the slices stay within it.
        if (CCorte2d* c = conjuntoCortes->getCorteAxial())
            c->setPosicao(c->limitarAoVolume(posicao->corteAxial));
        // Comes after the axial slice has been placed. The same record filter is used in every
        // mode.
        conjuntoCortes->aplicarFiltroCorte(&posicao->mpr2d, true);
    }

    // 5. Crop box.
    fatiado = posicao->corte;
    // The stored box counts when cropping was on, and also for direction 1 with cropping off: then
    // the box gets its coordinates back but aplicarRecorte below receives false. In all other
    // cases the box is reset.
    if (posicao->corte || posicao->direcao == 1) {
        if (conjuntoCortes && conjuntoCortes->caixaRecorte) {
            CCaixaRecorte* c = conjuntoCortes->caixaRecorte;
            c->x1 = posicao->Cropx1;
            c->y1 = posicao->Cropy1;
            c->z1 = posicao->Cropz1;
            c->x2 = posicao->Cropx2;
            c->y2 = posicao->Cropy2;
            c->z2 = posicao->Cropz2;
        }
    } else {
        reiniciarRecorte();
    }
    // Has to follow the branch above, because the box must hold its final coordinates before
    // cropping is applied or removed.
    aplicarRecorte(posicao->corte);

    // 6. and 7. Cameras by the mode.
    if (posicao->modo == 0 || posicao->modo == 2) {
        // Mode 1 does not reach this, so a panoramic position leaves the 3-D camera as it is.
        if (volume3d)
            aplicarCamera(volume3d->renderer, posicao->vu3d, posicao->pos3d, posicao->zoom3d, posicao->fp3d, comFoco);
    }
    if (posicao->modo == 0) {
        // The oblique state is cleared before the cameras and slices are restored, so a study left
        // in oblique mode returns to plain planes.
        angulacaoAtiva = false;
        tipoAngulacao = 0;
        aplicarCamerasCortes(posicao, comFoco, true);
        if (conjuntoCortes) {
            if (CCorte2d* c = conjuntoCortes->getCorteCoronal())
                c->setPosicao(c->limitarAoVolume(posicao->corteCoronal));
            if (CCorte2d* c = conjuntoCortes->getCorteSagital())
                c->setPosicao(c->limitarAoVolume(posicao->corteSagital));
        }
    } else if (posicao->modo == 2) {
        angulacaoAtiva = true;
        tipoAngulacao = 2;
        if (conjuntoCortes) {
            CCorte2d* vistas[3] = {conjuntoCortes->getCorteAxial(), conjuntoCortes->getCorteSagital(),
                                   conjuntoCortes->getCorteCoronal()};
            const CPlano* planos[3] = {&posicao->planoAxi, &posicao->planoSagi, &posicao->planoCoro};
            // The planes are written to all three views before the first one is updated, so no
            // view updates while another still holds its old points. Views and planes are paired
            // by index: axial, sagittal, coronal.
            for (int i = 0; i < 3; ++i)
                escreverPlanoReferencia(vistas[i], *planos[i]);
            for (CCorte2d* v : vistas) {
                if (v) {
                    v->atualizarPlanosObliquos();
                    v->alinharCameras();
                }
            }
        }
    }
    // Mode 1 restores the panoramic window's panes, which exist only with its views manager.
    if (posicao->modo == 1 && conjuntoJanelas) {
        IPainelFatias* pan = conjuntoJanelas->getPainelPanoramico();
        IPainelFatias* cortes = conjuntoJanelas->getPainelCortes();
        // Only fills the parameter: aplicarCamera ignores it, since `comFoco` is false for both
        // panes.
        const CPonto3d semFoco;
        if (pan->getRenderer())
            aplicarCamera(pan->getRenderer(), posicao->vuPan, posicao->posPan, posicao->zoomPan, semFoco, false);
        if (cortes->getRenderer())
            aplicarCamera(cortes->getRenderer(), posicao->vuCortes, posicao->posCortes, posicao->zoomCortes, semFoco,
                          false);
        // The cross-section mode is set before the positions. The side positions are applied only
        // for direction 2 and only if the first one is not zero; otherwise the pane keeps its own.
        cortes->setModoCortes(posicao->direcao);
        pan->setPosicao(posicao->cortePan);
        cortes->setPosicaoPercentual(posicao->corteCortes);
        if (posicao->direcao == 2 && posicao->corteATMD != 0)
            cortes->setPosicoesLados(posicao->corteATMD, posicao->corteATME);
        pan->aplicarFiltroCorte(&posicao->pan2d, true);
        cortes->aplicarFiltroCorte(&posicao->cortes2d, true);
    }

    // 8. Display profile, copied into the one the study has: the panes and their painters keep
    // that object, so replacing it would leave them reading a freed one.
    if (perfilExibicao)
        *perfilExibicao = posicao->perfil;
    else
        perfilExibicao = new CPerfilExibicao(posicao->perfil);

    // 9. Pane arrangement through the main window, which stores the code here.
    if (disposicao != posicao->disposicao) {
        if (ouvinte) {
            // Leaving an arrangement numbered 500 or more for a position that is not panoramic
            // takes an extra step first: going from 500 to 6 in mode 0 calls setVisualizacao(1)
            // and then setDisposicao(6).
            if (disposicao >= 500 && posicao->modo != 1)
                ouvinte->setVisualizacao(1);
            ouvinte->setDisposicao(posicao->disposicao);
        } else {
            // Without a main window nobody else would store the code, so it is set directly.
            disposicao = posicao->disposicao;
        }
    }

    // 10. to 12. Slab display; the slab may move the cameras, so they are set again.
    if (eixoFatia != 0) {
        adaptadorVistas()->fatiar3d(eixoFatia);
        if (posicao->modo == 0)
            aplicarCamerasCortes(posicao, comFoco, true);
    }
    if (ouvinte)
        ouvinte->setVisualizacao(0);
    // In mode 2 without a slab the stored cameras go in last, after alinharCameras and the
    // window's calls, so that the saved view has the final word.
    if (eixoFatia == 0 && posicao->modo == 2)
        aplicarCamerasCortes(posicao, comFoco, true);
}

// ---------------------------------------------------------------------------------------
// Damaged study files

bool CControleExame::decidirArquivosDanificados(const QList<ProblemaArquivo>& problemas)
{
    // Both results are cleared first, so the choice made for an earlier study does not carry over.
    // A return of true means that opening goes on; false means the study is not opened.
    somenteLeitura = false;
    arquivosDanificados.clear();
    if (problemas.isEmpty())
        return true;
    QString lista;
    // Every problem is logged and shown, but only those that concern neither a catalogue nor a
    // link enter `arquivosDanificados`. That list alone decides whether the user gets a question
    // or just a notice.
    for (const ProblemaArquivo& pr : problemas) {
        gravarLog(QStringLiteral("%1: %2").arg(pr.arquivo, pr.problema));
        lista += QStringLiteral("\n%1: %2").arg(pr.arquivo, pr.problema);
        if (pr.catalogo)
            lista += textoIdioma(QStringLiteral(" (o catálogo da pasta de dados é usado)"),
                                 QStringLiteral(" (the data folder's catalogue is used instead)"));
        else if (!pr.link)
            arquivosDanificados << pr.arquivo;
    }
    const QString titulo = QGuiApplication::applicationDisplayName();
    // The question comes in front of the main window; the opening's progress box (which
    // shows itself after a few seconds) steps aside until it is answered.
    QWidget* pai = nullptr;
    if (dialogoProgresso) {
        pai = dialogoProgresso->parentWidget();
        dialogoProgresso->reset();
        dialogoProgresso->hide();
    }
    const QString texto = textoIdioma(QStringLiteral("Estes arquivos do estudo não puderam ser lidos inteiros ou "
                                                     "não são de confiança:\n"),
                                      QStringLiteral("These files of the study could not be read whole or trusted:\n"))
                          + lista;
    // Only catalogue or link problems were found: the user is informed and the study opens for
    // normal work, with `somenteLeitura` still false.
    if (arquivosDanificados.isEmpty()) {
        Perguntador::atual()->aviso(pai, titulo, texto);
        return true;
    }
    const int r = Perguntador::atual()->escolha(
        QMessageBox::Warning, pai, titulo,
        texto + textoIdioma(QStringLiteral("\n\nO que foi lido pode ser aberto somente para leitura, ou aberto "
                                           "para trabalho: então ao salvar cada arquivo danificado é guardado "
                                           "ao lado como \"<nome>.damaged-<data>\"."),
                            QStringLiteral("\n\nWhat was read can be opened read-only, or opened for work: then "
                                           "saving keeps each damaged file aside as \"<name>.damaged-<date>\".")),
        {textoIdioma(QStringLiteral("Abrir somente para leitura"), QStringLiteral("Open read-only")),
         textoIdioma(QStringLiteral("Abrir e guardar os danificados"), QStringLiteral("Open, keep damaged files aside")),
         textoIdioma(QStringLiteral("Não abrir"), QStringLiteral("Do not open"))},
        0);
    // The answer is the index of the button in the list above: 0 opens read-only, 1 opens for
    // work, and anything else refuses. With answer 1 `arquivosDanificados` keeps its names.
    if (r == 0) {
        somenteLeitura = true;
        return true;
    }
    return r == 1;
}

// ---------------------------------------------------------------------------------------
// The volume property as a text layer file

namespace {

// Fixed notation with three decimals and a point whatever the system's language: 0.12345 becomes
// "0.123" and 2 becomes "2.000".
QByteArray real3(double v) { return QByteArray::number(v, 'f', 3); }

QByteArray linhaReais(const double* v, int n)
{
    QByteArray linha;
    for (int i = 0; i < n; ++i) {
        if (i)
            linha += ' ';
        linha += real3(v[i]);
    }
    return linha + '\n';
}

QByteArray nosFuncao(vtkPiecewiseFunction* f)
{
    // A missing function is written as a count of 0 with no node lines, so what follows keeps its
    // place in the file. Otherwise n nodes take n + 1 lines.
    const int n = f ? f->GetSize() : 0;
    QByteArray texto = QByteArray::number(n) + '\n';
    // VTK fills four values for each node: position, opacity, midpoint and sharpness.
    double no[4];
    for (int i = 0; i < n; ++i) {
        f->GetNodeValue(i, no);
        texto += linhaReais(no, 4);
    }
    return texto;
}

} // namespace

bool CControleExame::salvarPropriedadesVolume(const char* caminho)
{
    // The panoramic pane shows another filter than the 3-D view: nothing to save then.
    if (adaptadorVistas() && adaptadorVistas()->isPanVisible())
        return false;
    if (!caminho || !volume || !volume->GetProperty())
        return false;
    // The file has no field names: a value is known only by its place. The order of the writes
    // below is therefore the format, and a line added, dropped or moved shifts everything after
    // it.
    vtkVolumeProperty* p = volume->GetProperty();
    vtkColorTransferFunction* cor = p->GetRGBTransferFunction();
    QByteArray texto;
    const int nCores = cor ? cor->GetSize() : 0;
    texto += QByteArray::number(nCores) + '\n';
    // Six values for each colour node: position, red, green, blue, midpoint and sharpness.
    double no[6];
    for (int i = 0; i < nCores; ++i) {
        cor->GetNodeValue(i, no);
        texto += linhaReais(no, 6);
    }
    texto += nosFuncao(p->GetScalarOpacity());
    texto += nosFuncao(p->GetGradientOpacity());
    texto += QByteArray::number(p->GetInterpolationType()) + '\n';
    texto += QByteArray::number(p->GetShade()) + '\n';
    for (double v : {p->GetAmbient(), p->GetDiffuse(), p->GetSpecular(), p->GetSpecularPower(),
                     p->GetScalarOpacityUnitDistance()})
        texto += real3(v) + '\n';
    texto += QByteArray::number(p->GetDisableGradientOpacity()) + '\n';
    // Without a colour function a 0 still holds the place of this line and of the next.
    texto += QByteArray::number(cor ? cor->GetClamping() : 0) + '\n';
    texto += QByteArray::number(cor ? cor->GetColorSpace() : 0) + '\n';
    // The renderer holds fractions 0..1; the file's reader takes 0..255 (it divides by 255
    // when it sets the background), so the fractions are scaled up here.
    double fundo[3] = {0.0, 0.0, 0.0};
    // Without a 3-D view the background stays black.
    if (volume3d && volume3d->renderer)
        volume3d->renderer->GetBackground(fundo);
    // A grey of 0.5 becomes 127.5 and is written as "127.500".
    for (double& c : fundo)
        c *= 255.0;
    texto += linhaReais(fundo, 3);
    return CGravadorRegistro::gravarArquivo(QFile::decodeName(caminho), texto);
}

// Each surface is handled on its own: a failure is added to `falhas`, if the caller gave a list,
// and the loop goes on with the next element.
void CControleExame::salvarSuperficiesDoVolume(QStringList* falhas)
{
    if (!listaAtores)
        return;
    // Whether `nome` is free in the project folder and among the elements.
    const auto livre = [this](const QString& nome) {
        // The link is tested separately because exists() follows it and returns false when its
        // target is gone, although the name is still taken in the folder.
        const QString caminho = pastaProjeto + QLatin1Char('/') + nome;
        if (QFileInfo(caminho).exists() || QFileInfo(caminho).isSymLink())
            return false;
        // Case is ignored, so an element called "Cranio.stl" also blocks "cranio.stl", which would
        // be the same file on some file systems.
        for (const CAtor* e : *listaAtores)
            if (e->nome && QFileInfo(*e->nome).fileName().compare(nome, Qt::CaseInsensitive) == 0)
                return false;
        return true;
    };
    // Kept so that the phases made for the files in the loop do not change which phase is current
    // for the caller.
    CFases* faseAntes = faseAtual;
    for (CAtor* e : *listaAtores) {
        if (!e->ator || e->volume || e->curva || !e->nome || !e->ator->GetMapper())
            continue;
        // Gives null when the mapper's input is not a polygon mesh; such elements, and meshes
        // without polygons, are skipped.
        auto* malha = vtkPolyData::SafeDownCast(e->ator->GetMapper()->GetInput());
        if (!malha || malha->GetNumberOfPolys() == 0)
            continue;
        // A surface made from the volume (Create STL) has no file: the element "fromDicom", or
        // the name Create STL gave it in the project folder before any file was written there.
        const QFileInfo proprio(*e->nome);
        const bool doVolume = e->nome->endsWith(QLatin1String("fromDicom"));
        // The folder is compared by absolute path, so different spellings of it still match. Once
        // the file has been written this test fails, and the next save does not write the surface
        // again.
        const bool nomeadoSemArquivo = !doVolume && !proprio.exists() && !proprio.isSymLink()
                                       && proprio.suffix().compare(QLatin1String("stl"), Qt::CaseInsensitive) == 0
                                       && QFileInfo(proprio.path()).absoluteFilePath()
                                              == QFileInfo(pastaProjeto).absoluteFilePath();
        if (!doVolume && !nomeadoSemArquivo)
            continue;
        QString nome = proprio.fileName();
        if (doVolume) {
            nome = QStringLiteral("cranio.stl");
            // Counts up until a name is free: with "cranio.stl" and "cranio-2.stl" taken, the
            // result is "cranio-3.stl". Several surfaces in one save also get different names,
            // since each file exists before the next search.
            for (int n = 2; !livre(nome); ++n)
                nome = QStringLiteral("cranio-%1.stl").arg(n);
        }
        const QString caminho = pastaProjeto + QLatin1Char('/') + nome;
        QString erroMalha;
        // On failure the element keeps its old name and gets no phase, so it still qualifies at
        // the next save. Name and phase change only once the file is written.
        if (!gravarMalha(malha, caminho, &erroMalha)) {
            if (falhas)
                *falhas << (erroMalha.isEmpty() ? textoIdioma(QStringLiteral("%1: a superfície não foi gravada"),
                                                              QStringLiteral("%1: the surface was not written"))
                                                      .arg(caminho)
                                                : erroMalha);
            continue;
        }
        *e->nome = caminho;
        // Its own phase names the file, as for a mesh added from a file.
        novaFaseArquivo();
        // Called right after novaFaseArquivo, with the same path the element has just received as
        // its name.
        ligarFaseArquivo(caminho, 1);
        gravarLog(QStringLiteral("Surface made from the volume written with the study: ") + caminho);
    }
    faseAtual = faseAntes;
}
