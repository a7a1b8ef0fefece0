// The exchange files that the slide presentations window hands to the document exporter,
// built from a presentation whose details have been resolved (picture path or table text):
//   - "Relatorio.xml": written line by line, each line ending with CR LF, the declaration
//     without encoding; the texts are the records' UTF-8 bytes, escaped for XML;
//   - "Apresentacao.xml": XML 1.0 in UTF-8, indented, one Slide per slide.
// Both are written whole or not at all: an old file stays when the new one fails.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct DetalheApresentacao
{
    enum Tipo
    {
        Imagem,         // the picture of an evaluation (or the video)
        Tabela,         // a table of an evaluation's factor values
        ImagemUsuario   // a picture of the user's ("Apresentacao.xml" has no tabela then)
    };
    Tipo tipo = Tabela;
    QString titulo;
    QString caminho;   // full path of the picture; empty for a table
    QString tabela;    // lines of ";"-separated fields, each ending with "\n"
    double x = 0;
    double y = 0;
    int w = 0;
    int h = 0;
    int posicaoTabela = 0;
    int idRel = 0;     // the evaluation found for the detail (0 none, -1 "Nenhum")
};

struct SlideApresentacao
{
    QString titulo;
    QList<DetalheApresentacao> detalhes;
};

QByteArray textoRelatorioXml(const QList<SlideApresentacao>& slides);
QByteArray textoApresentacaoXml(const QList<SlideApresentacao>& slides);

// Replaces the file with the bytes (through a temporary file); false when it failed.
bool gravarArquivoTroca(const QString& caminho, const QByteArray& bytes);

// Title of the slide whose picture evaluations point to the presentation's video.
QString tituloSlideVideo();
// "<project folder>/video.avi": the file the video output writes and the video slide names.
QString caminhoVideoApresentacao(const QString& pastaProjeto);
// "<project folder>/<id><suffix>.jpg" of step k (-antes .. depois) of an evaluation's series:
// no suffix for 0, "an<antes + k>" before, "dp<k>" after (7an0, 7an1, 7, 7dp1, 7dp2).
QString caminhoImagemSerie(const QString& pastaProjeto, int id, int k, int antes);
// Column count of a table detail: the parts of its title split at ";" (empty parts count).
int colunasDoTitulo(const QString& titulo);
// The table text kept in a detail of "Apresentacao.sld": its first 403 characters when it
// has 504 or more.
QString tabelaParaRegistro(const QString& tabela);
