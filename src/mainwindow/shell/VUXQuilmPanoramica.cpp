// The main window's side of the panoramic reconstruction: the panoramic and cross-section
// panes get the arch of the current oblique protocol, the image, the settings that fit the
// protocol and the scanner's panoramic filter, and the window switches to the panoramic
// layout. The panes, the sampling along the arch and the cross-section grid are the panes
// library's (CConjuntoJanelas, CFatias); choosing a protocol is the oblique panel's.
#include "VUXQuilm.h"
#include "ImagensObliquo.h"

#include "AberturaEstudo.h"
#include "CAtor.h"
#include "CBuildPST.h"
#include "CConfigPlano.h"
#include "CDadosAtor.h"
#include "CConjuntoJanelas.h"
#include "CControleExame.h"
#include "CDicomInfoPST.h"
#include "CFatias.h"
#include "CFiltro2d.h"
#include "CFormBuilder.h"
#include "CListaAtores.h"
#include "CObliquoWidget.h"
#include "CParametros.h"
#include "ResolvedorCaminho.h"
#include "Ui_VUXQuilm.h"
#include "persistence/CObliquo.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/ModoAbertura.h"
#include "persistence/TipoVista.h"

#include <QComboBox>
#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QSignalBlocker>

#include <vtkAbstractVolumeMapper.h>
#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkVolume.h>

#include <algorithm>

VUXQuilm::AjustesPanoramica VUXQuilm::ajustesPanoramica(const QString& nomeObliquo, double alturaVolume)
{
    AjustesPanoramica a;
    const bool atm = nomeObliquo.contains(QLatin1String("ATM"));
    a.alturaSlab = CConjuntoJanelas::alturaJanelaPanoramica(nomeObliquo, alturaVolume);
    if (!atm) {
        a.modoPanoramica = 1;
        a.modoCortes = 0;
        a.prefixo = QStringLiteral("Pan");
        a.direcao = 0;
        a.matriz = 6;
        return a;
    }
    const QString minusculo = nomeObliquo.toLower();
    if (minusculo == QLatin1String("atm lateral") || minusculo == QLatin1String("atm frontal")
        || minusculo == QLatin1String("atm")) {
        a.modoPanoramica = 2;
        a.linhas = 3;
        a.colunas = 8;
        a.modoCortes = 2;
        a.direcao = 2;
        a.matriz = 7;
    } else {
        a.modoPanoramica = 1;
        a.linhas = 3;
        a.colunas = 4;
        a.modoCortes = 0;
        a.matriz = 43;
    }
    a.espessura = 3.0;
    a.prefixo = QStringLiteral("ATM");
    return a;
}

namespace {

void indiceSemSinal(QComboBox* combo, int indice)
{
    if (!combo || indice < 0 || indice >= combo->count())
        return;
    const QSignalBlocker bloqueio(combo);
    combo->setCurrentIndex(indice);
}

void valorSemSinal(QDoubleSpinBox* caixa, double valor)
{
    if (!caixa)
        return;
    const QSignalBlocker bloqueio(caixa);
    caixa->setValue(valor);
}

// The height of the volume in millimetres (its z extent).
double alturaDoVolume(vtkImageData* imagem)
{
    if (!imagem)
        return 0.0;
    double b[6];
    imagem->GetBounds(b);
    return b[5] - b[4];
}

} // namespace

void VUXQuilm::mostrarEspessurasPaineis()
{
    CConjuntoJanelas* janelas = controleExame ? CConjuntoJanelas::doExame(controleExame) : nullptr;
    if (!janelas)
        return;
    if (janelaPan)
        valorSemSinal(janelaPan->spnThickness, janelas->getPainelPanoramico()->getEspessura());
    if (janelaCortes)
        valorSemSinal(janelaCortes->cmbCortesEspessura, janelas->getPainelCortes()->getEspessura());
}

void VUXQuilm::novoExibirPan(int tipo)
{
    CControleExame* e = controleExame;
    if (!e || e->modoAbertura != ModoAbertura::Volume || !e->conjuntoCortes)
        return;
    CConjuntoCortes* cortes = e->conjuntoCortes;

    // 2. The arch of the current protocol; without one the orthogonal planes stay.
    if (!cortes->buscarCurvaPanoramica()) {
        exibirCoronal();
        return;
    }
    CObliquo* obliquo = cortes->getObliquoAtual();

    // 3.
    ui->tabWidget->setCurrentWidget(ui->tabPan);
    if (ui->centralwidget->height() > 1000)
        ui->widCortes->setMinimumHeight(605);

    // 4. An existing set recomputes its cross-sections.
    CConjuntoJanelas* janelas = CConjuntoJanelas::doExame(e);
    if (janelas)
        janelas->getPainelCortes()->marcarAlterado();
    if (janelaCortes)
        janelaCortes->reiniciarTipoSelecao();
    if (janelas)
        janelas->getPainelCortes()->setQualidade(janelas->getPainelCortes()->qualidade);

    // 5. The set and its once-per-study settings. The view windows may have made the set
    // when they were attached; the settings are still given once.
    if (!janelas)
        janelas = CConjuntoJanelas::criarParaExame(e);
    if (!janelas)
        return;
    const AjustesPanoramica ajustes =
        ajustesPanoramica(obliquo ? obliquo->getNome() : QString(), alturaDoVolume(e->getImagemAtual()));
    CFatias* pan = janelas->getPainelPanoramico();
    CFatias* cts = janelas->getPainelCortes();
    if (!janelas->configurado) {
        janelas->configurado = true;
        if (janelaPan && janelaPan->janelaRender)
            janelas->setRenderWindow(TipoVista::Panoramica, janelaPan->janelaRender);
        if (janelaCortes && janelaCortes->janelaRender)
            janelas->setRenderWindow(TipoVista::Transversal, janelaCortes->janelaRender);
        janelas->setPerfil(e->perfilExibicao);
        janelas->setTravado(cortes->travado);
        pan->setOperacaoSlab(tipo);
        if (const CConfigPlano* cfg = e->configPlano) {
            pan->setNitidezLigada(cfg->filtropan);
            pan->setNitidez(cfg->qtdfiltropan, cfg->raiofiltropan);
            cts->setNitidezLigada(cfg->filtrocts);
            cts->setNitidez(cfg->qtdfiltrocts, cfg->raiofiltrocts);
        }
        pan->setAltura(ajustes.alturaSlab);
        janelas->setListener(this);
    }

    // 6.
    janelas->setObliquo(obliquo);

    // 7. What the protocol asks of the panes and of the window bars.
    pan->setModoCortes(ajustes.modoPanoramica);
    if (ajustes.linhas > 0)
        cts->setGrade(ajustes.linhas, ajustes.colunas);
    cts->setModoCortes(ajustes.modoCortes);
    if (ajustes.espessura > 0)
        pan->setEspessura(ajustes.espessura);
    if (janelaPan && janelaPan->cmbPrefixo)
        janelaPan->cmbPrefixo->setCurrentText(ajustes.prefixo);
    if (janelaCortes) {
        indiceSemSinal(janelaCortes->cmbDirecao, ajustes.direcao);
        indiceSemSinal(janelaCortes->cmbCortesRelacao, ajustes.matriz);
    }

    // 8. The image: the second volume's when the slices show it.
    vtkImageData* imagem = e->getImagemAtual();
    if (e->volume2 && cortes->propriedade1 && cortes->propriedade1->GetOpacity() < 0.99)
        if (vtkAbstractVolumeMapper* m = vtkAbstractVolumeMapper::SafeDownCast(e->volume2->GetMapper()))
            if (vtkImageData* segundo = vtkImageData::SafeDownCast(m->GetDataSetInput()))
                imagem = segundo;
    janelas->setImagem(imagem);

    // 9. The arch, its height and the scanner's panoramic filter.
    CListaAtores* lista = e->listaAtores;
    const int indice =
        lista && obliquo && !obliquo->nome.isEmpty() ? lista->procurarElemento(obliquo->getNome()) : -1;
    if (indice >= 0) {
        CCorte2d* axial = cortes->getCorteAxial();
        const double altura = axial ? axial->getPosicao() : 0.0;
        vtkNew<vtkPolyData> curva;
        if (lista->gerarCurvaAmostrada(lista->at(indice), curva, 2000, -1, false))
            janelas->setCurva(curva);
        // The panoramic and its cross-sections are centred on the height of the axial slice
        // the arch was drawn on; the protocol keeps it.
        janelas->setAlturaCorte(altura);
        obliquo->alturaCorte = janelas->getCentroVertical();

        CDicomInfoPST* info = build ? build->getDicomInfo() : nullptr;
        if (info) {
            e->nomeFiltro2d = info->getNomeFiltro2d();
            QString arquivo = ResolvedorCaminho::resolver(caminhoFiltroEstudo(e->nomeFiltro2d));
            if (!QFileInfo::exists(arquivo))
                arquivo = ResolvedorCaminho::resolver(
                    caminhoFiltroPadraoAparelho(info->getAparelho(), info->getEspacamentoPixel()));
            if (QFileInfo::exists(arquivo)) {
                CFiltro2d filtro;
                filtro.lerArquivo(arquivo);
                pan->aplicarFiltroCorte(&filtro.filtroPan, true);
                cts->aplicarFiltroCorte(&filtro.filtroCortes, true);
                if (janelaPan)
                    valorSemSinal(janelaPan->spnThickness,
                                  cts->getModoCortes() == 2 ? 3.0 : filtro.filtroPan.thickness);
                if (janelaCortes)
                    valorSemSinal(janelaCortes->cmbCortesEspessura, filtro.filtroCortes.thickness);
            }
        }
        pan->corte = cts->corte = axial;
    }

    // 10.
    atualizarCurvasFatias();

    // 11. The pictures placed on the panoramic belong to a protocol: those of the previous
    // one leave the scene ...
    if (lista) {
        for (int i = lista->size() - 1; i >= 0; --i) {
            if (!lista->at(i) || lista->at(i)->lado != TipoVista::Panoramica)
                continue;
            const int antes = lista->size();
            lista->excluirElemento(i);
            if (lista->size() < antes && i < ui->lstAtores->count())
                delete ui->lstAtores->takeItem(i);
        }
        // 12. ... and those stored with this one come back where they were placed.
        if (obliquo)
            for (CDadosAtor* guardado : obliquo->elementos) {
                const int antes = lista->size();
                e->adicionarImagem(QFile::encodeName(guardado->nome).constData(), 6, 0, false);
                if (lista->size() == antes || !lista->ultimo)
                    continue;
                CAtor pose;
                std::copy(guardado->posicao, guardado->posicao + 3, pose.posicao);
                std::copy(guardado->orientacao, guardado->orientacao + 3, pose.orientacao);
                std::copy(guardado->escala, guardado->escala + 3, pose.escala);
                pose.comprimento = guardado->comprimento;
                pose.regiao = guardado->regiao;
                lista->ultimo->copiarPose(&pose);
                vincularImagemObliquo(guardado, lista->ultimo);
            }
    }

    // 13. The panes are rebuilt at their next render.
    pan->marcarAlterado();
    janelas->renderizar();
    cts->setModoCortes(0);

    // 14.
    exibeJanelasPanCortes();
    cortes->mostrarElementoObliquo();
    if (CCorte2d* axial = cortes->getCorteAxial())
        axial->renderizar();
    if (janelaPan)
        janelaPan->renderizar();
    if (janelaCortes)
        janelaCortes->renderizar();
}

void VUXQuilm::exibirPanRx()
{
    // View > Panoramic on a study that opened on its orthogonal planes (the first oblique
    // record, which has no arch): the panoramic is the one of the protocol that has its arch.
    CControleExame* e = controleExame;
    CConjuntoCortes* cortes = e ? e->conjuntoCortes : nullptr;
    const CObliquo* atual = cortes ? cortes->getObliquoAtual() : nullptr;
    if (sender() == ui->actionPanoramica && atual && atual->idobq == 0)
        for (const CObliquo* o : e->obliquos)
            if (o && o->idobq != 0 && !o->nome.isEmpty() && cortes->indiceCurvaPorNome(o->getNome()) >= 0) {
                // Choosing the protocol shows its panoramic.
                ui->widObliquo->selecionarProtocolo(o->idobq);
                return;
            }
    novoExibirPan(2);
}

void VUXQuilm::exibirPanMIP() { novoExibirPan(1); }

void VUXQuilm::reiniciarPanClick()
{
    CControleExame* e = controleExame;
    if (!e)
        return;
    if (CObliquo* o = e->conjuntoCortes ? e->conjuntoCortes->getObliquoAtual() : nullptr)
        o->meioArco = 0;
    e->reiniciarPanoramica();
    exibirPanRx();
}

void VUXQuilm::cmbObliquoClick(QString)
{
    const int protocolo = ui->cmbObliquos->currentData().toInt();
    if (protocolo == -1)
        exibirCoronal();
    else if (protocolo != -2)
        ui->widObliquo->selecionarProtocolo(protocolo);
    if (CParametros::getInstancia()->lerValor(QStringLiteral("Dicas")) == QLatin1String("S"))
        mensagemTrayIcon(QStringLiteral("Obliquo"), QStringLiteral("Desenhe o arco e utilize duplo clique para finalizar"),
                         QStringLiteral("lt.PanDuploClique"));
    ui->widObliquo->desenharArco();
}
