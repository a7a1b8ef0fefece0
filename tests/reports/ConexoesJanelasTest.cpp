// Every signal and slot connection the windows make holds. A connection by name that names a
// signal or slot the object does not have fails quietly: Qt only writes "QObject::connect: ..."
// to the log, and the button or box then does nothing. Here the main window, the start window
// and every window the main window opens by name are built while such a line fails the test.
#include "JanelaInicioTeste.h"

#include "CContexto.h"
#include "CfrmInicio.h"
#include "CfrmSuporte.h"
#include "FerramentasDicom.h"
#include "JanelasAjuste.h"
#include "JanelasCefalometria.h"
#include "JanelasPacientes.h"
#include "JanelasRelatorios.h"
#include "RegistroJanelas.h"

#include <QApplication>
#include <QSet>
#include <QTimer>

namespace {

QStringList* gFalhas = nullptr;
QtMessageHandler gAnterior = nullptr;

void anotarMensagem(QtMsgType tipo, const QMessageLogContext& contexto, const QString& mensagem)
{
    if (gFalhas && mensagem.startsWith(QLatin1String("QObject::connect:")))
        gFalhas->append(mensagem);
    if (gAnterior)
        gAnterior(tipo, contexto, mensagem);
}

// Notes the failed connections while it lives.
class FalhasDeConexao
{
public:
    FalhasDeConexao()
    {
        gFalhas = &falhas;
        gAnterior = qInstallMessageHandler(anotarMensagem);
    }
    ~FalhasDeConexao()
    {
        qInstallMessageHandler(gAnterior);
        gFalhas = nullptr;
        gAnterior = nullptr;
    }
    QStringList falhas;
};

} // namespace

class ConexoesJanelas : public JanelaInicioTeste
{
};

TEST_F(ConexoesJanelas, NenhumaConexaoFalhaAoConstruirAsJanelas)
{
    FalhasDeConexao anotador;

    // The main window and the start window, built as the program builds them.
    {
        auto* principal = new VUXQuilm();
        auto* inicio = new CfrmInicio(nullptr);
        EXPECT_TRUE(anotador.falhas.isEmpty()) << anotador.falhas.join('\n').toStdString();
        anotador.falhas.clear();
        delete inicio;
        delete principal;
        // The suite's window is the program's main window again.
        gContexto.setJanelaPrincipal(janela);
        CParametros::getInstancia()->registrarJanela(janela);
    }

    // Every window the program registers, opened by name from the main window. A window that
    // waits for an answer (a modal dialog) is closed as soon as it is up.
    registrarJanelasAjuste();
    registrarFerramentasDicom();
    registrarJanelasCefalometria();
    registrarJanelasPacientes();
    registrarJanelasRelatorios();
    registrarJanelaSuporte();
    const QStringList nomes = janelasRegistradas();
    EXPECT_GE(nomes.size(), 20);
    QTimer fechador;
    QObject::connect(&fechador, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    fechador.start(20);
    QSet<QWidget*> antes;
    for (QWidget* w : QApplication::topLevelWidgets())
        antes.insert(w);
    for (const QString& nome : nomes) {
        anotador.falhas.clear();
        abrirJanelaRegistrada(nome, janela);
        QCoreApplication::processEvents();
        EXPECT_TRUE(anotador.falhas.isEmpty()) << nome.toStdString() << ":\n" << anotador.falhas.join('\n').toStdString();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!antes.contains(w) && w->isVisible())
                w->close();
        QCoreApplication::processEvents();
    }
    fechador.stop();
}
