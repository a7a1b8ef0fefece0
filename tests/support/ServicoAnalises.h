// The maker's data service for the analysis definitions, on the local test server: the
// data-file list of the program ("getdados.aspx") names every file of the default analysis
// set and "getfile.aspx" serves each, as the download expects them. The files are the ones
// the program seeds at first set-up, written into a folder of the test.
#pragma once

#include "AnalisesPadrao.h"
#include "support/TestHttpServer.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QUrl>
#include <QUrlQuery>

#include <memory>

class ServicoAnalises
{
public:
    // Writes the set under `pasta` and answers for it on the server; false when the set
    // could not be written.
    bool servir(TestHttpServer& servidor, const QString& pasta)
    {
        QStringList arquivos;
        if (!AnalisesPadrao::gravar(pasta, &arquivos))
            return false;
        QList<TestHttpServer::EntradaLista> entradas;
        for (const QString& relativo : arquivos) {
            QFile f(pasta + QLatin1Char('/') + relativo);
            if (!f.open(QIODevice::ReadOnly))
                return false;
            const QByteArray conteudo = f.readAll();
            TestHttpServer::EntradaLista e;
            e.name = QLatin1Char('/') + relativo;
            e.size = conteudo.size();
            e.date = QStringLiteral("01/12/2026 10:00");
            entradas << e;
            QMutexLocker trava(&estado->mutex);
            estado->arquivos.insert(e.name, conteudo);
        }
        nomes = arquivos;
        servidor.responder(QStringLiteral("/cli/p/getdados.aspx"), TestHttpServer::listaArquivos(entradas));
        std::shared_ptr<Estado> e = estado;
        servidor.tratador([e](const TestHttpServer::Pedido& pedido) {
            TestHttpServer::Resposta r;
            r.status = 0;
            if (pedido.caminho != QLatin1String("/install/getfile.aspx"))
                return r;
            const QString f = pedido.consulta.queryItemValue(QStringLiteral("f"), QUrl::FullyDecoded);
            QMutexLocker trava(&e->mutex);
            r.status = e->arquivos.contains(f) ? 200 : 404;
            r.corpo = e->arquivos.value(f);
            r.tipo = "application/octet-stream";
            return r;
        });
        return true;
    }

    QStringList nomes;   // the files served, relative to the data folder

private:
    struct Estado
    {
        QMutex mutex;
        QMap<QString, QByteArray> arquivos;   // "/Pontos/101.pto" -> bytes
    };
    std::shared_ptr<Estado> estado = std::make_shared<Estado>();
};
