// IEventListener: the main window's callback interface, as far as the foundation and
// its callers use it. The exam model, the views, the interactor styles and the forms
// report to the main window through it; the main window registers itself with
// CParametros::registrarJanela.
#pragma once

#include <QString>

class CAtor;
class CCorte2d;

class IEventListener
{
public:
    virtual ~IEventListener() = default;

    // A scene element was appended to the open study's element list (the main window adds
    // its row to the element panel).
    virtual void atorAdicionado(CAtor* ator) { (void)ator; }

    // Shows a warning box; passes the three texts on to CParametros::mostrarMensagem.
    virtual void showMessage(const QString& msg, const QString& controle, const QString& parametro) = 0;
    // Refreshes which tool buttons are pressed, enabled and shown.
    virtual void atualizaEstadoToolbar() = 0;
    // Sets the mouse cursor shape of the slice views for the given kind.
    virtual void setCursorCorte(int tipo, CCorte2d* corte) = 0;
    // The command dispatcher: acts on the object name of an action, button or dialog button.
    virtual void menuController(const QString& ch, const QString& parametros) = 0;
};
