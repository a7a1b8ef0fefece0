// tavuko-servico-local: the clinic server and the cloud service on this machine, for trying
// the start window's clinic and cloud tabs and the case manager without the maker's servers.
//
//   tavuko-servico-local [--estudo FOLDER]
//
// It listens on 127.0.0.1 (a free port, printed) with the local test server the tests use,
// answers the REST forms of both services with three sample cases, and prints the settings
// that point the program at it. With --estudo the files of FOLDER (a study's project folder:
// Volume.dvux, Paciente.cef, ...) are what every case downloads. Ctrl+C ends it.
#include "FixturasRemotas.h"
#include "TestHttpServer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTextStream>
#include <QGuiApplication>

#include <cstdio>

namespace {

using namespace FixturasRemotas;

struct Amostra
{
    int seq;
    const char* uid;
    const char* paciente;
    const char* indicacao;
    const char* dataNasc;
};

const Amostra kAmostras[] = {
    {1001, "U1001", "Ana Souza", "Dr. Lima", "1980-03-07T00:00:00"},
    {1002, "U1002", "Bruno Teixeira", "Dra. Costa", "1975-11-21T00:00:00"},
    {1003, "U1003", "Carla Mendes", "Dr. Lima", "1992-06-15T00:00:00"},
};

const int kClinica = 7;

QList<Atendimento> atendimentosFiltrados(const QString& filtro)
{
    QList<Atendimento> lista;
    for (const Amostra& a : kAmostras) {
        const QString nome = QString::fromUtf8(a.paciente);
        if (!filtro.isEmpty() && !nome.contains(filtro, Qt::CaseInsensitive) && QString::number(a.seq) != filtro)
            continue;
        lista << Atendimento{a.seq, kClinica, QString::fromLatin1(a.uid), nome, QString::fromUtf8(a.indicacao),
                             QStringLiteral("ftcam.jpg"), QStringLiteral("C")};
    }
    return lista;
}

QList<Caso> casosFiltrados(const QString& filtro)
{
    QList<Caso> lista;
    int id = 1;
    for (const Amostra& a : kAmostras) {
        const QString nome = QString::fromUtf8(a.paciente);
        if (!filtro.isEmpty() && !nome.contains(filtro, Qt::CaseInsensitive))
            continue;
        Caso c;
        c.id = id++;
        c.seq = a.seq;
        c.clinica = kClinica;
        c.uid = QString::fromLatin1(a.uid);
        c.paciente = nome;
        c.indicacao = QString::fromUtf8(a.indicacao);
        c.dataAtend = QStringLiteral("2026-12-15T09:30:00");
        c.dataNasc = QString::fromLatin1(a.dataNasc);
        c.sexo = c.seq == 1002 ? QStringLiteral("M") : QStringLiteral("F");
        c.nomeClinica = QStringLiteral("Clinica Local");
        c.exames = QStringLiteral("Tomografia");
        c.etapas = {{QStringLiteral("Laudo"), QStringLiteral("Dr. Lima"), QStringLiteral("Pendente"), 1},
                    {QStringLiteral("Planejamento"), QStringLiteral("Dra. Costa"), QStringLiteral("Pendente"), 2}};
        lista << c;
    }
    return lista;
}

// The picture each case shows in the lists.
QByteArray miniatura(int seq)
{
    QImage imagem(160, 120, QImage::Format_RGB32);
    imagem.fill(QColor(40, 60, 90));
    QPainter pintor(&imagem);
    pintor.setPen(Qt::white);
    pintor.drawText(imagem.rect(), Qt::AlignCenter, QString::number(seq));
    pintor.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "JPG");
    return bytes;
}

// The last path component after `marca` ("/ListaPorNome/0/1002" -> "1002").
QString ultimo(const QString& caminho) { return caminho.section(QLatin1Char('/'), -1); }

TestHttpServer::Resposta json(const QByteArray& corpo)
{
    TestHttpServer::Resposta r;
    r.corpo = corpo;
    r.tipo = "application/json; charset=utf-8";
    return r;
}

TestHttpServer::Resposta arquivo(const QString& caminho)
{
    TestHttpServer::Resposta r;
    QFile f(caminho);
    if (!QFileInfo(caminho).isFile() || !f.open(QIODevice::ReadOnly)) {
        r.status = 200;   // as the clinic server does: a page that says the file is missing
        r.corpo = paginaAusente();
        r.tipo = "text/html";
        return r;
    }
    r.corpo = f.readAll();
    r.tipo = "application/octet-stream";
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    // The sample pictures are drawn without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString estudo;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--estudo") && i + 1 < args.size()) {
            estudo = QDir(args.at(++i)).absolutePath();
        } else {
            std::fprintf(stderr, "usage: tavuko-servico-local [--estudo FOLDER]\n");
            return 2;
        }
    }
    if (!estudo.isEmpty() && !QFileInfo(estudo).isDir()) {
        std::fprintf(stderr, "%s: not a folder\n", qPrintable(estudo));
        return 2;
    }
    const QStringList arquivosEstudo =
        estudo.isEmpty() ? QStringList() : QDir(estudo).entryList(QDir::Files, QDir::Name);

    TestHttpServer servidor;
    const QString base = servidor.base();
    TestHttpServer* s = &servidor;
    servidor.tratador([=](const TestHttpServer::Pedido& p) -> TestHttpServer::Resposta {
        s->limparPedidos();   // a long session keeps no history
        const QString c = p.caminho;
        std::fprintf(stdout, "%s %s\n", p.metodo.constData(), p.alvo.constData());
        std::fflush(stdout);
        // -- clinic server --
        if (c.startsWith(QLatin1String("/cli/p/so.ashx")))
            return json(base.toUtf8());   // every app name is this server
        if (c.contains(QLatin1String("/AgendamentoAtendimento/ListaPorLoginIndicacao2/"))
            || c.contains(QLatin1String("/AgendamentoAtendimento/ListaPorLoginProcesso/"))) {
            QString filtro = ultimo(c);
            if (c.contains(QLatin1String("ListaPorLoginProcesso")))
                filtro.remove(QStringLiteral("1901-01-01"));
            return json(atendimentos(atendimentosFiltrados(filtro)));
        }
        if (c.contains(QLatin1String("/AgendamentoAtendimento/ListaPorNome/")))
            return json(atendimentos(atendimentosFiltrados(ultimo(c))));
        if (c.contains(QLatin1String("/AgendamentoAtendimento/ListaProcessosAtendimento/")))
            return json(casos(casosFiltrados(ultimo(c))));
        if (c.contains(QLatin1String("/AgendamentoAtendimento/BaixaPorLogin/")))
            return json("\"OK\"");
        if (c == QLatin1String("/api/mobile/Processos/listaprocessos/0"))
            return json(idNomes({{1, QStringLiteral("Laudo")}, {2, QStringLiteral("Planejamento")}}));
        if (c.startsWith(QLatin1String("/api/mobile/imagens/"))) {
            QList<Imagem> imagens{{QStringLiteral("ftcam.jpg"), QStringLiteral("ftcam.jpg")}};
            for (const QString& a : arquivosEstudo)
                imagens << Imagem{a, a};
            return json(atendimentoComImagens(c.section(QLatin1Char('/'), 4, 4).toInt(), imagens));
        }
        if (c.endsWith(QLatin1String("/p/getfile.aspx"))) {
            const QString componente = p.consulta.queryItemValue(QStringLiteral("cmp"), QUrl::FullyDecoded);
            if (componente.endsWith(QLatin1String("ftcam.jpg"))) {
                TestHttpServer::Resposta r;
                r.corpo = miniatura(p.consulta.queryItemValue(QStringLiteral("atd")).toInt());
                r.tipo = "image/jpeg";
                return r;
            }
            const QString nome = QFileInfo(componente).fileName();
            return arquivo(arquivosEstudo.contains(nome) ? estudo + QLatin1Char('/') + nome : QString());
        }
        // -- cloud service (its base is this server's "/nuvem") --
        if (c == QLatin1String("/nuvem/api/v1/Clinica/PostListaAcesso"))
            return json(idNomes({{kClinica, QStringLiteral("Clinica Local")}}));
        if (c == QLatin1String("/nuvem/api/v1/Atendimento/PostListaProcesso")) {
            const QJsonObject corpo = QJsonDocument::fromJson(p.corpo).object();
            return json(casos(casosFiltrados(corpo.value(QStringLiteral("nomePaciente")).toString())));
        }
        if (c.startsWith(QLatin1String("/nuvem/api/v1/Processo/Lista/")))
            return json(idNomes({{1, QStringLiteral("Laudo")}, {2, QStringLiteral("Planejamento")}}));
        if (c == QLatin1String("/nuvem/api/v1/Processo/PostAtualizaSituacao"))
            return json("true");
        if (c.startsWith(QLatin1String("/nuvem/api/v1/Storage/Lista/"))) {
            QList<Entrada> entradas;
            for (const QString& a : arquivosEstudo)
                entradas << Entrada{a, double(QFileInfo(estudo + QLatin1Char('/') + a).size()),
                                    base + QStringLiteral("/arquivos/") + a};
            return json(armazenamento(entradas));
        }
        if (c.startsWith(QLatin1String("/nuvem/api/v1/Storage/Upload/")))
            return json("true");
        if (c.startsWith(QLatin1String("/arquivos/"))) {
            const QString nome = ultimo(c);
            return arquivo(arquivosEstudo.contains(nome) ? estudo + QLatin1Char('/') + nome : QString());
        }
        TestHttpServer::Resposta r;
        r.status = 404;
        r.corpo = "not here";
        return r;
    });

    QTextStream saida(stdout);
    saida << "Clinic server and cloud service on " << base << "\n"
          << "Sample cases: 1001 Ana Souza, 1002 Bruno Teixeira, 1003 Carla Mendes"
          << (estudo.isEmpty() ? QString() : QStringLiteral(" (files from %1)").arg(estudo)) << "\n\n"
          << "Point the program at it: in \"Tavuko.ini\" of the base folder ($TAVUKO_BASE), group [Config]:\n"
          << "  hostDados=" << base << "\n"
          << "  hostNuvem=" << base << "/nuvem\n"
          << "  hostArmazenamento=" << base << "\n"
          << "Start window, clinic: app name " << base << " (any user and password).\n"
          << "Start window, cloud:  app name tavucloud (any e-mail and password).\n"
          << "Ctrl+C ends the service.\n";
    saida.flush();
    return app.exec();
}
