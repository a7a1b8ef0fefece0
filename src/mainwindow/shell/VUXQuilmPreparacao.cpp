// The study set-up after a successful read (the scanner's 2-D display filter, phases and
// their files, pane arrangement by kind of study, display profile, patient bar, clinic
// logo) and the patient data of the open study.
#include "VUXQuilm.h"
#include "ArquivoGravacao.h"

#include "AberturaEstudo.h"
#include "CAtor.h"
#include "ArquivoDanificado.h"
#include "CBuildPST.h"
#include "CControleExame.h"
#include "CDicomInfoPST.h"
#include "CFases.h"
#include "CFiltro2d.h"
#include "CFiltro3d.h"
#include "CFiltro3dPST.h"
#include "CImpressaoPST.h"
#include "ILaudoDinamico.h"
#include "views/CMedidas.h"
#include "CFormBuilder.h"
#include "CListaAtores.h"
#include "CObliquoWidget.h"
#include "CParametros.h"
#include "CPerfilExibicao.h"
#include "CPlanejamento.h"
#include "CPontosPST.h"
#include "CProjeto.h"
#include "CServidores.h"
#include "Http.h"
#include "CVetorPST.h"
#include "NomeArquivoSeguro.h"
#include "RegistroJanelas.h"
#include "RelogioEtapas.h"
#include "ResolvedorCaminho.h"
#include "CVectorWidget.h"
#include "CfrmFiltro2d.h"
#include "LeituraDicom.h"
#include "Ui_VUXQuilm.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CVolume3d.h"
#include "views/ModoAbertura.h"

#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkImageResliceMapper.h>
#include <vtkRenderer.h>

#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QProgressDialog>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
// The patient name of the study's DICOM files fills an empty name of its project record; a
// name already typed for the study stays.
void nomePacienteDoDicom(CControleExame* e)
{
    CProjeto* projeto = e ? e->projeto : nullptr;
    if (projeto && projeto->paciente.isEmpty() && e->nomePacienteDicom && !e->nomePacienteDicom->isEmpty())
        projeto->setPaciente(*e->nomePacienteDicom);
}

// The window of a study that is no scanner volume comes from its own values: a single slice
// (an MR, a scout, a single CT slice), or a volume whose values the scanner's window would
// show as one flat grey (a colour picture's 0..255, a dose grid in Gy, an MR): the scanner's
// window would show it black or grey.
void janelaNivelDaPropriaImagem(CControleExame* e)
{
    vtkImageData* imagem = e->getImagemAtual();
    CCorte2d* axial = e->conjuntoCortes ? e->conjuntoCortes->getCorteAxial() : nullptr;
    if (!imagem || !e->conjuntoCortes || imagem->GetNumberOfPoints() <= 0)
        return;
    if (imagem->GetDimensions()[2] != 1) {
        const double* faixaToda = imagem->GetScalarRange();
        vtkImageProperty* p = axial ? axial->getPropriedade() : nullptr;
        // Spread over less than a quarter of the scanner's window.
        if (!p || !(faixaToda[1] - faixaToda[0] < p->GetColorWindow() / 4.0))
            return;
        // A picture of frames (a colour picture, a dose grid): the slab of the slice panes
        // would average the frames it spans (two inverse frames give one flat grey); each
        // pane shows a single plane, and the axial pane a frame, the one nearest its place.
        for (CCorte2d* c : {axial, e->conjuntoCortes->getCorteSagital(), e->conjuntoCortes->getCorteCoronal()})
            if (c && c->getMapper())
                c->getMapper()->SetSlabThickness(0);
        if (axial) {
            const double* origem = imagem->GetOrigin();
            const double passo = imagem->GetSpacing()[2];
            const int quadro = std::clamp(int(std::lround((axial->getPosicao() - origem[2]) / passo)), 0,
                                          imagem->GetDimensions()[2] - 1);
            axial->setPosicao(origem[2] + quadro * passo);
        }
    }
    // The values as read name what is no picture (padding outside the field of view, below
    // air in a CT): left out, so that the tissues spread over the greys as they would
    // without padding.
    double faixa[2];
    if (!faixaValoresImagem(e->imagem && e->imagem->GetNumberOfPoints() == imagem->GetNumberOfPoints() ? e->imagem.Get()
                                                                                                   : imagem,
                            faixa)
        || !(faixa[1] > faixa[0]))
        return;
    auto aplicar = [&](vtkImageProperty* p) {
        // The slice's grey is the window's times its ambient and diffuse light (a slice facing
        // the camera): the window is widened by that gain, so that the lowest value shows
        // black and the highest white, not the upper part of the range all white.
        const double ganho = p->GetAmbient() + p->GetDiffuse();
        const double janela = (faixa[1] - faixa[0]) * (ganho > 0 ? ganho : 1.0);
        p->SetColorWindow(janela);
        p->SetColorLevel(faixa[0] + janela / 2.0);
    };
    for (CCorte2d* c : e->conjuntoCortes->getCortes())
        if (vtkImageProperty* p = c ? c->getPropriedade() : nullptr)
            aplicar(p);
    if (vtkImageProperty* p = e->conjuntoCortes->propriedade2)
        aplicar(p);
}
} // namespace

void VUXQuilm::prepararEstudo()
{
    CControleExame* e = controleExame;
    if (!e)
        return;
    CParametros* p = CParametros::getInstancia();
    // The file the study was opened from (a mesh or a picture study is one file).
    const QString caminhoAberto = ultimoCaminhoAberto;

    // 1. The scanner's 2-D display filter.
    std::unique_ptr<CFiltro2d> filtro;
    if (e->modoAbertura == ModoAbertura::Volume) {
        if (e->volume3d)
            e->volume3d->aplicarFiltro(0, 0);
        marcarEtapa("preparo-filtro3d");
        CDicomInfoPST* info = build->getDicomInfo();
        e->nomeFiltro2d = info->getNomeFiltro2d();
        const QString aparelhoProjeto = e->projeto ? QString::fromLatin1(e->projeto->aparelho) : QString();
        filtro.reset(prepararFiltro2dEstudo(e->conjuntoCortes, e->nomeFiltro2d, info->getAparelho(),
                                            info->getEspacamentoPixel(), aparelhoProjeto, nullptr));
        // The "2D" tab's window/level and filter panel, against this study.
        tabFiltroMudou(1);
        if (e->conjuntoCortes) {
            const double espessura = filtro->filtroMpr.thickness;
            double esp[3] = {1, 1, 1};
            if (vtkImageData* imagem = e->getImagemAtual())
                imagem->GetSpacing(esp);
            const struct
            {
                CFormBuilder* janela;
                double valor;
            } caixas[] = {{janelaAxial, esp[2]}, {janelaSagital, esp[1]}, {janelaCoronal, esp[0]}};
            for (const auto& c : caixas) {
                if (!c.janela || !c.janela->spnThickness)
                    continue;
                const bool bloqueado = c.janela->spnThickness->blockSignals(true);
                c.janela->spnThickness->setValue(espessura != 0.0 ? espessura : c.valor);
                c.janela->spnThickness->blockSignals(bloqueado);
            }
        }
    }

    marcarEtapa("preparo-filtro2d");
    // 2. The phase tree (it also reads the measurements saved with the study).
    carregarFases();

    // 3. The landmark grid.
    if (CPontosPST* grade = build->getGradePontos()) {
        ui->grdPontos->setModel(grade);
        ui->grdPontos->show();
        ui->grdPontos->resizeColumnsToContents();
        if (e->conjuntoCortes)
            e->conjuntoCortes->proximoPontoNaoMarcado();
    }

    // 4.
    if (e->dialogoProgresso) {
        e->dialogoProgresso->setLabelText(QStringLiteral("Posicionando imagens..."));
        e->dialogoProgresso->setValue(0);
        e->dialogoProgresso->show();
    }

    // 5. The current phase.
    QList<CFases*>* fases = build->getFases();
    CPlanejamento* plano = build->getPlanejamento();
    if (!e->faseAtual && fases && !fases->isEmpty()) {
        e->faseAtual = plano ? buscarFase(*fases, plano->idAnalise) : nullptr;
        if (!e->faseAtual)
            e->faseAtual = fases->first();
    }

    // 6. The files of the phases.
    if (plano && e->listaAtores) {
        const QList<CFases*> comArquivo = plano->fasesArquivo;
        for (int i = 0; i < comArquivo.size(); ++i) {
            CFases* fase = comArquivo.at(i);
            e->setProgresso(double(i) / comArquivo.size() * 100.0);
            e->faseAtual = fase;
            const QString nome = QString::fromLatin1(fase->arquivo);
            if (nome.isEmpty() || fase->tipoElemento != 5)
                continue;
            QString caminho = nome.contains(QLatin1Char('/')) ? nome : QStringLiteral("%0/%1").arg(e->pastaProjeto, nome);
            if (!QFileInfo::exists(caminho))
                caminho = QStringLiteral("%0/%1").arg(e->pastaProjeto, QFileInfo(nome).fileName());
            if (!QFileInfo::exists(caminho) && nome.contains(QLatin1Char('.'))) {
                e->listaAtores->adicionarImagem(
                    nullptr, caminho + textoIdioma(QStringLiteral(" Nao encontrado!"), QStringLiteral(" Not found!")),
                    0, fase->numero);
                continue;
            }
            if (fase->elemento < 1 || fase->elemento > 6)
                continue;
            if (e->dialogoProgresso)
                e->dialogoProgresso->setLabelText(textoIdioma(QStringLiteral("Abrindo "), QStringLiteral("Opening ")) + nome);
            if (modoAberturaDoCaminho(caminho) == ModoAbertura::Modelo)
                e->abrirModelo(new QString(caminho));
            else
                e->adicionarImagem(QFile::encodeName(caminho).constData(), fase->elemento, 0, fase->mostrar);
        }
    }

    // 7.
    if (CVetorPST* vetores = build->getVetores())
        vetores->preencherCombo(ui->cmbCanais, true);
    ui->widVector->setControle();
    // 8. The curves and tubes kept in the plan's phases are drawn again.
    carregarTemplatesFases();
    e->setProgresso(100);
    ui->lstAtores->clearSelection();

    // 9. - 11. Panes by kind of study.
    if (e->modoAbertura == ModoAbertura::Modelo) {
        ui->wid3d->show();
        for (QWidget* w : {ui->widAxi, ui->widAxi2, ui->widSagi, ui->widCoro, ui->widCoro2})
            w->hide();
        e->importarModelo(new QString(caminhoAberto), 0);
    } else if (e->modoAbertura == ModoAbertura::Imagem) {
        ui->widAxi->show();
        for (QWidget* w : {ui->wid3d, ui->widAxi2, ui->widCoro2})
            w->hide();
        const QString arquivo = caminhoAberto;
        if (arquivo.toLower().endsWith(QLatin1String("tl.jpg"))) {
            ui->widCoro->show();
            ui->widSagi->show();
            const QString base = arquivo.left(arquivo.size() - 6);
            const struct
            {
                const char* fim;
                int tipo;
            } fotos[] = {{"tl.jpg", 5}, {"fpd.jpg", 5}, {"tf.jpg", 3}, {"ffr.jpg", 3}, {"ta.jpg", 1}, {"p0.jpg", 1}, {"m.jpg", 1}};
            for (const auto& f : fotos)
                e->adicionarImagem(QFile::encodeName(base + QLatin1String(f.fim)).constData(), f.tipo, 0, false);
        } else {
            ui->widSagi->hide();
            ui->widCoro->hide();
            e->adicionarImagem(QFile::encodeName(arquivo).constData(), 1, 0, false);
        }
        if (e->conjuntoCortes)
            e->conjuntoCortes->renderizarTodos();
    } else if (e->corteUnicoDeArquivo()) {
        ui->widAxi->show();
        for (QWidget* w : {ui->wid3d, ui->widCoro, ui->widSagi, ui->widAxi2, ui->widCoro2})
            w->hide();
    }
    // A study of one slice or of values far narrower than the scanner's densities: its own
    // values give the window.
    janelaNivelDaPropriaImagem(e);
    // The "2D" tab shows the window the panes use.
    if (e->frmFiltro2d)
        e->frmFiltro2d->carregaProps();

    marcarEtapa("preparo-fases");
    // 12.
    atualizaEstadoToolbar();
    QApplication::restoreOverrideCursor();

    // 13. The marks of the oblique protocols that have an arch (the protocols themselves
    // came with the phase tree).
    if (e->conjuntoCortes)
        ui->widObliquo->atualizarEstadoObliquos();

    // 14. The display profile "design.shw".
    if (e->conjuntoCortes && e->perfilExibicao) {
        const QString design = ResolvedorCaminho::resolver(p->caminhoDados(QStringLiteral("design.shw")));
        if (QFileInfo(design).isFile()) {
            e->perfilExibicao->lerArquivo(design);
            if (e->perfilExibicao->curvaObq)
                e->conjuntoCortes->mostrarElementoObliquo();
            else
                e->conjuntoCortes->ocultarElementoObliquo();
            if (e->volume3d && e->volume3d->renderer)
                e->volume3d->renderer->SetGradientBackground(e->perfilExibicao->degrade);
        } else {
            // The first design written is what the panes show: the 3-D view opens on its
            // gradient background, so a later open keeps it.
            if (e->volume3d && e->volume3d->renderer)
                e->perfilExibicao->degrade = e->volume3d->renderer->GetGradientBackground();
            e->perfilExibicao->salvarArquivo(design);
        }
    }

    marcarEtapa("preparo-design");
    // 15. The native window handle is kept; the render windows are Qt widgets here and keep
    // their own parents.
    handleJanela = quintptr(winId());

    // 16.
    ui->widPan->hide();
    ui->widCortes->hide();

    // 18.
    if (e->modoAbertura == ModoAbertura::Volume) {
        // The start picture waits until the panes are drawn at their final size (the
        // opening does it then): captured now, it would show panes not yet drawn.
        if (!e->arquivoUnico)
            verificarDadosPaciente();
        else
            nomePacienteDoDicom(e);
        if (e->tipoArquivoVolume == 2)
            mensagemTrayIcon(textoIdioma(QStringLiteral("Aviso"), QStringLiteral("Warning")),
                             textoIdioma(QStringLiteral("O volume compactado foi aberto!"),
                                         QStringLiteral("The compressed volume has been opened!")),
                             QStringLiteral("msg.volumeCompactado"));
    }

    marcarEtapa("preparo-paciente");
    // 19. The 3-D preset that matches the current filter name becomes the reference of the
    // 3-D view (the property is not rebuilt).
    if (e->volume3d) {
        const QString atual = e->volume3d->nomeFiltro ? e->volume3d->nomeFiltro->toLower() : QString();
        if (CFiltro3dPST* presets = build->getFiltros3d()) {
            for (CFiltro3d* f : presets->filtros) {
                if (!QString::fromLatin1(f->nome).toLower().contains(atual))
                    continue;
                e->volume3d->trocarOriginal(CVolume3d::copiarReferencia(f));
                if (!e->volume3d->camadas.contains(f))
                    e->volume3d->camadas.append(f);
                break;
            }
        }
    }

    // 20. The side panel opens on a page that is built: the 3-D presets for a volume, the
    // elements for a mesh or picture.
    ui->tabWidget->setCurrentWidget(e->modoAbertura == ModoAbertura::Volume ? ui->tabFiltros3d : ui->tabAtores);

    // 21. The dynamic report panel: refreshed, or made in the report page, shown.
    if (laudo) {
        laudo->atualizarLaudo(true);
    } else {
        ui->fmeHoldPlanejamento->hide();
        ui->fmeHoldVorlen->hide();
        ui->fmeHoldLaudo->setVisible(ui->fmeHoldLaudo->isHidden());
        criarPainelLaudo();
    }

    // 22.
    setDadosPacTB();

    // 23. The clinic logo (asynchronous; an empty host is offline).
    const QString servidor = CServidores::servidorWeb();
    if (!servidor.isEmpty()) {
        QString clinica = e->projeto ? QString::fromLatin1(e->projeto->idclinica).trimmed() : QString();
        if (clinica.isEmpty())
            clinica = QStringLiteral("3889");
        QUrl url(servidor + QStringLiteral("/cli/p/getImagem.aspx"));
        QUrlQuery consulta;
        consulta.addQueryItem(QStringLiteral("cmp"), QString::fromLatin1(QUrl::toPercentEncoding(clinica)));
        consulta.addQueryItem(QStringLiteral("nm"), QStringLiteral("2"));
        consulta.addQueryItem(QStringLiteral("w"), QStringLiteral("109"));
        consulta.addQueryItem(QStringLiteral("h"), QStringLiteral("38"));
        consulta.addQueryItem(QStringLiteral("nologo"), QStringLiteral("S"));
        url.setQuery(consulta);
        // The logo is kept in memory: its size and time are bounded like every reply's.
        requisicaoAssincrona(url.toString(QUrl::FullyEncoded), this,
                             [this](const QByteArray& corpo, const QUrl&, const CUrlDownload::Relatorio& r) {
                                 slot_netwManagerFinished(corpo, r);
                             });
    }

    // 24. (The panes are drawn, and the progress dialog closed, by the opening that called.)
    p->gravarValor(QStringLiteral("UltimoAberto"), QString(), true);
}

void VUXQuilm::carregarDesenhos()
{
    CControleExame* e = controleExame;
    if (!e || !e->conjuntoCortes || !e->conjuntoCortes->medidas || !e->dadosProjeto || e->pastaProjeto.isEmpty())
        return;
    QList<CDesenho2d*>& medidas = e->conjuntoCortes->medidas->medidas;
    // Once per study: from then on the overlay holds the study's measurements, and reading
    // the file again would double them.
    if (!medidas.isEmpty())
        return;
    const QString arquivo = e->pastaProjeto + QStringLiteral("/desenhos.dat");
    if (!QFileInfo(arquivo).isFile())
        return;
    if (e->dadosProjeto->getImpressoes()->lerDesenhos(QFile::encodeName(arquivo), medidas))
        return;
    // A damaged file: the items read before the damage are shown, and the file is kept
    // under another name before the next save writes the list over it.
    const QString copia = guardarDanificado(arquivo);
    const bool guardada = !copia.isEmpty();
    showMessage(textoIdioma(QStringLiteral("O arquivo de medidas está danificado:\n%0\n"),
                            QStringLiteral("The measurement file is damaged:\n%0\n"))
                        .arg(arquivo)
                    + (guardada ? textoIdioma(QStringLiteral("As medidas legíveis foram abertas; o arquivo foi guardado "
                                                             "como\n%0"),
                                              QStringLiteral("The readable measurements were opened; the file was kept "
                                                             "as\n%0"))
                                      .arg(copia)
                                : textoIdioma(QStringLiteral("Não foi possível guardar uma cópia dele."),
                                              QStringLiteral("No copy of it could be kept."))),
                QString(), arquivo);
}

void VUXQuilm::slot_netwManagerFinished(const QByteArray& corpo, const CUrlDownload::Relatorio& relatorio)
{
    if (relatorio.resultado != CUrlDownload::Sucesso) {
        qDebug() << "Error in the clinic logo:" << textoFalhaHttp(relatorio);
        return;
    }
    QPixmap figura;
    if (!figura.loadFromData(corpo))
        return;
    ui->lblFrag->setPixmap(figura);
    const QString logo = QStringLiteral("%0/%1").arg(CParametros::getInstancia()->pastaBase, QStringLiteral("logo3d.png"));
    if (!QFileInfo::exists(logo))
        ArquivoGravacao::gravarImagem(figura.toImage(), logo, "PNG");
}

// ---- patient data ----

void VUXQuilm::setDadosPacTB()
{
    if (!controleExame || !controleExame->projeto)
        return;
    CParametros* p = CParametros::getInstancia();
    const CProjeto* projeto = controleExame->projeto;
    QString nome = projeto->nomePaciente();
    QString indicacaoProjeto = QString::fromLatin1(projeto->indicacao);
    const QString idade = textoIdade(QString::fromLatin1(projeto->dataNasc), QString::fromLatin1(projeto->dataAtend),
                                     p->idioma.startsWith(QLatin1String("pt")));
    if (p->modoAnonimo) {
        // The organisation shown instead of patient data.
        nome = QCoreApplication::organizationName();
        indicacaoProjeto = nome;
    }
    const QString texto = textoBarraPaciente(QString::fromLatin1(projeto->clinica), nome, indicacaoProjeto, idade);
    // The patient's lines are shown whole, the bar's spacer giving way, as far as the screen
    // leaves room beside the rest of the window: a longer line (a long name) ends in an
    // ellipsis and the whole text is in the tool tip, so that the bar never makes the window
    // wider than the screen.
    const QFontMetrics fm = ui->lblClinica->fontMetrics();
    const QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen();
    ui->lblClinica->setMinimumWidth(0);
    ui->lblClinica->setText(QString());
    const int resto = minimumSizeHint().width() + (frameGeometry().width() - geometry().width());
    const int limite = std::max(fm.averageCharWidth() * 24, (tela ? tela->availableGeometry().width() : 1024) - resto
                                                                - 2 * ui->lblClinica->margin() - 24);
    QStringList linhas = texto.split(QLatin1Char('\n'));
    bool cortado = false;
    int largura = 0;
    for (QString& linha : linhas) {
        if (fm.horizontalAdvance(linha) > limite) {
            linha = fm.elidedText(linha, Qt::ElideRight, limite);
            cortado = true;
        }
        largura = std::max(largura, fm.horizontalAdvance(linha));
    }
    ui->lblClinica->setText(linhas.join(QLatin1Char('\n')));
    ui->lblClinica->setToolTip(cortado ? texto : QString());
    ui->lblClinica->setMinimumWidth(largura + std::max(0, ui->lblClinica->indent()) + 2 * ui->lblClinica->margin()
                                    + 2 * ui->lblClinica->frameWidth() + 2);
}

bool VUXQuilm::verificarDadosPaciente()
{
    if (!controleExame || !controleExame->projeto)
        return false;
    CProjeto* projeto = controleExame->projeto;
    if (projeto->paciente.isEmpty() || projeto->dataAtend.isEmpty()) {
        nomePacienteDoDicom(controleExame);
        // The patient form (patients part), filled from the DICOM tags.
        abrirJanelaRegistrada(QStringLiteral("paciente"), this, true);
        return false;
    }
    const QString ini = ResolvedorCaminho::resolver(CParametros::getInstancia()->caminhoDados(
        QStringLiteral("filtros/"), nomeArquivoSeguro(QString::fromLatin1(projeto->aparelho)), QStringLiteral(".ini")));
    if (!QFileInfo::exists(ini))
        abrirJanelaRegistrada(QStringLiteral("aparelho"), this);
    return true;
}

void VUXQuilm::novoPaciente()
{
    // The patient form (patients part), without the DICOM import.
    abrirJanelaRegistrada(QStringLiteral("paciente"), this, false);
}

void VUXQuilm::atualizarDadosPaci()
{
    if (controleExame)
        abrirJanelaRegistrada(QStringLiteral("paciente"), this, controleExame->modoAbertura == ModoAbertura::Volume);
}
