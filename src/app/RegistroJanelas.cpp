/*
 * Keeps a process-wide map from window names to opener functions, filled by registration and read
 * when a window is asked for by name.
 */
#include "RegistroJanelas.h"

#include "CParametros.h"

#include <QMap>

namespace {
QMap<QString, AbridorJanela>& registro()
{
    // Built on first use, so registration does not depend on the order in which static objects are
    // initialised.
    static QMap<QString, AbridorJanela> r;
    return r;
}
}

void registrarJanela(const QString& nome, AbridorJanela abridor)
{
    // Registering a name again replaces its opener.
    if (abridor)
        registro().insert(nome, std::move(abridor));
    else
        registro().remove(nome);
}

bool abrirJanelaRegistrada(const QString& nome, QWidget* pai, const QVariant& argumento)
{
    const auto it = registro().constFind(nome);
    if (it == registro().constEnd()) {
        gravarLog(QStringLiteral("Janela ainda nao disponivel: ") + nome);
        return false;
    }
    (*it)(pai, argumento);
    return true;
}

QStringList janelasRegistradas() { return registro().keys(); }
