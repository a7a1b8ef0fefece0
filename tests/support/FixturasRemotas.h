// Replies of the clinic server and of the cloud service in their REST forms, for the local
// test server: attendance lists, an attendance with its pictures, process types, clinics
// and a storage list.
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace FixturasRemotas
{
struct Atendimento
{
    int seq = 0;
    int clinica = 0;
    QString uid;
    QString paciente;
    QString indicacao;
    QString imagem;
    QString tipoUsuario;
};

// An array of attendance records.
inline QByteArray atendimentos(const QList<Atendimento>& lista)
{
    QJsonArray a;
    for (const Atendimento& x : lista) {
        QJsonObject o;
        o.insert("SeqAtend", x.seq);
        o.insert("IdClinica", x.clinica);
        o.insert("Uid", x.uid);
        o.insert("Paciente", x.paciente);
        o.insert("Indicacao", x.indicacao);
        o.insert("Imagem", x.imagem);
        o.insert("TipoUsuario", x.tipoUsuario);
        a.append(o);
    }
    return QJsonDocument(a).toJson();
}

// (Complemento, Link) of one picture or file of an attendance.
using Imagem = QPair<QString, QString>;

// An array with one attendance-with-images record.
inline QByteArray atendimentoComImagens(int seq, const QList<Imagem>& imagens)
{
    QJsonArray lista;
    for (const Imagem& i : imagens) {
        QJsonObject o;
        o.insert("Complemento", i.first);
        o.insert("Link", i.second);
        lista.append(o);
    }
    QJsonObject r;
    r.insert("SeqAtend", seq);
    r.insert("ImagensPaciente", lista);
    return QJsonDocument(QJsonArray{r}).toJson();
}

// An array of (Id, Nome) records: process types or clinics.
inline QByteArray idNomes(const QList<QPair<int, QString>>& lista)
{
    QJsonArray a;
    for (const auto& x : lista)
        a.append(QJsonObject{{"Id", x.first}, {"Nome", x.second}});
    return QJsonDocument(a).toJson();
}

struct Entrada
{
    QString nome;
    double tamanho = 0;   // a JSON number, so sizes beyond 32 bits can be written
    QString link;
};

// A storage list: series "00" holds the entries.
inline QByteArray armazenamento(const QList<Entrada>& entradas)
{
    QJsonArray a;
    for (const Entrada& e : entradas)
        a.append(QJsonObject{{"Name", e.nome}, {"Size", e.tamanho}, {"Link", e.link}});
    return QJsonDocument(QJsonObject{{"00", a}}).toJson();
}

// One workflow step of a case: Processo, Funcionario, Situacao, IdProcesso.
struct Etapa
{
    QString processo;
    QString funcionario;
    QString situacao;
    int id = 0;
};

// A case of the case manager's list.
struct Caso
{
    int id = 0;
    int seq = 0;
    int clinica = 0;
    QString uid;
    QString paciente;
    QString indicacao;
    QString dataAtend;   // as the server writes it, e.g. "2024-03-07T14:05:09.123"
    QString dataNasc;
    QString sexo;
    QString nomeClinica;
    QString exames;
    bool uploadNulo = true;   // "DataUpload": null, else a date
    QList<Etapa> etapas;
};

// An array of case records.
inline QByteArray casos(const QList<Caso>& lista)
{
    QJsonArray a;
    for (const Caso& c : lista) {
        QJsonArray etapas;
        for (const Etapa& e : c.etapas)
            etapas.append(QJsonObject{{"Processo", e.processo}, {"Funcionario", e.funcionario},
                                      {"Situacao", e.situacao}, {"IdProcesso", e.id}});
        QJsonObject o{{"Id", c.id},           {"SeqAtend", c.seq},         {"IdClinica", c.clinica},
                      {"Uid", c.uid},         {"Paciente", c.paciente},    {"Indicacao", c.indicacao},
                      {"DataAtend", c.dataAtend}, {"DataNasc", c.dataNasc}, {"Sexo", c.sexo},
                      {"NomeClinica", c.nomeClinica}, {"TodosExames", c.exames},
                      {"ControleProcessos", etapas}};
        o.insert("DataUpload", c.uploadNulo ? QJsonValue(QJsonValue::Null) : QJsonValue("2024-03-08T10:00:00"));
        a.append(o);
    }
    return QJsonDocument(a).toJson();
}

// The clinic server's page for a component it does not hold.
inline QByteArray paginaAusente()
{
    return "<html><body>Arquivo nao encontrado: /p/getfile.aspx</body></html>";
}
} // namespace FixturasRemotas
