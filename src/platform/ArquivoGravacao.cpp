#include "ArquivoGravacao.h"

#include "DestinoGravacao.h"
#include "SincronizacaoDados.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace
{
QString causaSistema(int erro)
{
    return QString::fromLocal8Bit(std::strerror(erro));
}

QString naoGravado(const QString& destino, const QString& causa)
{
    // "<path>: No space left on device", "<path> is read-only"
    const QString texto = causa.startsWith(destino)          ? causa
                          : causa.startsWith(QLatin1String("is ")) ? QStringLiteral("%1 %2").arg(destino, causa)
                                                                   : QStringLiteral("%1: %2").arg(destino, causa);
    registrarGravacao(QStringLiteral("Not written: ") + texto);
    return texto;
}

// Why the open file `fd` cannot grow (after a write to it failed): the system's answer to one
// more byte at its end, which is taken back. Qt names a write that stopped part-way ("Unknown
// error") without the system's cause. Empty when the byte could be written after all.
QString causaNaoCresce(int fd)
{
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return QString();
    if (::pwrite(fd, "", 1, st.st_size) == 1) {
        if (::ftruncate(fd, st.st_size) != 0) {
            // the file is dropped anyway
        }
        return QString();
    }
    return causaSistema(errno);
}

// A file the user made read-only (no write right for its owner) is left as it is.
bool somenteLeitura(const DonoArquivo& dono)
{
    return dono.valido && !(dono.modo & S_IWUSR);
}
} // namespace

ArquivoGravacao::ArquivoGravacao(const QString& nome, QObject* pai)
    : ArquivoGravacao(nome, Link::Substituir, pai)
{
}

ArquivoGravacao::ArquivoGravacao(const QString& nome, Link link, QObject* pai)
    : QFile(nome, pai), m_modoLink(link), m_destino(nome)
{
}

ArquivoGravacao::~ArquivoGravacao()
{
    // Not committed: what was written goes.
    descartar();
}

void ArquivoGravacao::descartar()
{
    if (isOpen())
        QFile::close();
    if (!m_temporario.isEmpty())
        ::unlink(QFile::encodeName(m_temporario).constData());
    m_temporario.clear();
}

void ArquivoGravacao::cancelWriting()
{
    m_cancelado = true;
}

bool ArquivoGravacao::open(OpenMode modo)
{
    if (isOpen()) {
        recusar(fileName(), QStringLiteral("is already open"));
        return false;
    }
    if (modo & (ReadOnly | Append | NewOnly | ExistingOnly)) {
        recusar(fileName(), QStringLiteral("cannot be opened in that mode by a whole-file save"));
        return false;
    }
    m_causa.clear();
    m_causaFalha.clear();
    m_alvoLink.clear();
    m_cancelado = false;
    const QString problema = problemaDestinoGravacao(fileName());
    if (!problema.isEmpty()) {
        recusar(fileName(), problema);
        return false;
    }
    const bool link = ehLink(fileName());
    m_final = fileName();
    DonoArquivo dono;
    if (link && m_modoLink == Link::Substituir) {
        // Written under a name of its own beside the link and renamed over the link itself:
        // nothing of the link's target is read or given to the new file.
        m_alvoLink = alvoLink(fileName());
    } else {
        if (link)
            m_final = QFileInfo(fileName()).canonicalFilePath();
        // The owner and mode of the file replaced (a settings file's link target included)
        // pass to the new file before it is renamed into place.
        dono = donoArquivo(m_final);
        if (dono.valido && (m_modoLink == Link::Seguir ? !(dono.modo & S_IWUSR)
                                                        : ::access(QFile::encodeName(m_final).constData(), W_OK) != 0)) {
            recusar(fileName(), QStringLiteral("is read-only"));
            return false;
        }
    }
    QString erro;
    const int fd = abrirArquivoExclusivo(m_final, &m_temporario, &erro);
    if (fd < 0) {
        recusar(fileName(), erro);
        return false;
    }
    aplicarDono(dono, fd);
    if (!QFile::open(fd, modo | WriteOnly | Truncate, AutoCloseHandle)) {
        const QString causa = errorString();
        descartar();
        recusar(fileName(), causa);
        return false;
    }
    return true;
}

void ArquivoGravacao::recusar(const QString& destino, const QString& causa)
{
    m_causaFalha = causa;
    setErrorString(naoGravado(destino, causa));
}

qint64 ArquivoGravacao::writeData(const char* dados, qint64 n)
{
    const qint64 r = QFile::writeData(dados, n);
    if (r != n && m_causa.isEmpty()) {
        m_causa = causaNaoCresce(handle());
        if (m_causa.isEmpty())
            m_causa = errorString().isEmpty() ? QStringLiteral("the write failed") : errorString();
    }
    return r;
}

bool ArquivoGravacao::falhar(const QString& destino, const QString& causa)
{
    descartar();
    recusar(destino, causa);
    return false;
}

bool ArquivoGravacao::commit()
{
    const QString destino = fileName();
    if (!isOpen() || m_temporario.isEmpty())
        return falhar(destino, m_causaFalha.isEmpty() ? QStringLiteral("was not opened for writing") : m_causaFalha);
    if (m_cancelado)
        return falhar(destino, QStringLiteral("the write was cancelled"));
    // A write that failed, then the bytes still buffered, then the data on the disk: only
    // then is the old file replaced (a full disk often shows only at the flush or sync).
    if (!m_causa.isEmpty())
        return falhar(destino, m_causa);
    if (!flush()) {
        const QString causa = causaNaoCresce(handle());
        return falhar(destino, !causa.isEmpty()            ? causa
                               : errorString().isEmpty() ? QStringLiteral("the write failed")
                                                         : errorString());
    }
    if (const int e = sincronizarDados(handle()))
        return falhar(destino, causaSistema(e));
    QFile::close();
    // rename() replaces the file, or a link standing at the name itself, in one step.
    if (std::rename(QFile::encodeName(m_temporario).constData(), QFile::encodeName(m_final).constData()) != 0)
        return falhar(destino, causaSistema(errno));
    m_temporario.clear();
    if (!m_alvoLink.isEmpty())
        registrarLinkSubstituido(destino, m_alvoLink);
    return true;
}

QString ArquivoGravacao::criarTemporario(const QString& destino, QString* erro, const QString& sufixo, Link link)
{
    QString ao = destino;
    if (link == Link::Seguir && ehLink(destino)) {
        const QString alvo = QFileInfo(destino).canonicalFilePath();
        if (!alvo.isEmpty())
            ao = alvo;
    }
    QString motivo;
    const QString nome = criarArquivoExclusivo(ao, &motivo, sufixo);
    if (nome.isEmpty() && erro)
        *erro = naoGravado(destino, motivo);
    return nome;
}

int ArquivoGravacao::escreverTudo(int fd, const QByteArray& conteudo)
{
    for (qint64 escrito = 0; escrito < conteudo.size();) {
        const ssize_t n = ::write(fd, conteudo.constData() + escrito, size_t(conteudo.size() - escrito));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        escrito += n;
    }
    return 0;
}

QString ArquivoGravacao::gravarTemporario(const QString& destino, const QByteArray& conteudo, QString* erro)
{
    const QString problema = problemaDestinoGravacao(destino);
    if (!problema.isEmpty()) {
        if (erro)
            *erro = naoGravado(destino, problema);
        return QString();
    }
    const QString nome = criarTemporario(destino, erro);
    if (nome.isEmpty())
        return QString();
    const int fd = ::open(QFile::encodeName(nome).constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    int numero = fd < 0 ? errno : escreverTudo(fd, conteudo);
    if (fd >= 0 && ::close(fd) != 0 && numero == 0)
        numero = errno;
    if (numero != 0) {
        descartarTemporario(nome);
        const QString texto = naoGravado(destino, causaSistema(numero));
        if (erro)
            *erro = texto;
        return QString();
    }
    return nome;
}

void ArquivoGravacao::descartarTemporario(const QString& temporario)
{
    if (!temporario.isEmpty())
        ::unlink(QFile::encodeName(temporario).constData());
}

namespace
{
// Files confirmarTemporarios holds open at once.
constexpr int kConfirmadosJuntos = 16;

// A file made by criarTemporario, opened for its commit: a regular file without a set-id or
// sticky bit. The descriptor, or -1 with the system's cause in `causa`.
int abrirParaConfirmar(const QByteArray& nome, QString* causa)
{
    const int fd = ::open(nome.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        *causa = causaSistema(errno);
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *causa = QStringLiteral("what was written is not a regular file");
        return -1;
    }
    // No set-user-ID, set-group-ID or sticky bit, whoever wrote the file.
    if ((st.st_mode & 07000) && ::fchmod(fd, st.st_mode & 0777) != 0) {
        *causa = causaSistema(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}
} // namespace

bool ArquivoGravacao::confirmarTemporario(const QString& temporario, const QString& destino, QString* erro, Link link)
{
    QStringList erros;
    const bool ok = confirmarTemporarios({{temporario, destino}}, &erros, link);
    if (!ok && erro)
        *erro = erros.value(0);
    return ok;
}

bool ArquivoGravacao::confirmarTemporarios(const QList<QPair<QString, QString>>& arquivos, QStringList* erros, Link link)
{
    bool ok = true;
    const auto falha = [&](const QString& temporario, const QString& destino, const QString& causa) {
        ::unlink(QFile::encodeName(temporario).constData());
        const QString texto = naoGravado(destino, causa);
        if (erros)
            *erros << texto;
        ok = false;
    };
    // The files go in groups: each opened, the data of the group on the disk at once, then
    // each closed and renamed (a save may commit more files than a process may hold open).
    for (int primeiro = 0; primeiro < arquivos.size(); primeiro += kConfirmadosJuntos) {
        std::vector<int> descritores;
        QList<QPair<QString, QString>> abertos;
        for (int j = primeiro; j < qMin(primeiro + kConfirmadosJuntos, arquivos.size()); ++j) {
            const QString& temporario = arquivos[j].first;
            const QString& destino = arquivos[j].second;
            QString causa;
            const int fd = abrirParaConfirmar(QFile::encodeName(temporario), &causa);
            if (fd < 0) {
                falha(temporario, destino, causa);
                continue;
            }
            descritores.push_back(fd);
            abertos.append({temporario, destino});
        }
        const std::vector<int> sincronizados = sincronizarDados(descritores);
        for (int i = 0; i < abertos.size(); ++i) {
            ::close(descritores[size_t(i)]);
            const QString& temporario = abertos[i].first;
            const QString& destino = abertos[i].second;
            if (sincronizados[size_t(i)] != 0) {
                falha(temporario, destino, causaSistema(sincronizados[size_t(i)]));
                continue;
            }
            const QString problema = problemaDestinoGravacao(destino);
            if (!problema.isEmpty()) {
                falha(temporario, destino, problema);
                continue;
            }
            QString final = destino;
            QString alvoAnterior;
            if (ehLink(destino)) {
                if (link == Link::Seguir)
                    final = QFileInfo(destino).canonicalFilePath();
                else
                    alvoAnterior = alvoLink(destino);
            }
            if (alvoAnterior.isEmpty() && !ehLink(final)) {
                const DonoArquivo dono = donoArquivo(final);
                if (link == Link::Seguir && somenteLeitura(dono)) {
                    falha(temporario, destino, QStringLiteral("is read-only"));
                    continue;
                }
                aplicarDono(dono, -1, temporario);
            }
            // rename() replaces the file, or a link standing at the name itself, in one step.
            if (std::rename(QFile::encodeName(temporario).constData(), QFile::encodeName(final).constData()) != 0) {
                falha(temporario, destino, causaSistema(errno));
                continue;
            }
            if (!alvoAnterior.isEmpty())
                registrarLinkSubstituido(destino, alvoAnterior);
        }
    }
    return ok;
}

bool ArquivoGravacao::copiar(const QString& origem, const QString& destino, QString* erro)
{
    QFile entrada(origem);
    if (!entrada.open(QIODevice::ReadOnly)) {
        if (erro)
            *erro = QStringLiteral("%1: %2").arg(origem, entrada.errorString());
        return false;
    }
    ArquivoGravacao saida(destino);
    if (!saida.open(QIODevice::WriteOnly)) {
        if (erro)
            *erro = saida.errorString();
        return false;
    }
    while (!entrada.atEnd()) {
        const QByteArray bloco = entrada.read(1 << 20);
        if (bloco.isEmpty()) {
            if (erro)
                *erro = QStringLiteral("%1: %2").arg(origem, entrada.errorString());
            return false;   // the file begun goes with `saida`
        }
        saida.write(bloco);
    }
    const bool ok = saida.commit();
    if (!ok && erro)
        *erro = saida.errorString();
    return ok;
}

bool ArquivoGravacao::gravarImagem(const QImage& imagem, const QString& caminho, const char* formato, int qualidade,
                                   QString* erro)
{
    QByteArray tipo = formato ? QByteArray(formato) : QFileInfo(caminho).suffix().toLower().toLatin1();
    ArquivoGravacao arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly)) {
        if (erro)
            *erro = arquivo.errorString();
        return false;
    }
    QImageWriter escritor(&arquivo, tipo);
    escritor.setQuality(qualidade);
    if (imagem.isNull() || !escritor.write(imagem)) {
        if (erro)
            *erro = QStringLiteral("%1: %2").arg(caminho, imagem.isNull() ? QStringLiteral("no picture") : escritor.errorString());
        return false;   // the file begun goes with `arquivo`
    }
    if (!arquivo.commit()) {
        if (erro)
            *erro = arquivo.errorString();
        return false;
    }
    return true;
}
