#include "DadosRelatorio.h"

#include "CDicomInfoPST.h"
#include "CElementoDicom.h"
#include "CGravadorRegistro.h"
#include "CProjeto.h"
#include "EscapeXml.h"
#include "IExamePST.h"

#include "CParametros.h"

#include <algorithm>

namespace {

const QByteArray kFimLinha = QByteArrayLiteral("\r\n");

// "dd/MM/yyyy" with day and month exchanged: characters 4, 5, 3, 1, 2, 6 to 10. A shorter
// text gives the pieces it has.
QByteArray trocarDiaMes(const QByteArray& data)
{
    return data.mid(3, 2) + data.mid(2, 1) + data.mid(0, 2) + data.mid(5, 5);
}

QByteArray escaparTexto(const QString& texto)
{
    return EscapeXml::textoAscii(texto).toLatin1();
}

struct Campo
{
    const char* chave;
    QByteArray valor;   // escaped
};

} // namespace

QByteArray escaparXml(const QByteArray& bytes)
{
    // Every byte, a NUL included (QString::fromLatin1 of a byte array stops at the first).
    return escaparTexto(QString::fromLatin1(bytes.constData(), bytes.size()));
}

bool gravarPaciXml(const QString& caminho, const CProjeto& projeto, const QString& pastaProjeto, bool anonimo)
{
    const QString sistema = CParametros::getInstancia()->nomeArquivos;
    // The whole name (the plan's), its letters outside ASCII as character references.
    const QByteArray nome = anonimo ? QByteArrayLiteral("Anonimo") : escaparTexto(projeto.nomePaciente());
    const QByteArray indicacao = anonimo ? escaparTexto(sistema) : escaparXml(projeto.indicacao);
    const QByteArray sexo = projeto.sexo ? escaparXml(QByteArray(1, projeto.sexo)) : QByteArrayLiteral("M");
    const QByteArray codigo = QByteArray::number(projeto.seqAtend);

    // The fields both forms share, in order; the dates in the other order only when stored.
    QList<Campo> campos;
    campos << Campo{"Codigo", codigo} << Campo{"Nome", nome} << Campo{"Indicacao", indicacao}
           << Campo{"DataNasc", escaparXml(projeto.dataNasc)};
    if (!projeto.dataNasc.isEmpty())
        campos << Campo{"BirthDate", escaparXml(trocarDiaMes(projeto.dataNasc))};
    campos << Campo{"Sexo", sexo} << Campo{"DataAtendimento", escaparXml(projeto.dataAtend)};
    if (!projeto.dataAtend.isEmpty())
        campos << Campo{"DateAtend", escaparXml(trocarDiaMes(projeto.dataAtend))};

    QByteArray dicionario = "<?xml version='1.0' standalone='yes'?>" + kFimLinha + "<dicionario>" + kFimLinha;
    for (const Campo& c : campos) {
        for (const QByteArray& linha : {QByteArray("<registro>"), QByteArray("<chave>"), QByteArray(c.chave),
                                        QByteArray("</chave>"), QByteArray("<valor>"), c.valor,
                                        QByteArray("</valor>"), QByteArray("</registro>")})
            dicionario += linha + kFimLinha;
    }
    dicionario += "</dicionario>" + kFimLinha;

    campos << Campo{"uuid", escaparXml(projeto.uuid)} << Campo{"clinica", escaparXml(projeto.clinica)}
           << Campo{"idClinica", escaparXml(projeto.idclinica)} << Campo{"sistema", escaparTexto(sistema)}
           << Campo{"aparelho", escaparXml(projeto.aparelho)} << Campo{"numDicom", QByteArrayLiteral("00")}
           << Campo{"pastaImagem", escaparTexto(pastaProjeto)}
           << Campo{"idRaca", QByteArray::number(projeto.idRaca)};
    QByteArray lista = "<?xml version='1.0' standalone='yes'?>" + kFimLinha +
                       "<ArrayOfDicionario xmlns:xsi='?' xmlns:xsd='?'>" + kFimLinha + "   <dicionario>" + kFimLinha;
    for (const Campo& c : campos)
        lista += QByteArray("\t<") + c.chave + '>' + c.valor + "</" + c.chave + '>' + kFimLinha;
    lista += "   </dicionario>" + kFimLinha + "</ArrayOfDicionario>" + kFimLinha;

    const bool primeiro = CGravadorRegistro::gravarArquivo(caminho, dicionario);
    const bool segundo = CGravadorRegistro::gravarArquivo(caminho + QStringLiteral(".new"), lista);
    if (!primeiro || !segundo)
        gravarLog(QStringLiteral("%1: not written").arg(primeiro ? caminho + QStringLiteral(".new") : caminho));
    return primeiro && segundo;
}

bool gravarPaciXml(const QString& caminho, bool anonimo)
{
    IExamePST* exame = IExamePST::atual();
    if (!exame || !exame->projeto())
        return false;
    return gravarPaciXml(caminho, *exame->projeto(), exame->pastaProjeto(), anonimo);
}

bool gravarDicomXml(const QString& caminho, const QString& pasta)
{
    // The first file that reads as DICOM: a folder whose first file is a stray text file
    // still gets its summary, and a damaged file never leaves an empty one.
    QList<CElementoDicom*> elementos;
    for (const QString& arquivo : CDicomInfoPST::arquivosDicom(pasta)) {
        elementos = CDicomInfoPST::elementosDoArquivo(pasta + QLatin1Char('/') + arquivo);
        if (!elementos.isEmpty())
            break;
    }
    if (elementos.isEmpty())
        return false;
    // In ascending tag order, whatever order the file had them in.
    std::stable_sort(elementos.begin(), elementos.end(),
                     [](const CElementoDicom* a, const CElementoDicom* b) { return a->tag < b->tag; });
    const bool gravado = CDicomInfoPST::salvarXml(caminho, elementos);
    qDeleteAll(elementos);
    if (!gravado)
        gravarLog(QStringLiteral("%1: not written").arg(caminho));
    return gravado;
}

bool gravarDicomXmlExame(const QString& caminho)
{
    IExamePST* exame = IExamePST::atual();
    return exame && gravarDicomXml(caminho, exame->pastaEstudo());
}
