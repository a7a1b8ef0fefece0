// RegrasCadastroPaciente: what the patient register decides when the patient form is saved,
// apart from the form that shows it (CfrmPaciente only reads its fields, asks the questions
// these rules call for and shows the outcome).
//
// The register keeps Latin-1 text in fixed fields (TextoCampo): a name or an indication
// holds at most LARGURA_TEXTO - 1 bytes there; the study's plan keeps the whole name. The
// rules:
//  - a name or an indication longer than MAXIMO_CARACTERES characters is refused;
//  - characters the record cannot hold are named before anything is written;
//  - a record without a number of its own takes the register's next free one;
//  - a number the program filled in that names another patient's record is replaced only
//    when the user says so;
//  - the open study changes hands only when the user says so; the record's Latin-1 form of
//    the study's whole name (or its cut form, for a name longer than the record) names the
//    same person and never replaces the whole name;
//  - an empty field of the record never replaces a filled field of the study.
// A DICOM name (family name first) longer than the record is cut in its DICOM order and then
// turned into the form's order (given name first), so the family name is never what is cut.
#pragma once

#include "CPaciente.h"

#include <QByteArray>
#include <QString>

class CPacientePST;
class CProjeto;

class RegrasCadastroPaciente
{
public:
    // Bytes of a name or an indication that the study's project record holds.
    static constexpr int LARGURA_TEXTO = 50;
    // More characters than this in the name or the indication are refused.
    static constexpr int MAXIMO_CARACTERES = 50;

    // What the form holds when it is saved.
    struct Formulario
    {
        QString id, nome, indicacao;
        QDate dataNasc, dataAtend;
        char sexo = 'M';
        int idRaca = 0;
    };

    enum class Recusa { Nenhuma, NomeLongo, IndicacaoLonga };
    static Recusa recusa(const Formulario& f);

    // The characters of the name and the indication the record cannot hold (each once,
    // separated by blanks); empty when it holds them all.
    static QString caracteresForaDoRegistro(const Formulario& f);
    // What the record stores of each of those texts that holds such characters, quoted and
    // separated by commas (a letter's base letter where it has one, else "?").
    static QString textoGuardadoNoRegistro(const Formulario& f);

    // The record the form makes over `atual`: texts in their field form, the number typed,
    // or the register's next free one when it is not a number above 0.
    static CPaciente registroDoFormulario(const CPaciente& atual, const Formulario& f, const CPacientePST& cadastro);

    // The record of another patient that saving `r` would replace, when its number was filled
    // in by the program; null when there is none (or it names the same person).
    static const CPaciente* outroPacienteSubstituido(const CPacientePST& cadastro, const CPaciente& r, bool idDoPrograma);

    // The name to keep as the patient's whole name after a save: the name as typed when the
    // saved record holds it as its field form (`cabe`), else the record's text.
    struct NomeSalvo
    {
        QString texto;
        bool cabe = false;
    };
    static NomeSalvo nomeSalvo(const QString& digitado, const QByteArray& nomeGravado);

    // Whether the open study changes hands when a record of `nomeInteiro` (number `id`) is
    // put on it, and the names to tell the user.
    struct Troca
    {
        QString novoDono;            // the name the study takes
        QString donoAtual;           // who the study belongs to now (its number when unnamed)
        bool formaDoRegistro = false;   // the name is the record's form of the study's whole name
        bool perguntar = false;      // the study belongs to someone else: ask first
    };
    static Troca troca(const CProjeto& projeto, const QString& nomeInteiro, int id);

    // Puts the saved record on the study's project record (the name as `troca` decided).
    static void colocarNoEstudo(CProjeto& projeto, const CPaciente& registro, const NomeSalvo& nome,
                                const Troca& troca);

    // Whether two texts name the same person: the same words in any order and letter case, a
    // DICOM name's "^" taken as a space ("SAMPLE^HEAD" is "Head Sample").
    static bool mesmoNomePessoa(const QString& a, const QString& b);
    // "JOAO SILVA" for "SILVA^JOAO": given name, a blank, family name (of the first
    // component group, the alphabetic one, when a name has several).
    static QString nomeDePessoa(const QString& nomeDicom);
    // A DICOM name as the form shows it for the record: the name of its first component
    // group cut in its DICOM order to what the record holds, then given name first.
    static QString nomeParaRegistro(const QString& nomeDicom);
    // The longest start of `texto` whose field form fits a field of `largura` bytes.
    static QString cortarParaCampo(const QString& texto, int largura);
};
