// DefinicoesForm: the main window form's actions and menus as plain tables.
//
// definicoesAcoes lists the form's 184 actions in creation order with their source text,
// shortcut (portable key-sequence text) and initial state; definicoesMenus lists the 31
// menus in creation order, each with its title, the menu that shows it (empty for the
// menu bar) and its content in order: action names, submenu names and "-" for a
// separator. menusDaBarra gives the menu bar's menus in order.
#pragma once

#include <QStringList>
#include <QVector>

struct DefinicaoAcao
{
    enum Estado { Checavel = 1, Marcada = 2, Desabilitada = 4, Invisivel = 8 };
    const char* nome;
    const char* texto;
    const char* atalho;
    int estado;
};

struct DefinicaoMenu
{
    const char* nome;
    const char* titulo;
    const char* pai;
    QStringList conteudo;
};

const QVector<DefinicaoAcao>& definicoesAcoes();
const QVector<DefinicaoMenu>& definicoesMenus();
QStringList menusDaBarra();
