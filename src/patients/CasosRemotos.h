// CasosRemotos: what the remote case manager decides, without any widget: the cases of a
// case-list reply, the texts of their grid cells, where a case lives on disk and how its
// row is marked, the sync tool's command lines, the entries of the grid's context menu, the
// status questions, and whether a DICOM study and a case name the same patient.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace CasosRemotos
{
// One workflow step of a case ("ControleProcessos").
struct Etapa
{
    QString processo;
    QString funcionario;
    QString situacao;
    int idProcesso = 0;
};

// One case of a case-list reply; missing keys read as 0 or the empty text.
struct Caso
{
    int id = 0;
    int seqAtend = 0;
    int idClinica = 0;
    QString paciente;
    QString indicacao;
    QString dataAtend;   // as the server wrote it
    QString dataNasc;
    QString sexo;
    QString nomeClinica;
    QString uid;
    QString todosExames;
    bool uploadNulo = false;   // "DataUpload" is JSON null: the volume was never uploaded
    QList<Etapa> etapas;
};

// The cases of a reply; *valido false (and nothing) when the reply is not a JSON array.
QList<Caso> lerCasos(const QString& resposta, bool* valido = nullptr);

// A server date: its first 19 characters, "T" read as a blank, as "yyyy-MM-dd HH:mm:ss";
// invalid when it does not read so.
QDateTime lerData(const QString& texto);
// The cell texts: the date and time in the configured format (`formatoDataHora`), and the
// birth date without a midnight time; empty for a text that is no date.
QString textoDataHora(const QString& texto, const QString& formatoDataHora);
QString textoDataNasc(const QString& texto, const QString& formatoDataHora);
// The same date for a project record: "dd/MM/yyyy", empty when it is no date.
QString dataRegistro(const QString& texto);

// "Processo - first word of Funcionario" of the first open step, of the last closed step,
// and the tool tip listing every step, each followed by CR LF.
QString etapaAtual(const Caso& c);
QString etapaAnterior(const Caso& c);
QString dicaEtapas(const Caso& c);

// "000000" followed by the number, cut to its last six characters.
QString seisDigitos(int numero);
// caminhoDicom/clinic/six digits/series.
QString pastaCaso(const QString& caminhoDicom, const QString& idClinica, int seqAtend, const QString& serie);

// How the patient cell of a case row is marked.
struct Marca
{
    QString cor;   // a named colour, or empty for the grid's own
    QString dica;
};
Marca marcaCaso(bool pastaExiste, bool uploadNulo);

// The sync tool's arguments for a cloud case (mode "receber", "enviar" or empty: then the
// folder is empty too) and for a clinic-server attendance ("download", "upload", "so").
QStringList argumentosSyncNuvem(const QString& pasta, const QString& modo, const QString& idClinica, int seqAtend,
                                const QString& uid, const QString& serie);
QStringList argumentosSyncServidor(int seqAtend, const QString& modo);

// The entries of the case grid's context menu, in order, for the app-name field, the step
// filter's index and the status filter's index (-1: an empty combo). Empty: no menu.
enum class EntradaMenu
{
    Concluir,
    Desfazer,
    Iniciar,
    Sincronizar,
    Receber,
    Enviar,
    Importar
};
QList<EntradaMenu> entradasMenu(const QString& app, int indiceProcesso, int indiceSituacao);

// The status filter's items (text, code), as both windows list them.
QList<QPair<QString, int>> situacoes();

// The status question of a status code (0 undo, 1 conclude, 2 start).
QString perguntaSituacao(int situacao);

// The words of a person's name, accents and letter case aside, "^" and "," read as blanks,
// sorted: "SILVA^ANA" and "Ana Silva" give the same words.
QStringList palavrasNome(const QString& nome);
// True when a DICOM study's patient (name, Patient ID) is the case's patient (name,
// attendance number): the same words of the name, or the Patient ID equal to the attendance
// number. An empty DICOM name with another ID is not taken as the same patient.
bool mesmoPaciente(const QString& nomeCaso, int seqAtend, const QString& nomeDicom, const QString& idDicom);
} // namespace CasosRemotos
