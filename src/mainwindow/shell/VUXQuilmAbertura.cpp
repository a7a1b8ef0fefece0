// The study-opening road of the main window: the start-up entry, the open-study dialog and
// its study types, study packages, the recent-studies menu, the opening sequence with its
// progress dialog and the second-volume slot.
#include "VUXQuilm.h"

#include <QVTKOpenGLNativeWidget.h>

#include "AbreVolumeCallback.h"
#include "AberturaEstudo.h"
#include "ArrastarSoltar.h"
#include "CAtor.h"
#include "CBuildPST.h"
#include "CConfigPlano.h"
#include "CContexto.h"
#include "CControleExame.h"
#include "CopiaEstudo.h"
#include "CFormBuilder.h"
#include "CListaAtores.h"
#include "CObliquoWidget.h"
#include "CParametros.h"
#include "CPerfilExibicao.h"
#include "CRecentesPST.h"
#include "CSelecionarDialog2.h"
#include "EscolherArquivo.h"
#include "LeituraDicom.h"
#include "PacoteEstudo.h"
#include "Perguntador.h"
#include "RegistroJanelas.h"
#include "RelogioEtapas.h"
#include "ResolvedorCaminho.h"
#include "TabelaTraducao.h"
#include "CVectorWidget.h"
#include "Ui_VUXQuilm.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CVolume3d.h"
#include "views/ModoAbertura.h"
#include "persistence/TipoVista.h"

#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QSplashScreen>
#include <QSplitter>
#include <QThread>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

const char* const kFiltroAbrir =
    "Todos os arquivos (*.*)|*.*|Dicom|*.dcm|STL (*.stl)|*.stl|OBJ (*.obj)|*.obj|PLY (*.ply)|*.ply|VMRL (*.wrl)|*.wrl|"
    "Imagem (*.jpg *.png)|*.jpg;*.png|";
const char* const kFiltroAbrirIngles =
    "All Files (*.*)|*.*|Dicom|*.dcm|STL (*.stl)|*.stl|OBJ (*.obj)|*.obj|PLY (*.ply)|*.ply|VMRL (*.wrl)|*.wrl|"
    "Image (*.jpg *.png)|*.jpg;*.png|";

// The study open dialog of the main window, started in `pasta`.
QString escolherEstudoNoDialogo(QWidget* pai, const QString& pasta)
{
    const QString titulo = traduzirChave(QStringLiteral("msg.abrirDicom"), QStringLiteral("Abrir arquivo Dicom..."),
                                         QStringLiteral("Open DICOM File..."));
    QString inicio = pasta;
    inicio.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString filtro = textoIdioma(QString::fromLatin1(kFiltroAbrir), QString::fromLatin1(kFiltroAbrirIngles));
    return QFile::decodeName(escolherArquivo(pai, titulo, inicio, filtro).c_str());
}

// Lays out what waits to be laid out (nested splitters and boxes post their requests level by
// level), so that widgets get their final sizes now.
void assentarLayouts()
{
    for (int i = 0; i < 4; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// Holds the frames of a window's render panes while a study is set up in them: the set-up
// renders its views many times over (and the panes just shown are resized once their layout
// settles), and only the last frame of each is seen. A pane that has its GL context is held by
// its window (`reter`); a pane hidden until the study connects to it gets its context when
// shown, and its window must not be held before (the widget sets it up then): its paint
// events, in which the widget would render its first frame, wait instead. `desenhar` then
// lets every pane of the study draw once, at the size it keeps.
class EsperaPaineis : public QObject
{
public:
    explicit EsperaPaineis(QWidget* janela) : janela(janela)
    {
        for (QVTKOpenGLNativeWidget* w : janela->findChildren<QVTKOpenGLNativeWidget*>())
            w->installEventFilter(this);
        reter();
    }
    ~EsperaPaineis() override { liberar(); }

    void reter()
    {
        for (QVTKOpenGLNativeWidget* w : janela->findChildren<QVTKOpenGLNativeWidget*>()) {
            auto* j = vtkGenericOpenGLRenderWindow::SafeDownCast(w->renderWindow());
            if (j && j->GetReadyForRendering()) {
                j->SetReadyForRendering(false);
                retidas.push_back({w, j});
            }
        }
    }

    // The layout of the panes shown during the set-up settles first (its requests are
    // posted), so that no frame is drawn at a size a resize then throws away; then every
    // pane on screen draws one frame, the 3-D pane (most of the time) last. `vista3d` is the
    // 3-D view's window (may be null); `progresso` (may be null) follows the panes drawn.
    void desenhar(vtkRenderWindow* vista3d, QProgressDialog* progresso)
    {
        assentarLayouts();
        reter();
        std::vector<Retida> paineis = retidas;
        liberar();
        paineis.erase(std::remove_if(paineis.begin(), paineis.end(),
                                     [](const Retida& r) { return !r.widget || !r.widget->isVisible(); }),
                      paineis.end());
        std::stable_partition(paineis.begin(), paineis.end(),
                              [vista3d](const Retida& r) { return r.janela.Get() != vista3d; });
        for (size_t i = 0; i < paineis.size(); ++i) {
            if (i > 0 && paineis[i].janela.Get() == vista3d)
                mostrarProntos(paineis[i]);
            if (progresso) {
                progresso->setValue(int(100 * i / paineis.size()));
                // The dialog's own paint, not the queue: a pane's paint event would draw it
                // before its frame is rendered here.
                progresso->repaint();
            }
            paineis[i].janela->Render();
            paineis[i].widget->update();
        }
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        return evento->type() == QEvent::Paint || QObject::eventFilter(objeto, evento);
    }

private:
    struct Retida;

    // The panes rendered so far reach the screen now, not once the 3-D pane, the longest to
    // render, has drawn too: the windows paint what is waiting to be painted. `proximo`, the
    // pane about to render, stays held meanwhile, so that a paint of it does not render it
    // here (it would render twice).
    void mostrarProntos(const Retida& proximo)
    {
        proximo.janela->SetReadyForRendering(false);
        if (proximo.widget)
            proximo.widget->installEventFilter(this);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        if (proximo.widget)
            proximo.widget->removeEventFilter(this);
        proximo.janela->SetReadyForRendering(true);
    }

    void liberar()
    {
        if (janela)
            for (QVTKOpenGLNativeWidget* w : janela->findChildren<QVTKOpenGLNativeWidget*>())
                w->removeEventFilter(this);
        for (const Retida& r : retidas)
            r.janela->SetReadyForRendering(true);
        retidas.clear();
    }

    struct Retida
    {
        QPointer<QVTKOpenGLNativeWidget> widget;
        vtkSmartPointer<vtkGenericOpenGLRenderWindow> janela;
    };
    QPointer<QWidget> janela;
    std::vector<Retida> retidas;
};

// The window-modal progress box of an opening takes the keyboard focus when it shows, and
// the focus does not come back by itself when it hides: the window's shortcuts (Ctrl+S,
// Alt+Q, ...) would stay dead until some other window or menu had taken and given it back.
// The main window takes it back unless another window (a form the opening showed) has it.
void devolverFoco(QWidget* janela, QWidget* progresso)
{
    if (!janela->isVisible())
        return;
    QWidget* ativa = QApplication::activeWindow();
    if (ativa && ativa != progresso && ativa != janela)
        return;
    // Qt keeps routing the keys to the box's window, hidden or not, as long as that window
    // exists; its native window goes (it is made again when the box shows next).
    if (progresso && !progresso->isVisible() && progresso->windowHandle())
        progresso->windowHandle()->destroy();
    janela->activateWindow();
    // The window manager kept the keyboard on the main window while the box blocked it: no
    // new focus event comes, and Qt would go on taking the main window as inactive. Qt's
    // own check for a focus event that does not come ends after 200 ms: once more after it.
    const auto ativar = [janela] {
        if (janela->isVisible() && !QApplication::activeWindow())
            QApplication::setActiveWindow(janela);
    };
    ativar();
    QTimer::singleShot(400, janela, ativar);
}

} // namespace

std::function<void()>& VUXQuilm::reiniciarPrograma()
{
    static std::function<void()> reiniciar = [] {
        QProcess::startDetached(QCoreApplication::applicationFilePath(), QStringList());
        QThread::sleep(3);
        QCoreApplication::exit(0);
    };
    return reiniciar;
}

// ---- start-up entry ----

int VUXQuilm::podeExecutar(const QString& arquivo)
{
    nomeArquivoAbrir = arquivo;
    // Until a study is set up in them the render panes have nothing to draw; each one shown
    // costs a GL context and its frame buffers, most of the start-up on a software
    // renderer, and the layout that a study brings (its tool bars, its panes) would resize
    // them. They stay hidden until a study connects to them (CFormBuilder::conectarExame),
    // also when one is opened right away: then they get their context once, at their size.
    for (QVTKOpenGLNativeWidget* w : findChildren<QVTKOpenGLNativeWidget*>()) {
        QSizePolicy politica = w->sizePolicy();
        politica.setRetainSizeWhenHidden(true);   // the pane keeps its layout
        w->setSizePolicy(politica);
        w->hide();
    }
    showMaximized();
    QCoreApplication::processEvents();
    marcarEtapa("janela-mostrada");
    if (arquivo.isEmpty()) {
        // The start window (built by the patients part) gets the recent studies.
        abrirJanelaRegistrada(QStringLiteral("frmInicio"), this, QVariant::fromValue(static_cast<void*>(build)));
        QCoreApplication::processEvents();
        return 0;
    }
    // A single DICOM file picked before a restart opens as that file, once.
    CParametros* p = CParametros::getInstancia();
    const QString unico = p->lerValor(QStringLiteral("ArquivoUnicoReabrir"));
    if (!unico.isEmpty()) {
        p->gravarValor(QStringLiteral("ArquivoUnicoReabrir"), QString(), true);
        const QString caminho = caminhoLocal(arquivo);
        if (QFileInfo(caminho).absoluteFilePath() == unico && QFileInfo(unico).isFile()) {
            abrirG(unico, 0);
            return 0;
        }
    }
    const QString minusculo = arquivo.toLower();
    if (minusculo.endsWith(QLatin1String(".cef")) || minusculo.endsWith(QLatin1String(".plan"))
        || minusculo.endsWith(QLatin1String(".dcm"))) {
        abrirG(QFileInfo(caminhoLocal(arquivo)).absolutePath());
        return 0;
    }
    if (minusculo.endsWith(QLatin1String(".tzip")) || minusculo.endsWith(QLatin1String(".zip")))
        return podeExecutar(descompactaTzip(arquivo));
    abrirG(arquivo);
    return 0;
}

void VUXQuilm::setSplash(QSplashScreen* spl) { splash = spl; }

void VUXQuilm::LigarRealistic()
{
    ui->btnRealistic->setVisible(true);
    ui->btnRealistic_2->setVisible(true);
}

void VUXQuilm::setParametros()
{
    if (controleExame && controleExame->volume3d)
        controleExame->volume3d->configurarFundo();
}

// ---- the open-study dialog ----

void VUXQuilm::abrirArquivo()
{
    if (QObject* s = sender())
        abrirPasta(s->objectName());
}

void VUXQuilm::abrirPasta(const QString& ch) { abrirPastaBln(ch, nullptr); }

bool VUXQuilm::abrirPastaBln(const QString& chOriginal, QWidget* oquefechar)
{
    CParametros* p = CParametros::getInstancia();
    QString ch = chOriginal;
    QString caminho = escolherEstudoNoDialogo(this, p->pastaDicom);
    if (caminho.isEmpty())
        return false;
    if (pastaLongaDemais(caminho)) {
        showMessage(textoIdioma(QStringLiteral("Nome da pasta muito longo!"), QStringLiteral("Folder name too long!")),
                    QStringLiteral("msg.longName"), QString());
        return false;
    }
    if (caminhoComAcentos(caminho))
        p->mostrarMensagem(
            textoIdioma(QStringLiteral("O caminho contem characteres que podem interferir na abertura do arquivo,\n"
                                       "a troca entre Windows e Mac pode estar incompativel, nao use acentos e "
                                       "simbolos!"),
                        QStringLiteral("The path contains characters that can interfere with the opening of the "
                                       "file,\nwhen switching between Windows and Mac it may be incompatible, do not "
                                       "use accents and symbols!")),
            QStringLiteral("ltr.comacentos"));
    if (oquefechar)
        oquefechar->close();

    QString extensao = caminho.mid(caminho.lastIndexOf(QLatin1Char('.')) + 1).toLower();
    if (extensao == QLatin1String("tzip") || extensao == QLatin1String("zip")) {
        caminho = descompactaTzip(caminho);
        if (caminho.isEmpty())
            return false;
        extensao = caminho.mid(caminho.lastIndexOf(QLatin1Char('.')) + 1).toLower();
    }

    if (ch == QLatin1String("actionAbrir_DICOM_single_file") && !extensoesArquivoProprio().contains(extensao)) {
        const int r = Perguntador::atual()->escolha(
            QMessageBox::Question, this, QGuiApplication::applicationDisplayName(),
            textoIdioma(QStringLiteral("Deseja abrir uma serie de DICOM?"), QStringLiteral("Open DICOM Series?")),
            {textoIdioma(QStringLiteral("Abrir pasta DICOM"), QStringLiteral("Open DICOM folder")),
             textoIdioma(QStringLiteral("Abrir arquivo unico"), QStringLiteral("Open single slice file")),
             textoIdioma(QStringLiteral("Cancelar"), QStringLiteral("Cancel"))},
            0);
        if (r == 0)
            ch = QStringLiteral("actionAbrir_DICOM");
        else if (r != 1)
            return false;
    }

    if (ch == QLatin1String("actionAbrir_DICOM") || ch == QLatin1String("btnAbrir")) {
        const QString pasta = QFileInfo(caminho).absolutePath();
        const bool estudoNovo = !QFileInfo::exists(pasta + QStringLiteral("/paciente.cef"));
        const EscolhaEstudo escolha = escolherEstudo(caminho, estudoNovo, &testeDicomDireto);
        if (estudoNovo)
            // The patient photo dialog (patients part) for the study's picture folder.
            abrirJanelaRegistrada(QStringLiteral("frmImagens"), this, pasta + QStringLiteral("_imagens/"));
        arquivoDicomEscolhido = escolha.arquivoDicom;
        if (escolha.resolver)
            abrirG(escolha.caminho);
        else
            abrirG(escolha.caminho, escolha.tipo);
        arquivoDicomEscolhido.clear();
        p->pastaDicom = pasta;
        p->salvar();
    } else {
        abrirG(caminho, 0);
    }
    return true;
}

QString VUXQuilm::descompactaTzip(const QString& arquivo)
{
    bool desempacotar = true;
    const QString pasta = pastaParaPacote(this, arquivo, &desempacotar);
    if (pasta.isEmpty())
        return QString();
    QString erro;
    if (desempacotar && !desempacotarPacote(this, arquivo, pasta, &erro)) {
        // A package that was not unpacked whole opens nothing.
        if (!erro.isEmpty())
            showMessage(textoIdioma(QStringLiteral("O pacote não pôde ser descompactado:\n"),
                                    QStringLiteral("The package could not be unpacked:\n"))
                            + erro,
                        QString(), QString());
        return QString();
    }
    // "Volume.dvux" as the program writes it, "volume.dvux" as older packages hold it.
    for (const char* nome : {"/volume.dvux", "/volumecomp.dvux"}) {
        const QString volume = ResolvedorCaminho::resolver(pasta + QLatin1String(nome));
        if (QFileInfo(volume).isFile())
            return volume;
    }
    return escolherEstudoNoDialogo(this, pasta);
}

// ---- recent studies ----

int VUXQuilm::criaMenuRecentes()
{
    ui->menuRecentes->clear();
    // An action may be the one whose signal runs this rebuild: it goes once that is over.
    for (QAction* a : acoesRecentes)
        a->deleteLater();
    acoesRecentes.clear();
    if (CRecentesPST* recentes = build->getRecentes()) {
        for (const QString& caminho : recentes->lista()) {
            auto* a = new QAction(caminho, this);
            connect(a, SIGNAL(triggered()), this, SLOT(abreRecentes()));
            acoesRecentes.append(a);
            ui->menuRecentes->addAction(a);
        }
    }
    return acoesRecentes.size();
}

void VUXQuilm::abreRecentes()
{
    if (auto* a = qobject_cast<QAction*>(sender()))
        if (!a->text().isEmpty())
            abrirG(a->text());
}

void VUXQuilm::reabrir(const char* arq) { abrirG(QFile::decodeName(arq)); }

void VUXQuilm::fechaProgresso()
{
    if (controleExame && controleExame->dialogoProgresso)
        controleExame->dialogoProgresso->close();
}

void VUXQuilm::addVolume()
{
    if (!controleExame || !controleExame->volume3d)
        return;
    const QString escolhido = escolherEstudoNoDialogo(this, CParametros::getInstancia()->pastaDicom);
    if (escolhido.isEmpty())
        return;
    controleExame->volume3d->abrirSegundoVolume(escolhido);
}

void VUXQuilm::abrirImageViewer(const QString& caminho)
{
    if (!controleExame)
        return;
    const QByteArray arquivo = QFile::encodeName(caminho);
    if (!janelaImagem) {
        janelaImagem = new CFormBuilder();
        janelaImagem->criarJanela(0, QStringLiteral("outras"), ui->widOutras, false);
        janelaImagem->abrirImagem(arquivo.constData());
        janelaImagem->criarJanelaFlutuante(this);
    } else {
        if (controleExame->listaAtores)
            controleExame->listaAtores->ocultarElementosDoLado(500);
        controleExame->adicionarImagem(arquivo.constData(), 7, 0, false);
        janelaImagem->mostrarJanelaFlutuante();
    }
    const int barra = caminho.lastIndexOf(QLatin1Char('/'));
    const QString titulo = barra > 0 ? caminho.mid(barra + 1) : caminho;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("widOutras")) {
            w->setWindowTitle(titulo);
            break;
        }
    if (controleExame->conjuntoCortes)
        if (CCorte2d* corte = controleExame->conjuntoCortes->getCorte(TipoVista::Imagem))
            corte->ajustarZoom();
}

// ---- the opening sequence ----

void VUXQuilm::abrirG(const QString& arq) { abrirG(resolverCaminhoEstudo(arq), 0); }

void VUXQuilm::PreparaAmbiente()
{
    if (!controleExame)
        return;
    const std::unique_ptr<QString> rotulo = buscarTraducao(
        build->getTraducoes(), QStringLiteral("ltrCarregandoVolume"), QStringLiteral("Carregando Volume..."), QString());
    auto* dialogo = new QProgressDialog(*rotulo, QStringLiteral("Cancelar"), 0, 100, this, Qt::WindowFlags());
    dialogo->setCancelButton(nullptr);
    dialogo->setMinimumSize(250, 100);
    dialogo->setMaximumSize(250, 100);
    dialogo->setWindowModality(Qt::WindowModal);
    // The box has nothing to type into and never takes the keyboard focus: a modal window
    // that took it would have it handed back to it (Qt relays the focus to the modal window
    // blocking the one that got it, deferred while the box is hidden between the steps),
    // and the main window's shortcuts would stay dead after the opening.
    dialogo->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    dialogo->setAttribute(Qt::WA_ShowWithoutActivating);
    dialogo->setValue(0);
    vtkNew<AbreVolumeCallback> observador;
    observador->dialogo = dialogo;
    controleExame->dialogoProgresso = dialogo;
    controleExame->setObservadorProgresso(observador);
}

void VUXQuilm::liberarExame(CControleExame* exame)
{
    if (!exame)
        return;
    if (exame->dialogoProgresso) {
        exame->dialogoProgresso->hide();
        exame->dialogoProgresso->deleteLater();
        exame->dialogoProgresso = nullptr;
    }
    if (controleExame == exame)
        ExameAberto::definir(nullptr);
    delete exame;
}

bool VUXQuilm::perguntarSalvar()
{
    const QString titulo = QGuiApplication::applicationDisplayName();
    bool falhou = false;
    while (controleExame && controleExame->modificado) {
        if (!falhou) {
            const QMessageBox::StandardButton r = Perguntador::atual()->pergunta(
                this, titulo, textoIdioma(QStringLiteral("Salvar dados?\n"), QStringLiteral("Save project?\n")),
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
            if (r == QMessageBox::Cancel || r == QMessageBox::NoButton || r == QMessageBox::Escape)
                return false;
            if (r != QMessageBox::Yes)
                return true;
            if (salvar())
                return true;
            falhou = true;
            continue;
        }
        // The same save would fail again (a read-only folder, a study opened read-only): the
        // user saves a copy elsewhere, goes on without saving, or stays.
        const int r = Perguntador::atual()->escolha(
            QMessageBox::Warning, this, titulo,
            textoIdioma(QStringLiteral("O estudo não pôde ser gravado em %1:\n%2\n\nGravar uma cópia do estudo em outra "
                                       "pasta, continuar sem gravar ou voltar ao estudo?"),
                        QStringLiteral("The study could not be saved in %1:\n%2\n\nSave a copy of the study in another "
                                       "folder, go on without saving, or go back to the study?"))
                .arg(controleExame->pastaProjeto, controleExame->erroGravacao),
            {textoIdioma(QStringLiteral("Gravar em outra pasta..."), QStringLiteral("Save in another folder...")),
             textoIdioma(QStringLiteral("Não gravar"), QStringLiteral("Don't save")),
             textoIdioma(QStringLiteral("Cancelar"), QStringLiteral("Cancel"))},
            0);
        if (r == 1)
            return true;
        if (r != 0)
            return false;
        const QString pasta = Perguntador::atual()->pasta(
            this, textoIdioma(QStringLiteral("Pasta da cópia do estudo"), QStringLiteral("Folder for the study's copy")),
            QDir::homePath());
        if (!pasta.isEmpty() && salvarEstudoEm(*controleExame, pasta))
            return true;
    }
    return true;
}

void VUXQuilm::abrirG(const QString& arq, int tpExtensao)
{
    CParametros* p = CParametros::getInstancia();
    ultimoCaminhoAberto = arq;
    ultimoTipoAberto = tpExtensao;
    QString dicomEscolhido = arquivoDicomEscolhido;
    arquivoDicomEscolhido.clear();
    // The file picked before a restart comes back through the settings, once, for its folder.
    const QString escolhidoAntes = p->lerValor(QStringLiteral("DicomEscolhidoReabrir"));
    if (!escolhidoAntes.isEmpty()) {
        p->gravarValor(QStringLiteral("DicomEscolhidoReabrir"), QString(), true);
        if (dicomEscolhido.isEmpty() && QFileInfo(escolhidoAntes).absolutePath() == QFileInfo(arq).absoluteFilePath())
            dicomEscolhido = escolhidoAntes;
    }
    // 1. A modified study is saved first (or the opening is cancelled).
    if (!perguntarSalvar())
        return;

    // 2.
    ui->actionAtualizar_Dados_do_Paciente->setEnabled(true);
    ui->lstAtores->clear();
    // Canal rows address elements by index: none may outlive the study they belong to.
    ui->lstCanal->clear();
    ui->widVector->limparCanais();
    criaMenuRecentes();

    // 3. A second study: by default the program restarts with it.
    CControleExame* anterior = controleExame;
    if (anterior) {
        if (p->lerValor(QStringLiteral("NaoFechar")) != QLatin1String("S")) {
            // The open study is closed only for a study that can be read: one whose headers
            // already refuse it is told here, and the open study stays.
            QApplication::setOverrideCursor(Qt::WaitCursor);
            const QString problema = problemaEstudoAntesDeAbrir(arq, tpExtensao, dicomEscolhido);
            QApplication::restoreOverrideCursor();
            if (!problema.isEmpty()) {
                Perguntador::atual()->aviso(
                    this, QGuiApplication::applicationDisplayName(),
                    textoIdioma(QStringLiteral("Não foi possível abrir o exame:\n%1\n\nO exame aberto continua aberto."),
                                QStringLiteral("The study could not be opened:\n%1\n\nThe open study stays open."))
                        .arg(problema));
                return;
            }
            QApplication::setOverrideCursor(Qt::WaitCursor);
            p->gravarArquivoAbrir(arq);
            if (!dicomEscolhido.isEmpty())
                p->gravarValor(QStringLiteral("DicomEscolhidoReabrir"), dicomEscolhido, true);
            // One DICOM file opened as a study of its own: the new process opens that file,
            // not the folder it lies in.
            if (tpExtensao == 0 && QFileInfo(arq).isFile())
                p->gravarValor(QStringLiteral("ArquivoUnicoReabrir"), QFileInfo(arq).absoluteFilePath(), true);
            reiniciarPrograma()();
            // The new process shows its own cursor; should this one stay (the restart
            // could not start), it must not stay busy.
            QApplication::restoreOverrideCursor();
            return;
        }
        // In place: the old study's renderers leave their windows only once the new study
        // has been read, so that a failed read leaves the old study on the screen.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmDisplay"))
                w->close();
        for (QWidget* w : findChildren<QWidget*>(QStringLiteral("frmDisplay")))
            w->close();
        ui->lstGaleria->clear();
        ui->lstGaleria->setEnabled(false);
    }

    // 4.
    p->gravarArquivoAbrir(QString());
    // 5.
    if (isPanVisible())
        exibirCoronal();

    // 6. The new exam controller becomes current. The windows that follow the open study hear
    // of it once it has been read: a failed read puts the open study back untold.
    std::optional<ExameAberto::AvisoAdiado> avisoAdiado;
    avisoAdiado.emplace();
    auto* novo = new CControleExame(build);
    definirControleExame(novo);
    novo->arquivoDicomEscolhido = dicomEscolhido;
    *novo->estiloCanal->nome = QStringLiteral("Canal Manibular");
    // 7.
    novo->modoAbertura = modoAberturaDoCaminho(arq);
    // 8. Open quality.
    int nivel = 0;
    if (p->lerValor(QStringLiteral("MostraCompactar")) == QLatin1String("S") && novo->modoAbertura == ModoAbertura::Volume) {
        CSelecionarDialog2 dialogo(this);
        dialogo.setLimites(0, 7);
        dialogo.exibir();
        nivel = dialogo.getValor();
    }
    // 9. - 13.
    PreparaAmbiente();
    novo->tipoExame = tpExtensao;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    build->limparDicomInfo();
    const QString tituloAnterior = windowTitle();
    if (!p->modoAnonimo)
        setWindowTitle(QStringLiteral("%1 - %2").arg(QGuiApplication::applicationDisplayName(), arq.toLower()));

    // 14. The read.
    marcarEtapa("leitura");
    if (!novo->abrirExame(QFile::encodeName(arq).constData(), nivel)) {
        novo->setProgresso(100);
        if (novo->dialogoProgresso)
            novo->dialogoProgresso->hide();
        QApplication::restoreOverrideCursor();
        // The new, empty exam goes: the window goes back to the study it showed (in place)
        // or to no study.
        QWidget* progresso = novo->dialogoProgresso;
        liberarExame(novo);
        ExameAberto::definir(anterior);
        setWindowTitle(tituloAnterior);
        if (anterior)
            criaMenuRecentes();
        devolverFoco(this, progresso);
        return;
    }

    marcarEtapa("lido");
    avisoAdiado.reset();
    // The study's panes draw once, when it is set up.
    EsperaPaineis espera(this);
    if (novo->dialogoProgresso) {
        novo->dialogoProgresso->setLabelText(textoIdioma(QStringLiteral("Preparando as vistas..."),
                                                         QStringLiteral("Preparing the views...")));
        novo->dialogoProgresso->setValue(0);
    }

    // 15. The old study's views leave the windows, the new one's come in.
    if (anterior && anterior->conjuntoCortes)
        anterior->conjuntoCortes->removerRenderizadores();
    // A volume study's panes get their GL contexts and frame buffers as they are connected:
    // their containers (and the splitter handles between them) are shown and laid out first,
    // so that the panes start at the size they are drawn at instead of being resized, and
    // their frame buffers made again, before their first frame.
    if (mostrarConteineresVolume())
        assentarLayouts();
    for (CFormBuilder* b : {janela3d, janelaCoronal, janelaSorriso, janelaSagital, janelaAxial, janelaPan, janelaCortes})
        if (b)
            b->conectarExame();

    marcarEtapa("conectado");
    // 16. Controls for the kind of study.
    controlesDoEstudo();

    // 17.
    for (CFormBuilder* b : {janelaAxial2, janelaAxial3})
        if (b)
            b->conectarExame();
    // The panes shown just now have their GL context: they are held from here on.
    espera.reter();

    // The previous study is no longer shown anywhere.
    if (anterior) {
        liberarExame(anterior);
        ExameAberto::definir(novo);
    }

    // 18.
    if (p->lerValor(QStringLiteral("Teste")) != QLatin1String("S")) {
        setParametros();
        if (novo->conjuntoCortes && novo->configPlano) {
            novo->conjuntoCortes->filtroMpr = novo->configPlano->filtrompr != 0;
            novo->conjuntoCortes->qtdFiltroMpr = novo->configPlano->qtdfiltrompr;
            novo->conjuntoCortes->raioFiltroMpr = novo->configPlano->raiofiltrompr;
        }
    }
    // 19.
    marcarEtapa("preparo");
    prepararEstudo();
    marcarEtapa("preparado");

    // Every pane of the study drawn once, at its final size (the 3-D view is most of it).
    if (novo->dialogoProgresso)
        novo->dialogoProgresso->setLabelText(textoIdioma(QStringLiteral("Desenhando as vistas..."),
                                                         QStringLiteral("Drawing the views...")));
    espera.desenhar(novo->volume3d ? novo->volume3d->janela.Get() : nullptr, novo->dialogoProgresso);
    marcarEtapa("desenhado");
    // The study's start picture, once per study, of the panes as they are now drawn.
    if (novo->modoAbertura == ModoAbertura::Volume && !novo->arquivoUnico)
        gerarImagemInicio();
    if (novo->dialogoProgresso) {
        novo->dialogoProgresso->setValue(100);
        novo->dialogoProgresso->hide();
    }
    devolverFoco(this, novo->dialogoProgresso);
}

bool VUXQuilm::mostrarConteineresVolume()
{
    CControleExame* e = controleExame;
    if (!e || e->modoAbertura == ModoAbertura::Modelo || e->modoAbertura == ModoAbertura::Imagem || e->corteUnicoDeArquivo())
        return false;
    for (QWidget* w : {static_cast<QWidget*>(splitterPrincipal), static_cast<QWidget*>(splitterDireito), ui->wid3d,
                       ui->widCoro, ui->widCoro2, ui->widSagi, ui->widAxi, ui->widAxi2})
        if (w)
            w->show();
    return true;
}

void VUXQuilm::controlesDoEstudo()
{
    CControleExame* e = controleExame;
    if (!e)
        return;
    bool v = true;
    if (e->modoAbertura == ModoAbertura::Modelo || e->modoAbertura == ModoAbertura::Imagem) {
        if (e->perfilExibicao)
            e->perfilExibicao->guias = false;
        v = false;
    } else if (e->corteUnicoDeArquivo()) {
        v = false;
    } else {
        mostrarConteineresVolume();
    }
    for (QWidget* w : {static_cast<QWidget*>(ui->btnAngular), static_cast<QWidget*>(ui->btnAngular_Canal), ui->tabPan,
                       static_cast<QWidget*>(ui->btnMpr), static_cast<QWidget*>(ui->btnPan),
                       static_cast<QWidget*>(ui->btnPadrao), static_cast<QWidget*>(ui->btnSalvar),
                       static_cast<QWidget*>(ui->btnCapturar), static_cast<QWidget*>(ui->btnPastaImagens),
                       static_cast<QWidget*>(ui->btnCortar), ui->tabFiltros3d})
        if (w)
            w->setEnabled(v);
    // The oblique panel's way back to the MPR has no MPR to go back to without a volume.
    ui->widObliquo->setVoltarMPRHabilitado(v);
    // Presentations are made of an open study's pictures: the File menu offers them now.
    ui->actionGerarSlides->setVisible(true);
    ui->actionDicom_Info->setVisible(v);
    for (QMenu* m : {ui->menuExibir, ui->menuFiltro, ui->menuKELVRA, ui->menuMovimentar, ui->menuAngular_manualmente})
        m->menuAction()->setVisible(v);
    for (QAction* a : {ui->actionModo_de_Pesquisa, ui->actionMarcar_Pontos, ui->actionCortar,
                       ui->actionReiniciar_Panoramica})
        a->setVisible(v);
    if (e->modoAbertura == ModoAbertura::Modelo)
        ui->actionAbrir_Imagem->setVisible(false);
    else
        ui->menuAdicionar->menuAction()->setVisible(v);
    ui->actionNavegarMPR->setVisible(false);
}
