#pragma once
// An optional extension of the installed asker (Perguntador): a choice among buttons with
// a check box below them. An asker that also implements this interface answers such
// questions itself; the standard Qt asker gets a message box with the check box.
#include <QMessageBox>
#include <QString>
#include <QStringList>

class QWidget;

class IPerguntaComMarcacao
{
public:
    virtual ~IPerguntaComMarcacao() = default;

    // Returns the index of the button pressed in `botoes` (-1 when closed otherwise);
    // *marcada holds the check box's initial state and receives its final state.
    virtual int escolhaComMarcacao(QMessageBox::Icon icone, QWidget* pai, const QString& titulo,
                                   const QString& texto, const QStringList& botoes,
                                   const QString& marcacao, const QString& dica, bool* marcada) = 0;
};

// Asks through the installed asker: an asker implementing this interface answers itself;
// another scripted asker answers the plain choice (the check box keeps its state); the
// standard asker shows a message box with the buttons and the check box. With
// `papeisAcao` every button has the action role (else yes, no, then action roles).
int perguntarComMarcacao(const QString& texto, const QStringList& botoes, const QString& marcacao,
                         const QString& dica, bool* marcada, bool papeisAcao = false);
