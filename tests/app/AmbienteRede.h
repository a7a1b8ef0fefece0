#pragma once
// Fixture of the network tests: a local HTTP server, a private data folder and the
// configuration pointed at both (every maker host on the local server, a fixed
// workstation identifier, the default time-out and origin rule).
#include "CParametros.h"
#include "CServidores.h"
#include "Http.h"
#include "support/TestHttpServer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utime.h>

class AmbienteRede : public ::testing::Test
{
protected:
    TestHttpServer servidor;
    QTemporaryDir pasta;
    CParametros* p = nullptr;
    QString pastaDadosAnterior;
    QString idiomaAnterior;
    QString nomeArquivosAnterior;

    void SetUp() override
    {
        p = CParametros::getInstancia();
        pastaDadosAnterior = p->pastaDados;
        idiomaAnterior = p->idioma;
        nomeArquivosAnterior = p->nomeArquivos;
        p->nomeArquivos = QStringLiteral("Tavuko");
        p->pastaDados = pasta.path() + QStringLiteral("/3d/");
        QDir().mkpath(p->pastaDados);
        for (const char* chave : {"hostDados", "hostWeb", "hostApi"})
            p->gravarValor(QString::fromLatin1(chave), servidor.base(), false);
        p->gravarValor(QStringLiteral("hostParceiro"), QString(), false);
        p->gravarValor(QStringLiteral("dw"), QString(), false);
        p->gravarValor(QStringLiteral("maquinaSerial"), QStringLiteral("MAQ-1"), false);
        definirTempoLimiteHttp(30000);
        CServidores::definirVerificadorOrigem({});
    }

    void TearDown() override
    {
        definirTempoLimiteHttp(30000);
        CServidores::definirVerificadorOrigem({});
        p->pastaDados = pastaDadosAnterior;
        p->idioma = idiomaAnterior;
        p->nomeArquivos = nomeArquivosAnterior;
        for (const char* chave : {"hostDados", "hostWeb", "hostApi", "hostParceiro", "dw", "maquinaSerial"})
            p->valores.remove(QString::fromLatin1(chave));
    }

    // Sets a host setting (empty: offline).
    void definirHost(const char* chave, const QString& valor)
    {
        p->gravarValor(QString::fromLatin1(chave), valor, false);
    }

    // Accepts the local plain-HTTP server as a trusted origin (the rule wants https).
    void confiarNoServidorLocal()
    {
        CServidores::definirVerificadorOrigem([](const QUrl& u) { return u.host() == QLatin1String("127.0.0.1"); });
    }

    static void escrever(const QString& caminho, const QByteArray& conteudo)
    {
        QDir().mkpath(QFileInfo(caminho).absolutePath());
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }

    static QByteArray ler(const QString& caminho)
    {
        QFile f(caminho);
        if (!f.open(QIODevice::ReadOnly))
            return QByteArray();
        return f.readAll();
    }

    // Sets the file's modification time to `dias` days before now.
    static void envelhecer(const QString& caminho, int dias, int horasExtra = 0)
    {
        const QDateTime quando = QDateTime::currentDateTime().addDays(-dias).addSecs(-3600 * horasExtra);
        struct utimbuf t;
        t.actime = t.modtime = static_cast<time_t>(quando.toSecsSinceEpoch());
        ::utime(QFile::encodeName(caminho).constData(), &t);
    }

    // A reply that never comes.
    static TestHttpServer::Resposta silencio()
    {
        TestHttpServer::Resposta r;
        r.silencio = true;
        return r;
    }

    static TestHttpServer::Resposta resposta(const QByteArray& corpo, int status = 200)
    {
        TestHttpServer::Resposta r;
        r.corpo = corpo;
        r.status = status;
        return r;
    }
};
