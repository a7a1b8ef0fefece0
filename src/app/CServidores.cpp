/*
 * Turns configuration settings into server base addresses and decides whether an address may
 * supply something to be installed or run. Nothing is cached here: the settings are asked for
 * again on each call. Server settings pass through base, which gives them one form, and the origin
 * check compares against the addresses in that form. The only state kept is a replaceable check
 * function, which takes over the whole origin decision once it is set.
 */
#include "CServidores.h"

#include "CParametros.h"

#include <QSysInfo>

namespace
{
// A function-local static, built at first use and returned by reference so that
// definirVerificadorOrigem can assign to it. While it is empty, the built-in rule applies.
std::function<bool(const QUrl&)>& verificadorOrigem()
{
    static std::function<bool(const QUrl&)> verificador;
    return verificador;
}

QString hostDe(const QString& base)
{
    return QUrl(base).host();
}
}

QString CServidores::base(const QString& chave)
{
    QString valor = CParametros::getInstancia()->lerValor(chave).trimmed();
    if (valor.isEmpty())
        return QString();
    if (!valor.contains(QLatin1String("://")))
        valor.prepend(QStringLiteral("https://"));
    while (valor.endsWith('/'))
        valor.chop(1);
    return valor;
}

QString CServidores::servidorDados()
{
    return base(QStringLiteral("hostDados"));
}

QString CServidores::servidorNuvem()
{
    const QString valor = base(QStringLiteral("hostNuvem"));
    return valor.isEmpty() ? QStringLiteral("https://api.tavucloud.com") : valor;
}

QString CServidores::servidorIA()
{
    return base(QStringLiteral("hostIA"));
}

QString CServidores::servidorArmazenamento()
{
    const QString valor = base(QStringLiteral("hostArmazenamento"));
    return valor.isEmpty() ? QStringLiteral("https://arquivos.tavucloud.com") : valor;
}

QString CServidores::servidorWeb()
{
    return base(QStringLiteral("hostWeb"));
}

QString CServidores::servidorApi()
{
    return base(QStringLiteral("hostApi"));
}

QString CServidores::urlBaseDados()
{
    const QString dados = servidorDados();
    return dados.isEmpty() ? QString() : dados + QStringLiteral("/cli/p/");
}

QString CServidores::hostParceiro()
{
    return CParametros::getInstancia()->lerValor(QStringLiteral("hostParceiro")).trimmed();
}

QString CServidores::reescreverParaParceiro(const QString& url)
{
    if (CParametros::getInstancia()->lerValor(QStringLiteral("dw")) != QLatin1String("2"))
        return url;
    const QString parceiro = hostParceiro();
    const QString hostDados = hostDe(servidorDados());
    if (parceiro.isEmpty() || hostDados.isEmpty())
        return url;
    QString resultado = url;
    // The full host goes first. Were the shorter domain replaced first, "dados.maker.com" would
    // become "dados." plus the partner host. Only host names are exchanged, so scheme, port and
    // path stay.
    resultado.replace(hostDados, parceiro, Qt::CaseSensitive);
    // The maker's domain: the data host less its first label (dados.maker.com -> maker.com).
    const int ponto = hostDados.indexOf('.');
    // A second dot is required, so a data host such as "maker.com" is not cut down to "com", which
    // could match in many places of the URL.
    if (ponto > 0 && hostDados.indexOf('.', ponto + 1) > 0)
        resultado.replace(hostDados.mid(ponto + 1), parceiro, Qt::CaseSensitive);
    return resultado;
}

bool CServidores::origemConfiavel(const QUrl& url)
{
    // The replacement's answer is final: not even the https test below runs after it.
    if (verificadorOrigem())
        return verificadorOrigem()(url);
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 || url.host().isEmpty())
        return false;
    const QString host = url.host().toLower();
    for (const QString& configurado : {servidorDados(), servidorWeb(), servidorApi()}) {
        const QUrl base(configurado);
        if (!configurado.isEmpty() && base.host().toLower() == host
            && base.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
            && base.port(443) == url.port(443))
            return true;
    }
    // The partner setting is a bare host name, so there is no scheme or port to compare; https was
    // already required above.
    const QString parceiro = hostParceiro().toLower();
    return !parceiro.isEmpty() && parceiro == host;
}

void CServidores::definirVerificadorOrigem(std::function<bool(const QUrl&)> verificador)
{
    verificadorOrigem() = std::move(verificador);
}

bool CServidores::exigirOrigemConfiavel(const QString& url)
{
    const QUrl endereco(url, QUrl::TolerantMode);
    if (endereco.host().isEmpty())
        return false;
    if (origemConfiavel(endereco))
        return true;
    gravarLog(QStringLiteral("Download recusado: origem sem HTTPS ou fora dos servidores configurados: ") + url);
    CParametros::getInstancia()->mostrarMensagem(
        textoIdioma(QStringLiteral("Atualização recusada: o servidor não usa HTTPS ou não é o servidor configurado.\n%0"),
                    QStringLiteral("Update refused: the server does not use HTTPS or is not the configured server.\n%0"))
            .arg(endereco.toString(QUrl::RemoveQuery)));
    return false;
}

QString CServidores::identificadorMaquina()
{
    const QString configurado = CParametros::getInstancia()->lerValor(QStringLiteral("maquinaSerial")).trimmed();
    if (!configurado.isEmpty())
        return configurado;
    return QString::fromLatin1(QSysInfo::machineUniqueId());
}

int CServidores::codigoProduto()
{
    return 7;
}
