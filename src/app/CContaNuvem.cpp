#include "CContaNuvem.h"

#include "ArquivoIni.h"
#include "DestinoGravacao.h"

#include "CParametros.h"
#include "CofreSenhas.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

const char kDigitos[] = "0123456789ABCDEF";
// Default of the setting "chaveSenha": the three scrambler key bytes.
const unsigned char kChavePadrao[3] = {0xA7, 0x5C, 0x3E};

// The three key bytes: the setting "chaveSenha" when it holds six hexadecimal digits,
// else the default.
void chaveEmbaralhador(unsigned char chave[3])
{
    for (int i = 0; i < 3; ++i)
        chave[i] = kChavePadrao[i];
    const QString texto = CParametros::getInstancia()->lerValor(QStringLiteral("chaveSenha")).trimmed();
    if (texto.size() != 6)
        return;
    bool ok = false;
    const uint valor = texto.toUInt(&ok, 16);
    if (!ok)
        return;
    chave[0] = (valor >> 16) & 0xFF;
    chave[1] = (valor >> 8) & 0xFF;
    chave[2] = valor & 0xFF;
}

int valorDigito(char c)
{
    for (int i = 0; i < 16; ++i)
        if (kDigitos[i] == c)
            return i;
    return -1;
}

} // namespace

namespace {

// The scrambled form of a password that Latin-1 cannot hold: this prefix (no hexadecimal
// digit, so no old form begins with it) and the scrambled UTF-8 bytes.
const char kPrefixoUtf8[] = "u8:";

QString embaralhar(const QByteArray& bytes)
{
    unsigned char chave[3];
    chaveEmbaralhador(chave);
    QString r;
    r.reserve(bytes.size() * 2);
    for (int i = 0; i < bytes.size(); ++i) {
        const unsigned v = (static_cast<unsigned char>(bytes.at(i)) ^ chave[i % 3]) & 0xFF;
        r += QLatin1Char(kDigitos[v >> 4]);
        r += QLatin1Char(kDigitos[v & 0xF]);
    }
    return r;
}

// The bytes of a scrambled text; false when it is not one.
bool desembaralhar(const QString& codificada, QByteArray* saida)
{
    const QByteArray bytes = codificada.toLatin1();
    if (bytes.size() % 2 != 0)
        return false;
    unsigned char chave[3];
    chaveEmbaralhador(chave);
    saida->clear();
    saida->reserve(bytes.size() / 2);
    for (int i = 0; i + 1 < bytes.size(); i += 2) {
        const int alto = valorDigito(bytes.at(i));
        const int baixo = valorDigito(bytes.at(i + 1));
        if (alto < 0 || baixo < 0)
            return false;
        saida->append(char((alto << 4 | baixo) ^ chave[(i / 2) % 3]));
    }
    const int zero = saida->indexOf('\0');
    if (zero >= 0)
        saida->truncate(zero);
    return true;
}

bool cabeEmLatin1(const QString& texto)
{
    for (const QChar c : texto)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

} // namespace

QString codificarSenha(const QString& senha)
{
    // A password Latin-1 holds keeps the form earlier versions wrote and read; any other
    // text goes as UTF-8 behind the prefix, so that nothing of it is lost.
    if (cabeEmLatin1(senha))
        return embaralhar(senha.toLatin1());
    return QLatin1String(kPrefixoUtf8) + embaralhar(senha.toUtf8());
}

QString decodificarSenha(const QString& codificada)
{
    QByteArray bytes;
    if (codificada.startsWith(QLatin1String(kPrefixoUtf8)))
        return desembaralhar(codificada.mid(int(qstrlen(kPrefixoUtf8))), &bytes) ? QString::fromUtf8(bytes) : QString();
    return desembaralhar(codificada, &bytes) ? QString::fromLatin1(bytes) : QString();
}

const char* const CContaNuvem::SERVICO_COFRE = "Tavuko";

QString CContaNuvem::caminhoArquivo()
{
    return CParametros::getInstancia()->pastaBase + QStringLiteral("/3duser.ini");
}

QString CContaNuvem::chaveCofre(const QString& arquivo, const QString& grupo)
{
    return QFileInfo(arquivo).absoluteFilePath() + QLatin1Char('#') + grupo;
}

CContaNuvem::CContaNuvem(const QString& grupoConta)
    : grupo(grupoConta), arquivo(caminhoArquivo())
{
    QString problema;
    configuracao = abrirIniLeitura(arquivo, &problema);
    if (!problema.isEmpty())
        gravarLog(QStringLiteral("Account not read: ") + problema);
    configuracao->beginGroup(grupo);
    app = configuracao->value(QStringLiteral("app"), QStringLiteral("tavucloud")).toString();
    usuario = configuracao->value(QStringLiteral("usuario"), QString()).toString();
    const QString senhac = configuracao->value(QStringLiteral("senhac"), QString()).toString();
    if (!senhac.isEmpty()) {
        senha = decodificarSenha(senhac);
    } else {
        QString guardada;
        if (CofreSenhas::ler(QString::fromLatin1(SERVICO_COFRE), chaveCofre(arquivo, grupo), &guardada))
            senha = guardada;
        else
            senha = configuracao->value(QStringLiteral("senha"), QString()).toString();
    }
    host = configuracao->value(QStringLiteral("host"), QString()).toString();
}

CContaNuvem::~CContaNuvem() = default;

bool CContaNuvem::salvar()
{
    const bool noCofre =
        CofreSenhas::gravar(QString::fromLatin1(SERVICO_COFRE), chaveCofre(arquivo, grupo), senha);
    // Never over a FIFO, a device or through a dangling link (the scrambled password would
    // land wherever it points).
    QString erro = problemaDestinoGravacao(arquivo);
    if (!erro.isEmpty()) {
        gravarLog(QStringLiteral("Account not written: %1 %2").arg(arquivo, erro));
        return false;
    }
    if (!noCofre)
        restringirAoDono(arquivo);
    const bool ok = gravarIni(arquivo, [&](QSettings& s) {
        s.beginGroup(grupo);
        s.setValue(QStringLiteral("usuario"), usuario);
        s.setValue(QStringLiteral("app"), app);
        s.setValue(QStringLiteral("senha"), QString());
        s.setValue(QStringLiteral("senhac"), noCofre ? QString() : codificarSenha(senha));
        s.setValue(QStringLiteral("host"), host);
        s.endGroup();
    }, &erro);
    if (!noCofre)
        restringirAoDono(arquivo);
    if (!ok)
        gravarLog(QStringLiteral("Account not written: ") + erro);
    return ok;
}

QStringList CContaNuvem::listar()
{
    return abrirIniLeitura(caminhoArquivo())->childGroups();
}
