// Guided routines: small tool panels (CGUIGrid) that walk the user through one job. Each
// routine is a JSON file "<name>.rot" in the data folder's "rotinas": a title ("nome"), a
// version ("versao") and the steps ("passos"), one control per step whose object name is
// the action the panel's dispatcher runs. The built-in routines are written the first time
// one runs and rewritten when the built-in version is newer than the file's, so that a
// user's edits last until the built-in version rises. GUI thread only.
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

class VUXQuilm;

// The routine names the main window lists (menu "Rotinas" and the routine list of the
// elements page), in list order. "Registro" has no file: it opens the positioning panel.
QStringList listarRotinasPadrao();
// The name a routine shows in the menu, in the UI language (the routine keeps its name).
QString textoRotina(const QString& nome);

// The routine file of a name ("<data folder>/rotinas/<name>.rot"); a text containing
// ".rot" is taken as the path itself.
QString caminhoRotina(const QString& nomeOuCaminho);
// Reads a routine file. A missing or unreadable file, or one that is not a well-formed
// routine (not JSON, not an object, steps that are not objects, a key of the wrong type,
// a slider without minimum, maximum and value as integers) gives an empty document and
// the reason in *erro.
QJsonDocument carregarRotina(const QString& nomeOuCaminho, QString* erro = nullptr);
// Writes {"nome": caminho, "passos": passos, "versao": versao} as indented JSON, creating
// the "rotinas" folder. False when it could not be written (an old file stays).
bool gravarRotina(const QJsonArray& passos, const QString& caminho, int versao);
// Writes the built-in contents for a routine file path when its name is a built-in
// routine and the file's version (0 when absent or unreadable) is lower than the built-in.
void gravarRotinasPadrao(const QString& caminho);

QJsonObject criarPasso(const QString& condicao, const QString& controle, const QString& acao,
                       const QString& botao, const QString& rotulo);
QJsonObject criarPassoBotao(const QString& condicao, const QString& acao, const QString& botao,
                            const QString& rotulo);
QJsonObject criarPassoModal();

// "nao tem segundo volume" holds while the open study has no second volume; any other
// condition, the empty one included, holds.
bool condicaoRotina(const QString& condicao);
// The first top-level widget that is the main window, or null.
VUXQuilm* acharJanelaPrincipal();

// Builds the routine's panel and shows it (modally when a step asks for it). A routine
// file that cannot be read or is malformed is refused with a message: false, no panel.
bool executarRotina(const QString& nome);
bool executarRotinaTexto(const QString& nome);
