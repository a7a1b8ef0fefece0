// The probe's export and PACS subcommands.
#pragma once

#include <QString>
#include <QStringList>

// Runs `comando` with its arguments; `tratado` false when it is not one of these.
int executarSondaExportacao(const QString& comando, QStringList argumentos, bool& tratado);
