// CContaNuvem: one stored account of the account file "3duser.ini" in the base folder
// (one ini group per account: "Config" for the default account, the remote case manager's
// access names such as "Tavu Cloud" for the others), and the reversible password scrambler
// used by that file and by the administrator password of the configuration file.
//
// The keys of a group, written in this order: "usuario", "app" (default "tavucloud"),
// "senha" (a plain password of an older form of the file; read only when "senhac" is
// empty, always written empty), "senhac" (the scrambled password) and "host".
//
// Where the desktop's secret service runs (CofreSenhas), the password itself is kept
// there and "senhac" is written empty; otherwise "senhac" holds the scrambled form and the
// file is made readable by its owner alone. The scrambler is an obfuscation, not
// encryption: its three key bytes come from the setting "chaveSenha" (six hexadecimal
// digits), with a built-in default.
//
// A password never reaches a log line or a message.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QSettings;

// The password scrambled: two upper-case hexadecimal digits per byte, each XORed with key
// byte (i modulo 3). A password Latin-1 holds is scrambled as its Latin-1 bytes (the form
// earlier versions wrote); any other is scrambled as its UTF-8 bytes behind "u8:". Empty
// for the empty text.
QString codificarSenha(const QString& senha);
// The reverse of both forms: empty for an odd length or any character outside
// "0123456789ABCDEF"; the bytes are read up to the first zero byte, as UTF-8 after "u8:",
// as Latin-1 otherwise.
QString decodificarSenha(const QString& codificada);

class CContaNuvem
{
public:
    // Opens the account file, enters the group and reads the account.
    explicit CContaNuvem(const QString& grupo);
    ~CContaNuvem();
    CContaNuvem(const CContaNuvem&) = delete;
    CContaNuvem& operator=(const CContaNuvem&) = delete;

    // Writes the five keys of the group ("senha" empty; the password in the secret
    // service with "senhac" empty, else scrambled in "senhac"). False when the file could
    // not be written (the old file then stays as it was).
    bool salvar();

    // The group names of the account file.
    static QStringList listar();
    // The account file: the base folder followed by "/3duser.ini".
    static QString caminhoArquivo();
    // The name of the secret-service entry of a group of the account file.
    static QString chaveCofre(const QString& arquivo, const QString& grupo);
    // Service name of the secret-service entries.
    static const char* const SERVICO_COFRE;

    QString app;
    QString usuario;
    QString senha;   // in memory only
    QString host;

private:
    QString grupo;
    QString arquivo;
    std::unique_ptr<QSettings> configuracao;
};
