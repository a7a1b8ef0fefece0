// What the remote case manager decides without a widget: the cells of a case, where a case
// lives and how its row is marked, the sync tool's command lines, the context menu's
// entries, the patient check of a DICOM import, and the case manager's request forms.
#include "CasosRemotos.h"
#include "ServicoRemoto.h"
#include "CParametros.h"
#include "support/FixturasRemotas.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace CasosRemotos;
namespace F = FixturasRemotas;

// Parses a two-case reply with lerCasos and derives the shown texts from the result. The first
// case has every field these checks read, while the second is the fixture's default and covers a
// case with no steps and a null upload date.
TEST(CasosRemotos, CelulasDoCasoDaResposta)
{
    F::Caso c;
    c.id = 9;
    c.seq = 123;
    c.clinica = 7;
    c.paciente = "Ana Silva";
    c.dataAtend = "2024-03-07T14:05:09.5";
    c.dataNasc = "1980-12-25T00:00:00";
    c.uploadNulo = false;
    // Open and closed steps alternate out of sequence on purpose: A and D are closed, B and C
    // open. Taking simply the first or the last step would fail one of the checks below.
    c.etapas = {{"A", "Rui Costa", "Fechado", 1},
                {"B", "Eva Lima Souza", "Aberto", 2},
                {"C", "Ivo", "Aberto", 3},
                {"D", "Ada", "Fechado", 4}};
    // Starts as false, so the assertion after the call proves that lerCasos itself reports
    // success.
    bool valido = false;
    const QList<Caso> casos = lerCasos(QString::fromUtf8(F::casos({c, F::Caso{}})), &valido);
    ASSERT_TRUE(valido);
    // Must stop the test on a mismatch, since casos[0] and casos[1] are indexed below.
    ASSERT_EQ(casos.size(), 2);
    const Caso& a = casos[0];
    EXPECT_EQ(a.seqAtend, 123);
    EXPECT_EQ(a.id, 9);
    EXPECT_FALSE(a.uploadNulo);
    EXPECT_TRUE(casos[1].uploadNulo);
    // The first open step, the last closed one, every step in the tool tip; first names only.
    EXPECT_EQ(etapaAtual(a), "B - Eva");
    // D wins although it comes after the open step B: the previous step is the last closed one in
    // the list, not the one just before the current step.
    EXPECT_EQ(etapaAnterior(a), "D - Ada");
    EXPECT_EQ(dicaEtapas(a), "A - Rui\r\nB - Eva\r\nC - Ivo\r\nD - Ada\r\n");
    EXPECT_EQ(etapaAtual(casos[1]), "");
    // Dates: shown in the configured form, kept as "dd/MM/yyyy"; a midnight birth shows no time.
    EXPECT_EQ(textoDataHora(a.dataAtend, "dd/MM/yyyy HH:mm:ss"), "07/03/2024 14:05:09");
    // The half second of "14:05:09.5" is dropped, not rounded up.
    EXPECT_EQ(textoDataHora(a.dataAtend, "MMM/dd/yyyy HH:mm:ss"), "Mar/07/2024 14:05:09");
    EXPECT_EQ(textoDataNasc(a.dataNasc, "dd/MM/yyyy HH:mm:ss"), "25/12/1980");
    EXPECT_EQ(dataRegistro(a.dataAtend), "07/03/2024");
    // Text that cannot be read as a date gives an empty string.
    EXPECT_EQ(dataRegistro("ontem"), "");
    EXPECT_EQ(textoDataHora("", "dd/MM/yyyy HH:mm:ss"), "");
    // A reply that is no array is no data.
    lerCasos("{\"Id\":1}", &valido);
    EXPECT_FALSE(valido);
    lerCasos("", &valido);
    EXPECT_FALSE(valido);
    // A missing "DataUpload" counts as a date.
    EXPECT_FALSE(lerCasos("[{\"SeqAtend\":1}]").first().uploadNulo);
}

TEST(CasosRemotos, PastaMarcaELinhasDeComando)
{
    // The attendance number is padded with zeros to six digits, so 123 becomes "000123".
    EXPECT_EQ(pastaCaso("/d", "7", 123, "02"), "/d/7/000123/02");
    // Of a longer number only the last six digits are kept: 1234567 gives "234567".
    EXPECT_EQ(pastaCaso("/d", "7", 1234567, "00"), "/d/7/234567/00");
    // This local type hides CasosRemotos::Caso for the rest of the test.
    struct Caso
    {
        bool pasta, nulo;
        QString cor, dica;
    };
    // The rows cover all four combinations of a local folder and a null upload date. An empty
    // colour is the expected mark when the case has neither folder nor upload.
    for (const Caso& c : QList<Caso>{{true, true, "yellow", "Volume importado - Pendente de envio!"},
                                     {true, false, "white", "Paciente local e no servidor"},
                                     {false, true, "", "Somente cadastrado!"},
                                     {false, false, "orange", "Disponivel no servidor, baixe o paciente"}}) {
        const Marca m = marcaCaso(c.pasta, c.nulo);
        EXPECT_EQ(m.cor, c.cor);
        EXPECT_EQ(m.dica, c.dica);
    }
    // The number is passed unpadded, unlike in the folder path, and the function itself appends
    // the closing "dfx".
    EXPECT_EQ(argumentosSyncNuvem("/d/7/000123/02", "receber", "7", 123, "U1", "02"),
              (QStringList{"/d/7/000123/02", "receber", "7", "123", "U1", "02", "dfx"}));
    // The context menu's sync entry passes no folder and no mode.
    EXPECT_EQ(argumentosSyncNuvem("/d/7/000123/02", "", "7", 123, "U1", "02"),
              (QStringList{"", "", "7", "123", "U1", "02", "dfx"}));
    EXPECT_EQ(argumentosSyncServidor(45, "upload"), (QStringList{"45", "upload"}));
}

TEST(CasosRemotos, EntradasDoMenuPorModoEFiltros)
{
    using E = EntradaMenu;
    struct Caso
    {
        QString app;
        int processo, situacao;
        QList<E> entradas;
    };
    // The order of the entries counts, because whole lists are compared. With "clinica" and
    // process 2, situation 1 drops Desfazer, 2 drops Concluir and Iniciar, and 3 drops only
    // Iniciar.
    const QList<Caso> casos = {
        {"tavucloud", 2, 1, {}},   // written exactly so: no menu
        {"clinica", 0, 1, {E::Sincronizar}},
        {"clinica", 2, 0, {E::Concluir, E::Desfazer, E::Iniciar, E::Sincronizar, E::Receber, E::Enviar}},
        {"clinica", 2, 1, {E::Concluir, E::Iniciar, E::Sincronizar, E::Receber, E::Enviar}},
        {"clinica", 2, 2, {E::Desfazer, E::Sincronizar, E::Receber, E::Enviar}},
        {"clinica", 2, 3, {E::Concluir, E::Desfazer, E::Sincronizar, E::Receber, E::Enviar}},
        {"clinica", -1, -1, {E::Sincronizar, E::Receber, E::Enviar}},   // empty filters
        {"TavuCloud", 0, 1, {E::Receber, E::Enviar, E::Importar, E::Sincronizar}},
        {"TavuCloud", 3, 2, {E::Importar, E::Desfazer, E::Sincronizar, E::Receber, E::Enviar}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(entradasMenu(c.app, c.processo, c.situacao), c.entradas)
            << c.app.toStdString() << " " << c.processo << " " << c.situacao;
}

TEST(CasosRemotos, MesmoPacientePorNomeOuId)
{
    struct Caso
    {
        QString caso;
        int seq;
        QString dicom, id;
        bool mesmo;
    };
    // Names match whatever their case, accents, word order or trailing "^". Failing that, the
    // Patient ID must equal the attendance number, and neither two empty names nor the number 0
    // ever count as a match.
    const QList<Caso> casos = {
        {"Ana Silva", 12, "SILVA^ANA", "", true},
        {QString::fromUtf8("João Sá"), 12, QString::fromUtf8("SA^JOAO^^^"), "X1", true},
        {"Ana Silva", 12, "SOUZA^JOSE", "12", true},   // the Patient ID is the attendance number
        {"Ana Silva", 12, "SOUZA^JOSE", "13", false},
        {"Ana Silva", 12, "", "", false},
        {"", 12, "", "", false},
        {"Ana Silva", 0, "SOUZA^JOSE", "0", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(mesmoPaciente(c.caso, c.seq, c.dicom, c.id), c.mesmo) << c.dicom.toStdString();
}

TEST(CasosRemotos, PedidosDoGerenteByteAByte)
{
    CParametros* p = CParametros::getInstancia();
    // The cloud addresses below are built from this setting, so it must be written first; the
    // clinic server's address is passed as an argument instead.
    p->gravarValor("hostNuvem", "https://nuvem.exemplo", false);
    using namespace ServicoRemoto;
    const QString b = "http://10.0.0.2:8089";
    // The slash inside the user name must become %2F, or it would split the path into one more
    // segment. The empty last argument still leaves its closing slash.
    EXPECT_EQ(urlListaProcessosAtendimento(b, "dra/ana", "s", 2, 4, -1, ""),
              b + "/api/mobile/AgendamentoAtendimento/ListaProcessosAtendimento/dra%2Fana/s/2/4/-1/");
    EXPECT_EQ(urlProcessosNuvem(-1), "https://nuvem.exemplo/api/v1/Processo/Lista/-1/0");
    EXPECT_EQ(urlAtualizaSituacao(), "https://nuvem.exemplo/api/v1/Processo/PostAtualizaSituacao");
    EXPECT_EQ(urlUpload("U 1", "00", "dfx"), "https://nuvem.exemplo/api/v1/Storage/Upload/U%201/00/dfx");
    // QJsonObject keeps its keys sorted, so the text follows the alphabet and not the argument
    // order: page 3 is passed before clinic 7 but written after it.
    EXPECT_EQ(corpoListaProcessos("a@x", "s", 3, 7, 4, 0, "Jo").toJson(QJsonDocument::Indented),
              QByteArray("{\n    \"clinica\": 7,\n    \"email\": \"a@x\",\n    \"nomePaciente\": \"Jo\",\n"
                         "    \"pagina\": 3,\n    \"processo\": 4,\n    \"senha\": \"s\",\n    \"tipo\": 0\n}\n"));
    // An empty password is still sent as an empty "senha", not left out.
    EXPECT_EQ(corpoAtualizaSituacao("a@x", "", "U1", 4, 1).toJson(QJsonDocument::Indented),
              QByteArray("{\n    \"email\": \"a@x\",\n    \"processo\": 4,\n    \"senha\": \"\",\n    \"situacao\": 1,\n"
                         "    \"uid\": \"U1\"\n}\n"));
}
