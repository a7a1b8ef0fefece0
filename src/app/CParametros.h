// CParametros: the process-wide configuration object.
//
// Created on first use by getInstancia() and kept for the life of the process. Holds
// the base and data folders, the ini file and its group, the product's file stem, the
// UI language and date formats, display defaults, the advanced-mode flag, the file to
// open at start, the exam controller of the open study, the main window's callback
// interface, the translation table and a key/value cache of settings in front of the
// ini file. Members are public: other parts read them directly and the settings windows
// set them before calling salvar().
//
// All operations run on the GUI thread; other threads only read members.
//
// The free functions declared at the end (gravarLog, textoIdioma, traduzirChave,
// parteIdioma, removerAcentos) are the text and log services that go with it.
#pragma once

#include "ExameAberto.h"

#include <QByteArray>
#include <QColor>
#include <QMap>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>

class CControleExame;
class CListaTraducoes;
class IEventListener;
class QWidget;

class CParametros
{
public:
    // The one instance; built on the first call. Never null.
    static CParametros* getInstancia();

    // A fresh object with the constructor's defaults, not the process instance (tests
    // and tools that need a second configuration use it).
    CParametros();
    CParametros(const CParametros&) = delete;
    CParametros& operator=(const CParametros&) = delete;

    // ---- members, in declaration order ----
    QString pastaDados;            // "dados": data folder, ends with '/'
    QString arquivoIni;            // the ini file
    QString nomeArquivos;          // product file stem ("Tavuko")
    QString pastaBase;             // base folder (no trailing '/')
    ControleExameAtual controleExame;     // the open study (ExameAberto); read only
    int espessuraPlano = 3;        // "ep"
    double transpPlano = 0.0015;   // "transpPlano"
    double espLinha = 1.0;         // "espLinha"
    double espCaptura = 2.0;       // "espCaptura"
    double hole = 64.0;            // "hole"
    QString idioma;                // "lang2": UI language tag
    QString caminhoImagens;        // "caminhoImagens"
    QString caminhoDicom;          // "caminhoDicom"
    QString caminhoDicom2;         // "caminhoDicom2" (read, not written)
    QString caminhoDicom3;         // "caminhoDicom3" (read only)
    QString caminhoDicom4;         // "caminhoDicom4" (read only)
    QString pastaDicom;            // "pastaDicom"
    QString adminUser;             // "adminUser"
    QString adminPass;             // "adminPass", stored scrambled by the settings window
    QString filmePadrao;           // "filmePadrao"
    QString arquivoAbrir;          // file to open at start (command line, file-open event, marker)
    QColor corCoronal2;            // "corCoronal2"
    QColor corSagital2;            // "corSagital2"
    QColor corAxial2;              // "corAxial2"
    QColor corRegua;               // "corRegua"
    QColor corNumeroRegua;         // "corNumeroRegua"
    QColor corCurva;               // "corCurva"
    double fontMedida = 8.0;       // "fontMedida"
    int addLarguraSalvar = 16;     // "addLarguraSalvar"
    int addAlturaSalvar = 39;      // "addAlturaSalvar"
    int obliquoNoArquivo = 0;      // "obliquoNoArquivo"
    int casasMedida = 1;           // "casasMedida"
    int frameVideo = 30;           // "frameVideo"
    bool modoAnonimo = false;      // "modoAnonimo"
    bool mostrarPlanos = false;    // not stored
    bool avancado = false;         // "Avancado"; command word "super"
    bool salvarSR_DV = true;       // "salvarSR_DV"
    IEventListener* janelaPrincipal = nullptr;
    bool giroVolume = false;       // "giroVolume"
    QString formatoData;           // "FormatoData"
    QString formatoDataHora;       // formatoData + " HH:mm:ss"
    CListaTraducoes* traducoes = nullptr;   // built on first use (getTraducoes)
    QString grupoIni;              // ini group of every key ("Config", or "/cfg <group>")
    QMap<QString, QString> valores;         // settings cache of lerValor/gravarValor

    // ---- configuration file ----
    // Loads the configuration: carregarIni with the file stem followed by ".ini".
    void carregar();
    // Interprets the command line (QCoreApplication::arguments), creates the base
    // folder, reads every key, applies the file-to-open marker, creates the data folder
    // and writes the whole file when it is new or lacks "caminhoExecutavel".
    void carregarIni(const QByteArray& nomeIni);
    // The same with the command line given (first element: the program).
    void carregarIni(const QByteArray& nomeIni, const QStringList& argumentos);
    // The command-line rules of the loader on their own (first element: the program).
    void interpretarLinhaComando(const QStringList& argumentos);
    // Writes every stored member to the ini file at `caminho`, group grupoIni. The file is
    // replaced only once the new one is written whole; false when that failed (the old
    // file then stays as it was).
    bool salvarIni(const QByteArray& caminho);
    // salvarIni on arquivoIni.
    bool salvar();

    // ---- settings cache ----
    // The cached value, else the ini file's value, else an empty text.
    QString lerValor(const QString& chave);
    // Puts the value in the cache; with gravarNoArquivo also writes it to the ini file.
    void gravarValor(const QString& chave, const QString& valor, bool gravarNoArquivo = true);

    // ---- file-to-open marker (stem + "_Abrir.txt" in the base folder) ----
    QString lerArquivoAbrir();
    // Writes the marker, or deletes it when `caminho` is empty.
    void gravarArquivoAbrir(const QString& caminho);
    QString caminhoArquivoAbrir() const;

    void registrarJanela(IEventListener* janela);
    bool isFiltrosCompletos() const { return avancado; }

    // ---- translation ----
    // The translation table; built (and, when missing, downloaded) on the first call.
    CListaTraducoes* getTraducoes();
    // The table text for `chave`, with `pt`/`en` as the Portuguese and English texts.
    // A new string owned by the caller.
    std::unique_ptr<QString> traduzir(const QString& pt, const QString& chave, const QString& en);
    // A Portuguese phrase looked up by its text ("ltrPalavraFrase" entries).
    QString traduzirFrase(const QString& frase);
    // Translates a window's title and the texts of all its child widgets in place.
    void traduzirControles(QWidget* janela);

    // ---- paths ----
    // pastaDados followed directly by the parts (no separator added).
    QString caminhoDados(const QString& p1, const QString& p2 = QString(), const QString& p3 = QString()) const;
    std::string caminhoDadosStd(const char* parte) const;
    // With `relativo`: pastaDados + pasta + nome; without: nome alone.
    QString caminhoCadastro(const QString& pasta, const QString& nome, bool relativo) const;
    // root/bucket/d6 numbered folders under caminhoDicom and caminhoImagens.
    QString caminhoDicomNumerado(quint32 n) const;
    QString caminhoImagensNumerado(quint32 n) const;
    // Creates the folder and its missing parents; no result.
    void criarPasta(const QString& caminho) const;

    // ---- log ----
    // Appends "dd.MM.yyyy hh:mm:ss", two blanks, the text and CR LF to stem + ".log".
    void gravarLog(const QString& texto) const;
    QString caminhoLog() const;

    // ---- window geometry (stem + "_janelas.ini", group "Janela_" + name) ----
    // Restores the window's geometry; `retangulo` (may be null) is the default and
    // receives the stored values.
    void restaurarJanela(const QString& nome, QRect* retangulo, QWidget* janela) const;
    void salvarJanela(const QString& nome, int x, int y, int largura, int altura) const;
    // Centres the widget on the rectangle saved for the main window (several screens only).
    void centralizarNaPrincipal(QWidget* widget) const;
    QString caminhoJanelas() const;

    // Resource path of the application style sheet.
    QString getEstilo() const;

    // A modal warning box; with `controle`, the table text for that key with its "%1"
    // replaced by parametro1.
    void mostrarMensagem(const QString& msg, const QString& controle = QString(),
                         const QString& parametro1 = QString());

private:
    void aplicarPadroesCores();
};

// Appends one line to the log file of the configuration.
void gravarLog(const QString& texto);

// `pt` when the UI language begins with "pt" (case-sensitive), else `en`.
QString textoIdioma(const QString& pt, const QString& en);

// Portuguese/English pair with a table key for other languages.
QString traduzirChave(const QString& chave, const QString& pt, const QString& en);

// One half of a text holding both languages separated by "||" (Portuguese first).
QString parteIdioma(const QString& texto, bool portugues);

// Folds Portuguese accented letters to plain letters.
QString removerAcentos(const QString& texto);
