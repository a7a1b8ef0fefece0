// Tavuko: dental cone-beam CT and DICOM volume workstation. The start sequence.
#include "AquecimentoOpenGL.h"
#include "Atualizacao.h"
#include "CAplicacao3d.h"
#include "CInicio.h"
#include "CParametros.h"
#include "CUrlDownload.h"
#include "CfrmSuporte.h"
#include "CodecNomesArquivo.h"
#include "DadosIniciais.h"
#include "FerramentasDicom.h"
#include "JanelasAFrente.h"
#include "JanelasAjuste.h"
#include "JanelasCefalometria.h"
#include "JanelasPacientes.h"
#include "JanelasRelatorios.h"
#include "LeituraDicom.h"
#include "RelogioEtapas.h"
#include "CFrmRealistic.h"
#include "panes/ConfiguracaoRender.h"
#include "panes/EventosAtores.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <QSplashScreen>

#include <memory>

int main(int argc, char** argv)
{
    prepararAquecimentoOpenGL();
    // File names on disk that are not UTF-8 (Latin-1 from Windows machines) must open.
    instalarCodecNomesArquivo();
    CInicio::aplicarDpi(argc, argv);

    configurarJanelasRender();

    auto aplicacao = std::make_unique<CAplicacao3d>(argc, argv);
    marcarEtapa("aplicacao");
    // The GL driver loads on another core while the windows are built.
    aquecerOpenGLEmSegundoPlano();
    CInicio::definirIdentidade();
    // The windows the commands open come to the front under a window manager.
    trazerJanelasAFrente(aplicacao.get());

    CParametros* parametros = CParametros::getInstancia();
    parametros->nomeArquivos = QStringLiteral("Tavuko");
    parametros->carregar();
    // A DICOM folder given to open: its headers are parsed on other cores while the main
    // window is built.
    PreLeituraCabecalhosDicom preLeitura(parametros->arquivoAbrir);
    // The slice views take the panes' interactor styles.
    registrarEstilosPaineis();
    // The set-up windows the main window opens by name.
    registrarJanelasAjuste();
    // The DICOM series chooser and the DICOM information window.
    registrarFerramentasDicom();
    // The registry windows of the analysis definitions.
    registrarJanelasCefalometria();
    // The start window, the picture gallery and the patient form.
    registrarJanelasPacientes();
    // The publishing window and the batch converter.
    registrarJanelasRelatorios();
    // The support request of the help menu.
    registrarJanelaSuporte();

    // A fresh data folder gets the default report page and analysis definitions.
    DadosIniciais::semear();
    // The path tracer keeps its preset files here.
    parametros->criarPasta(parametros->caminhoDados(QStringLiteral("/realistic")));

    const bool reabrir = CInicio::flagReabrir(argc, argv);
    const bool silencioso = CInicio::inicioSilencioso(reabrir, parametros->arquivoAbrir);

    auto figura = std::make_unique<QPixmap>(CInicio::caminhoSplash(parametros->nomeArquivos));
    std::unique_ptr<QSplashScreen> splash(CInicio::criarSplash(*figura));
    parametros->centralizarNaPrincipal(splash.get());
    if (!silencioso) {
        CInicio::mensagemSplash(splash.get(), textoIdioma(QStringLiteral("Iniciando..."), QStringLiteral("Initiating...")));
        splash->repaint();
        splash->show();
    }

    // The start waits on the network (the update check, the data downloads while the main
    // window is built, then what opening the study given on the command line fetches, such
    // as the analysis definitions) no longer than one small reply's deadline in all.
    auto prazoInicio = std::make_unique<CUrlDownload::PrazoConjunto>(CUrlDownload::prazoPequeno());
    // A newer release may be installed now; then the program ends without its main window.
    if (!perguntarAtualizacaoInicio()) {
        splash.reset();
        figura.reset();
        aplicacao.reset();
        return 0;
    }

    QCoreApplication::processEvents();

    if (CInicio::modoAvancado(argc, argv))
        parametros->avancado = true;

    int resultado = 0;
    {
        marcarEtapa("janela-inicio");
        CFrmRealistic janela;
        marcarEtapa("janela-construida");
        CInicio::mensagemSplash(splash.get(), textoIdioma(QStringLiteral("Abrindo..."), QStringLiteral("Opening...")));
        preLeitura.esperar();
        marcarEtapa("cabecalhos-lidos");
        janela.podeExecutar(QString(parametros->arquivoAbrir));
        prazoInicio.reset();
        splash->finish(&janela);
        // The start-up benchmark: with TAVUKO_TEMPO_INICIO naming a file, the monotonic
        // clock's reading once the window is on screen is written there and the program ends.
        const QByteArray arquivoTempo = qgetenv("TAVUKO_TEMPO_INICIO");
        if (!arquivoTempo.isEmpty()) {
            QCoreApplication::processEvents();
            QFile saida(QFile::decodeName(arquivoTempo));
            if (saida.open(QIODevice::WriteOnly)) {
                QElapsedTimer relogio;   // CLOCK_MONOTONIC: the benchmark reads the same clock
                relogio.start();
                saida.write(QByteArray::number(relogio.msecsSinceReference()) + "\n");
            }
            return 0;
        }
        // The start-up smoke test: with TAVUKO_CAPTURA_PAINEIS naming a folder, once the
        // start-up study is open its 3-D, coronal, sagittal and axial panes are written there
        // as PNG pictures and the program ends (1 when no study opened); "<pane>-tela.png"
        // beside each is what the screen showed of it.
        const QByteArray pastaCaptura = qgetenv("TAVUKO_CAPTURA_PAINEIS");
        if (!pastaCaptura.isEmpty()) {
            QCoreApplication::processEvents();
            marcarEtapa("captura");
            return janela.controleExame && janela.gravarPaineis(QFile::decodeName(pastaCaptura)) ? 0 : 1;
        }
        resultado = aplicacao->exec();
    }
    splash.reset();
    figura.reset();
    aplicacao.reset();
    esperarAquecimentoOpenGL();
    return resultado;
}
