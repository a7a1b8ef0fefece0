// Guided routines, the report program exchange, the report branches of the plan tree and
// the report-group evaluation pictures and viewer phases, driven through the real main
// window on an opened study, with the report program's stand-in recording what it gets.
#include "CaminhosTeste.h"
#include "EstudoNaJanela.h"
#include "support/LimiteTamanhoArquivo.h"
#include "support/LimiteTravamento.h"

#include "CBuildPST.h"
#include "CControleExame.h"
#include "CDesenho2d.h"
#include "CPerfilExibicao.h"
#include "views/CConjuntoCortes.h"
#include "CFases.h"
#include "CImpressao.h"
#include "CProjeto.h"
#include "CRelatorios.h"
#include "CRelatoriosPST.h"
#include "RegistroJanelas.h"
#include "Rotinas.h"
#include "Ui_VUXQuilm.h"
#include "support/CapturaJanela.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

// The first "Gerar STL" routine file as the Part lays it out (indented JSON, keys in the
// toolkit's order); @CAMINHO@ stands for the file's own path.
const char* const rotinaGerarStl = R"({
    "nome": "@CAMINHO@",
    "passos": [
        {
            "acao": "setThreshold",
            "botao": "Inicial",
            "condicao": "",
            "controle": "slider,-1000,3000,400",
            "label": "Threshold Ini."
        },
        {
            "acao": "setThreshold",
            "botao": "Final",
            "condicao": "",
            "controle": "slider,-1000,3000,400",
            "label": "Threshold Final"
        },
        {
            "acao": "setCompactaSTL",
            "botao": "Final",
            "condicao": "",
            "controle": "slider,0,6,4",
            "label": "Compactar"
        },
        {
            "acao": "setThreshold",
            "botao": "Suavizar",
            "condicao": "",
            "controle": "slider,0,40,0",
            "label": "Suavizar"
        },
        {
            "acao": "setThreshold",
            "botao": "Feat Angle",
            "condicao": "",
            "controle": "slider,0,180,60",
            "label": "Feat Angle"
        },
        {
            "acao": "btnAtualizarSTL",
            "botao": "Atualizar",
            "condicao": "",
            "controle": "",
            "label": "Atualizar STL"
        },
        {
            "acao": "btnGerarSTL",
            "botao": "Gerar",
            "condicao": "",
            "controle": "",
            "label": "Gerar STL"
        },
        {
            "acao": "mnuOcultarFotos",
            "botao": "Ocultar",
            "condicao": "",
            "controle": "",
            "label": "Fotos"
        },
        {
            "acao": "chkInverterX",
            "botao": "Inverter X",
            "condicao": "",
            "controle": "checkbox",
            "label": "Salvar Invertido em X"
        },
        {
            "acao": "chkInverterY",
            "botao": "Inverter Y",
            "condicao": "",
            "controle": "checkbox",
            "label": "Salvar Invertido em Y"
        },
        {
            "acao": "chkInverterZ",
            "botao": "Inverter Z",
            "condicao": "",
            "controle": "checkbox",
            "label": "Salvar Invertido em Z"
        }
    ],
    "versao": 5
}
)";

QByteArray lerArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

void gravar(const QString& caminho, const QByteArray& conteudo)
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

// A report page whose drawings are pictures with these types and texts.
QByteArray pagina(const QList<QPair<int, QString>>& desenhos)
{
    QByteArray xml = "<?xml version=\"1.0\"?>\n<Impressao><Nome>p</Nome><Largura>800</Largura><Altura>600</Altura>"
                     "<Desenhos>";
    for (const auto& d : desenhos)
        xml += "<Desenho><Tipo>" + QByteArray::number(d.first) + "</Tipo><Texto>" + d.second.toUtf8()
               + "</Texto></Desenho>";
    return xml + "</Desenhos></Impressao>\n";
}

} // namespace

class RelatoriosRotinas : public EstudoNaJanela
{
protected:
    QString registro;
    QString pastaDados;

    void SetUp() override
    {
        EstudoNaJanela::SetUp();
        pastaDados = p->pastaDados;
        registro = t.path() + "/tavureport.registro";
        qputenv("TAVUREPORT_REGISTRO", QFile::encodeName(registro));
        qputenv("TAVUREPORT_PEDIDO", QFile::encodeName(p->pastaBase + "/tavureport.json"));
        qunsetenv("TAVUREPORT_CODIGO");
        VUXQuilm::programaRelatorio() = QStringLiteral(TAVUKO_TAVUREPORT_STANDIN);
        QDir(pastaDados + "rotinas").removeRecursively();
        QDir(pastaDados + "Impressao").removeRecursively();
    }
    void TearDown() override
    {
        for (QDialog* d : paineisRotina())
            d->close();
        QDir(pastaDados + "Impressao").removeRecursively();
        VUXQuilm::programaRelatorio().clear();
        EstudoNaJanela::TearDown();
    }
    CControleExame* estudo()
    {
        CControleExame* c = abrirSerie("Estudo");
        if (c && c->projeto) {
            c->projeto->setPaciente("Ana");
            c->projeto->dataAtend = "01/02/2021";
        }
        return c;
    }
    // The runs the stand-in recorded, each its arguments.
    QList<QStringList> execucoes() const
    {
        QList<QStringList> lista;
        for (const QByteArray& linha : lerArquivo(registro).split('\n'))
            if (!linha.isEmpty() && linha != "<ausente>")
                lista << QString::fromUtf8(linha).split('\t');
        return lista;
    }
    bool esperarExecucoes(int n) const
    {
        return QTest::qWaitFor([&] { return execucoes().size() >= n; }, 10000);
    }
    // The report programs the window has started and not yet seen end: each run is a
    // process of the window's own, made in the command's slot.
    QList<QProcess*> processos() const { return janela->findChildren<QProcess*>(); }
    // Sends `nome` and tells whether it started the report program: a process the window
    // did not have before. The start is made in the slot itself, so nothing later can
    // start it.
    bool enviarIniciou(const char* nome)
    {
        const QList<QProcess*> antes = processos();
        enviar(nome);
        for (QProcess* processo : processos())
            if (!antes.contains(processo))
                return true;
        return false;
    }
    // Sends the slot as the named menu entry or button does.
    void enviar(const char* nome)
    {
        QAction a(janela);
        a.setObjectName(QString::fromLatin1(nome));
        QObject::connect(&a, SIGNAL(triggered()), janela, SLOT(chamaTavuReport()));
        a.trigger();
    }
    QTreeWidgetItem* linha(const QString& texto) const
    {
        const auto achadas = janela->ui->tvwTemplates->findItems(texto, Qt::MatchExactly | Qt::MatchRecursive);
        return achadas.isEmpty() ? nullptr : achadas.last();
    }
    void recarregarArvore()
    {
        janela->carregarFases();
    }
    // The routine panels the main window has open.
    static QList<QDialog*> paineisRotina()
    {
        QList<QDialog*> lista;
        for (QDialog* d : janela->findChildren<QDialog*>(QStringLiteral("rotina")))
            if (d->isVisible())
                lista << d;
        return lista;
    }
};

// ---- guided routines ----


// A report group's row as the tree shows it in the interface's language.
static QString textoGrupo(const QString& nome)
{
    return textoIdioma(QStringLiteral("Grupo: "), QStringLiteral("Group: ")) + nome;
}

TEST_F(RelatoriosRotinas, GerarStlEscreveOArquivoPadraoEMostraOsOnzePassos)
{
    ASSERT_TRUE(estudo());
    const QString arquivo = pastaDados + "rotinas/Gerar STL.rot";
    // The routine comes from the menu "Rotinas", as the user chooses it.
    QAction* acao = nullptr;
    for (QAction* a : janela->ui->menuRotinas->actions())
        if (a->data().toString() == "Gerar STL")
            acao = a;
    ASSERT_TRUE(acao);
    acao->trigger();

    EXPECT_EQ(lerArquivo(arquivo), QByteArray(rotinaGerarStl).replace("@CAMINHO@", arquivo.toUtf8()));
    ASSERT_EQ(paineisRotina().size(), 1);
    QDialog* painel = paineisRotina().first();
    EXPECT_EQ(painel->windowTitle(), arquivo);
    const auto sliders = painel->findChildren<QSlider*>();
    ASSERT_EQ(sliders.size(), 5);
    EXPECT_EQ(sliders.at(2)->objectName(), "setCompactaSTL");
    EXPECT_EQ(sliders.at(2)->minimum(), 0);
    EXPECT_EQ(sliders.at(2)->maximum(), 6);
    EXPECT_EQ(sliders.at(2)->value(), 4);
    // The value label follows the slider.
    QLabel* rotuloValor = nullptr;
    for (QLabel* l : painel->findChildren<QLabel*>())
        if (l->buddy() == sliders.at(2))
            rotuloValor = l;
    ASSERT_TRUE(rotuloValor);
    EXPECT_EQ(rotuloValor->text(), " 4");
    sliders.at(2)->setValue(2);
    EXPECT_EQ(rotuloValor->text(), " 2");
    QStringList caixas;
    for (QCheckBox* c : painel->findChildren<QCheckBox*>())
        caixas << c->objectName();
    EXPECT_EQ(caixas, QStringList({"chkInverterX", "chkInverterY", "chkInverterZ"}));
    QStringList botoes;
    for (QPushButton* b : painel->findChildren<QPushButton*>())
        botoes << b->objectName() + "=" + b->text();
    const auto frase = [&](const char* texto) { return p->traduzirFrase(QString::fromLatin1(texto)); };
    EXPECT_EQ(botoes, QStringList({"btnAtualizarSTL=" + frase("Atualizar"), "btnGerarSTL=" + frase("Gerar"),
                                   "mnuOcultarFotos=" + frase("Ocultar"), "=Close"}));
    // With TAVUKO_FOTOS, a picture of the panel as the user sees it.
    if (const QString fotos = qEnvironmentVariable("TAVUKO_FOTOS"); !fotos.isEmpty())
        painel->grab().save(fotos + "/rotina-gerar-stl.png");

    // A file of the built-in version or above is the user's and stays; an older one is
    // replaced.
    painel->close();
    QByteArray proprio = lerArquivo(arquivo);
    proprio.replace("\"Compactar\"", "\"Compactar (meu)\"");
    gravar(arquivo, proprio);
    janela->selecionaRotina(QStringLiteral("Gerar STL"));
    EXPECT_EQ(lerArquivo(arquivo), proprio);
    for (QDialog* d : paineisRotina())
        d->close();
    gravar(arquivo, QByteArray(proprio).replace("\"versao\": 5", "\"versao\": 4"));
    janela->selecionaRotina(QStringLiteral("Gerar STL"));
    EXPECT_EQ(lerArquivo(arquivo), QByteArray(rotinaGerarStl).replace("@CAMINHO@", arquivo.toUtf8()));
    // A damaged file gives way to the built-in one but is kept.
    for (QDialog* d : paineisRotina())
        d->close();
    gravar(arquivo, "{\"versao\": 9, \"passos\": [");
    janela->selecionaRotina(QStringLiteral("Gerar STL"));
    EXPECT_EQ(lerArquivo(arquivo), QByteArray(rotinaGerarStl).replace("@CAMINHO@", arquivo.toUtf8()));
    const QStringList guardados =
        QDir(QFileInfo(arquivo).absolutePath()).entryList({QFileInfo(arquivo).fileName() + ".damaged-*"}, QDir::Files);
    ASSERT_EQ(guardados.size(), 1);
    EXPECT_EQ(lerArquivo(QFileInfo(arquivo).absolutePath() + "/" + guardados.first()), "{\"versao\": 9, \"passos\": [");
    EXPECT_TRUE(perguntador->textos().join(" | ").contains(guardados.first()))
        << perguntador->textos().join(" | ").toStdString();
}

TEST_F(RelatoriosRotinas, RotinaMalFormadaERecusadaComMensagemSemPainel)
{
    ASSERT_TRUE(estudo());
    const struct
    {
        const char* caso;
        QByteArray conteudo;
    } casos[] = {
        {"slider de tres partes", R"({"nome":"T","versao":1,"passos":[{"controle":"slider,0,8","acao":"n"}]})"},
        {"slider sem numeros", R"({"nome":"T","passos":[{"controle":"slider,a,b,c","acao":"n"}]})"},
        {"minimo acima do maximo", R"({"passos":[{"controle":"slider,9,1,5","acao":"n"}]})"},
        {"nao e JSON", "{\"nome\": \"T\", \"passos\": ["},
        {"passos nao e lista", R"({"nome":"T","passos":{"a":1}})"},
        {"passo nao e objeto", R"({"nome":"T","passos":["slider"]})"},
        {"texto de tipo errado", R"({"nome":"T","passos":[{"acao":7}]})"},
        {"vazio", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        gravar(pastaDados + "rotinas/Teste.rot", c.conteudo);
        perguntador->perguntas.clear();
        janela->selecionaRotina(QStringLiteral("Teste"));
        EXPECT_TRUE(paineisRotina().isEmpty());
        EXPECT_TRUE(disse("The routine \"Teste\" cannot be used")) << textos().join("|").toStdString();
    }
    // A well-formed file of its own runs, with its slider and its combo.
    gravar(pastaDados + "rotinas/Teste.rot",
           R"({"nome":"Meu","passos":[{"controle":"slider,0,8,0","acao":"nivel1","label":"N"},)"
           R"({"controle":"combo,Selec,0,1,2,3,4,5","acao":"cmb"},{"controle":"label","acao":"x"},)"
           R"({"condicao":"nao tem segundo volume","acao":"btnSo","botao":"So"}]})");
    perguntador->perguntas.clear();
    janela->selecionaRotina(QStringLiteral("Teste"));
    ASSERT_EQ(paineisRotina().size(), 1);
    QDialog* painel = paineisRotina().first();
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_EQ(painel->windowTitle(), "Meu");
    ASSERT_EQ(painel->findChildren<QComboBox*>().size(), 1);
    QStringList itens;
    for (int i = 0; i < painel->findChildren<QComboBox*>().first()->count(); ++i)
        itens << painel->findChildren<QComboBox*>().first()->itemText(i);
    EXPECT_EQ(itens, QStringList({"Selec", "0", "1", "2", "3", "4", "5"}));
    // The study has no second volume: the conditional button is there.
    EXPECT_TRUE(painel->findChild<QPushButton*>("btnSo"));
    EXPECT_FALSE(painel->findChild<QWidget*>("x"));
}

TEST_F(RelatoriosRotinas, ImportaDicomAbreModalERegistroAbreOPosicionamento)
{
    ASSERT_TRUE(estudo());
    bool modal = false;
    QTimer vigia;
    vigia.setInterval(50);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        for (QDialog* d : paineisRotina()) {
            modal = d->isModal();
            d->close();
        }
    });
    vigia.start();
    EXPECT_TRUE(executarRotina(QStringLiteral("Importa Dicom")));
    vigia.stop();
    EXPECT_TRUE(modal);
    // Without a study the list does nothing.
    CControleExame* c = janela->controleExame;
    ExameAberto::definir(nullptr);
    janela->selecionaRotina(QStringLiteral("Fatira3d"));
    ExameAberto::definir(c);
    EXPECT_TRUE(paineisRotina().isEmpty());
}

// ---- the report program exchange ----

TEST_F(RelatoriosRotinas, AcoesMandamArgumentosEPedidoAoProgramaDeRelatorios)
{
    CControleExame* c = estudo();
    ASSERT_TRUE(c);
    // A page whose name needs escaping in the request file.
    gravar(pastaDados + "Impressao/Laudos/Pa\"gina.rel.xml", pagina({}));
    gravar(pastaDados + "Impressao/Laudos/Pa\"gina.rel", "r");
    recarregarArvore();
    QTreeWidgetItem* folha = linha("Pa\"gina");
    ASSERT_TRUE(folha);
    const QString radical = (pastaDados + "Impressao/Laudos/Pa\"gina").toLower();
    const QString pasta = c->pastaExame;
    auto json = [](const QString& s) {
        return QString(s).replace("\\", "\\\\").replace("\"", "\\\"").toUtf8();
    };
    const struct
    {
        const char* remetente;
        bool noGrupo;
        QStringList argumentos;
        QByteArray pedido;
    } casos[] = {
        {"btnRelImprimir", false, {"Imprimir", pasta, radical},
         "{\"acao\":\"Imprimir\",\"pasta\":\"" + json(pasta) + "\",\"relatorio\":\"" + json(radical) + "\"}"},
        {"btnImprimir", false, {"exe", pasta}, "{\"acao\":\"exe\",\"pasta\":\"" + json(pasta) + "\"}"},
        {"jpg", false, {"jpg", pasta, radical},
         "{\"acao\":\"jpg\",\"pasta\":\"" + json(pasta) + "\",\"relatorio\":\"" + json(radical) + "\"}"},
        {"grupoPpt", true, {"ppt", pasta, radical, "1"},
         "{\"acao\":\"ppt\",\"pasta\":\"" + json(pasta) + "\",\"relatorio\":\"" + json(radical) + "\",\"1\"}"},
    };
    int n = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.remetente);
        janela->ui->tvwTemplates->setCurrentItem(caso.noGrupo ? linha(textoGrupo("Laudos")) : folha);
        enviar(caso.remetente);
        ASSERT_TRUE(esperarExecucoes(++n));
        EXPECT_EQ(execucoes().last(), caso.argumentos);
        EXPECT_EQ(lerArquivo(registro + ".json"), caso.pedido);
    }
    // "Folvane" asks for the page editor with the page found on disk, then sends its action.
    auto editor = std::make_shared<QList<QVariant>>();
    registrarJanela("frmEditor", [editor](QWidget*, const QVariant& a) { *editor << a; });
    janela->ui->tvwTemplates->setCurrentItem(folha);
    enviar("Folvane");
    ASSERT_TRUE(esperarExecucoes(++n));
    EXPECT_EQ(*editor, QList<QVariant>({pastaDados + "Impressao/Laudos/Pa\"gina.rel.xml"}));
    EXPECT_EQ(execucoes().last(), QStringList({"Folvane", pasta, radical}));
    // The patient's data go beside the study first.
    EXPECT_TRUE(QFileInfo::exists(c->pastaProjeto + "/paci.xml"));
    EXPECT_TRUE(QFileInfo::exists(c->pastaProjeto + "/dicom.xml"));

    // "No" to the deletion ends it: nothing removed, nothing sent; "Yes" removes the page
    // (found without regard to case) and sends nothing either.
    janela->ui->tvwTemplates->setCurrentItem(folha);
    perguntador->responder(QMessageBox::No);
    EXPECT_FALSE(enviarIniciou("excluir"));
    EXPECT_EQ(execucoes().size(), n);
    EXPECT_TRUE(QFileInfo::exists(pastaDados + "Impressao/Laudos/Pa\"gina.rel.xml"));
    perguntador->responder(QMessageBox::Yes);
    EXPECT_FALSE(enviarIniciou("excluir"));
    EXPECT_EQ(execucoes().size(), n);
    EXPECT_FALSE(QFileInfo::exists(pastaDados + "Impressao/Laudos/Pa\"gina.rel.xml"));
    EXPECT_FALSE(QFileInfo::exists(pastaDados + "Impressao/Laudos/Pa\"gina.rel"));
}

// The patient's data written beside the study for the report program on a full disk (no file
// may grow at all): the "paci.xml" there stays byte for byte and nothing is left beside it.
TEST_F(RelatoriosRotinas, PaciXmlComODiscoCheioFicaComoEstava)
{
    CControleExame* c = estudo();
    ASSERT_TRUE(c);
    const QString paci = c->pastaProjeto + "/paci.xml";
    const QByteArray antigo = "<?xml version='1.0' standalone='yes'?>\r\n<dicionario>\r\n</dicionario>\r\n";
    gravar(paci, antigo);
    // No program runs under the limit: the one named does not exist.
    VUXQuilm::programaRelatorio() = t.path() + "/nao-existe.exe";
    perguntador->perguntas.clear();
    {
        LimiteTamanhoArquivo discoCheio(0);
        enviar("btnImprimir");
    }
    EXPECT_EQ(lerArquivo(paci), antigo);
    EXPECT_TRUE(QDir(c->pastaProjeto).entryList({"paci.xml?*"}, QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return disse("The report program failed"); }, LIMITE_TRAVAMENTO_MS));
}

TEST_F(RelatoriosRotinas, GravacaoDaTelaEFalhaDoProgramaDeRelatorios)
{
    CControleExame* c = estudo();
    ASSERT_TRUE(c);
    // The record button starts the recording (the whole screen on Yes) and then stops it.
    perguntador->responder(QMessageBox::Yes);
    janela->ui->btnScreenRecord->setChecked(false);
    QMetaObject::invokeMethod(janela->ui->btnScreenRecord, "pressed");
    ASSERT_TRUE(esperarExecucoes(1));
    EXPECT_EQ(execucoes().last(), QStringList({"gravar", c->pastaExame, "0", QString::number(p->frameVideo)}));
    EXPECT_TRUE(janela->ui->btnScreenRecord->isChecked());
    EXPECT_FALSE(janela->ui->actionIniciar->isEnabled());
    // The video run's call (no sender) films the run's window on "No"...
    janela->janelaGravacao = 77;
    perguntador->responder(QMessageBox::No);
    janela->chamaTavuReport();
    ASSERT_TRUE(esperarExecucoes(2));
    EXPECT_EQ(execucoes().last().at(2), "77");
    // ...and a stop is still a stop, which clears the id (and starts no recording).
    EXPECT_FALSE(enviarIniciou("actionPararTela"));
    EXPECT_EQ(janela->janelaGravacao, 0u);
    EXPECT_FALSE(janela->ui->btnScreenRecord->isChecked());
    EXPECT_TRUE(janela->ui->actionIniciar->isEnabled());
    EXPECT_EQ(execucoes().size(), 2);

    // A report program that ends with an error is logged and told.
    qputenv("TAVUREPORT_CODIGO", "3");
    perguntador->perguntas.clear();
    enviar("btnImprimir");
    ASSERT_TRUE(esperarExecucoes(3));
    EXPECT_TRUE(QTest::qWaitFor([&] { return disse("The report program failed"); }, LIMITE_TRAVAMENTO_MS));
    // One that cannot start is told too.
    VUXQuilm::programaRelatorio() = t.path() + "/nao-existe.exe";
    perguntador->perguntas.clear();
    enviar("btnImprimir");
    EXPECT_TRUE(QTest::qWaitFor([&] { return disse("The report program failed"); }, LIMITE_TRAVAMENTO_MS));
    // Without a study nothing at all happens.
    ExameAberto::definir(nullptr);
    perguntador->perguntas.clear();
    enviar("actionIniciar");
    ExameAberto::definir(c);
    EXPECT_TRUE(textos().isEmpty());
}

// ---- report branches of the plan tree ----

TEST_F(RelatoriosRotinas, RamosDeRelatorioAgrupamPelasPastas)
{
    ASSERT_TRUE(estudo());
    janela->ui->tvwTemplates->clear();
    std::vector<std::unique_ptr<CImpressao>> paginas;
    QList<CImpressao*> lista;
    for (const char* nome : {"A/p1.rel.xml", "B/p2.rel.xml", "A/p3.rel.xml", "C/s/p4.rel.xml", "solta.rel.xml"}) {
        paginas.push_back(std::make_unique<CImpressao>());
        paginas.back()->nome = QString::fromLatin1(nome);
        paginas.back()->arquivo = "/x/" + paginas.back()->nome;
        lista << paginas.back().get();
    }
    auto* d = new CDesenho2d();
    d->tipo = 7;
    d->texto = "C:\\img\\[AVULSAS]\\foto1.jpg";
    paginas.front()->desenhos << d;
    janela->proximoNumeroTemplate = 9000;
    janela->carregarRelatoriosVUX(lista, "Ramo");

    QTreeWidget* arvore = janela->ui->tvwTemplates;
    ASSERT_EQ(arvore->topLevelItemCount(), 1);
    // The text tree: every row with its children in brackets.
    std::function<QString(QTreeWidgetItem*)> forma = [&](QTreeWidgetItem* i) {
        QString s = i->text(0);
        if (i->childCount() > 0) {
            QStringList filhos;
            for (int k = 0; k < i->childCount(); ++k)
                filhos << forma(i->child(k));
            s += "[" + filhos.join(",") + "]";
        }
        return s;
    };
    EXPECT_EQ(forma(arvore->topLevelItem(0)),
              QString("Ramo[Grupo: A[p1[foto1]],Grupo: B[p2,p3,Grupo: s[p4]],solta]").replace("Grupo: ", textoGrupo(QString())));
    EXPECT_EQ(arvore->topLevelItem(0)->data(0, Qt::StatusTipRole).toInt(), 9000);
    EXPECT_EQ(linha("p3")->data(1, Qt::StatusTipRole).toString(), "/x/A/p3.rel.xml");
    // A second branch reuses the node numbers below it.
    janela->carregarRelatoriosVUX({}, "Outro");
    EXPECT_EQ(arvore->topLevelItemCount(), 2);
    EXPECT_EQ(arvore->topLevelItem(1)->data(0, Qt::StatusTipRole).toInt(), 9001);
}

TEST_F(RelatoriosRotinas, ArvoreMostraAsPaginasEAsCopiasParaOEstudoSaoDitasQuandoFalham)
{
    CControleExame* c = estudo();
    ASSERT_TRUE(c);
    gravar(pastaDados + "Impressao/Laudos/Panoramica.REL.XML", pagina({}));
    gravar(pastaDados + "Impressao/Laudos/Panoramica.REL", "r");
    recarregarArvore();
    ASSERT_TRUE(linha("Report Template"));
    ASSERT_TRUE(linha("Patient Report"));
    ASSERT_TRUE(linha("Captured Images"));
    ASSERT_TRUE(linha("Panoramica"));
    EXPECT_EQ(linha("Panoramica")->parent()->text(0), textoGrupo("Laudos"));

    // Copying the group's pages into the study: lower-case names, the files found without
    // regard to case; a second copy finds the targets there and says so.
    janela->ui->tvwTemplates->setCurrentItem(linha(textoGrupo("Laudos")));
    perguntador->perguntas.clear();
    janela->grupoRelPaciente();
    EXPECT_EQ(lerArquivo(c->pastaProjeto + "/panoramica.rel.xml"), pagina({}));
    EXPECT_EQ(lerArquivo(c->pastaProjeto + "/panoramica.rel"), "r");
    EXPECT_TRUE(textos().isEmpty());
    janela->ui->tvwTemplates->setCurrentItem(linha(textoGrupo("Laudos")));
    janela->grupoRelPaciente();
    EXPECT_TRUE(disse("Could not copy")) << textos().join("|").toStdString();

    // Duplicating a page: a cancelled dialog copies nothing; a name copies both files.
    janela->ui->tvwTemplates->setCurrentItem(linha("Panoramica"));
    janela->duplicaRelatorio();
    EXPECT_EQ(QDir(pastaDados + "Impressao/Laudos").entryList(QDir::Files).size(), 2);
    janela->ui->tvwTemplates->setCurrentItem(linha("Panoramica"));
    perguntador->responder(pastaDados + "Impressao/Laudos/Copia.rel");
    janela->duplicaRelatorio();
    EXPECT_EQ(lerArquivo(pastaDados + "Impressao/Laudos/Copia.rel.xml"), pagina({}));
    EXPECT_EQ(lerArquivo(pastaDados + "Impressao/Laudos/Copia.rel"), "r");
    EXPECT_TRUE(linha("Copia"));
}

// ---- report-group evaluation pictures and viewer phases ----

class AvaliacoesGrupo : public RelatoriosRotinas
{
protected:
    CRelatorios* relatorio(int id, int tipo, const char* nome)
    {
        auto* r = new CRelatorios();
        r->id = id;
        r->tipo = tipo;
        r->nome = nome;
        janela->build->getRelatorios()->registros.append(r);
        return r;
    }
    void TearDown() override
    {
        auto& registros = janela->build->getRelatorios()->registros;
        for (int i = registros.size() - 1; i >= 0; --i)
            if (registros.at(i)->id >= 700 && registros.at(i)->id < 800)
                registros.removeAt(i);
        RelatoriosRotinas::TearDown();
    }
};

TEST_F(AvaliacoesGrupo, ImagensAntesEDepoisETabelasDoGrupo)
{
    CControleExame* c = estudo();
    ASSERT_TRUE(c);
    CRelatorios* r = relatorio(701, 1, "Canal");
    r->tipoImagem = 3;
    r->quadrosAntes = 2;
    r->quadrosDepois = 1;
    relatorio(702, 0, "Fatores");
    // Two pages refer to 701: its pictures are taken once; 702 is only a table.
    gravar(pastaDados + "Impressao/Aval/a.rel.xml",
           pagina({{7, "[avulsas]/701.jpg"}, {10, "[tab]702"}, {7, "foto.png"}}));
    gravar(pastaDados + "Impressao/Aval/b.rel.xml", pagina({{7, "[avulsas]/701.jpg"}}));
    recarregarArvore();
    ASSERT_TRUE(linha(textoGrupo("Aval")));
    janela->ui->tvwTemplates->setCurrentItem(linha(textoGrupo("Aval")));
    const bool guias = c->perfilExibicao->guias;
    enviar("avaliacao");

    QStringList esperadas;
    for (const char* sufixo : {"an0", "an1", "", "dp1"})
        esperadas << c->pastaProjeto + "/701" + sufixo + ".jpg";
    QList<QStringList> cortes;
    for (const QStringList& e : execucoes())
        if (e.value(0) == "cortar")
            cortes << e;
    ASSERT_EQ(cortes.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(cortes.at(i).value(1), esperadas.at(i));
        EXPECT_TRUE(QFileInfo::exists(esperadas.at(i))) << esperadas.at(i).toStdString();
    }
    EXPECT_EQ(lerArquivo(c->pastaProjeto + "/AvalTabelas.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<TabelaCollection>\n"
              "    <Tabelas>\n"
              "        <Tabela>\n"
              "            <Id>702</Id>\n"
              "            <Texto></Texto>\n"
              "        </Tabela>\n"
              "    </Tabelas>\n"
              "</TabelaCollection>\n");
    // The display profile's switches are back.
    EXPECT_EQ(c->perfilExibicao->guias, guias);
    EXPECT_TRUE(QFileInfo::exists(c->pastaProjeto + "/FatoresCalc.xml"));
}

TEST_F(AvaliacoesGrupo, TabelaQueNaoAbreEDitaEGrupoSemPaginasCortaNada)
{
    CControleExame* c = estudo();
    ASSERT_TRUE(c);
    QDir().mkpath(pastaDados + "Impressao/Vazio");
    gravar(pastaDados + "Impressao/Vazio/x.txt", "x");
    recarregarArvore();
    QTreeWidgetItem* grupo = linha(textoGrupo("Vazio"));
    if (!grupo) {
        // A group without pages has no node: the entry is reached from a node named so.
        auto* item = new QTreeWidgetItem(janela->ui->tvwTemplates, QStringList(textoGrupo("Vazio")));
        grupo = item;
    }
    janela->ui->tvwTemplates->setCurrentItem(grupo);
    enviar("avaliacao");
    EXPECT_EQ(lerArquivo(c->pastaProjeto + "/VazioTabelas.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TabelaCollection>\n    <Tabelas/>\n</TabelaCollection>\n");
    EXPECT_TRUE(execucoes().isEmpty());
    // A table file that cannot be written is told.
    QFile::remove(c->pastaProjeto + "/VazioTabelas.xml");
    QDir().mkpath(c->pastaProjeto + "/VazioTabelas.xml");
    perguntador->perguntas.clear();
    janela->ui->tvwTemplates->setCurrentItem(grupo);
    enviar("avaliacao");
    EXPECT_TRUE(disse("Evaluations of the group \"Vazio\" are incomplete")) << textos().join("|").toStdString();
}

TEST_F(AvaliacoesGrupo, ListaViewerFazFasesDoGrupoComOsRelatorios)
{
    CControleExame* c = estudo();
    ASSERT_TRUE(c);
    relatorio(711, 1, "Canal\x01 esquerdo");
    relatorio(712, 0, "Fatores");
    gravar(pastaDados + "Impressao/Viewer/a.rel.xml", pagina({{7, "[avulsas]/711.jpg"}, {10, "[tab]712"}}));
    gravar(pastaDados + "Impressao/Viewer/b.rel.xml", pagina({{7, "[avulsas]/711.jpg"}}));
    recarregarArvore();
    QList<CFases*>* fases = janela->build->getFases();
    janela->ui->tvwTemplates->setCurrentItem(linha(textoGrupo("Viewer")));
    perguntador->perguntas.clear();
    janela->menuController(QStringLiteral("pGerarViewerAction"), QString());

    CFases* raiz = buscarFase(*fases, 8999);
    ASSERT_TRUE(raiz);
    QStringList feitas;
    for (CFases* f : *fases)
        if (f->pai == raiz)
            feitas << QStringLiteral("%1:%2:%3").arg(f->getDescricao()).arg(f->tipoElemento).arg(f->elemento);
    EXPECT_EQ(feitas, QStringList({"Viewer:12:0", "Canal esquerdo:1:711", "Fatores:1:712"}));
    EXPECT_TRUE(c->modificado);
    EXPECT_TRUE(disse("Generated!"));
    EXPECT_FALSE(c->conjuntoCortes && c->conjuntoCortes->emLote);
    c->modificado = false;
}
