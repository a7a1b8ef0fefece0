// The sync tool as the start window and the remote case manager start it (see
// CFerramentaSync): "ZarnelSync.exe" in the folder "Sync" of the application folder.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The tool's full path, or an empty text when it is not installed.
QString caminhoSync();
// Starts the tool with the arguments. Without esperar it runs on its own and outlives the
// window; with esperar the window waits for it (at most 30 minutes) behind a busy box whose
// Cancel ends it. False when the tool could not be started (absent or refused).
bool executarSync(const QStringList& argumentos, QWidget* janela, bool esperar);
// The tool with the ids and, when it is not empty, the mode; false without starting
// anything when the tool is absent.
bool chamaSync(const QString& ids, const QString& modo, QWidget* janela, bool esperar);
// Tells the user that the sync tool is not installed (where it was looked for).
void avisarSyncAusente();
