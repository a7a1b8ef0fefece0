// PACS query and retrieve over DICOM (DCMTK's DcmSCU for the queries and moves, a
// DcmStorageSCP of our own that receives the moved files).
//
// consultarPacs and recuperarEstudoPacs are what the start window calls: a patient-root,
// patient-level C-FIND by patient name, and a C-MOVE of everything of that name into
// "<pasta><name>DICOM". The name that names the folder is made one safe path component
// first (a reply from the peer must not steer the write); the query key stays as typed.
//
// The other functions report what happened (for the developer probe and for callers that
// want to tell the user): the matches, the studies, the number of files received and an
// error text.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct ConexaoPacs
{
    QString host;            // PACS host name or address
    int porta = 104;         // PACS port
    QString aeChamador;      // our application entity title
    QString aeChamado;       // the PACS's application entity title
    int portaLocal = 0;      // where the move destination (us) receives
};

struct EstudoPacs
{
    QString paciente;        // (0010,0010) as the PACS answered it
    QString idPaciente;      // (0010,0020)
    QString uidEstudo;       // (0020,000D)
    QString data;            // (0008,0020)
    QString descricao;       // (0008,1030)
};

struct ResultadoPacs
{
    bool ok = false;
    QString erro;                 // why it failed (empty when ok)
    QStringList pacientes;        // patient names, one per C-FIND answer
    QList<EstudoPacs> estudos;    // studies, one per study-level answer
    int recebidos = 0;            // files received by a move
    int falhas = 0;               // sub-operations the PACS reported failed
    QString pasta;                // the folder the move wrote into
};

// Patient-level C-FIND by name; appends one name per answer. Errors give no entries.
void consultarPacs(QStringList& resultado, const QString& nome, const QString& host, int porta,
                   const QString& aeChamador, const QString& aeChamado);
// C-MOVE of the patient's studies into pasta + safe(nome) + "DICOM".
void recuperarEstudoPacs(const QString& nome, const QString& host, int porta, const QString& aeChamador,
                         const QString& aeChamado, int portaLocal, const QString& pasta);

// The retrieve folder of a patient: pasta + the name as one safe path component + "DICOM".
QString pastaRecuperacaoPacs(const QString& pasta, const QString& nome);

// Patient-level C-FIND (names) and study-root study-level C-FIND (studies) by name.
ResultadoPacs consultarPacsDetalhado(const ConexaoPacs& conexao, const QString& nome);
// C-MOVE at patient level by name into pastaRecuperacaoPacs(pasta, nome).
ResultadoPacs moverPacientePacs(const ConexaoPacs& conexao, const QString& nome, const QString& pasta);
// Study-root C-MOVE of one study (UID) into `pasta` as given.
ResultadoPacs moverEstudoPacs(const ConexaoPacs& conexao, const QString& uidEstudo, const QString& pasta);

// "AET@HOST:PORT" -> called title, host and port; false when it does not parse.
bool lerEnderecoPacs(const QString& texto, ConexaoPacs& conexao);
