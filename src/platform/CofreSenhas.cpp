#include "CofreSenhas.h"

#include <QEventLoop>
#include <functional>
#include <QTimer>

#ifdef TAVUKO_COM_QTKEYCHAIN
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <qt5keychain/keychain.h>
#endif

namespace {

bool g_usar = true;
int g_tempoLimite = 10000;

#ifdef TAVUKO_COM_QTKEYCHAIN
// Runs the job and waits for it; false on a time-out (the job is then left to finish on
// its own and delete itself).
bool executar(QKeychain::Job* job)
{
    QEventLoop laco;
    bool terminou = false;
    QObject::connect(job, &QKeychain::Job::finished, &laco, [&]() {
        terminou = true;
        laco.quit();
    });
    QTimer::singleShot(g_tempoLimite, &laco, &QEventLoop::quit);
    job->start();
    if (!terminou)
        laco.exec();
    return terminou;
}
#endif

} // namespace

bool CofreSenhas::disponivel()
{
#ifdef TAVUKO_COM_QTKEYCHAIN
    if (!g_usar || qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return false;
    QDBusConnection barramento = QDBusConnection::sessionBus();
    if (!barramento.isConnected() || !barramento.interface())
        return false;
    // Registered means running now; a service that would only be activated could stop at
    // an unlock prompt nobody answers.
    return barramento.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value();
#else
    return false;
#endif
}

#ifdef TAVUKO_COM_QTKEYCHAIN
namespace {

// Prepares the job for (servico, chave), runs it and waits; the error of a job that
// finished, or OtherError on a time-out (the job then finishes later on its own and
// deletes itself). `depois` reads the finished job before it goes.
QKeychain::Error rodar(QKeychain::Job* job, const QString& chave,
                       const std::function<void(QKeychain::Job*)>& depois = {})
{
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(chave);
    if (!executar(job)) {
        job->setAutoDelete(true);
        return QKeychain::OtherError;
    }
    const QKeychain::Error erro = job->error();
    if (depois)
        depois(job);
    delete job;
    return erro;
}

} // namespace
#endif

bool CofreSenhas::gravar(const QString& servico, const QString& chave, const QString& senha)
{
#ifdef TAVUKO_COM_QTKEYCHAIN
    if (!disponivel())
        return false;
    auto* job = new QKeychain::WritePasswordJob(servico);
    job->setTextData(senha);
    return rodar(job, chave) == QKeychain::NoError;
#else
    (void)servico;
    (void)chave;
    (void)senha;
    return false;
#endif
}

bool CofreSenhas::ler(const QString& servico, const QString& chave, QString* senha)
{
    if (senha)
        senha->clear();
#ifdef TAVUKO_COM_QTKEYCHAIN
    if (!disponivel())
        return false;
    const QKeychain::Error erro = rodar(new QKeychain::ReadPasswordJob(servico), chave, [senha](QKeychain::Job* job) {
        if (senha && job->error() == QKeychain::NoError)
            *senha = static_cast<QKeychain::ReadPasswordJob*>(job)->textData();
    });
    return erro == QKeychain::NoError;
#else
    (void)servico;
    (void)chave;
    return false;
#endif
}

bool CofreSenhas::remover(const QString& servico, const QString& chave)
{
#ifdef TAVUKO_COM_QTKEYCHAIN
    if (!disponivel())
        return false;
    const QKeychain::Error erro = rodar(new QKeychain::DeletePasswordJob(servico), chave);
    return erro == QKeychain::NoError || erro == QKeychain::EntryNotFound;
#else
    (void)servico;
    (void)chave;
    return false;
#endif
}

void CofreSenhas::usarServicoSecreto(bool usar)
{
    g_usar = usar;
}

bool CofreSenhas::usandoServicoSecreto()
{
    return g_usar;
}

void CofreSenhas::definirTempoLimite(int ms)
{
    g_tempoLimite = ms > 0 ? ms : 10000;
}
