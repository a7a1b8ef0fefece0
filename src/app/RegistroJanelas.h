// RegistroJanelas: windows of other parts that the main window opens by name.
//
// The main window's menu actions and buttons open settings windows, registry forms and
// tool dialogs that their own parts build. Each part registers an opener under a name
// ("config", "display", "aparelho", "cadastroProp", "frmInicio", "frmMedida",
// "frmImagens", "densidadeMedia", "suporte", ...); the main window calls
// abrirJanelaRegistrada, which tells whether an opener was there. GUI thread only.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QWidget;

// Opens the window for the main window `pai`; `argumento` carries what the caller passes
// (a folder, a code), empty for most.
using AbridorJanela = std::function<void(QWidget* pai, const QVariant& argumento)>;

// Registers (or, with an empty function, removes) the opener of a name.
void registrarJanela(const QString& nome, AbridorJanela abridor);
// Runs the opener of the name; false when none is registered (nothing happens then
// beyond a line in the log).
bool abrirJanelaRegistrada(const QString& nome, QWidget* pai, const QVariant& argumento = QVariant());
QStringList janelasRegistradas();
