/*
 * Turns a Windows-style filter string into Qt's form and asks for an existing file through
 * Perguntador. The path goes back as a byte string in the file system's encoding.
 */
#include "EscolherArquivo.h"

#include "Perguntador.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

QString converterFiltroArquivo(const QString& filtro)
{
    // "Dicom|*.dcm|STL (*.stl)|*.stl|" splits into five pieces, the last one empty; after its
    // removal the loop reads two pairs and gives "Dicom (*.dcm);;STL (*.stl)".
    QStringList pedacos = filtro.split(QLatin1Char('|'));
    // The trailing "|" leaves one empty piece behind.
    if (!pedacos.isEmpty() && pedacos.last().isEmpty())
        pedacos.removeLast();

    static const QRegularExpression listaFinal(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QStringList entradas;
    for (int i = 0; i < pedacos.size(); i += 2) {
        QString descricao = pedacos.at(i).trimmed();
        const QString padroesTexto = i + 1 < pedacos.size() ? pedacos.at(i + 1) : QString();
        QStringList padroes;
        for (QString p : padroesTexto.split(QLatin1Char(';'))) {
            p = p.trimmed();
            if (p.isEmpty())
                continue;
            padroes << (p == QLatin1String("*.*") ? QStringLiteral("*") : p);
        }
        if (descricao.isEmpty() && padroes.isEmpty())
            continue;
        if (padroes.isEmpty())
            padroes << QStringLiteral("*");
        // Without this cut, "STL (*.stl)" would show its pattern list twice. A description that
        // was nothing but a list becomes empty here and takes the patterns as its name.
        descricao.remove(listaFinal);
        if (descricao.isEmpty())
            descricao = padroes.join(QLatin1Char(' '));
        entradas << descricao + QStringLiteral(" (") + padroes.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return entradas.join(QStringLiteral(";;"));
}

std::string escolherArquivo(QWidget* pai, const QString& titulo, const QString& pasta, const QString& filtro)
{
    const QString caminho = Perguntador::atual()->arquivoAbrir(pai, titulo, QDir::fromNativeSeparators(pasta),
                                                               converterFiltroArquivo(filtro));
    // A typed name that does not exist counts as a cancel.
    if (caminho.isEmpty() || !QFile::exists(caminho))
        return std::string();
    return QFile::encodeName(caminho).toStdString();
}
