#pragma once
// The visible texts of a window, and which language each is in.
//
// textosVisiveis walks a window as a user sees it: its title, every descendant widget
// (button, check and radio texts, labels, group titles, tab texts, tree and table headers,
// combo box items, placeholder texts, tool tips) and every action (menu titles, action
// texts and tool tips), naming each by the object names that lead to it. Widgets hidden
// for good and actions that nothing shows are left out.
//
// IdiomaTextos judges each text by what it is made of, by allow-lists:
//  - under English a text is accepted when it is an entry's English text in the translation
//    table, or when every word of it is either a name the program may not translate (file
//    names, paths and addresses, numbers and measures, acronyms, DICOM and product terms,
//    the patient's data given with aceitarNomes) or a word the English dictionary of the
//    spell checker (hunspell's en_US) accepts; a text that is an entry's Portuguese source,
//    or a text a form (.ui) gives its control, is never English whatever the dictionary says
//    (unless the table gives it as English too, or it is made of names, of words written
//    alike in both languages and of the English words Portuguese screens use);
//  - under Portuguese a text is refused when it is an entry's English text only, or when it
//    holds a word that the English dictionary accepts and the Portuguese one (pt_BR) does
//    not, names and the English words Portuguese screens use as they are ("Reset",
//    "Template") aside.
// Each judgement returns what failed (the words, or the whole text), empty when accepted.
#include <QHash>
#include <QSet>
#include <QString>
#include <QVector>

class QWidget;
class CListaTraducoes;

struct TextoVisivel
{
    QString onde;    // object names from the window down, joined by '/'
    QString tipo;    // "titulo", "texto", "dica", "aba", "cabecalho", "item", "menu", "acao"
    QString texto;
};

QVector<TextoVisivel> textosVisiveis(QWidget* janela);

class IdiomaTextos
{
public:
    // The table's Portuguese and English columns (entries whose two texts differ), and with
    // comFormularios the texts of the program's forms (src/**/*.ui).
    explicit IdiomaTextos(const CListaTraducoes* tabela = nullptr, bool comFormularios = true);
    ~IdiomaTextos();
    IdiomaTextos(const IdiomaTextos&) = delete;
    IdiomaTextos& operator=(const IdiomaTextos&) = delete;

    // Names the program shows as they are (the patient's data of the study open).
    void aceitarNomes(const QStringList& nomes);
    // Texts that forms give their controls, in Portuguese (besides those of the .ui files).
    void aceitarFormularios(const QStringList& textos);
    // Whole texts that are the same in every language (a window whose title stays Portuguese
    // in English too).
    void aceitarTextos(const QStringList& textos);

    // What keeps the text from being English: the words refused, or the text itself when it
    // is a Portuguese text of the table or of a form. original is what the same control shows
    // under Portuguese (its form's text), when known. Empty when the text is English.
    QStringList naoIngles(const QString& texto, const QString& original = QString()) const;
    // What makes the text English under Portuguese: the text itself when it is an English
    // text of the table only, else (with porPalavras) its English-only words. Empty when it
    // is not English.
    QStringList naoPortugues(const QString& texto, bool porPalavras = true) const;

    bool ingles(const QString& texto) const { return naoIngles(texto).isEmpty(); }
    bool portugues(const QString& texto) const { return naoPortugues(texto).isEmpty(); }

    // The spell checker's dictionaries that could not be opened ("en_US", "pt_BR"): empty
    // when both judge. Without them every word is refused, so the walks stop first.
    QStringList dicionariosAusentes() const;

    // The words of a text left to judge once names are taken out.
    static QStringList palavras(const QString& texto);

private:
    bool nome(const QString& palavra) const;

    QSet<QString> m_portugues;
    QSet<QString> m_ingles;
    QSet<QString> m_portuguesIgual;   // every Portuguese text of the table
    QSet<QString> m_inglesTodos;      // every English text of the table (same as the Portuguese too)
    QSet<QString> m_formularios;      // every text the forms give their controls (Portuguese)
    QSet<QString> m_nomes;            // lower case
    QSet<QString> m_emprestimos;      // lower case
    QSet<QString> m_iguais;           // lower case: words written alike in both languages
    QSet<QString> m_textos;
    struct Dicionarios;
    Dicionarios* m_dicionarios;
};
