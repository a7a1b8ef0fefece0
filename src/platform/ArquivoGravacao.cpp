#include "ArquivoGravacao.h"

#include "DestinoGravacao.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

ArquivoGravacao::ArquivoGravacao(const QString& nome, QObject* pai)
    : ArquivoGravacao(nome, Link::Substituir, pai)
{
}

ArquivoGravacao::ArquivoGravacao(const QString& nome, Link link, QObject* pai)
    : QSaveFile(nome, pai), m_modoLink(link)
{
}

ArquivoGravacao::~ArquivoGravacao()
{
    // Not committed: the file made beside the link goes (QSaveFile removes its own).
    if (!m_link.isEmpty())
        ::unlink(QFile::encodeName(fileName()).constData());
}

bool ArquivoGravacao::open(OpenMode modo)
{
    const QString problema = problemaDestinoGravacao(fileName());
    if (!problema.isEmpty()) {
        setErrorString(QStringLiteral("%1 %2").arg(fileName(), problema));
        return false;
    }
    if (m_modoLink == Link::Substituir && m_link.isEmpty() && ehLink(fileName())) {
        // Written under a new name of its own beside the link; commit renames it over the
        // link itself. Nothing of the link's target is read or given to the new file.
        QString erro;
        const QString proprio = criarArquivoExclusivo(fileName(), &erro);
        if (proprio.isEmpty()) {
            setErrorString(erro);
            return false;
        }
        m_link = fileName();
        m_alvoLink = alvoLink(m_link);
        setFileName(proprio);
        if (!QSaveFile::open(modo)) {
            ::unlink(QFile::encodeName(proprio).constData());
            setFileName(m_link);
            m_link.clear();
            return false;
        }
        return true;
    }
    // The owner and mode of the file replaced (a settings file's link target included) pass
    // to the temporary file before it is renamed into place.
    const DonoArquivo dono = donoArquivo(fileName());
    if (!QSaveFile::open(modo))
        return false;
    aplicarDono(dono, handle());
    return true;
}

bool ArquivoGravacao::commit()
{
    if (m_link.isEmpty())
        return QSaveFile::commit();
    const QString proprio = fileName();
    const QString link = m_link;
    m_link.clear();
    const QByteArray nomeProprio = QFile::encodeName(proprio);
    if (!QSaveFile::commit()) {
        ::unlink(nomeProprio.constData());
        return false;
    }
    // rename() replaces the link itself, never what it leads to.
    if (std::rename(nomeProprio.constData(), QFile::encodeName(link).constData()) != 0) {
        setErrorString(QStringLiteral("%1: %2").arg(link, QString::fromLocal8Bit(std::strerror(errno))));
        ::unlink(nomeProprio.constData());
        return false;
    }
    registrarLinkSubstituido(link, m_alvoLink);
    return true;
}
