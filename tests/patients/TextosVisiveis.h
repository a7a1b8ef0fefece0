#pragma once
// The visible texts of a window, and which language each is in.
//
// textosVisiveis walks a window as a user sees it: its title, every descendant widget
// (button, check and radio texts, labels, group titles, tab texts, tree and table headers,
// combo box items, placeholder texts, tool tips) and every action (menu titles, action
// texts and tool tips), naming each by the object names that lead to it. Widgets hidden
// for good and actions that nothing shows are left out.
//
// IdiomaTextos decides whether a text is Portuguese or English:
//  - the translation table's own columns: a text equal to an entry's Portuguese source
//    (differing from its English text) is Portuguese, one equal to an entry's English text
//    (differing from its Portuguese) is English;
//  - otherwise a word list: a text holding a word found only in Portuguese (or one of the
//    letters ã õ ç â ê ô) is Portuguese, one holding a word found only in English is
//    English, so a half-translated "Salvar / Save" is both. Texts of neither (names,
//    units, "DICOM", "3D", numbers) are neither.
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
    // The table's Portuguese and English columns (entries whose two texts differ).
    explicit IdiomaTextos(const CListaTraducoes* tabela = nullptr);
    bool portugues(const QString& texto) const;
    bool ingles(const QString& texto) const;

private:
    // Portuguese-only and English-only words of the text.
    void contar(const QString& texto, int* pt, int* en) const;

    QSet<QString> m_portugues;
    QSet<QString> m_ingles;
};
