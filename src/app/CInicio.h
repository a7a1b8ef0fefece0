// CInicio: the steps of the program's start sequence that main() runs in order, kept
// apart so that each can be checked on its own.
#pragma once

#include <QString>

class QSplashScreen;
class QPixmap;

class CInicio
{
public:
    // Before the application object exists: "1" turns high-DPI scaling on; "2" marks
    // the process DPI-aware and turns scaling off (first argument, exact comparison).
    static void aplicarDpi(int argc, char** argv);

    // Widget style, organisation, application name and version, in this order.
    static void definirIdentidade();

    // True when the second argument is exactly "reabrir".
    static bool flagReabrir(int argc, char** argv);

    // A quiet start shows no splash: reopening, or a file is to be opened.
    static bool inicioSilencioso(bool reabrir, const QString& arquivoAbrir);

    // True when the first argument is "super" in any case.
    static bool modoAvancado(int argc, char** argv);

    // ":/img/img/" + the file stem in lower case + ".png".
    static QString caminhoSplash(const QString& nomeArquivos);

    // The splash screen on the picture, kept on top, with the version label.
    static QSplashScreen* criarSplash(const QPixmap& figura);

    // Shows a message on the splash (centred at the bottom, white).
    static void mensagemSplash(QSplashScreen* splash, const QString& texto);
};
