// The answers of the local clinic server and cloud service (`tavuko-servico-local`) to the
// REST forms of both services, with three sample cases whose study is the files of one
// folder (a study's project folder: Volume.dvux, Paciente.cef, Paciente.plan, ...). The
// command and the tests that run the start window against it share these routes.
//
// Clinic server (base B):
//   - attendance lists and the case manager's pages: the sample cases;
//   - attendance by number ("ListaPorNome/0/N"): the attendance with its pictures, each with
//     its full link "B/p/getfile.aspx?err=S&atd=N&cmp=<component>";
//   - the study file list ("imagens/N/vux/..."): plain text, one component a line, each
//     study file under the attendance's prefix "@N_" ("@1001_Volume.dvux", ...);
//   - file fetch ("p/getfile.aspx"): the file named by the component, with or without the
//     prefix, and the companions asked for by their suffixes (".cef", ".plan", "pos.dat",
//     ".dvux"); the missing-file page for anything else.
// Cloud service (base B/nuvem, storage S = B/blob): clinics, cases, processes, and the
//   storage list of a case with links S/<clinic>/<six-digit number>/<Uid>/dcm/00/<file>.
#pragma once

#include "FixturasRemotas.h"
#include "TestHttpServer.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QUrl>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ServicoLocalRotas
{
using namespace FixturasRemotas;

struct Amostra
{
    int seq;
    const char* uid;
    const char* paciente;
    const char* indicacao;
    const char* dataNasc;
};

inline const Amostra kAmostras[] = {
    {1001, "U1001", "Ana Souza", "Dr. Lima", "1980-03-07T00:00:00"},
    {1002, "U1002", "Bruno Teixeira", "Dra. Costa", "1975-11-21T00:00:00"},
    {1003, "U1003", "Carla Mendes", "Dr. Lima", "1992-06-15T00:00:00"},
};

constexpr int kClinica = 7;

inline QList<Atendimento> atendimentosFiltrados(const QString& filtro)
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

inline QList<Caso> casosFiltrados(const QString& filtro)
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

inline const Amostra* amostraPorUid(const QString& uid)
{
    for (const Amostra& a : kAmostras)
        if (uid == QLatin1String(a.uid))
            return &a;
    return nullptr;
}

// The picture each case shows in the lists.
inline QByteArray miniatura(int seq)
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

// The last path component ("/ListaPorNome/0/1002" -> "1002").
inline QString ultimo(const QString& caminho) { return caminho.section(QLatin1Char('/'), -1); }

inline TestHttpServer::Resposta json(const QByteArray& corpo)
{
    TestHttpServer::Resposta r;
    r.corpo = corpo;
    r.tipo = "application/json; charset=utf-8";
    return r;
}

// The study folder to serve: FOLDER itself when it holds a volume, else the project folder
// beside it ("<FOLDER>_imagens", where the program keeps the volume of a DICOM folder it
// packed), else FOLDER.
inline QString pastaDoEstudo(const QString& pasta)
{
    const auto temVolume = [](const QString& p) {
        for (const QString& n : QDir(p).entryList(QDir::Files))
            if (n.compare(QLatin1String("Volume.dvux"), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    if (pasta.isEmpty() || temVolume(pasta))
        return pasta;
    const QString projeto = QDir::cleanPath(pasta) + QStringLiteral("_imagens");
    return temVolume(projeto) ? projeto : pasta;
}

// The study files the service offers: the regular files of the folder itself (a link is
// no file of the study, whatever it points at).
inline QStringList arquivosDoEstudo(const QString& estudo)
{
    return estudo.isEmpty() ? QStringList() : QDir(estudo).entryList(QDir::Files | QDir::NoSymLinks, QDir::Name);
}

// True when `caminho` may be served from the folder `raiz`: a regular file, not a link,
// whose canonical path lies directly in the folder's canonical path.
inline bool servivel(const QString& raiz, const QString& caminho)
{
    const QFileInfo f(caminho);
    if (raiz.isEmpty() || caminho.isEmpty() || f.isSymLink() || !f.isFile())
        return false;
    const QString pasta = QFileInfo(raiz).canonicalFilePath();
    const QString real = f.canonicalFilePath();
    return !pasta.isEmpty() && !real.isEmpty() && QFileInfo(real).path() == pasta;
}

// Opens a regular file for reading without following a link in its last component (one
// put there after `servivel` looked is refused too).
inline bool abrirRegular(const QString& caminho, QFile& f)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
#else
    f.setFileName(caminho);
    return f.open(QIODevice::ReadOnly);
#endif
}

// The line the service prints for a request: its method and target with the password of a
// clinic login (the segment after the user in the login routes, or a query value named like
// a password) masked, and every byte that is not printable ASCII written as \xNN, so that
// nothing a client sends reaches the operator's terminal as a control sequence.
inline QByteArray linhaRegistro(const TestHttpServer::Pedido& p)
{
    static const char* const rotasLogin[] = {"ListaPorLoginIndicacao2", "ListaPorLoginProcesso", "BaixaPorLogin",
                                             "ListaProcessosAtendimento"};
    const int interrogacao = p.alvo.indexOf('?');
    QList<QByteArray> segmentos = (interrogacao < 0 ? p.alvo : p.alvo.left(interrogacao)).split('/');
    for (int i = 0; i + 2 < segmentos.size(); ++i)
        for (const char* rota : rotasLogin)
            if (segmentos[i] == rota) {
                segmentos[i + 2] = "***";   // user at i + 1, password at i + 2
                break;
            }
    QByteArray alvo = segmentos.join('/');
    if (interrogacao >= 0) {
        QList<QByteArray> itens = p.alvo.mid(interrogacao + 1).split('&');
        for (QByteArray& item : itens) {
            const QByteArray chave = item.left(item.indexOf('=')).toLower();
            if (item.contains('=') && (chave.contains("senha") || chave.contains("pass") || chave.contains("pwd")
                                       || chave.contains("token")))
                item = item.left(item.indexOf('=') + 1) + "***";
        }
        alvo += '?' + itens.join('&');
    }
    QByteArray linha;
    for (const char c : p.metodo + ' ' + alvo) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7f && b != '\\')
            linha += c;
        else
            linha += "\\x" + QByteArray::number(b, 16).rightJustified(2, '0');
    }
    return linha;
}

// The answers for `base` (this server's address), serving the files of `estudo` (may be
// empty: the cases then have pictures but no study).
inline TestHttpServer::Tratador rotas(const QString& base, const QString& estudo, bool registrar = false)
{
    const QStringList arquivos = arquivosDoEstudo(estudo);
    // A file of the study by its name, in any letter case (the program asks for
    // "Volume.dvux" and the server's list may say "volume.dvux").
    const auto arquivoEstudo = [estudo, arquivos](const QString& nome) -> QString {
        for (const QString& a : arquivos)
            if (a.compare(nome, Qt::CaseInsensitive) == 0)
                return estudo + QLatin1Char('/') + a;
        return QString();
    };
    const auto arquivo = [estudo](const QString& caminho) {
        TestHttpServer::Resposta r;
        QFile f;
        if (!servivel(estudo, caminho) || !abrirRegular(caminho, f)) {
            r.status = 200;   // as the clinic server does: a page that says the file is missing
            r.corpo = paginaAusente();
            r.tipo = "text/html";
            return r;
        }
        r.corpo = f.readAll();
        r.tipo = "application/octet-stream";
        return r;
    };
    const QString enderecoArmazenamento = base + QStringLiteral("/blob");
    return [=](const TestHttpServer::Pedido& p) -> TestHttpServer::Resposta {
        const QString c = p.caminho;
        if (registrar) {
            std::fprintf(stdout, "%s\n", linhaRegistro(p).constData());
            std::fflush(stdout);
        }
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
        if (c.contains(QLatin1String("/AgendamentoAtendimento/ListaPorNome/"))) {
            // The attendance with its pictures, each with its full link.
            const int seq = ultimo(c).toInt();
            if (atendimentosFiltrados(QString::number(seq)).isEmpty())
                return json("[]");
            const QString link = QStringLiteral("%1/p/getfile.aspx?err=S&atd=%2&cmp=ftcam.jpg").arg(base).arg(seq);
            return json(atendimentoComImagens(seq, {{QStringLiteral("ftcam.jpg"), link}}));
        }
        if (c.contains(QLatin1String("/AgendamentoAtendimento/ListaProcessosAtendimento/")))
            return json(casos(casosFiltrados(ultimo(c))));
        if (c.contains(QLatin1String("/AgendamentoAtendimento/BaixaPorLogin/")))
            return json("\"OK\"");
        if (c == QLatin1String("/api/mobile/Processos/listaprocessos/0"))
            return json(idNomes({{1, QStringLiteral("Laudo")}, {2, QStringLiteral("Planejamento")}}));
        if (c.startsWith(QLatin1String("/api/mobile/imagens/"))) {
            // The study's components, one a line, under the attendance's prefix.
            const QString prefixo = QStringLiteral("@%1_").arg(c.section(QLatin1Char('/'), 4, 4).toInt());
            QByteArray lista;
            for (const QString& a : arquivos)
                lista += (prefixo + a).toUtf8() + "\r\n";
            TestHttpServer::Resposta r;
            r.corpo = lista;
            return r;
        }
        if (c.endsWith(QLatin1String("/p/getfile.aspx"))) {
            QString componente = p.consulta.queryItemValue(QStringLiteral("cmp"), QUrl::FullyDecoded);
            if (componente.endsWith(QLatin1String("ftcam.jpg"))) {
                TestHttpServer::Resposta r;
                r.corpo = miniatura(p.consulta.queryItemValue(QStringLiteral("atd")).toInt());
                r.tipo = "image/jpeg";
                return r;
            }
            if (componente.startsWith(QLatin1Char('@')))
                componente = componente.section(QLatin1Char('_'), 1);
            // The companions asked for by their suffixes.
            static const QPair<const char*, const char*> sufixos[] = {
                {".dvux", "Volume.dvux"}, {".cef", "Paciente.cef"}, {".plan", "Paciente.plan"}, {"pos.dat", "Posicao.dat"}};
            for (const auto& s : sufixos)
                if (componente == QLatin1String(s.first))
                    componente = QLatin1String(s.second);
            return arquivo(componente.contains(QLatin1Char('/')) ? QString() : arquivoEstudo(componente));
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
            // Links of the storage: S/<clinic>/<six-digit number>/<Uid>/dcm/00/<file>.
            const Amostra* a = amostraPorUid(ultimo(c));
            QList<Entrada> entradas;
            for (const QString& n : a ? arquivos : QStringList()) {
                // A volume's side file (".dvux.def") would be offered as a volume of its own.
                if (n.endsWith(QLatin1String(".def"), Qt::CaseInsensitive))
                    continue;
                const QString link = QStringLiteral("%1/%2/%3/%4/dcm/00/%5")
                                         .arg(enderecoArmazenamento)
                                         .arg(kClinica)
                                         .arg(a->seq, 6, 10, QLatin1Char('0'))
                                         .arg(QLatin1String(a->uid), QString::fromLatin1(QUrl::toPercentEncoding(n)));
                entradas << Entrada{n, double(QFileInfo(estudo + QLatin1Char('/') + n).size()), link};
            }
            return json(armazenamento(entradas));
        }
        if (c.startsWith(QLatin1String("/nuvem/api/v1/Storage/Upload/")))
            return json("true");
        if (c.startsWith(QLatin1String("/blob/"))) {
            TestHttpServer::Resposta r = arquivo(arquivoEstudo(ultimo(c)));
            if (r.corpo == paginaAusente()) {
                r.status = 404;
                r.corpo = "not here";
            }
            return r;
        }
        TestHttpServer::Resposta r;
        r.status = 404;
        r.corpo = "not here";
        return r;
    };
}
} // namespace ServicoLocalRotas
