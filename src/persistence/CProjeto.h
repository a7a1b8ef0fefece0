#pragma once
// The project record of a study (patient data, head angles, volume centre, clinic and case
// identifiers): 584 bytes inside "paciente.cef".
#include <QByteArray>
#include <QJsonObject>
#include <QString>

class CProjeto
{
public:
    static constexpr int TAMANHO = 584;

    QByteArray gravar() const;
    void ler(const QByteArray& dados);

    QJsonObject toJson() const;
    QString getDataAtendFormatada() const;
    // Same, with an explicit date format (the configured one is used by the overload above).
    QString getDataAtendFormatada(const QString& formato) const;
    // The patient's name as typed: kept whole for the study's text files (plan, JSON), and
    // in its 50-byte Latin-1 form (textoParaCampo) in `paciente`.
    void setPaciente(const QString& nome);
    // The whole name when it was set as text and still matches the record field, else the
    // field's Latin-1 text.
    QString nomePaciente() const;

    QByteArray nome;          // 56
    double angx = 0.0, angy = 0.0, angz = 0.0;
    QByteArray paciente;      // 50
    QByteArray dataNasc;      // 20
    char sexo = 0;
    QByteArray indicacao;     // 50
    QByteArray dataAtend;     // 23, "dd/MM/yyyy"
    qint32 idRaca = 0;
    qint32 seqAtend = 0;
    QByteArray aparelho;      // 56
    double centrox = 0.0, centroy = 0.0, centroz = 0.0;
    QByteArray clinica;       // 60
    QByteArray idclinica;     // 9
    QByteArray uuid;          // 40
    // The reserved text at 421 is always empty in memory, so it is not held.
    // The name given to setPaciente (empty after ler).
    QString pacienteTexto;
};
