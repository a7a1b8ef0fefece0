#pragma once
// Keeping the program current through the maker's servers: the message poll and the
// commands its replies carry, the update itself (through the separate updater program or by
// replacing the running executable), the updater's download and start, the version check and
// the start-up update question.
//
// Whatever is installed or run (the updater, the new executable, runtime files) must come
// over https from a configured server (CServidores::origemConfiavel); otherwise it is
// refused with a log line and a message. The mandatory-update command is obeyed only from
// such a reply.
#include <QString>
#include <QUrl>

// Reports an event of the workstation to the data server and acts on the reply.
void consultarMensagens(const QString& evento);

// Acts on a server reply that came from origem: "atualizar_versao" asks to update,
// "..._obrigatorio" updates at once, "..._vuxcore" refreshes and starts the updater. A reply
// from anything but a trusted https address (CServidores::origemConfiavel) starts nothing:
// its command is logged and ignored. Any other reply changes nothing.
void processarComandoServidor(const QString& resposta, const QUrl& origem = QUrl());

// Starts the update: the updater program (direto false; when it cannot be started the
// direct update runs instead) or the direct replacement of the running executable. Ends the
// application's event loop and returns true when an update really started; otherwise the
// application goes on unchanged and false is returned.
bool baixarAtualizacao(bool direto);

// Finds the updater (downloading it when missing or when atualizar is set, also refreshing
// the fixed second location), starts it when iniciarAgora is set, and returns its path.
QString prepararAtualizador(bool iniciarAgora, bool atualizar);

// Downloads the updater and its library beside it through the Qt download: 0 or 1.
int baixarAtualizador(const QString& caminho);
// The same through the platform download: 0 to 3.
int baixarAtualizadorDireto(const QString& caminho);

// Asks the client-API server for the current release and beta versions, stores them and
// whether they are newer than versaoAtual in the settings cache, and appends the release,
// its date and a note to *mensagem when given. True when the release is newer.
bool verificarAtualizacao(const QString& versaoAtual, QString* mensagem = nullptr);

// The start-up update question: true when the start goes on, false when an update started
// and the process is to end.
bool perguntarAtualizacaoInicio();
