/*
 * Catalogues the print layout files, parses a layout into a page object, and reads and writes
 * drawing lists. carregar() records only names and paths; the contents are parsed when
 * lerImpressao() is asked for a file. The page reader and the list reader both hand a "Desenho"
 * element to lerDesenho(), which moves the same forward-only XML reader to the element's end tag.
 * A page returned by lerImpressao() is not kept here, so the caller holds the only pointer to it.
 */
#include "CImpressaoPST.h"

#include "ArquivoRegular.h"

#include "CDesenho2d.h"
#include "CFormatoXml.h"
#include "CGravadorRegistro.h"
#include "CImpressao.h"
#include "IExamePST.h"
#include "ListarArquivos.h"

#include "CParametros.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

CImpressaoPST::CImpressaoPST()
{
    carregar();
}

void CImpressaoPST::carregar()
{
    impressoesDados.clear();
    const QString pasta = CParametros::getInstancia()->caminhoDados(QStringLiteral("Impressao/"));
    const QStringList arquivos = listarArquivosRecursivo(pasta, QStringLiteral("*.rel.xml"), true);
    for (const QString& relativo : arquivos) {
        auto* entrada = new CImpressao;
        // The name is relative to "Impressao/", the form lerImpressao() takes with `naPastaDados`
        // set. Entries of the study further down carry the full path instead and are read without
        // that flag.
        entrada->nome = relativo;
        entrada->arquivo = pasta + relativo;
        impressoesDados.append(entrada);
    }

    IExamePST* exame = IExamePST::atual();
    if (!exame)
        return;
    impressoesExame.clear();
    const QString pastaProjeto = exame->pastaProjeto();
    // A study without a project folder has no pages of its own (listing "" + "/" would walk
    // the whole file system).
    if (pastaProjeto.isEmpty())
        return;
    const QStringList doExame =
        listarArquivosRecursivo(pastaProjeto + QLatin1Char('/'), QStringLiteral("*.rel.xml"), true);
    for (const QString& relativo : doExame) {
        auto* entrada = new CImpressao;
        entrada->nome = pastaProjeto + QLatin1Char('/') + relativo;
        entrada->arquivo = entrada->nome;
        impressoesExame.append(entrada);
    }
}

CImpressao* CImpressaoPST::lerImpressao(const QByteArray& arquivo, bool naPastaDados)
{
    QString caminho = QFile::decodeName(arquivo);
    if (naPastaDados)
        caminho = CParametros::getInstancia()->caminhoDados(QStringLiteral("Impressao/"), caminho);

    auto* pagina = new CImpressao;
    pagina->arquivo = caminho;

    // A missing file gives an empty page and no problem text. exists() is also false for a link
    // whose target is gone, so links are tested apart and go on to lerArquivoRegular(), whose
    // message is kept.
    if (!QFileInfo::exists(caminho) && !QFileInfo(caminho).isSymLink())
        return pagina;
    QByteArray bytes;
    pagina->problema = lerArquivoRegular(caminho, &bytes);
    if (!pagina->problema.isEmpty())
        return pagina;
    // Layout files are Latin-1 whatever their declaration says.
    const QString texto = QString::fromLatin1(bytes);

    // Given a QString, the reader takes the characters as already decoded and does not apply the
    // encoding named in the XML declaration.
    QXmlStreamReader leitor(texto);
    while (!leitor.atEnd() && !leitor.hasError()) {
        // Start tags are examined at any depth. An element that matches nothing is entered, not
        // skipped, so fields inside the root or another wrapper are still reached.
        if (leitor.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringRef nome = leitor.name();
        if (nome == QLatin1String("Desenho")) {
            lerDesenho(leitor, pagina->desenhos);
        } else if (nome == QLatin1String("Nome")) {
            // The page is named after the file it was asked for, not the element's text.
            pagina->nome = QFile::decodeName(arquivo);
        } else if (nome == QLatin1String("Tag")) {
            pagina->tag = leitor.readElementText(QXmlStreamReader::SkipChildElements);
        } else if (nome == QLatin1String("Papel")) {
            pagina->papel = leitor.readElementText(QXmlStreamReader::SkipChildElements);
        } else if (nome == QLatin1String("Desativado")) {
            pagina->desativado =
                CFormatoXml::lerInteiro(leitor.readElementText(QXmlStreamReader::SkipChildElements)) != 0;
        } else {
            // Points at the integer field named by the element. When it stays null the element's
            // text is left unread and the loop goes on into its children.
            qint32* campo = nullptr;
            if (nome == QLatin1String("Largura")) campo = &pagina->largura;
            else if (nome == QLatin1String("Altura")) campo = &pagina->altura;
            else if (nome == QLatin1String("CorFundo")) campo = &pagina->corFundo;
            else if (nome == QLatin1String("Resolucao")) campo = &pagina->resolucao;
            else if (nome == QLatin1String("IdGrupo")) campo = &pagina->idGrupo;
            else if (nome == QLatin1String("Orientacao")) campo = &pagina->orientacao;
            else if (nome == QLatin1String("MargemEsq")) campo = &pagina->margemEsq;
            else if (nome == QLatin1String("MargemSup")) campo = &pagina->margemSup;
            else if (nome == QLatin1String("MargemDir")) campo = &pagina->margemDir;
            else if (nome == QLatin1String("MargemInf")) campo = &pagina->margemInf;
            if (campo)
                *campo = CFormatoXml::lerInteiro(leitor.readElementText(QXmlStreamReader::SkipChildElements));
        }
    }
    if (leitor.hasError())
        pagina->problema = QStringLiteral("line %1, column %2: %3")
                               .arg(leitor.lineNumber())
                               .arg(leitor.columnNumber())
                               .arg(leitor.errorString());
    return pagina;
}

bool CImpressaoPST::salvarDesenhos(const QByteArray& arquivo, const QList<CDesenho2d*>& lista)
{
    // The document is built whole in memory and then written in one call. While a
    // CGravadorRegistro::Lote is active on this thread, a new file may only be pending when this
    // returns true, and appears under its name when the batch concludes.
    QString texto;
    QXmlStreamWriter escritor(&texto);
    CFormatoXml::iniciar(escritor);
    escritor.writeStartElement(QStringLiteral("ArrayOfDesenho"));
    escritor.writeAttribute(QStringLiteral("xmlns:xsi"), QStringLiteral("?"));
    escritor.writeAttribute(QStringLiteral("xmlns:xsd"), QStringLiteral("?"));
    for (const CDesenho2d* item : lista)
        item->escreverXml(escritor);
    escritor.writeEndElement();
    escritor.writeEndDocument();
    return CGravadorRegistro::gravarArquivo(QFile::decodeName(arquivo), CFormatoXml::finalizar(texto));
}

bool CImpressaoPST::lerDesenhos(const QByteArray& arquivo, QList<CDesenho2d*>& lista)
{
    // Only a regular file of bounded size: a FIFO or a device is not read.
    QByteArray conteudo;
    const QString problema = lerArquivoRegular(QFile::decodeName(arquivo), &conteudo);
    if (!problema.isEmpty()) {
        // A path that does not exist returns false without a log line; other reading problems are
        // logged with their cause.
        if (QFileInfo::exists(QFile::decodeName(arquivo)))
            gravarLog(QStringLiteral("%1: %2").arg(QFile::decodeName(arquivo), problema));
        return false;
    }
    // The raw bytes go to the reader here, so the file's own encoding declaration applies, unlike
    // in lerImpressao().
    QXmlStreamReader leitor(conteudo);
    while (!leitor.atEnd() && !leitor.hasError()) {
        if (leitor.readNext() == QXmlStreamReader::StartElement && leitor.name() == QLatin1String("Desenho"))
            lerDesenho(leitor, lista);
    }
    return !leitor.hasError();
}

void CImpressaoPST::lerDesenho(QXmlStreamReader& leitor, QList<CDesenho2d*>& lista)
{
    // The start tag of "Desenho" must have just been read. The item belongs to this method until
    // it is appended.
    auto* item = new CDesenho2d;
    while (!leitor.atEnd() && !leitor.hasError()) {
        const QXmlStreamReader::TokenType token = leitor.readNext();
        // Each child is consumed whole below, so an end tag with this name can only be the item's
        // own. The reader is left on it for the caller's loop.
        if (token == QXmlStreamReader::EndElement && leitor.name() == QLatin1String("Desenho")) {
            lista.append(item);
            return;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QString nome = leitor.name().toString();
        const QString texto = leitor.readElementText(QXmlStreamReader::SkipChildElements);
        bool valido = true;
        item->lerCampo(nome, texto, &valido);
        // The refusal is raised on the reader, which ends this loop and the caller's as well: one
        // bad number drops this item and stops the reading of the file.
        if (!valido)
            CFormatoXml::recusarNumero(leitor, texto);
    }
    // An item cut off by the end of the file or a parse error is incomplete: dropped.
    delete item;
}
