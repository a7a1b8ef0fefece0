// The dynamic report panel in the real main window with a study open: reached from the
// report page's button, new items and details numbered by the plan's rule, moving,
// deleting, Alt+F3 search, the edit dialog with F3 completion; and the descriptive report
// with its upload to an AI service over HTTPS (a local server records both requests).
#include "CaminhosTeste.h"
#include "EstudoNaJanela.h"
#include "support/LimiteTravamento.h"

#include "CBuildPST.h"
#include "CDescricaoPST.h"
#include "CFases.h"
#include "CPlanejamento.h"
#include "CProjeto.h"
#include "CRegiaoPST.h"
#include "CfrmLaudoDinamico.h"
#include "views/CConjuntoCortes.h"
#include "CDesenho2d.h"
#include "views/CMedidas.h"
#include "Ditado.h"
#include "Http.h"
#include "ILaudoDinamico.h"
#include "JanelasRelatorios.h"
#include "LaudoDescritivo.h"
#include "ReconhecedorFala.h"
#include "Ui_VUXQuilm.h"
#include "support/TestHttpServer.h"
#include "ui_CfrmLaudoDinamico.h"

#include "support/QuandoModal.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

#include <functional>

namespace
{

// Runs `chamada` (which shows the modal dialog named `nome` and blocks until it closes) and
// `acao` on that dialog as soon as it is shown, watching the call until it has returned.
void quandoDialogo(const QString& nome, std::function<void(QDialog*)> acao, const std::function<void()>& chamada,
                   const char* arquivo = __builtin_FILE(), int linha = __builtin_LINE())
{
    const VigiaModal vigia(
        [acao](QWidget* w) {
            acao(static_cast<QDialog*>(w));
            return true;
        },
        [nome]() -> QWidget* {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            return d && d->objectName() == nome ? d : nullptr;
        },
        arquivo, linha);
    chamada();
}

// Fires a panel slot the way a context-menu entry of that name does.
void entrada(CfrmLaudoDinamico* painel, const char* nome, void (CfrmLaudoDinamico::*slot)())
{
    QAction acao;
    acao.setObjectName(QString::fromLatin1(nome));
    QObject::connect(&acao, &QAction::triggered, painel, slot);
    acao.trigger();
}

QStringList primeirasLinhas(QTableWidget* t)
{
    QStringList r;
    for (int i = 0; i < t->rowCount(); ++i)
        r << (t->item(i, 0) ? t->item(i, 0)->text().section('\n', 0, 0) : QString());
    return r;
}

void teclar(QWidget* alvo, int tecla, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent evento(QEvent::KeyPress, tecla, mods);
    QApplication::sendEvent(alvo, &evento);
}

CFases* novaFase(QList<CFases*>* fases, int numero, int ordem, CFases* pai, const QByteArray& nome,
                 const QString& texto = QString(), const QString& regiao = QString())
{
    auto* f = new CFases();
    f->numero = numero;
    f->ordem = ordem;
    f->pai = pai;
    f->descricao = nome;
    f->setAnotacao(texto);
    f->regiao = regiao;
    fases->append(f);
    return f;
}

QByteArray lerArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class LaudoDinamico : public EstudoNaJanela
{
protected:
    CfrmLaudoDinamico* painel = nullptr;
    CBuildPST* dados = nullptr;
    QList<CFases*>* fases = nullptr;

    void SetUp() override
    {
        EstudoNaJanela::SetUp();
        registrarJanelasRelatorios();
        ASSERT_TRUE(abrirSerie("serie"));
        // The opening made the panel in the report page and showed the page.
        ASSERT_TRUE(janela->laudo);
        painel = dynamic_cast<CfrmLaudoDinamico*>(janela->laudo);
        ASSERT_TRUE(painel);
        ASSERT_EQ(painel->parentWidget(), janela->ui->fmeHoldLaudo);
        dados = janela->controleExame->dadosProjeto;
        fases = dados->getFases();
        ASSERT_TRUE(buscarFase(*fases, kRaizLaudo));
        // Each test starts from an empty report (the window's plan outlives a study).
        for (int raiz : {kRaizLaudo, kRaizSalvos})
            for (CFases* f : filhosOrdenados(*fases, raiz))
                painel->excluirFase(f->numero);
        painel->atualizarLaudo(true);
        dados->getRegioes()->lista = {{"Dente 16", "D16"}, {"Maxila", "MX"}};
        CDescricao carie;
        carie.nome = "Cárie";
        carie.referencia = "CAR";
        carie.texto = "Cárie oclusal extensa";
        dados->getDescricoes()->lista = {carie};
        if (!janela->controleExame->projeto)
            janela->controleExame->projeto = new CProjeto();
    }

    // A new item through the panel's button, named in the window's description dialog.
    CFases* novoItem(const QString& texto)
    {
        const int antes = fases->size();
        quandoDialogo("dlgDescricaoFase", [texto](QDialog* d) {
            d->findChild<QTextEdit*>("txtDialogoFase")->setPlainText(texto);
            d->accept();
        }, [&] { painel->ui->btnNovoAchado->click(); });
        return fases->size() == antes + 1 ? fases->last() : nullptr;
    }

    // The rule of new phase numbers: highest + 1, or 9101 over the reserved 8900 - 9100.
    int proximoNumero() const
    {
        const int n = maiorNumeroFase(*fases) + 1;
        return n >= 8900 && n <= 9100 ? 9101 : n;
    }

    void selecionarItem(int linha)
    {
        painel->ui->grdLaudo->setCurrentCell(linha, 0);
        emit painel->ui->grdLaudo->cellClicked(linha, 0);
    }
};

TEST_F(LaudoDinamico, ReportPageButtonShowsOneKeptPanel)
{
    // Each press toggles the page; the panel stays the one made at the first opening.
    QWidget* pagina = janela->ui->fmeHoldLaudo;
    const bool oculta = pagina->isHidden();
    emit janela->ui->btnACCLaudo->pressed();
    EXPECT_EQ(pagina->isHidden(), !oculta);
    emit janela->ui->btnACCLaudo->pressed();
    EXPECT_EQ(pagina->isHidden(), oculta);
    if (pagina->isHidden())
        emit janela->ui->btnACCLaudo->pressed();
    EXPECT_TRUE(janela->ui->fmeHoldPlanejamento->isHidden());
    EXPECT_EQ(janela->laudo, static_cast<ILaudoDinamico*>(painel));
    EXPECT_EQ(janela->ui->fmeHoldLaudo->findChildren<CfrmLaudoDinamico*>().size(), 1);
    EXPECT_EQ(painel->ui->btnNovoAchado->text(), "New Item");
    EXPECT_EQ(painel->ui->grdLaudo->horizontalHeaderItem(1)->text(), "Region");
}

// "Somente deste grupo": on (as the panel starts), a measurement of another group is left
// out of the slice views; off, every measurement is drawn.
TEST_F(LaudoDinamico, ThisGroupOnlyBoxFiltersTheSliceViewsMeasurements)
{
    CControleExame* c = janela->controleExame;
    ASSERT_TRUE(c && c->conjuntoCortes && c->conjuntoCortes->medidas);
    CFases* a = novoItem("grupo atual");
    ASSERT_TRUE(a);
    c->faseAtual = a;
    CMedidas* medidas = c->conjuntoCortes->medidas;
    CDesenho2d* dele = medidas->novaMedida(3);
    dele->fase = a->numero;
    CDesenho2d* outro = medidas->novaMedida(3);
    outro->fase = a->numero + 1000;
    CDesenho2d* semGrupo = medidas->novaMedida(3);
    semGrupo->fase = 0;
    EXPECT_TRUE(painel->ui->chkSepararPorFase->isChecked());
    EXPECT_TRUE(c->alternarMedidas);
    EXPECT_TRUE(medidas->fasePassa(dele));
    EXPECT_FALSE(medidas->fasePassa(outro));
    EXPECT_TRUE(medidas->fasePassa(semGrupo));
    painel->ui->chkSepararPorFase->click();
    EXPECT_FALSE(c->alternarMedidas);
    EXPECT_TRUE(medidas->fasePassa(outro));
    painel->ui->chkSepararPorFase->click();
    EXPECT_TRUE(c->alternarMedidas);
    EXPECT_FALSE(medidas->fasePassa(outro));
    for (CDesenho2d* d : {dele, outro, semGrupo}) {
        medidas->medidas.removeAll(d);
        delete d;
    }
}

TEST_F(LaudoDinamico, NewItemsAreNumberedByThePlanRuleListedAndSwappedByMoving)
{
    const int esperado = proximoNumero();
    CFases* a = novoItem("primeiro");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->numero, esperado);
    EXPECT_EQ(a->ordem, a->numero);
    EXPECT_EQ(a->pai->numero, kRaizLaudo);
    EXPECT_EQ(a->tipoElemento, 12);
    CFases* b = novoItem("segundo");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->numero, a->numero + 1);
    EXPECT_EQ(b->ordem, b->numero);

    QTableWidget* t = painel->ui->grdLaudo;
    ASSERT_EQ(t->rowCount(), 2);
    EXPECT_EQ(t->item(1, 0)->text(), textoIdioma("Nova posicao", "New position") + "\nsegundo");
    // The new item is the current phase, and the table's current row follows it.
    EXPECT_EQ(t->currentRow(), 1);
    // After a new phase the details table holds only its header row.
    ASSERT_EQ(painel->ui->detalhes->rowCount(), 1);
    EXPECT_EQ(painel->ui->detalhes->item(0, 0)->text(), "Item\n-");

    janela->controleExame->modificado = false;
    const int ordemA = a->ordem, ordemB = b->ordem;
    t->setCurrentCell(1, 0);
    painel->ui->btnUp->click();
    EXPECT_EQ(a->ordem, ordemB);
    EXPECT_EQ(b->ordem, ordemA);
    EXPECT_EQ(t->item(0, 0)->text(), textoIdioma("Nova posicao", "New position") + "\nsegundo");
    EXPECT_TRUE(janela->controleExame->modificado);

    // At the edges nothing moves.
    t->setCurrentCell(0, 0);
    painel->ui->btnUp->click();
    t->setCurrentCell(1, 0);
    painel->ui->btnDown->click();
    EXPECT_EQ(a->ordem, ordemB);
    EXPECT_EQ(b->ordem, ordemA);

    // A detail of the selected item; clicking the item lists exactly its details.
    selecionarItem(0);
    quandoDialogo("dlgDescricaoFase", [](QDialog* d) { d->accept(); }, [&] { painel->ui->btnNovoDetalhe->click(); });
    CFases* detalhe = fases->last();
    EXPECT_EQ(detalhe->pai, b);
    EXPECT_EQ(detalhe->numero, b->numero + 1);
    selecionarItem(0);
    EXPECT_EQ(primeirasLinhas(painel->ui->detalhes), QStringList{textoIdioma("Nova posicao", "New position")});
    selecionarItem(1);
    EXPECT_EQ(painel->ui->detalhes->rowCount(), 0);

    // A picture of the panel filled, with the item that has a detail selected.
    if (!qEnvironmentVariableIsEmpty("TAVUKO_FOTOS")) {
        selecionarItem(0);
        // The report page of the planning tab, shown as its button shows it.
        for (QWidget* w = janela->ui->tabPlanejamento; w; w = w->parentWidget())
            if (auto* abas = qobject_cast<QTabWidget*>(w)) {
                abas->setCurrentWidget(janela->ui->tabPlanejamento);
                break;
            }
        if (!painel->isVisible())
            emit janela->ui->btnACCLaudo->pressed();
        QApplication::processEvents();
        const QString pasta = QString::fromLocal8Bit(qgetenv("TAVUKO_FOTOS"));
        painel->grab().save(pasta + "/painel-laudo.png");
        janela->grab().save(pasta + "/janela-laudo.png");
    }
}

TEST_F(LaudoDinamico, DeletingAnItemTakesItsDetailsAlongAndMarksTheStudy)
{
    CFases* raiz = buscarFase(*fases, kRaizLaudo);
    CFases* item = novaFase(fases, 9201, 1, raiz, "Item A");
    CFases* detalhe = novaFase(fases, 9202, 1, item, "Detalhe");
    novaFase(fases, 9203, 1, detalhe, "Neto");
    CFases* outro = novaFase(fases, 9204, 2, raiz, "Item B");
    painel->atualizarLaudo(true);
    janela->controleExame->faseAtual = detalhe;
    janela->controleExame->modificado = false;

    painel->ui->grdLaudo->setCurrentCell(0, 0);
    entrada(painel, "pExcluirItem", &CfrmLaudoDinamico::excluirItem);

    for (int n : {9201, 9202, 9203})
        EXPECT_FALSE(buscarFase(*fases, n)) << n;
    EXPECT_TRUE(buscarFase(*fases, outro->numero));
    // No phase of the plan points at a parent the plan does not hold.
    for (CFases* f : *fases)
        if (f->pai)
            EXPECT_TRUE(fases->contains(f->pai)) << f->numero;
    for (CFases* f : dados->getPlanejamento()->fasesArquivo)
        EXPECT_TRUE(fases->contains(f));
    EXPECT_TRUE(janela->controleExame->modificado);
    EXPECT_NE(janela->controleExame->faseAtual, detalhe);
    EXPECT_EQ(primeirasLinhas(painel->ui->grdLaudo), QStringList{"Item B"});
}

TEST_F(LaudoDinamico, AltF3SearchesDownFromTheCurrentRowWithoutWrapping)
{
    CFases* raiz = buscarFase(*fases, kRaizLaudo);
    novaFase(fases, 9301, 1, raiz, "Alfa");
    novaFase(fases, 9302, 2, raiz, "Beta");
    novaFase(fases, 9303, 3, raiz, "Gama", "alfa no texto");
    painel->atualizarLaudo(true);
    QTableWidget* t = painel->ui->grdLaudo;

    const struct
    {
        int de;
        const char* texto;
        int ate;
    } casos[] = {
        {0, "BETA", 1},   // case-insensitive
        {1, "alfa", 2},   // the free text on the second line counts, the row above does not
        {2, "beta", 2},   // nothing below: the current row stays
        {0, "zzz", 0},
    };
    for (const auto& c : casos) {
        t->setCurrentCell(c.de, 0);
        perguntador->responder(QString::fromLatin1(c.texto));
        teclar(janela, Qt::Key_F3, Qt::AltModifier);
        EXPECT_EQ(t->currentRow(), c.ate) << c.texto;
    }
    EXPECT_EQ(perguntador->perguntas.last().titulo, "Pesquisar");
}

TEST_F(LaudoDinamico, EditDialogCompletesWithF3AndStoresCutTexts)
{
    CFases* raiz = buscarFase(*fases, kRaizLaudo);
    CFases* item = novaFase(fases, 9401, 1, raiz, "Item", QString(), "MX");
    painel->atualizarLaudo(true);
    painel->ui->grdLaudo->setCurrentCell(0, 0);
    janela->controleExame->modificado = false;

    QString depoisF3, semSubstituto, regiaoNoInicio;
    const QString longo = QString(598, QChar(0x00E9)) + "xy";  // 600 characters, 2 bytes each
    quandoDialogo("dlgEditarFase", [&](QDialog* d) {
        auto* texto = d->findChild<QTextEdit*>("txtDialogoFase");
        auto* regiao = d->findChild<QComboBox*>("cmbRegiao");
        regiaoNoInicio = regiao->currentData().toString();
        // A description's reference, in another case, before the cursor.
        texto->setPlainText("Lesão:\ncar");
        texto->moveCursor(QTextCursor::End);
        teclar(texto, Qt::Key_F3);
        depoisF3 = texto->toPlainText();
        // A region's name after a comma; then a word that matches nothing.
        texto->setPlainText("x,d16");
        texto->moveCursor(QTextCursor::End);
        teclar(texto, Qt::Key_F3);
        depoisF3 += "|" + texto->toPlainText();
        texto->setPlainText("nada aqui");
        texto->moveCursor(QTextCursor::End);
        teclar(texto, Qt::Key_F3);
        semSubstituto = texto->toPlainText();

        texto->setPlainText(longo);
        d->findChild<QLineEdit*>("txtNome")->setText("Lesão periapical");
        regiao->setCurrentIndex(regiao->findData("D16"));
        d->accept();
    }, [&] { entrada(painel, "pEditarItem", &CfrmLaudoDinamico::editarItem); });

    EXPECT_EQ(regiaoNoInicio, "MX");
    EXPECT_EQ(depoisF3, "Lesão:\nCárie oclusal extensa|x,Dente 16");
    EXPECT_EQ(semSubstituto, "nada aqui");
    // 499 characters asked; the 500-byte field keeps whole characters only.
    EXPECT_LE(item->anotacao.size(), CFases::CAP_ANOTACAO - 1);
    EXPECT_TRUE(longo.startsWith(item->getAnotacao()));
    EXPECT_EQ(item->getAnotacao().size(), (CFases::CAP_ANOTACAO - 1) / 2);
    EXPECT_EQ(item->getDescricao(), "Lesão periapical");
    EXPECT_EQ(item->regiao, "D16");
    EXPECT_TRUE(janela->controleExame->modificado);
    EXPECT_EQ(painel->ui->grdLaudo->item(0, 1)->text(), "D16");

    // Cancel changes nothing; leaving "<Select>" keeps the region.
    quandoDialogo("dlgEditarFase", [](QDialog* d) {
        d->findChild<QLineEdit*>("txtNome")->setText("outro");
        d->reject();
    }, [&] { entrada(painel, "pEditarItem", &CfrmLaudoDinamico::editarItem); });
    EXPECT_EQ(item->getDescricao(), "Lesão periapical");
    quandoDialogo("dlgEditarFase", [](QDialog* d) {
        d->findChild<QComboBox*>("cmbRegiao")->setCurrentIndex(0);
        d->accept();
    }, [&] { entrada(painel, "pEditarItem", &CfrmLaudoDinamico::editarItem); });
    EXPECT_EQ(item->regiao, "D16");
}

// The edit dialog's microphone: a scripted recognition reaches the field that last had the
// focus through the worker's queued signal; a field gone with its dialog is not written.
TEST_F(LaudoDinamico, DictationReachesTheFocusedFieldOfTheEditDialog)
{
    CFases* raiz = buscarFase(*fases, kRaizLaudo);
    CFases* item = novaFase(fases, 9601, 1, raiz, "Item", "Primeira frase");
    painel->atualizarLaudo(true);
    painel->ui->grdLaudo->setCurrentCell(0, 0);
    ReconhecedorRoteiro::instalar();
    ReconhecedorRoteiro::limpar();
    for (const char* dito : {"Sem Fratura.", "Outra Frase.", "Maxila"})
        ReconhecedorRoteiro::roteirizar(ResultadoFala::reconhecido(dito), std::chrono::milliseconds(20));

    QString nome, regiao;
    quandoDialogo("dlgEditarFase", [&](QDialog* d) {
        auto* mic = d->findChild<QPushButton*>("btnMic");
        auto* txtNome = d->findChild<QLineEdit*>("txtNome");
        auto* texto = d->findChild<QTextEdit*>("txtDialogoFase");
        auto* combo = d->findChild<QComboBox*>("cmbRegiao");
        // The dialog opens with the name field focused: it is the first target.
        QApplication::setActiveWindow(d);
        txtNome->setFocus();
        QFocusEvent foco(QEvent::FocusIn);
        QApplication::sendEvent(txtNome, &foco);
        emit mic->pressed();
        EXPECT_TRUE(QTest::qWaitFor([&] { return txtNome->text() != "Item"; }, 30000));
        nome = txtNome->text();
        QApplication::sendEvent(texto, &foco);
        emit mic->pressed();
        EXPECT_TRUE(QTest::qWaitFor([&] { return texto->toPlainText() != "Primeira frase"; }, 30000));
        QApplication::sendEvent(combo, &foco);
        emit mic->pressed();
        EXPECT_TRUE(QTest::qWaitFor([&] { return combo->currentIndex() > 0; }, 30000));
        regiao = combo->currentData().toString();
        d->accept();
    }, [&] { entrada(painel, "pEditarItem", &CfrmLaudoDinamico::editarItem); });
    EXPECT_EQ(nome, "Sem Fratura");
    EXPECT_EQ(item->getAnotacao(), "Primeira frase outra frase");
    EXPECT_EQ(regiao, "MX");
    EXPECT_EQ(item->regiao, "MX");

    // The dialog is gone: a late result finds no field and writes nothing.
    painel->recognizeAsync("tarde");
    EXPECT_TRUE(painel->campoDitado.isNull());
    definirFabricaReconhecedorFala({});
}

// ---- the descriptive report and the AI service ----

class LaudoIA : public LaudoDinamico
{
protected:
    QTemporaryDir certificados;
    std::unique_ptr<TestHttpServer> servidor;
    QList<QUrl> paginas;

    void SetUp() override
    {
        LaudoDinamico::SetUp();
        QString certificado, chave;
        ASSERT_TRUE(TestHttpServer::criarCertificado(certificados.path(), &certificado, &chave));
        TestHttpServer::confiarCertificado(certificado);
        servidor = std::make_unique<TestHttpServer>(certificado, chave);
        servidor->responder("/api/mobile/GeneralAI/PostFile/", "ok");
        servidor->responder("/api/mobile/GeneralAI/SalvaAtendimento/4711", "ok");
        p->gravarValor("hostIA", servidor->base(), false);
        p->gravarValor("IdCliente", "4711", false);
        CfrmLaudoDinamico::definirAbridorPagina([this](const QUrl& u) { paginas << u; });

        // The report: two items (the second first by Ordem), one with two details; texts
        // with HTML's special characters, a Latin-1 and a UTF-8 name, a region that matches
        // nothing, one matched by abbreviation in another case; a saved capture outside it.
        CFases* raiz = buscarFase(*fases, kRaizLaudo);
        CFases* a = novaFase(fases, 9501, 9502, raiz, QString("Cárie & <mesial>").toLatin1(),
                             "Lesão \"profunda\"", "D16");
        novaFase(fases, 9502, 9501, raiz, QString("Reabsorção").toUtf8(), QString(), "XX");
        novaFase(fases, 9503, 9504, a, "Detalhe 2", "y", "d16");
        novaFase(fases, 9504, 9503, a, "Detalhe 1", "x");
        novaFase(fases, 9505, 1, buscarFase(*fases, kRaizSalvos), "Captura");

        CProjeto* projeto = janela->controleExame->projeto;
        projeto->paciente = QString("João Ávila").toLatin1();
        projeto->dataNasc = "31/12/1980";
        projeto->dataAtend = "01/01/2020";
        projeto->sexo = 'M';
        projeto->indicacao = QString("Avaliação").toLatin1();
        projeto->seqAtend = 321;
    }
    void TearDown() override
    {
        CfrmLaudoDinamico::definirAbridorPagina({});
        p->gravarValor("hostIA", QString(), false);
        definirTempoLimiteHttp(30000);
        LaudoDinamico::TearDown();
    }
};

TEST_F(LaudoIA, UploadWritesTheGoldenDescriptiveAndPostsBothBodies)
{
    painel->ui->btnUpload->click();

    const QByteArray esperado = lerArquivo(TAVUKO_SOURCE_DIR "/tests/reports/dados/descritivo.html");
    ASSERT_FALSE(esperado.isEmpty());
    EXPECT_EQ(lerArquivo(janela->controleExame->pastaExame + "/descritivo.html"), esperado);

    const auto arquivo = servidor->pedidos("/api/mobile/GeneralAI/PostFile/");
    const auto atendimento = servidor->pedidos("/api/mobile/GeneralAI/SalvaAtendimento/4711");
    ASSERT_EQ(arquivo.size(), 1);
    ASSERT_EQ(atendimento.size(), 1);
    EXPECT_EQ(arquivo[0].cabecalhos.value("content-type"), "application/json");
    const QJsonObject corpo = QJsonDocument::fromJson(arquivo[0].corpo).object();
    EXPECT_EQ(corpo, (QJsonObject{{"Id", 0}, {"App", "3da"}, {"SeqAtend", 321}, {"IdCliente", 4711},
                                  {"Texto", QString::fromUtf8(esperado.chopped(1))}, {"Complemento", "LDDN.txt"}}));
    EXPECT_EQ(QJsonDocument::fromJson(atendimento[0].corpo).object(),
              (QJsonObject{{"Id", 0}, {"SeqAtend", 321}, {"Paciente", "João Ávila"}, {"Status", "Atendido"},
                           {"DataAtend", "2020-01-01T09:49:09"}, {"DataNasc", "1980-12-31"}, {"Idade", "40"},
                           {"Indicacao", "Avaliação"}, {"CodIndicacao", 0}, {"IdPaciente", 1},
                           {"Sexo", "Masculino"}, {"Regs", 1}}));
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_EQ(paginas[0].toString(), servidor->base() + "/app/nuvra/4711/321");
    EXPECT_FALSE(disse("The AI service"));

    // "Send File only": the same two requests, no page.
    servidor->limparPedidos();
    painel->ui->btnUpload_2->click();
    EXPECT_EQ(servidor->pedidos().size(), 2);
    EXPECT_EQ(paginas.size(), 1);
}

TEST_F(LaudoIA, ASilentServiceEndsWithAMessageAfterTheTimeOut)
{
    TestHttpServer::Resposta calado;
    calado.silencio = true;
    servidor->responder("/api/mobile/GeneralAI/PostFile/", calado);
    definirTempoLimiteHttp(1500);
    QElapsedTimer relogio;
    relogio.start();
    painel->ui->btnUpload->click();
    EXPECT_LT(relogio.elapsed(), LIMITE_TRAVAMENTO_MS);
    EXPECT_TRUE(disse("The AI service did not take the report"));
    // The second request is not sent after the first failed, and no page opens.
    EXPECT_EQ(servidor->pedidos().size(), 1);
    EXPECT_TRUE(paginas.isEmpty());
    EXPECT_TRUE(painel->ui->btnUpload->isEnabled());
}

TEST_F(LaudoIA, PatientDataGoOnlyOverHttps)
{
    p->gravarValor("hostIA", "http://127.0.0.1:" + QString::number(servidor->porta()), false);
    painel->ui->btnUpload->click();
    EXPECT_TRUE(disse("The AI service needs an https address"));
    EXPECT_TRUE(servidor->pedidos().isEmpty());
}

TEST_F(LaudoIA, TheDocHasTheHeadingAndTheEscapedClinicText)
{
    p->gravarValor("IdentificacaoClinica", "Clínica <Sorriso> & Cia", false);
    painel->gerarDescritivo();
    p->gravarValor("IdentificacaoClinica", QString(), false);
    const QString doc = QString::fromUtf8(lerArquivo(janela->controleExame->pastaExame + "/Laudo.doc"));
    EXPECT_TRUE(doc.startsWith("<html><body>\r\n<table width='600px'><tr><td colspan='2' rowspan='2'><img src='"));
    EXPECT_TRUE(doc.contains("/cli/p/getImagem.aspx?prn=5064' width='30px'/></td><td align='center'>LAUDO "
                             "RADIOGRAFICO</td></tr><tr><td align='center'>Clínica &lt;Sorriso&gt; &amp; "
                             "Cia</td></tr></table><p>\r\nReabsorção<br>"));
    EXPECT_TRUE(doc.endsWith("</body></html>\r\n\n"));
}

// The attendance body's dates and sex, as the service reads them.
TEST(LaudoDescritivo, AttendanceDatesAgeAndSex)
{
    const struct
    {
        const char* nasc;
        const char* atend;
        char sexo;
        const char* dataAtend;
        const char* dataNasc;
        const char* idade;
        const char* textoSexo;
    } casos[] = {
        {"31/12/1980", "01/01/2020", 'M', "2020-01-01T09:49:09", "1980-12-31", "40", "Masculino"},
        {"15/06/2001", "14/06/2021", 0, "2021-06-14T09:49:09", "2001-06-15", "20", "Feminino"},
        {"", "32/13/2020", 'F', "T09:49:09", "", "0", "Feminino"},
    };
    for (const auto& c : casos) {
        CProjeto projeto;
        projeto.dataNasc = c.nasc;
        projeto.dataAtend = c.atend;
        projeto.sexo = c.sexo;
        const QJsonObject o = corpoAtendimento(projeto);
        EXPECT_EQ(o["DataAtend"].toString(), c.dataAtend) << c.atend;
        EXPECT_EQ(o["DataNasc"].toString(), c.dataNasc) << c.nasc;
        EXPECT_EQ(o["Idade"].toString(), c.idade) << c.nasc;
        EXPECT_EQ(o["Sexo"].toString(), c.textoSexo);
    }
}

TEST(LaudoDescritivo, EmptyReportAndParentCycles)
{
    QList<CFases*> fases;
    EXPECT_EQ(documentoDescritivo(fases, nullptr), "<html><body>\r\n</body></html>\r\n");
    // Two phases that name each other as parent under the root do not loop.
    CFases raiz, a, b;
    raiz.numero = kRaizLaudo;
    a.numero = 9101;
    b.numero = 9102;
    a.pai = &raiz;
    b.pai = &a;
    a.descricao = "A";
    b.descricao = "B";
    fases = {&raiz, &a, &b};
    CFases c;
    c.numero = 9103;
    c.pai = &b;
    c.descricao = "C";
    fases << &c;
    a.pai = &c;  // A -> C -> B -> A, and nothing under the root any more
    EXPECT_EQ(documentoDescritivo(fases, nullptr), "<html><body>\r\n</body></html>\r\n");
    QString saida;
    gerarDescritivo(fases, nullptr, a.numero, &saida);
    EXPECT_EQ(saida.count("<p>"), 3);
}
