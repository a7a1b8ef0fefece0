// ServidorPacsTeste: a real PACS for the tests, DCMTK's "dcmqrscp" in its default forking
// mode on 127.0.0.1 and a free port, with a configuration written here that knows the
// caller's AE title, host and port (C-MOVE sends the images there). Files are stored into
// it with DCMTK's "storescu". The process is ended (by its own id) when the object goes.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

class ServidorPacsTeste
{
public:
    // aeChamador/portaChamador: the caller that may retrieve.
    ServidorPacsTeste(const QString& pasta, const QString& aeChamador, int portaChamador);
    ~ServidorPacsTeste();

    // Starts the server; false (with `erro`) when dcmqrscp is missing or does not listen.
    bool iniciar();
    // Stores the files (C-STORE through storescu); false with `erro` on failure.
    bool armazenar(const QStringList& arquivos);

    static int portaLivre();
    static bool disponivel();

    const QString aeTitle = QStringLiteral("TESTPACS");
    int porta = 0;
    QString erro;

private:
    QString pasta;
    QString aeChamador;
    int portaChamador;
    QProcess processo;
};
