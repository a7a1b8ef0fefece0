/*
 * Sorts the files of a folder into DICOM series and settles which one is opened. seriesDaPasta
 * splits the listing by parsed header into series, damaged files and files passed over;
 * arquivosDaSerieEscolhida calls it and then takes the picked file's series, the single series
 * found, or the answer of perguntarSerie. The texts made by textoSerie are both the labels shown
 * and the keys by which an answer is matched back to its series. The chooser behind
 * escolhaSerieDicom is shared by the whole program and has to be installed before a folder with
 * several series is opened, or the scripted asker takes its place.
 */
#include "SeriesDicom.h"

#include "CCabecalhoDicom.h"
#include "CControleExame.h"
#include "CParametros.h"
#include "FuncoesJanela.h"
#include "ListarArquivos.h"
#include "Perguntador.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProgressDialog>

// The names were stored through QFile::encodeName, so QFile::decodeName has to turn them back;
// another codec could change names with accents.
QStringList CSerieDicom::listaArquivos() const
{
    QStringList lista;
    lista.reserve(int(arquivos.size()));
    for (const std::string& a : arquivos)
        lista << QFile::decodeName(QByteArray::fromStdString(a));
    return lista;
}

// The static is built empty on the first call and handed out by reference, so assigning to the
// result is what installs a chooser.
EscolhaSerieDicom& escolhaSerieDicom()
{
    static EscolhaSerieDicom escolha;
    return escolha;
}

namespace {

// A cancel in the scripted asker becomes an empty string, which can match no series because each
// series text holds at least its image count.
QString perguntarSerie(const QList<CSerieDicom*>& series)
{
    if (escolhaSerieDicom())
        return escolhaSerieDicom()(series);
    QStringList textos;
    for (const CSerieDicom* s : series)
        textos << s->texto;
    bool ok = false;
    const QString escolhido = Perguntador::atual()->item(buscarJanelaWidget(QStringLiteral("VUXQuilm")),
                                                         QStringLiteral("Dicom Series"), QString(), textos, 0, false,
                                                         &ok);
    return ok ? escolhido : QString();
}

// Number "3", description "Head  CT", 120 images and key "1.2.3" give "3 Head CT (120 images)
// 1.2.3" in English. An empty number or description is left out with its space; the key at the end
// tells apart series that agree in the rest.
QString textoSerie(const CCabecalhoDicom& c, const QString& chave, int imagens)
{
    QStringList partes;
    const QByteArray numero = c.texto(0x0020, 0x0011);
    if (!numero.isEmpty())
        partes << QString::fromLatin1(numero);
    const QString descricao = QString::fromLatin1(c.texto(0x0008, 0x103e)).simplified();
    if (!descricao.isEmpty())
        partes << descricao;
    partes << QStringLiteral("(%1 %2)").arg(imagens).arg(textoIdioma(QStringLiteral("imagens"), QStringLiteral("images")));
    partes << chave;
    return partes.join(QLatin1Char(' '));
}

} // namespace

// True does not mean a series was found: a folder whose files are all damaged or without pixels
// returns true with `series` empty, and the caller has to test for that.
bool seriesDaPasta(const QString& pasta, std::vector<CSerieDicom>& series, QStringList* pulados,
                       std::vector<ArquivoDanificado>* danificados)
{
    series.clear();
    const QStringList nomes = listarArquivos(pasta, QStringLiteral("*"));
    if (nomes.isEmpty())
        return false;
    // QHash keeps no order, so this list records the keys as they are first met and gives `series`
    // its listing order.
    QStringList chaves;
    QHash<QString, std::shared_ptr<const CCabecalhoDicom>> primeiro;
    QHash<QString, std::vector<std::string>> arquivosDaChave;
    QStringList arquivos;
    arquivos.reserve(nomes.size());
    for (const QString& nome : nomes)
        arquivos << pasta + QLatin1Char('/') + nome;
    // The headers are read by the same index as `nomes` and `arquivos`, so the three have to stay
    // in step.
    const std::vector<std::shared_ptr<const CCabecalhoDicom>> cabecalhos = CCabecalhoDicom::obterTodos(arquivos);
    for (int i = 0; i < nomes.size(); ++i) {
        const QString& nome = nomes.at(i);
        const QString& arquivo = arquivos.at(i);
        const std::shared_ptr<const CCabecalhoDicom>& c = cabecalhos[size_t(i)];
        if (!c->valido) {
            // One sign is enough to treat an unreadable file as damaged DICOM: its content, a
            // series UID read before the damage, or the .dcm ending in either case. The rest are
            // foreign files, which cannot block an open.
            const bool dicom = c->pareceDicom || !c->serieAntesDoDano.isEmpty()
                               || nome.endsWith(QLatin1String(".dcm"), Qt::CaseInsensitive);
            if (danificados && dicom)
                danificados->push_back({arquivo, c->serieAntesDoDano, c->erro});
            else if (pulados)
                *pulados << QStringLiteral("%1: %2").arg(arquivo, c->erro);
            continue;
        }
        if (!c->temPixels) {
            if (pulados)
                *pulados << QStringLiteral("%1: not a DICOM image").arg(arquivo);
            continue;
        }
        // Files with one UID but different Series Dates get different keys and so become separate
        // series that share the same `uid`.
        QString chave = QString::fromLatin1(c->texto(0x0020, 0x000e));
        const QByteArray data = c->texto(0x0008, 0x0021);
        if (!data.isEmpty())
            chave += QLatin1Char('.') + QString::fromLatin1(data);
        if (!arquivosDaChave.contains(chave)) {
            chaves << chave;
            primeiro.insert(chave, c);
        }
        arquivosDaChave[chave].push_back(QFile::encodeName(arquivo).toStdString());
    }
    for (const QString& chave : chaves) {
        CSerieDicom s;
        s.arquivos = arquivosDaChave.value(chave);
        // The bare UID, without the date of the key, since that is what a damaged file can still
        // be compared by.
        s.uid = primeiro.value(chave)->texto(0x0020, 0x000e);
        s.texto = textoSerie(*primeiro.value(chave), chave, int(s.arquivos.size()));
        series.push_back(std::move(s));
    }
    return true;
}

// The checks run from the most specific reason to the most general, so that the error names the
// picked file where it can. `arquivos` and `erro` are written at once and must not be null.
ResultadoSerie arquivosDaSerieEscolhida(const QString& pasta, QStringList* arquivos, QString* erro,
                                        const QString& arquivoEscolhido)
{
    erro->clear();
    arquivos->clear();
    std::vector<CSerieDicom> series;
    QStringList pulados;
    std::vector<ArquivoDanificado> danificados;
    if (!seriesDaPasta(pasta, series, &pulados, &danificados)) {
        *erro = QStringLiteral("No files found in %1").arg(pasta);
        return ResultadoSerie::Falhou;
    }
    const QString escolhido = arquivoEscolhido.isEmpty() ? QString() : QFileInfo(arquivoEscolhido).absoluteFilePath();
    // A damaged picked file fails the open by its own name, whatever else the folder holds.
    for (const ArquivoDanificado& d : danificados)
        if (!escolhido.isEmpty() && QFileInfo(d.arquivo).absoluteFilePath() == escolhido) {
            *erro = QStringLiteral("%1: %2").arg(d.arquivo, d.motivo);
            return ResultadoSerie::Falhou;
        }
    if (series.empty()) {
        // Nothing to open: the first damaged file or the first file passed over says why.
        if (!danificados.empty())
            *erro = QStringLiteral("%1: %2").arg(danificados.front().arquivo, danificados.front().motivo);
        else if (!pulados.isEmpty())
            *erro = pulados.front();
        else
            *erro = QStringLiteral("No DICOM image found in %1").arg(pasta);
        return ResultadoSerie::Falhou;
    }
    // A sound picked file names its series: that one is opened, without asking.
    const CSerieDicom* escolhida = nullptr;
    // A picked file that was passed over, such as one without pixels, matches no series here; the
    // open then goes on as if the folder had been opened.
    if (!escolhido.isEmpty())
        for (const CSerieDicom& s : series)
            for (const QString& a : s.listaArquivos())
                if (!escolhida && QFileInfo(a).absoluteFilePath() == escolhido)
                    escolhida = &s;
    const bool peloEscolhido = escolhida != nullptr;
    if (!escolhida)
        escolhida = &series.front();
    if (!peloEscolhido && series.size() >= 2) {
        CControleExame* c = CParametros::getInstancia()->controleExame;
        if (c && c->dialogoProgresso)
            c->dialogoProgresso->close();
        // These pointers, like `escolhida`, point into `series`, which must not grow or be
        // reordered from here on.
        QList<CSerieDicom*> lista;
        for (CSerieDicom& s : series)
            lista << &s;
        const QString texto = perguntarSerie(lista);
        escolhida = nullptr;
        for (const CSerieDicom& s : series)
            if (s.texto == texto)
                escolhida = &s;
        if (!escolhida)
            return ResultadoSerie::Cancelada;
    }
    QStringList danificadosDaSerie;
    for (const ArquivoDanificado& d : danificados) {
        // A damaged file that names the chosen series may be one of its slices: beside a
        // picked file of that series the reader weighs it with the slices' positions;
        // without one the open fails rather than leave it out. One whose series cannot be
        // told counts so only when the folder was opened as such and holds one series: it
        // never blocks a picked file's series.
        if (d.uid == escolhida->uid || (!peloEscolhido && d.uid.isEmpty() && series.size() == 1)) {
            if (!peloEscolhido) {
                *erro = QStringLiteral("%1: %2").arg(d.arquivo, d.motivo);
                return ResultadoSerie::Falhou;
            }
            danificadosDaSerie << d.arquivo;
            continue;
        }
        pulados << QStringLiteral("%1: %2").arg(d.arquivo, d.motivo);
    }
    // The log is written once the choice stands; a failed or cancelled open returns before it.
    for (const QString& p : pulados)
        gravarLog(QStringLiteral("DICOM file skipped: ") + p);
    for (const CSerieDicom& s : series)
        if (&s != escolhida)
            gravarLog(QStringLiteral("DICOM series skipped (%1 files, not the one chosen): %2")
                          .arg(s.arquivos.size())
                          .arg(s.texto));
    *arquivos = escolhida->listaArquivos() + danificadosDaSerie;
    return ResultadoSerie::Lida;
}
