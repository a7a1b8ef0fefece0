/*
 * Starts the external sync program and, on request, holds the calling window until it ends.
 * chamaSync builds the argument list and passes it to executarSync, which either launches and
 * returns or waits behind a modal box. The program's path is looked up afresh on each call, so
 * nothing is kept between calls.
 */
#include "Sincronizacao.h"

#include "CAmbienteAtualizacao.h"
#include "CFerramentaSync.h"
#include "CParametros.h"

#include <QProgressDialog>

QString caminhoSync() { return CFerramentaSync::localizar(CAmbienteAtualizacao::pastaAplicacao()); }

bool executarSync(const QStringList& argumentos, QWidget* janela, bool esperar)
{
    const QString programa = caminhoSync();
    gravarLog(QStringLiteral("Sync: %1 %2").arg(programa, argumentos.join(QLatin1Char(' '))));
    if (!esperar)
        return CFerramentaSync::executar(programa, argumentos) == CFerramentaSync::Iniciou;
    QProgressDialog caixa(textoIdioma(QStringLiteral("Sincronizando com o servidor..."),
                                      QStringLiteral("Synchronising with the server...")),
                          textoIdioma(QStringLiteral("Cancelar"), QStringLiteral("Cancel")), 0, 0, janela);
    caixa.setWindowModality(Qt::WindowModal);
    caixa.setMinimumDuration(0);
    caixa.show();
    // The lambda is how a press of Cancel reaches the wait. A cancelled or timed-out run still
    // returns true below, since only NaoIniciou counts as failure here.
    const CFerramentaSync::Resultado r =
        CFerramentaSync::executar(programa, argumentos, 1800000, [&caixa] { return caixa.wasCanceled(); });
    return r != CFerramentaSync::NaoIniciou;
}

bool chamaSync(const QString& ids, const QString& modo, QWidget* janela, bool esperar)
{
    if (caminhoSync().isEmpty())
        return false;
    QStringList argumentos{ids};
    if (!modo.isEmpty())
        argumentos << modo;
    return executarSync(argumentos, janela, esperar);
}

void avisarSyncAusente()
{
    // The path is spelled out because caminhoSync() gives an empty text in just this case.
    CParametros::getInstancia()->mostrarMensagem(
        textoIdioma(QStringLiteral("A ferramenta de sincronização não está instalada:\n%1"),
                    QStringLiteral("The sync tool is not installed:\n%1"))
            .arg(CAmbienteAtualizacao::pastaAplicacao() + QStringLiteral("/Sync/ZarnelSync.exe")),
        QString());
}
