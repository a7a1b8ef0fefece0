/*
 * Converts a study's project record between its members and 584 fixed bytes, and gives the forms
 * shown to the user or exported. The patient's name lives twice: cut to the record's field in
 * `paciente`, and whole in `pacienteTexto`. setPaciente fills both, ler fills the first and clears
 * the second, and nomePaciente chooses between them. Only the field goes into the record, so the
 * whole name does not survive gravar and ler.
 */
#include "CProjeto.h"

#include "CGravadorRegistro.h"
#include "CLeitorRegistro.h"
#include "CParametros.h"
#include "TextoCampo.h"

#include <QDate>
#include <QLocale>

QByteArray CProjeto::gravar() const
{
    // The fields follow each other without gaps, each starting where the one before ends: 201 + 23
    // = 224, 381 + 40 = 421. Changing a width moves all that follow, here and in ler.
    CGravadorRegistro g(TAMANHO);
    g.texto(0, 56, nome);
    g.real(56, angx);
    g.real(64, angy);
    g.real(72, angz);
    g.texto(80, 50, paciente);
    g.texto(130, 20, dataNasc);
    g.caractere(150, sexo);
    g.texto(151, 50, indicacao);
    g.texto(201, 23, dataAtend);
    g.int32(224, idRaca);
    g.int32(228, seqAtend);
    g.texto(232, 56, aparelho);
    g.real(288, centrox);
    g.real(296, centroy);
    g.real(304, centroz);
    g.texto(312, 60, clinica);
    g.texto(372, 9, idclinica);
    g.texto(381, 40, uuid);
    return g.dados();
}

void CProjeto::ler(const QByteArray& dados)
{
    const CLeitorRegistro r(dados);
    nome = r.texto(0, 56);
    angx = r.real(56);
    angy = r.real(64);
    angz = r.real(72);
    paciente = r.texto(80, 50);
    // Without this, a long name from the record held before would come back whenever both names
    // cut to the same 50 bytes.
    pacienteTexto.clear();
    dataNasc = r.texto(130, 20);
    sexo = r.caractere(150);
    indicacao = r.texto(151, 50);
    dataAtend = r.texto(201, 23);
    idRaca = r.int32(224);
    seqAtend = r.int32(228);
    aparelho = r.texto(232, 56);
    centrox = r.real(288);
    centroy = r.real(296);
    centroz = r.real(304);
    clinica = r.texto(312, 60);
    idclinica = r.texto(372, 9);
    uuid = r.texto(381, 40);
}

QJsonObject CProjeto::toJson() const
{
    QJsonObject o;
    o.insert("nome", QString::fromLatin1(nome));
    o.insert("angx", angx);
    o.insert("angy", angy);
    o.insert("angz", angz);
    o.insert("paciente", nomePaciente());
    o.insert("dataNasc", QString::fromLatin1(dataNasc));
    // Where char is signed, a byte above 127 would be negative; the cast keeps it as its Latin-1
    // code.
    o.insert("sexo", QString(QChar(uchar(sexo))));
    o.insert("indicacao", QString::fromLatin1(indicacao));
    o.insert("dataAtend", QString::fromLatin1(dataAtend));
    o.insert("idRaca", idRaca);
    o.insert("seqAtend", seqAtend);
    o.insert("aparelho", QString::fromLatin1(aparelho));
    o.insert("centrox", centrox);
    o.insert("centroy", centroy);
    o.insert("centroz", centroz);
    o.insert("clinica", QString::fromLatin1(clinica));
    o.insert("idclinica", QString::fromLatin1(idclinica));
    o.insert("uuid", QString::fromLatin1(uuid));
    return o;
}

QString CProjeto::getDataAtendFormatada() const
{
    return getDataAtendFormatada(CParametros::getInstancia()->formatoData);
}

QString CProjeto::getDataAtendFormatada(const QString& formato) const
{
    // The text must match the pattern whole: an empty field, "31/02/2020" or a date followed by a
    // time gives an empty result. "05/03/2021" is 5 March, and month names in the output follow
    // the system's locale.
    const QDate data = QDate::fromString(QString::fromLatin1(dataAtend), "dd/MM/yyyy");
    if (!data.isValid())
        return QString();
    return QLocale::system().toString(data, formato);
}

void CProjeto::setPaciente(const QString& nomePaciente)
{
    pacienteTexto = nomePaciente;
    paciente = textoParaCampo(nomePaciente, 50);
}

QString CProjeto::nomePaciente() const
{
    // Code that writes the field directly leaves a text that no longer belongs to it.
    if (!pacienteTexto.isEmpty() && textoParaCampo(pacienteTexto, 50) == paciente)
        return pacienteTexto;
    // Reached after ler, or when `paciente` was changed without setPaciente: the field decides.
    return QString::fromLatin1(paciente);
}
