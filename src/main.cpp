// Tavuko: dental cone-beam CT and DICOM volume workstation. The start sequence.
#include "Atualizacao.h"
#include "CAplicacao3d.h"
#include "CInicio.h"
#include "CJanelaProvisoria.h"
#include "CParametros.h"
#include "panes/EventosAtores.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QSplashScreen>

#include <memory>

int main(int argc, char** argv)
{
    CInicio::aplicarDpi(argc, argv);

    auto aplicacao = std::make_unique<CAplicacao3d>(argc, argv);
    CInicio::definirIdentidade();

    CParametros* parametros = CParametros::getInstancia();
    parametros->nomeArquivos = QStringLiteral("Tavuko");
    parametros->carregar();
    // The slice views take the panes' interactor styles.
    registrarEstilosPaineis();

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
        CJanelaProvisoria janela;
        CInicio::mensagemSplash(splash.get(), textoIdioma(QStringLiteral("Abrindo..."), QStringLiteral("Opening...")));
        janela.podeExecutar(QString(parametros->arquivoAbrir));
        splash->finish(&janela);
        resultado = aplicacao->exec();
    }
    splash.reset();
    figura.reset();
    aplicacao.reset();
    return resultado;
}
