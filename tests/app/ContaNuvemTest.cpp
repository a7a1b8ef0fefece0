// The account file "3duser.ini", its password scrambler and the two places a password is
// kept: the desktop's secret service (run here under dbus-run-session with a headless
// GNOME Keyring) and the scrambled form in an owner-only file.
#include "CContaNuvem.h"
#include "support/LimiteTravamento.h"
#include "CParametros.h"
#include "CofreSenhas.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as empty bytes, so a "does not contain" check on it also
// holds when the file was not written at all.
QByteArray lerArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Points the shared CParametros at a private temporary folder, so CContaNuvem and the scrambler
// start from a missing "3duser.ini" and no stored key. That object and the CofreSenhas switch
// outlive a test, so SetUp saves what it replaces and TearDown puts it back.
class ContaNuvemTest : public ::testing::Test
{
protected:
    QTemporaryDir pasta;
    CParametros* p = CParametros::getInstancia();
    QString baseAnterior;
    QString iniAnterior;
    bool cofreAnterior = true;

    void SetUp() override
    {
        baseAnterior = p->pastaBase;
        iniAnterior = p->arquivoIni;
        p->pastaBase = pasta.path();
        p->arquivoIni = pasta.path() + "/Tavuko.ini";
        // A key left behind by another test would change the scrambled text; with the entry gone
        // the scrambler uses its built-in key.
        p->valores.remove("chaveSenha");
        // Read before the switch below changes it, or TearDown would restore the wrong choice.
        cofreAnterior = CofreSenhas::usandoServicoSecreto();
        // These tests are about the fallback form, whatever the machine runs.
        CofreSenhas::usarServicoSecreto(false);
    }
    // Runs before the members are destroyed, so the shared paths stop naming the temporary folder
    // before QTemporaryDir deletes it.
    void TearDown() override
    {
        CofreSenhas::usarServicoSecreto(cofreAnterior);
        p->valores.remove("chaveSenha");
        p->pastaBase = baseAnterior;
        p->arquivoIni = iniAnterior;
    }
    // Has to match the path CContaNuvem builds from pastaBase: tests seed the file here and read
    // it back through the class.
    QString arquivo() const { return pasta.path() + "/3duser.ini"; }
};

} // namespace

TEST_F(ContaNuvemTest, ScramblerRoundTripsLatin1AndRefusesMalformedText)
{
    EXPECT_EQ(codificarSenha(""), QString());
    EXPECT_EQ(decodificarSenha(""), QString());
    // The samples cover a single character, accents up to ÿ (0xFF, the last Latin-1 code), outer
    // spaces, and texts longer than the three-byte key, so that it repeats.
    for (const QString& senha : {QString("a"), QString("Senha#123"), QString::fromUtf8("ção-ÿ é"), QString("  x  "),
                                 QString("0123456789abcdef!@")}) {
        const QString c = codificarSenha(senha);
        // Two hex digits per Latin-1 character: the 9 characters of "Senha#123" give 18.
        EXPECT_EQ(c.size(), 2 * senha.size());
        EXPECT_TRUE(QRegExp("[0-9A-F]*").exactMatch(c)) << c.toStdString();
        EXPECT_NE(c, senha);
        EXPECT_EQ(decodificarSenha(c), senha);
    }
    // The scrambled text starts with D43959, so the refused forms below are its lower-case copy,
    // the five digits "D4395", and "D439G1", whose length is right but whose G is no hex digit. A
    // refusal gives an empty string, not the part that could be read.
    const QString c = codificarSenha("segredo");
    EXPECT_EQ(decodificarSenha(c.toLower()), QString());   // lower-case digits are refused
    EXPECT_EQ(decodificarSenha(c.left(5)), QString());     // odd length
    EXPECT_EQ(decodificarSenha(c.left(4) + "G1"), QString());
    // A zero byte ends the password.
    EXPECT_EQ(decodificarSenha(codificarSenha(QString("ab") + QChar(0) + QString("cd"))), QString("ab"));
}

// Text Latin-1 cannot hold (the euro sign, CJK, an emoji) is kept whole through the
// account file; a file of the old form still reads.
TEST_F(ContaNuvemTest, AnyUnicodePasswordRoundTripsThroughTheFileAndTheOldFormStillReads)
{
    // The last sample is a character outside the 16-bit range, held by QString as two units. A hex
    // escape takes in the hex digits that follow it, so the "y" may stand right after it where a
    // letter from a to f could not.
    for (const QString& senha : {QString::fromUtf8("pass€word"), QString::fromUtf8("密码-パス"),
                                 QString::fromUtf8("x\xF0\x9F\x94\x91y")}) {
        const QString c = codificarSenha(senha);
        // Neither "u" nor ":" is a hex digit, so the prefix cannot be mistaken for the start of
        // the hex form.
        EXPECT_TRUE(c.startsWith("u8:")) << c.toStdString();
        EXPECT_EQ(decodificarSenha(c), senha);
        {
            // Saved and dropped inside its own block; the check after it builds a new object, so
            // the password has to come from the file.
            CContaNuvem conta("Config");
            conta.usuario = "u";
            conta.senha = senha;
            ASSERT_TRUE(conta.salvar());
        }
        EXPECT_EQ(CContaNuvem("Config").senha, senha);
    }
    // "senhac" as earlier versions wrote it for "pássaro": Latin-1 bytes, no prefix.
    QString antiga;
    const QByteArray latin1 = QString::fromUtf8("pássaro").toLatin1();
    // The default key is spelled out so that the expected text does not depend on codificarSenha
    // itself.
    const unsigned char chave[3] = {0xA7, 0x5C, 0x3E};
    // Byte i is XORed with key byte i % 3 and written as two upper-case digits: "p" 0x70 ^ 0xA7 =
    // D7, "á" 0xE1 ^ 0x5C = BD, "s" 0x73 ^ 0x3E = 4D, then the key starts over. The uchar cast
    // keeps 0xE1 from turning negative.
    for (int i = 0; i < latin1.size(); ++i)
        antiga += QString("%1").arg((uchar(latin1[i]) ^ chave[i % 3]) & 0xFF, 2, 16, QChar('0')).toUpper();
    // Text that fits Latin-1 must still be written without the prefix.
    EXPECT_EQ(codificarSenha(QString::fromUtf8("pássaro")), antiga);
    {
        // QSettings writes pending changes out when it is destroyed, so this block must end before
        // the account reads the file.
        QSettings s(arquivo(), QSettings::IniFormat);
        s.setValue("Config/senhac", antiga);
    }
    EXPECT_EQ(CContaNuvem("Config").senha, QString::fromUtf8("pássaro"));
}

TEST_F(ContaNuvemTest, ScramblerKeyIsASettingWithTheBuiltInDefault)
{
    const QString padrao = codificarSenha("segredo");
    p->gravarValor("chaveSenha", "nao-hex", false);   // malformed: the default key
    EXPECT_EQ(codificarSenha("segredo"), padrao);
    // Six hex digits make a valid key with the bytes 1, 2 and 3.
    p->gravarValor("chaveSenha", "010203", false);
    const QString outra = codificarSenha("segredo");
    EXPECT_NE(outra, padrao);
    EXPECT_EQ(decodificarSenha(outra), QString("segredo"));
    // Proves that the first key byte was applied: "s" is 0x73, and 0x73 ^ 0x01 gives "72".
    EXPECT_EQ(outra.left(2), QString("%1").arg(int('s') ^ 1, 2, 16, QChar('0')).toUpper());
}

TEST_F(ContaNuvemTest, MissingFileGivesDefaultsAndListingNamesTheGroups)
{
    // Nothing has created the file yet, so these are the values of an account that was not found;
    // the application name is the one that is not empty.
    CContaNuvem vazia("Config");
    EXPECT_EQ(vazia.app, QString("tavucloud"));
    EXPECT_TRUE(vazia.usuario.isEmpty());
    EXPECT_TRUE(vazia.senha.isEmpty());
    EXPECT_TRUE(vazia.host.isEmpty());
    {
        QSettings s(arquivo(), QSettings::IniFormat);
        s.setValue("Config/usuario", "a");
        // The ini format escapes the space in a group name, and the listing must give it back
        // unescaped.
        s.setValue("Tavu Cloud/usuario", "b");
    }
    QStringList grupos = CContaNuvem::listar();
    // Sorted because the order of the groups is not part of what is checked.
    grupos.sort();
    EXPECT_EQ(grupos, QStringList({"Config", "Tavu Cloud"}));
}

TEST_F(ContaNuvemTest, PlainPasswordOfTheOldFormMovesToTheScrambledFormInAnOwnerOnlyFile)
{
    {
        QSettings s(arquivo(), QSettings::IniFormat);
        s.beginGroup("Tavu Cloud");
        s.setValue("usuario", "ana");
        s.setValue("senha", "Plain-Old-1");
        s.setValue("host", "https://cloud.example");
    }
    // Opened to group and others on purpose: the 0600 check further down then proves that salvar
    // narrows the rights of an existing file.
    QFile::setPermissions(arquivo(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                         QFileDevice::ReadOther);
    {
        // Loading takes the plain "senha" and fills in the absent application name; salvar then
        // writes both back, the password in its scrambled form.
        CContaNuvem conta("Tavu Cloud");
        EXPECT_EQ(conta.senha, QString("Plain-Old-1"));
        EXPECT_EQ(conta.app, QString("tavucloud"));
        EXPECT_TRUE(conta.salvar());
    }
    const QByteArray bytes = lerArquivo(arquivo());
    EXPECT_FALSE(bytes.contains("Plain-Old-1"));
    QSettings s(arquivo(), QSettings::IniFormat);
    s.beginGroup("Tavu Cloud");
    EXPECT_EQ(s.value("senha").toString(), QString());
    EXPECT_EQ(s.value("senhac").toString(), codificarSenha("Plain-Old-1"));
    EXPECT_EQ(s.value("app").toString(), QString("tavucloud"));
    // Qt reports the owner's rights twice, as Owner (0x7000) and as User (0x0700). The mask drops
    // the first set, leaving 0x0600 to compare.
    EXPECT_EQ(QFile::permissions(arquivo()) & 0x0777,
              QFileDevice::ReadUser | QFileDevice::WriteUser);   // 0600

    // A second load has to find the password in "senhac", since "senha" is now empty.
    CContaNuvem relida("Tavu Cloud");
    EXPECT_EQ(relida.senha, QString("Plain-Old-1"));
    EXPECT_EQ(relida.usuario, QString("ana"));
    EXPECT_EQ(relida.host, QString("https://cloud.example"));
    EXPECT_FALSE(lerArquivo(p->caminhoLog()).contains("Plain-Old-1"));
}

TEST_F(ContaNuvemTest, ANewFileIsNeverReadableByOthers)
{
    CContaNuvem conta("Config");
    conta.usuario = "u";
    conta.senha = "novo";
    ASSERT_TRUE(conta.salvar());
    // Here there was no earlier file whose rights could have been kept, so the mode comes from
    // salvar alone.
    EXPECT_EQ(QFile::permissions(arquivo()) & 0x0777, QFileDevice::ReadUser | QFileDevice::WriteUser);
    QSettings s(arquivo(), QSettings::IniFormat);
    EXPECT_EQ(s.value("Config/senhac").toString(), codificarSenha("novo"));
}

// ---- the secret service ----------------------------------------------------------------

// Runs inside dbus-run-session with an unlocked GNOME Keyring (started by the test below).
TEST(ContaNuvemCofre, FilhoPasswordGoesToTheSecretService)
{
    // The variable is set by the parent test for its child process; in an ordinary run this test
    // skips.
    if (qEnvironmentVariableIsEmpty("TAVUKO_TESTE_COFRE"))
        GTEST_SKIP() << "runs only inside the secret-service session of the next test";
    QElapsedTimer espera;
    espera.start();
    // The keyring may need a moment to appear on the bus, so it is polled every 100 ms up to the
    // hang limit.
    while (!CofreSenhas::disponivel() && espera.elapsed() < LIMITE_TRAVAMENTO_MS)
        QThread::msleep(100);
    ASSERT_TRUE(CofreSenhas::disponivel()) << "no secret service on the session bus";

    // These settings are not put back, because the process was started with a filter for this one
    // test.
    CParametros* p = CParametros::getInstancia();
    QTemporaryDir pasta;
    p->pastaBase = pasta.path();
    p->arquivoIni = pasta.path() + "/Tavuko.ini";
    // Asked for after pastaBase is set, since the path is built from it.
    const QString arquivo = CContaNuvem::caminhoArquivo();
    const QString senha = QString::fromUtf8("Cofre-çé-42");
    {
        QSettings s(arquivo, QSettings::IniFormat);
        s.setValue("Config/usuario", "ana");
        s.setValue("Config/senhac", codificarSenha(senha));   // stored earlier without a service
    }
    {
        CContaNuvem conta("Config");
        // The service has no entry yet, so the load falls back to the scrambled text in the file;
        // salvar then moves the password over.
        EXPECT_EQ(conta.senha, senha);
        conta.host = "https://cloud.example";
        ASSERT_TRUE(conta.salvar());
    }
    const QByteArray bytes = lerArquivo(arquivo);
    EXPECT_FALSE(bytes.contains(senha.toUtf8()));
    // The scrambled form must be gone as well, since the file would otherwise still hold a
    // readable copy.
    EXPECT_FALSE(bytes.contains(codificarSenha(senha).toLatin1()));
    {
        QSettings s(arquivo, QSettings::IniFormat);
        EXPECT_EQ(s.value("Config/senha").toString(), QString());
        EXPECT_EQ(s.value("Config/senhac").toString(), QString());
        EXPECT_EQ(s.value("Config/host").toString(), QString("https://cloud.example"));
    }
    QString guardada;
    // The entry is looked up by the file's path together with the account's group name.
    ASSERT_TRUE(CofreSenhas::ler(CContaNuvem::SERVICO_COFRE, CContaNuvem::chaveCofre(arquivo, "Config"), &guardada));
    EXPECT_EQ(guardada, senha);
    // Both password entries in the file are empty now, so this load can get it from the service
    // alone.
    CContaNuvem relida("Config");
    EXPECT_EQ(relida.senha, senha);
    EXPECT_EQ(relida.usuario, QString("ana"));
    EXPECT_FALSE(lerArquivo(p->caminhoLog()).contains(senha.toUtf8()));
}

TEST(ContaNuvemCofre, SecretServiceUnderDbusRunSession)
{
    // Keeps the child from starting a session of its own.
    if (!qEnvironmentVariableIsEmpty("TAVUKO_TESTE_COFRE"))
        GTEST_SKIP() << "already inside the session";
    const QString dbus = QStandardPaths::findExecutable("dbus-run-session");
    const QString chaveiro = QStandardPaths::findExecutable("gnome-keyring-daemon");
    if (dbus.isEmpty() || chaveiro.isEmpty())
        GTEST_SKIP() << "dbus-run-session or gnome-keyring-daemon is not installed";

    QTemporaryDir casa;
    QDir(casa.path()).mkpath("run");
    // A runtime folder has to belong to its user with mode 0700, while mkpath leaves the mode to
    // the umask.
    QFile::setPermissions(casa.path() + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("HOME", casa.path());
    ambiente.insert("XDG_RUNTIME_DIR", casa.path() + "/run");
    ambiente.insert("XDG_DATA_HOME", casa.path() + "/share");
    ambiente.insert("XDG_CONFIG_HOME", casa.path() + "/config");
    ambiente.insert("TAVUKO_TESTE_COFRE", "1");
    ambiente.insert("TAVUKO_BASE", casa.path() + "/base");
    ambiente.insert("QT_QPA_PLATFORM", "offscreen");
    // Without the inherited address the child cannot reach the keyring of whoever runs the tests;
    // dbus-run-session sets the address of its private bus.
    ambiente.remove("DBUS_SESSION_BUS_ADDRESS");

    QProcess filho;
    filho.setProcessEnvironment(ambiente);
    filho.setProcessChannelMode(QProcess::MergedChannels);
    // The keyring daemon takes its unlock password on standard input, creates an unlocked
    // login keyring under the private HOME and serves org.freedesktop.secrets.
    const QString script = QStringLiteral(
        "printf %s tavuko-teste | \"$1\" --unlock --components=secrets >/dev/null 2>&1; "
        "exec \"$0\" --gtest_filter=ContaNuvemCofre.FilhoPasswordGoesToTheSecretService");
    // After "sh -c script", the next argument becomes $0, the test program, and the one after it
    // $1, the keyring daemon. The script's exec replaces the shell, so the exit code checked below
    // is the test's own.
    filho.start(dbus, {"--", "sh", "-c", script, QCoreApplication::applicationFilePath(), chaveiro});
    ASSERT_TRUE(filho.waitForStarted(LIMITE_TRAVAMENTO_MS));
    ASSERT_TRUE(filho.waitForFinished(120000));
    const QByteArray saida = filho.readAll();
    // An exit code of 0 is not enough: gtest also returns it when the test was skipped or the
    // filter matched nothing. The output must therefore show one passed test and no skipped one.
    EXPECT_EQ(filho.exitCode(), 0) << saida.constData();
    EXPECT_TRUE(saida.contains("[  PASSED  ] 1 test")) << saida.constData();
    EXPECT_FALSE(saida.contains("SKIPPED ]")) << saida.constData();
}
