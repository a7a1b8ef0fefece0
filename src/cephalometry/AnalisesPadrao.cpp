/*
 * Writes a starter catalogue of cephalometric landmarks, factors, normal ranges and two analyses
 * into a data folder. Constant tables hold the content, and gravar turns each row into a record
 * saved under its id; factors refer to landmarks, and analyses to factors, by these numbers.
 * semear is the guard around gravar: it writes only where no catalogue exists yet and then leaves
 * a marker file. Texts are stored in the interface language in force at the time of writing.
 */
#include "AnalisesPadrao.h"

#include "CFatores.h"
#include "CFatoresNormalidade.h"
#include "CGravadorRegistro.h"
#include "CParametros.h"
#include "CPontos.h"
#include "CPontosPST.h"
#include "CRaca.h"
#include "CRelatorios.h"
#include "CRelatoriosDetalhe.h"
#include "CRelatoriosPST.h"
#include "ListarArquivos.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>

#include <memory>

namespace AnalisesPadrao
{
namespace
{

// One landmark row. The id is also the file name of the record and the number that kFatores uses
// to refer to it, so an id changed here must be changed there too.
struct Ponto
{
    int id;
    // Abbreviation, name and hint in Portuguese, then in English: a landmark record holds one
    // name, written in the interface's language at the first set-up.
    const char* sigla;
    const char* nome;
    const char* descricao;
    const char* siglaEng;
    const char* nomeEng;
    const char* descricaoEng;
};

// Landmarks marked by the user (kind 0), cephalometric group, in marking order.
const Ponto kPontos[] = {
    {101, "S", "Sela", "Centro da sela turcica", "S", "Sella", "Centre of the sella turcica"},
    {102, "N", "Nasio", "Ponto mais anterior da sutura frontonasal", "N", "Nasion",
     "Most anterior point of the frontonasal suture"},
    {103, "A", "Ponto A", "Ponto mais profundo da concavidade anterior da maxila (subespinhal)", "A", "Point A",
     "Deepest point of the anterior concavity of the maxilla (subspinale)"},
    {104, "B", "Ponto B", "Ponto mais profundo da concavidade anterior da mandibula (supramentoniano)", "B", "Point B",
     "Deepest point of the anterior concavity of the mandible (supramentale)"},
    {105, "Pog", "Pogonio", "Ponto mais anterior da sinfise mentoniana", "Pog", "Pogonion",
     "Most anterior point of the chin symphysis"},
    {106, "Gn", "Gnatio", "Ponto medio entre pogonio e mentoniano no contorno da sinfise", "Gn", "Gnathion",
     "Midpoint between pogonion and menton on the outline of the symphysis"},
    {107, "Me", "Mentoniano", "Ponto mais inferior da sinfise mentoniana", "Me", "Menton",
     "Lowest point of the chin symphysis"},
    {108, "Go", "Gonio", "Ponto mais inferior e posterior do angulo da mandibula", "Go", "Gonion",
     "Lowest and most posterior point of the angle of the mandible"},
    {109, "Po", "Porio", "Ponto mais superior do meato acustico externo", "Po", "Porion",
     "Highest point of the external acoustic meatus"},
    {110, "Or", "Orbitario", "Ponto mais inferior da margem infraorbitaria", "Or", "Orbitale",
     "Lowest point of the infraorbital margin"},
    {111, "ENA", "Espinha nasal anterior", "Ponta da espinha nasal anterior", "ANS", "Anterior nasal spine",
     "Tip of the anterior nasal spine"},
    {112, "ENP", "Espinha nasal posterior", "Ponta da espinha nasal posterior", "PNS", "Posterior nasal spine",
     "Tip of the posterior nasal spine"},
    {113, "IIS", "Incisal do incisivo superior", "Borda incisal do incisivo central superior", "UIT",
     "Upper incisor tip", "Incisal edge of the upper central incisor"},
    {114, "AIS", "Apice do incisivo superior", "Apice radicular do incisivo central superior", "UIA",
     "Upper incisor apex", "Root apex of the upper central incisor"},
    {115, "III", "Incisal do incisivo inferior", "Borda incisal do incisivo central inferior", "LIT",
     "Lower incisor tip", "Incisal edge of the lower central incisor"},
    {116, "AII", "Apice do incisivo inferior", "Apice radicular do incisivo central inferior", "LIA",
     "Lower incisor apex", "Root apex of the lower central incisor"},
};

// One measurement row, from which gravar makes both the factor record and its normal ranges.
struct Fator
{
    int id;
    const char* nome;
    const char* nomeeng;
    int tipoCalculo;
    // Landmark ids from kPontos, 0 where the calculation takes fewer points: a distance uses p1
    // and p2 only.
    int p1, p2, p3, p4;
    // Factor ids for a difference, otherwise 0. ANB takes 101 and 102, whose means 82 and 80
    // differ by its own mean of 2.
    int f1, f2;
    bool sinal;   // the difference keeps its sign
    // The mean and the allowed deviation to either side, in the unit of the factor.
    double media;
    double desvio;
};

// 31 is the angle between the directions P2->P1 and P4->P3 (SNA: S-N and A-N, both seen from
// N); 9 is the difference of two factors, 5 the distance of two points.
const Fator kFatores[] = {
    {101, "SNA", "SNA", 31, 101, 102, 103, 102, 0, 0, false, 82.0, 2.0},
    {102, "SNB", "SNB", 31, 101, 102, 104, 102, 0, 0, false, 80.0, 2.0},
    {103, "ANB", "ANB", 9, 0, 0, 0, 0, 101, 102, true, 2.0, 2.0},
    {104, "SN.GoMe", "SN.GoMe", 31, 101, 102, 108, 107, 0, 0, false, 32.0, 5.0},
    {105, "1.NA (graus)", "1.NA (degrees)", 31, 113, 114, 103, 102, 0, 0, false, 22.0, 3.0},
    {106, "1.NB (graus)", "1.NB (degrees)", 31, 115, 116, 102, 104, 0, 0, false, 25.0, 3.0},
    {107, "Angulo interincisivo", "Interincisal angle", 31, 114, 113, 116, 115, 0, 0, false, 131.0, 6.0},
    {108, "FMA", "FMA", 31, 109, 110, 108, 107, 0, 0, false, 25.0, 5.0},
    {109, "N-Me (altura facial anterior)", "N-Me (anterior face height)", 5, 102, 107, 0, 0, 0, 0, false, 121.0, 6.0},
    {110, "Go-Me (corpo mandibular)", "Go-Me (mandibular body)", 5, 108, 107, 0, 0, 0, 0, false, 72.0, 5.0},
};

// Factor ids in the order of the detail lines in the analysis. Each must exist in kFatores, or its
// line gets no text.
const int kSteiner[] = {101, 102, 103, 104, 105, 106, 107};
const int kLineares[] = {108, 109, 110};

// Returns null for an unknown id, which analise checks before it reads the names.
const Fator* fatorPorId(int id)
{
    for (const Fator& f : kFatores)
        if (f.id == id)
            return &f;
    return nullptr;
}

// The record fields hold Latin-1 bytes. A character outside Latin-1 would be lost, so the texts in
// the tables must stay within it.
QByteArray latin(const QString& texto)
{
    return texto.toLatin1();
}

// Carries the target folder, the list of written files and the error text through a long run of
// writes. After the first failure it refuses further ones, so the message of that failure is kept.
struct Gravador
{
    // Must end in a slash, because relative names are appended to it as plain text.
    QString pasta;
    // Belongs to the caller and may be null, as may erro.
    QStringList* arquivos;
    QString* erro;
    bool ok = true;

    bool gravar(const QString& relativo, const QByteArray& bytes)
    {
        if (!ok)
            return false;
        const QString caminho = pasta + relativo;
        // Makes the catalogue's subfolder when it is not there yet; an existing folder is no
        // error, so this can run for each record.
        QDir().mkpath(QFileInfo(caminho).absolutePath());
        if (!CGravadorRegistro::gravarArquivo(caminho, bytes)) {
            ok = false;
            if (erro)
                *erro = textoIdioma(QStringLiteral("Não foi possível gravar %0."), QStringLiteral("Could not write %0."))
                            .replace(QLatin1String("%0"), caminho);
            return false;
        }
        // Only a name whose write succeeded is listed, relative to the folder and in writing
        // order.
        if (arquivos)
            arquivos->append(relativo);
        return true;
    }
};

// Builds an analysis in memory, with one detail line for each factor id. The caller owns the
// result and must also see to the detail items, which gravar deletes once the report is saved.
CRelatorios* analise(int id, const QString& nome, const QString& nomeeng, const int* fatores, int n, int ordem)
{
    auto* r = new CRelatorios;
    r->id = id;
    r->nome = latin(nome);
    r->nomeeng = latin(nomeeng);
    r->tipo = 0;
    r->ordem = ordem;
    for (int i = 0; i < n; ++i) {
        auto* item = new CRelatoriosDetalhe;
        item->fator = fatores[i];
        item->tipo = 1;
        if (const Fator* f = fatorPorId(fatores[i]))
            item->texto = latin(textoIdioma(QString::fromLatin1(f->nome), QString::fromLatin1(f->nomeeng)));
        r->detalhes->append(item);
    }
    return r;
}

} // namespace

// Writes the whole catalogue and stops at the first failure, with the message in erro. Nothing
// here removes what was written before the failure, and arquivos may then already hold some names.
// The fixed ids mean that a second run writes to the same file names.
bool gravar(const QString& pastaDados, QStringList* arquivos, QString* erro)
{
    Gravador g{pastaDados.endsWith(QLatin1Char('/')) ? pastaDados : pastaDados + QLatin1Char('/'), arquivos, erro};
    // A few hundred small files: their data goes to the disk together, not one flush each.
    CGravadorRegistro::Lote lote;

    // Landmarks, with the XML copy beside each record.
    int sequencia = 1;
    CPontosPST pontos;
    for (const Ponto& p : kPontos) {
        CPontos r;
        r.id = p.id;
        r.sigla = latin(textoIdioma(QString::fromLatin1(p.sigla), QString::fromLatin1(p.siglaEng)));
        r.nome = latin(textoIdioma(QString::fromLatin1(p.nome), QString::fromLatin1(p.nomeEng)));
        r.descricao = latin(textoIdioma(QString::fromLatin1(p.descricao), QString::fromLatin1(p.descricaoEng)));
        // Counts from 1 in table order, so moving a row in kPontos changes the marking order.
        r.sequencia = sequencia++;
        r.tipo = 0;
        r.grupo = 2;
        r.cor = QColor(255, 255, 0);
        const QString nome = QStringLiteral("Pontos/%1.pto").arg(p.id);
        if (!g.gravar(nome, r.gravar()))
            return false;
        const QString xml = QStringLiteral("Pontos/%1.xml").arg(p.id);
        // This write does not pass through Gravador, so its message and its list entry are handled
        // here. The folder exists by now, because the .pto record went into it first.
        if (!pontos.salvarXml(g.pasta + xml, r, false)) {
            if (erro)
                *erro = textoIdioma(QStringLiteral("Não foi possível gravar %0."), QStringLiteral("Could not write %0."))
                            .replace(QLatin1String("%0"), g.pasta + xml);
            return false;
        }
        if (arquivos)
            arquivos->append(xml);
    }

    // Factors.
    int posicao = 1;
    for (const Fator& f : kFatores) {
        CFatores r;
        r.id = f.id;
        r.nome = f.nome;
        r.nomeeng = f.nomeeng;
        r.sequencia = posicao;
        // Both positions get the same number, since the counter is raised only after this second
        // use.
        r.posicaoImpressao = posicao++;
        r.tipoCalculo = f.tipoCalculo;
        r.ponto1 = f.p1;
        r.ponto2 = f.p2;
        r.ponto3 = f.p3;
        r.ponto4 = f.p4;
        r.fator1 = f.f1;
        r.fator2 = f.f2;
        r.consideraDirecaoX = f.sinal;
        r.cor = QColor(0, 200, 255);
        // The same colour as cor in a signed 32-bit field: 0xFF00C8FF has its top bit set, so the
        // stored number is negative (-16725761).
        r.argb = static_cast<qint32>(QColor(0, 200, 255).rgba());
        r.espessura = 1;
        if (!g.gravar(QStringLiteral("Fatores/%1.ftr").arg(f.id), r.gravar()))
            return false;
    }

    // The population group and the normal values: within one deviation of the mean is
    // normal, below and above are told apart. Records for no group (0) and no sex serve
    // studies whose patient has none recorded.
    CRaca raca;
    // The same number as the group 1 in the loop over idRaca below; the two must stay equal.
    raca.id = 1;
    raca.nome = latin(textoIdioma(QStringLiteral("Geral"), QStringLiteral("General")));
    if (!g.gravar(QStringLiteral("Raca/1.rca"), raca.gravar()))
        return false;
    const QString normal = textoIdioma(QStringLiteral("Normal"), QStringLiteral("Normal"));
    const QString abaixo = textoIdioma(QStringLiteral("Abaixo do normal"), QStringLiteral("Below normal"));
    const QString acima = textoIdioma(QStringLiteral("Acima do normal"), QStringLiteral("Above normal"));
    // One running number for all ranges, used as both id and file name: 10 factors x 2 groups x 3
    // sexes x 3 ranges give the records 1 to 180.
    int idNormal = 1;
    for (const Fator& f : kFatores) {
        for (int idRaca : {1, 0}) {
            for (const char* sexo : {"M", "F", ""}) {
                const struct
                {
                    // A reference, which is sound because the three texts are declared outside the
                    // loops and outlive the array.
                    const QString& descricao;
                    double de, ate;
                    QColor cor;
                } faixas[] = {
                    {normal, f.media - f.desvio, f.media + f.desvio, QColor(0, 160, 0)},
                    {abaixo, -100000.0, f.media - f.desvio, QColor(230, 120, 0)},
                    {acima, f.media + f.desvio, 100000.0, QColor(200, 0, 0)},
                };
                // For SNA, with mean 82 and deviation 2, the ranges are 80 to 84 (normal), -100000
                // to 80 (below) and 84 to 100000 (above). Neighbours share their limit, so no
                // value between them is left out.
                for (const auto& faixa : faixas) {
                    CFatoresNormalidade n;
                    n.id = idNormal;
                    n.idFator = f.id;
                    n.sexo = sexo;
                    n.tabela = 0;
                    n.idRaca = idRaca;
                    n.cor = faixa.cor;
                    n.descricao = latin(faixa.descricao);
                    // One age span wide enough for any patient: these ranges do not vary with age.
                    n.idadeInicio = 0.0;
                    n.idadeFim = 200.0;
                    n.valorInicio = faixa.de;
                    n.valorFim = faixa.ate;
                    // Stored as text with up to six significant digits and no trailing zeros, so
                    // 82.0 becomes "82".
                    n.normal = QByteArray::number(f.media, 'g', 6);
                    n.variacao = QByteArray::number(f.desvio, 'g', 6);
                    if (!g.gravar(QStringLiteral("FatoresNormalidade/%1.ftn").arg(idNormal), n.gravar()))
                        return false;
                    ++idNormal;
                }
            }
        }
    }

    // The analyses.
    CRelatoriosPST relatorios;
    std::unique_ptr<CRelatorios> steiner(analise(ID_STEINER, QStringLiteral("Steiner"), QStringLiteral("Steiner"), kSteiner,
                                                 int(std::size(kSteiner)), 1));
    std::unique_ptr<CRelatorios> lineares(analise(ID_LINEARES, QStringLiteral("Medidas faciais"),
                                                  QStringLiteral("Facial measures"), kLineares, int(std::size(kLineares)), 2));
    for (CRelatorios* r : {steiner.get(), lineares.get()}) {
        const QString nome = QStringLiteral("Relatorios/%1.rel").arg(r->id);
        // salvarArquivo is called directly and not through Gravador, so the folder is made here.
        QDir().mkpath(g.pasta + QStringLiteral("Relatorios"));
        const bool gravou = relatorios.salvarArquivo(g.pasta + nome, *r, false);
        // The items were created with new in analise. They are deleted before the result is
        // tested, so a failed save frees the items of this report too, and clearing the list
        // leaves no dangling pointers in it.
        qDeleteAll(*r->detalhes);
        r->detalhes->clear();
        if (!gravou) {
            if (erro)
                *erro = textoIdioma(QStringLiteral("Não foi possível gravar %0."), QStringLiteral("Could not write %0."))
                            .replace(QLatin1String("%0"), g.pasta + nome);
            return false;
        }
        if (arquivos)
            arquivos->append(nome);
    }
    // The writes count as done only once the batch has been concluded. A failure at this point
    // concerns the batch and not one known file, so the message names the folder.
    if (!lote.concluir()) {
        if (erro)
            *erro = textoIdioma(QStringLiteral("Não foi possível gravar %0."), QStringLiteral("Could not write %0."))
                        .replace(QLatin1String("%0"), g.pasta);
        return false;
    }
    return true;
}

// Returns true only when this call wrote the catalogue. False covers both a folder that needs
// nothing and a failed write; the failure also leaves a line in the log.
bool semear(const QString& pastaDados)
{
    const QString pasta = pastaDados.endsWith(QLatin1Char('/')) ? pastaDados : pastaDados + QLatin1Char('/');
    const QString marca = pasta + QStringLiteral("AnalisesPadrao.txt");
    // The marker outlives the records: someone who deletes all the starter analyses does not get
    // them back at the next call.
    if (QFileInfo::exists(marca))
        return false;
    for (const char* catalogo : {"Relatorios/", "Fatores/", "Pontos/"}) {
        const QString c = pasta + QLatin1String(catalogo);
        // One pattern list serves the three folders. A single record in any of them stops the
        // seeding, since the starter records use fixed ids and could replace existing ones of the
        // same number.
        if (!listarArquivos(c, QStringLiteral("*.rel;*.ftr;*.pto")).isEmpty())
            return false;
    }
    QString erro;
    if (!gravar(pasta, nullptr, &erro)) {
        gravarLog(QStringLiteral("Análises iniciais não gravadas: ") + erro);
        return false;
    }
    // Written only after gravar has succeeded, so a failed attempt is not marked as done.
    CGravadorRegistro::gravarArquivo(marca, QByteArrayLiteral("1\n"));
    return true;
}

} // namespace AnalisesPadrao
