// The translation-table services: loading a table file (".NET serializer" XML, root
// "ArrayOfTraducao"), downloading it with a backup copy, the Arabic override file, the
// lookup that every translated text goes through, and the dotted-version comparison.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class CListaTraducoes;
class CTraducao;
class QXmlStreamReader;

// A new table for the UI language: the table file, downloaded first when missing, plus
// the Arabic override for "ar" languages.
CListaTraducoes* carregarTraducoes();

// Downloads the table file of the UI language (nothing for "pt-" languages); success
// refreshes the ".bk" backup, failure restores the table file from it.
void baixarTraducao();

// The table file of the UI language, and its backup copy.
QString caminhoTabelaTraducao();
QString caminhoBackupTraducao();
// The request URL of baixarTraducao for the UI language (empty when no host is set).
QString urlTabelaTraducao();

// Empties the list, then fills it from the file.
void lerTraducaoXml(CListaTraducoes* lista, const QByteArray& caminho);

// The English table built into the program (a resource path). Its entries carry the key,
// the English text (Texto and English) and the Portuguese source text (Portugues).
QString caminhoTraducaoEmbutida();
// Appends the built-in English entries after the list's own, so that a downloaded table
// keeps precedence and the built-in one fills its gaps. Nothing for Portuguese languages.
void acrescentarTraducaoEmbutida(CListaTraducoes* lista);

// Reads one entry; the reader stands on the start of a "Traducao" element.
CTraducao* lerTraducao(QXmlStreamReader& leitor);

// Replaces texts by id from the override file ("id|text" lines, UTF-8).
void aplicarTraducaoArabe(CListaTraducoes* lista, const QString& caminho);
// The override file's place on this machine.
QString caminhoTraducaoArabe();

CTraducao* buscarTraducaoPorId(CListaTraducoes* lista, int id);

// The text to show for `chave` in the UI language; a new string owned by the caller.
std::unique_ptr<QString> buscarTraducao(CListaTraducoes* lista, const QString& chave,
                                        const QString& pt, const QString& en);

// The same lookup for a given language tag, by value.
QString textoTraducao(const QString& idioma, CListaTraducoes* lista, const QString& chave,
                      const QString& pt, const QString& en);

// True when `outra` is a later dotted version than `atual` (four numeric parts).
bool versaoMaisNova(const QString& atual, const QString& outra);
