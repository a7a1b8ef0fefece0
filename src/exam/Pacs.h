// PACS query and retrieve over DICOM (DCMTK's DcmSCU for the queries and moves, a
// DcmStorageSCP of our own that receives the moved files).
//
// consultarPacs and recuperarEstudoPacs are what the start window calls: a patient-root,
// patient-level C-FIND by patient name, and a C-MOVE of that patient's studies into
// "<pasta><name>DICOM". The name that names the folder is made one safe path component
// first (a reply from the peer must not steer the write); the query key stays as typed.
//
// Every find and move runs as a TarefaPacs: on a thread of its own, never on the window's,
// with progress reported as it goes, a cancel that ends it within a second, an overall
// deadline, and a cap on the matches kept (setting "PacsMaxResultados", default 1000). The
// DICOM conversation itself runs in a child process forked for the job: whatever the peer
// sends (a reply nested twenty thousand levels deep, a gigabyte data set) is parsed there,
// under a memory limit, so a reply that breaks DCMTK's parser ends the child, never the
// program, and is reported as an unreadable reply. The child hands back the values the
// caller needs as plain text lines; nothing the peer sent is parsed in the program itself.
//
// Replies are judged by their DIMSE status: failure, cancel and "unable to process" are
// errors with the status in the message, never an empty success; a move warns about failed
// sub-operations and fails when nothing was received. Text values are decoded by their
// Specific Character Set. The move receiver accepts associations from the called peer's AE
// title only, and only instances of the studies asked for; others are refused and counted.
// Every instance it refuses or cannot read (a SOP Instance UID empty or too long, a command
// or data set it cannot read) is told to the user with its cause and what was kept.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

struct PedidoPacs;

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
    QString erro;                 // why it failed (empty when ok), for the user
    QString aviso;                // what the user should know although it worked (cap reached, failed sub-operations)
    QStringList pacientes;        // patient names, one per C-FIND answer
    QList<EstudoPacs> estudos;    // studies, one per study-level answer
    int recebidos = 0;            // files received by a move
    int recusados = 0;            // instances refused or not read by the receiver (another study or
                                  // sender, a SOP Instance UID empty or too long, a command it could not read)
    int falhas = 0;               // sub-operations the PACS reported failed
    int apartados = 0;            // instances received under a SOP Instance UID already received with
                                  // other content: kept apart ("<UID>_2.dcm"), none replaced
    bool cancelado = false;       // ended by cancelar()
    bool limiteAtingido = false;  // more matches than the cap; the first ones are kept
    QString pasta;                // the folder the move wrote into
};

// Limits of one job. The defaults are the program's; doConfigurado() reads the cap from the
// settings.
struct LimitesPacs
{
    int maxResultados = 1000;   // matches kept per query; the query is cancelled beyond it
    int prazoConsulta = 60;     // seconds a whole find may take
    int prazoMove = 1800;       // seconds a whole move may take
    int silencioMove = 60;      // seconds a move may go without receiving any bytes of an instance
    int tempoConexao = 10;      // seconds to connect and to negotiate the association
    static LimitesPacs doConfigurado();
};

struct ProgressoPacs
{
    int correspondencias = 0;   // matches so far
    int recebidos = 0;          // instances received so far
    int recusados = 0;          // instances refused so far
    int restantes = -1;         // sub-operations the PACS says remain (-1 unknown)
    int falhas = 0;             // sub-operations the PACS says failed
    int apartados = 0;          // instances kept apart: their UID came before with other content
};

// One find or move in progress. The callbacks run on the job's thread: a window hands them
// over to its own thread (QMetaObject::invokeMethod with a queued connection). The object
// may be dropped at any time: its destructor cancels and waits.
class TarefaPacs
{
public:
    using AoProgredir = std::function<void(const ProgressoPacs&)>;
    using AoTerminar = std::function<void(const ResultadoPacs&)>;

    // Patient-level C-FIND (names), then study-root study-level C-FIND (studies), by name.
    static std::shared_ptr<TarefaPacs> consultar(const ConexaoPacs& conexao, const QString& nome,
                                                 const LimitesPacs& limites, AoProgredir aoProgredir = {},
                                                 AoTerminar aoTerminar = {});
    // Study-root C-MOVE of each study (UIDs) into `pasta` as given.
    static std::shared_ptr<TarefaPacs> moverEstudos(const ConexaoPacs& conexao, const QStringList& uidsEstudos,
                                                    const QString& pasta, const LimitesPacs& limites,
                                                    AoProgredir aoProgredir = {}, AoTerminar aoTerminar = {});
    // The studies of the patients of that name (the key as typed), found and moved into
    // pastaRecuperacaoPacs(pasta, nome).
    static std::shared_ptr<TarefaPacs> moverPaciente(const ConexaoPacs& conexao, const QString& nome,
                                                     const QString& pasta, const LimitesPacs& limites,
                                                     AoProgredir aoProgredir = {}, AoTerminar aoTerminar = {});

    ~TarefaPacs();
    // Ends the job within a second; its result then says it was cancelled.
    void cancelar();
    bool terminada() const;
    // Waits for the end and gives the result.
    ResultadoPacs esperar();

    struct Estado;

private:
    TarefaPacs() = default;
    static std::shared_ptr<TarefaPacs> iniciar(const ConexaoPacs& conexao, const LimitesPacs& limites,
                                               AoProgredir aoProgredir, AoTerminar aoTerminar,
                                               const std::function<void(PedidoPacs&)>& preencher);
    std::shared_ptr<Estado> estado;
};

// Patient-level C-FIND by name; appends one name per answer. Errors give no entries.
void consultarPacs(QStringList& resultado, const QString& nome, const QString& host, int porta,
                   const QString& aeChamador, const QString& aeChamado);
// C-MOVE of the patient's studies into pasta + safe(nome) + "DICOM".
void recuperarEstudoPacs(const QString& nome, const QString& host, int porta, const QString& aeChamador,
                         const QString& aeChamado, int portaLocal, const QString& pasta);

// The folder name of a PACS patient: the name (and, when the peer gives one, "+" and the
// Patient ID) as one path component, then "DICOM". Letters, digits, blanks, '-' and '.'
// stay, '^' becomes '_', and every other character (a '_' itself, ',' and control
// characters included; leading dots too) becomes '%' and its UTF-8 bytes in hexadecimal:
// two names (or names and IDs) give two folders, one name always the same, and a name of
// only those characters keeps the folder it had ("SILVA^ANA" -> "SILVA_ANADICOM"). A name
// too long for the file system keeps its start, followed by '~' and a short hash of the
// whole name.
QString nomePastaPacs(const QString& nome, const QString& id = QString());
// The retrieve folder of a patient: pasta + nomePastaPacs(nome, id).
QString pastaRecuperacaoPacs(const QString& pasta, const QString& nome, const QString& id = QString());
// Makes the folder (and its parents); empty when it is there, else the message with the
// system's reason ("cannot create the folder ... (File name too long)").
QString criarPastaRecepcao(const QString& pasta);

// Blocking forms of the jobs above, with the configured limits.
ResultadoPacs consultarPacsDetalhado(const ConexaoPacs& conexao, const QString& nome);
ResultadoPacs moverPacientePacs(const ConexaoPacs& conexao, const QString& nome, const QString& pasta);
ResultadoPacs moverEstudoPacs(const ConexaoPacs& conexao, const QString& uidEstudo, const QString& pasta);

// "AET@HOST:PORT" -> called title, host and port; false when it does not parse.
bool lerEnderecoPacs(const QString& texto, ConexaoPacs& conexao);

// Text bytes of a DICOM value in the character set that (0008,0005) names ("ISO_IR 100",
// "ISO_IR 192", "ISO_IR 6" or empty, the other ISO 8859 parts, GB18030, GBK); bytes outside
// the default repertoire without a declared set are read as UTF-8 when they are valid UTF-8,
// else as Latin-1.
QString decodificarTextoDicom(const QByteArray& bytes, const QByteArray& conjunto);
// A DICOM text as the screen shows it (captions, the patient bar, the patient form): a file
// that declares no set, ISO_IR 6 or ISO_IR 100 reads as Latin-1, byte for byte; a file that
// declares another set reads by that set (decodificarTextoDicom).
QString textoDicomNaTela(const QByteArray& bytes, const QByteArray& conjunto);
