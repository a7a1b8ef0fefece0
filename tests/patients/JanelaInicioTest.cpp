// The start window as the main window shows it: its form, the recent study tiles, opening a
// tile through the main window, the context menu, the local patient table and the gallery.
#include "JanelaInicioTeste.h"
#include "support/LimiteTravamento.h"

#include "EsperaTeste.h"

#include "CControleExame.h"
#include "CTarefaFundo.h"
#include "SerieDicomTeste.h"
#include "ui_CfrmInicio.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// A double click as Qt delivers it: press, release, double click, release.
void duploClique(QWidget* w, QPoint p)
{
    for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
        const bool solta = tipo == QEvent::MouseButtonRelease;
        QMouseEvent evento(tipo, p, w->mapToGlobal(p), Qt::LeftButton, solta ? Qt::NoButton : Qt::LeftButton,
                           Qt::NoModifier);
        QCoreApplication::sendEvent(w, &evento);
    }
}

QStringList textos(QListWidget* l)
{
    QStringList r;
    for (int i = 0; i < l->count(); ++i)
        r << l->item(i)->text();
    return r;
}

QListWidgetItem* itemDe(QListWidget* l, const QString& dica)
{
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->toolTip() == dica)
            return l->item(i);
    return nullptr;
}

} // namespace

class JanelaInicio : public JanelaInicioTeste
{
protected:
    QTemporaryDir t;
    QString raiz() const { return t.path(); }
    // Puts the paths on the main window's recent list, first given first.
    void recentes(const QStringList& caminhos)
    {
        for (auto it = caminhos.crbegin(); it != caminhos.crend(); ++it)
            janela->build->getRecentes()->adicionar(*it);
    }
};

TEST_F(JanelaInicio, FormularioSeisAbasEControlesOcultos)
{
    CfrmInicio* j = inicio();
    ASSERT_NE(j, nullptr);
    EXPECT_TRUE(j->isVisible());
    EXPECT_EQ(j->objectName(), "frmInicio");
    EXPECT_EQ(j->windowTitle(), "Inicio");
    EXPECT_EQ(j->size(), QSize(1006, 633));
    Ui_frmInicio* ui = j->ui;
    QStringList abas, paginas;
    for (int i = 0; i < ui->tabInicio->count(); ++i) {
        abas << ui->tabInicio->tabText(i);
        paginas << ui->tabInicio->widget(i)->objectName();
    }
    // Portuguese halves of the form's texts.
    EXPECT_EQ(abas, (QStringList{"Recentes", "Pacientes", "Exemplos", "Cursos", "Tavu Cloud", "PACS"}));
    EXPECT_EQ(paginas, (QStringList{"tabRec", "tabPaciente", "tabExemplos", "tabCursos", "tab_2", "tab_3"}));
    EXPECT_EQ(ui->tabInicio->currentIndex(), 0);
    for (QWidget* oculto : {static_cast<QWidget*>(ui->btnConverter), static_cast<QWidget*>(ui->lblClinica),
                            static_cast<QWidget*>(ui->cmbClinica), static_cast<QWidget*>(ui->grpServico)})
        EXPECT_TRUE(oculto->isHidden()) << oculto->objectName().toStdString();
    for (QWidget* visivel : {static_cast<QWidget*>(ui->btnNovo1), static_cast<QWidget*>(ui->btnNovo2),
                             static_cast<QWidget*>(ui->btnFechar), static_cast<QWidget*>(ui->btnEnglish),
                             static_cast<QWidget*>(ui->btnVUX), static_cast<QWidget*>(ui->chkAvancado)})
        EXPECT_FALSE(visivel->isHidden()) << visivel->objectName().toStdString();
    EXPECT_EQ(j->listaAtual, ui->lstRecentes);
    EXPECT_EQ(ui->groupBox->title(), "Importar Dataset : ");
    EXPECT_EQ(ui->btnFechar->text(), "Fechar");
    EXPECT_TRUE(ui->lblVersao->text().startsWith("Vers.: "));
    EXPECT_EQ(ui->btnDICOM->text(), CParametros::getInstancia()->caminhoDicom);
    EXPECT_EQ(ui->txtSenha->echoMode(), QLineEdit::Password);
    EXPECT_EQ(ui->lstRecentes->viewMode(), QListView::IconMode);
    EXPECT_EQ(ui->lstRecentes->font().pointSize(), 8);
    EXPECT_EQ(ui->chkAvancado->toolTip(), "Use esta opção se o DICOM não abre de modo normal.");
    // Frameless, over the main window, its child.
    EXPECT_TRUE(j->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(j->isWindow());
    EXPECT_EQ(j->parentWidget(), janela);
    EXPECT_EQ(j->principal, janela);
}

TEST_F(JanelaInicio, ProgramaSemEstudoMostraAJanelaSobreOPrincipal)
{
    recentes({raiz()});
    ASSERT_EQ(janela->podeExecutar(QString()), 0);
    auto* j = qobject_cast<CfrmInicio*>(buscarInicio());
    ASSERT_NE(j, nullptr);
    EXPECT_TRUE(janela->isMaximized() || janela->isVisible());
    EXPECT_TRUE(j->isVisible());
    EXPECT_TRUE(j->windowFlags() & Qt::FramelessWindowHint);
    // Over the main window, with the recent studies.
    EXPECT_TRUE(janela->frameGeometry().contains(j->frameGeometry().center()));
    EXPECT_EQ(j->ui->lstRecentes->count(), 1);
    EXPECT_EQ(j->ui->lstRecentes->item(0)->toolTip(), raiz());
}

TEST_F(JanelaInicio, UmaJanelaSoReabertaPeloBotaoEPeloMenu)
{
    CfrmInicio* j = inicio();
    j->ui->tabInicio->setCurrentIndex(5);
    j->fechar();
    EXPECT_FALSE(j->isVisible());
    recentes({raiz()});
    janela->menuController(QStringLiteral("actionJanela_Inicio_Rapido"), QString());
    int quantas = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        quantas += qobject_cast<CfrmInicio*>(w) != nullptr;
    EXPECT_EQ(quantas, 1);
    EXPECT_EQ(buscarInicio(), j);
    EXPECT_TRUE(j->isVisible());
    EXPECT_EQ(j->ui->tabInicio->currentIndex(), 5);   // hidden, not rebuilt
    EXPECT_EQ(j->ui->lstRecentes->count(), 1);        // the recent list is read again
    EXPECT_EQ(j->build, janela->build);
}

TEST_F(JanelaInicio, RecentesTextosDicasEMiniaturas)
{
    CParametros* p = CParametros::getInstancia();
    const QString r = raiz();
    // A DICOM folder whose project lives in its picture folder, with thumbnails in both.
    QDir().mkpath(r + "/Dicom1");
    escreverProjeto(r + "/Dicom1_imagens", "MARIA SOUZA", "05/03/2024", "Dr. Lima");
    escreverFigura(r + "/Dicom1_imagens/fs.jpg");
    escreverFigura(r + "/Dicom1/fs.jpg");
    // A volume file in a study folder with its project and a start picture.
    escreverProjeto(r + "/Estudo2", "Jos\xe9 Ant\xf4nio", "bad", "Cl\xednica");
    escreverArquivo(r + "/Estudo2/Volume.dvux");
    escreverFigura(r + "/Estudo2/inicio.png");
    // A folder without project or thumbnail; a mesh; a picture.
    QDir().mkpath(r + "/Vazia");
    escreverArquivo(r + "/malha.STL");
    escreverFigura(r + "/foto.png");
    // An entry that no longer exists.
    const QString sumida = r + "/Sumiu";
    recentes({r + "/Dicom1", r + "/Estudo2/Volume.dvux", r + "/Vazia", r + "/malha.STL", r + "/foto.png", sumida});

    CfrmInicio* j = inicio();
    aguardarLeituras(j);
    QListWidget* l = j->ui->lstRecentes;
    ASSERT_EQ(l->count(), 6);
    EXPECT_EQ(textos(l), (QStringList{"MARIA SOUZA\r\n05/03/2024\r\nDr. Lima",
                                      QString::fromLatin1("Jos\xe9 Ant\xf4nio\r\n\r\nCl\xednica"),
                                      r + "/Vazia\r\n\r\n", r + "/malha.STL\r\n\r\n", r + "/foto.png\r\n\r\n",
                                      sumida + "\r\n\r\n"}));
    struct Caso
    {
        int linha;
        QString dica, miniatura;
        bool comIcone;
    };
    const Caso casos[] = {
        {0, r + "/Dicom1", r + "/Dicom1_imagens/fs.jpg", true},
        {1, r + "/Estudo2/Volume.dvux", r + "/Estudo2/inicio.png", true},
        {2, r + "/Vazia", p->caminhoDados("img/ffr.jpg"), false},   // missing: an empty icon
        {3, r + "/malha.STL", p->caminhoDados("img/MF.jpg"), false},
        {4, r + "/foto.png", r + "/foto.png", true},
        {5, sumida, p->caminhoDados("img/ffr.jpg"), false},
    };
    for (const Caso& c : casos) {
        QListWidgetItem* item = l->item(c.linha);
        EXPECT_EQ(item->toolTip(), c.dica);
        EXPECT_EQ(item->data(Qt::StatusTipRole).toString(), c.dica);
        EXPECT_EQ(item->data(CfrmInicio::PAPEL_MINIATURA).toString(), c.miniatura) << c.linha;
        EXPECT_EQ(!item->icon().isNull(), c.comIcone) << c.linha;
        EXPECT_EQ(item->foreground().color(), QColor(Qt::white));
    }
    // The thumbnail is the picture chosen: red from the picture folder.
    const QImage icone = l->item(0)->icon().pixmap(64, 48).toImage();
    const QColor centro(icone.pixel(icone.width() / 2, icone.height() / 2));
    EXPECT_GT(centro.red(), 200);
    EXPECT_LT(centro.green(), 60);
}

TEST_F(JanelaInicio, DuploCliqueAbrePeloPrincipal)
{
    CParametros* p = CParametros::getInstancia();
    const QString r = raiz();
    // A study folder with a volume; a deleted DICOM folder whose picture folder keeps its
    // volume under the name another part writes ("Volume.dvux"); a deleted one without.
    escreverArquivo(r + "/Existe/arquivo.raw");
    escreverArquivo(r + "/Apagada_imagens/Volume.dvux");
    const QStringList caminhos{r + "/Existe/arquivo.raw", r + "/Apagada", r + "/Nada"};
    recentes(caminhos);
    CfrmInicio* j = inicio();
    QListWidget* l = j->ui->lstRecentes;
    ASSERT_EQ(l->count(), 3);

    struct Caso
    {
        int linha;
        bool avancado;
        QString aberto;   // empty: nothing opens, a warning instead
    };
    const Caso casos[] = {{0, false, r + "/Existe/arquivo.raw"}, {1, true, r + "/Apagada_imagens"}, {2, false, ""}};
    for (const Caso& c : casos) {
        inicio();
        perguntador->perguntas.clear();
        janela->ultimoCaminhoAberto.clear();
        p->gravarValor("abrirAvancado", "", false);
        j->ui->chkAvancado->setChecked(c.avancado);
        // Each opening puts its path at the front of the recent list: tiles by path.
        QListWidgetItem* item = itemDe(l, caminhos[c.linha]);
        ASSERT_NE(item, nullptr);
        emit l->itemDoubleClicked(item);
        if (c.aberto.isEmpty()) {
            EXPECT_TRUE(janela->ultimoCaminhoAberto.isEmpty());
            EXPECT_TRUE(j->isVisible());
            ASSERT_FALSE(perguntador->perguntas.isEmpty());
            EXPECT_EQ(perguntador->perguntas.first().texto, "Arquivo ou pasta inexistente!");
        } else {
            EXPECT_EQ(janela->ultimoCaminhoAberto, c.aberto);
            EXPECT_FALSE(j->isVisible());
        }
        // The DICOM reader clears the setting when it reads it; an opening that failed
        // before that leaves it.
        if (c.avancado)
            EXPECT_TRUE(p->lerValor("abrirAvancado") == "S" || !janela->ultimoCaminhoAberto.isEmpty());
        else
            EXPECT_EQ(p->lerValor("abrirAvancado"), "");
        liberarEstudo(janela);
    }
    j->ui->chkAvancado->setChecked(false);
}

TEST_F(JanelaInicio, DuploCliqueNumLadrilhoAbreOEstudoNosPaineis)
{
    const QString r = raiz();
    SerieDicomTeste s;
    s.colunas = 16;
    s.linhas = 16;
    s.fatias = 6;
    s.paciente = "SILVA^JOAO";
    ASSERT_EQ(s.escrever(r + "/Tomografia").size(), 6);
    recentes({r + "/Tomografia"});
    CfrmInicio* j = inicio();
    QListWidget* l = j->ui->lstRecentes;
    ASSERT_EQ(l->count(), 1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(j));
    l->doItemsLayout();
    const QRect area = l->visualItemRect(l->item(0));
    ASSERT_FALSE(area.isEmpty());
    duploClique(l->viewport(), area.center());
    EXPECT_EQ(janela->ultimoCaminhoAberto, r + "/Tomografia");
    ASSERT_TRUE(esperar([] { return janela->controleExame != nullptr; }, LIMITE_TRAVAMENTO_MS));
    EXPECT_EQ(janela->controleExame->pastaExame, r + "/Tomografia");
    EXPECT_FALSE(j->isVisible());
    // Opening it put it at the front of the recent list (and so of the next tiles).
    EXPECT_EQ(janela->build->getRecentes()->at(0), r + "/Tomografia");
}

TEST_F(JanelaInicio, BotoesDeAbrirComODialogoCancelado)
{
    CParametros* p = CParametros::getInstancia();
    CfrmInicio* j = inicio();
    // "Abrir Pasta DICOM": the advanced reading is asked for before the dialog; a cancelled
    // dialog leaves the start window up.
    p->gravarValor("abrirAvancado", "", false);
    j->ui->chkAvancado->setChecked(true);
    perguntador->perguntas.clear();
    emit j->ui->btnNovo2->pressed();
    EXPECT_EQ(p->lerValor("abrirAvancado"), "S");
    ASSERT_FALSE(perguntador->perguntas.isEmpty());
    EXPECT_EQ(perguntador->perguntas.first().tipo, "arquivoAbrir");
    EXPECT_TRUE(j->isVisible());
    j->ui->chkAvancado->setChecked(false);
    p->gravarValor("abrirAvancado", "N", false);
    emit j->ui->btnNovo2->pressed();
    EXPECT_EQ(p->lerValor("abrirAvancado"), "N");
    // "Abrir Arquivo": the start window goes first, whatever the dialog gives.
    janela->ultimoCaminhoAberto.clear();
    emit j->ui->btnNovo1->pressed();
    EXPECT_FALSE(j->isVisible());
    EXPECT_TRUE(janela->ultimoCaminhoAberto.isEmpty());   // cancelled: nothing opens
    p->gravarValor("abrirAvancado", "", false);
}

TEST_F(JanelaInicio, MenuDeContextoPorLista)
{
    escreverArquivo(raiz() + "/Estudo/arquivo.raw");
    QDir().mkpath(raiz() + "/Estudo_imagens");
    recentes({raiz() + "/Estudo/arquivo.raw"});
    CfrmInicio* j = inicio();
    QStringList entradas;
    int escolha = -1;   // the entry the user picks (-1: none)
    CfrmInicio::exibidorMenu() = [&](QMenu* m, const QPoint&) {
        entradas.clear();
        for (QAction* a : m->actions())
            entradas << a->text();
        if (escolha >= 0)
            m->actions().at(escolha)->trigger();
    };
    j->contextMenuRecentes(QPoint());
    EXPECT_EQ(entradas, (QStringList{"Dicom Info", "Abrir Pasta de imagens", "Remover", "Abrir como Vavav IV"}));
    j->ui->tabInicio->setCurrentWidget(j->ui->tabExemplos);
    EXPECT_EQ(j->listaAtual, j->ui->lstExemplos);
    j->contextMenuRecentes(QPoint());
    EXPECT_EQ(entradas, (QStringList{"Dicom Info", "Abrir Pasta de imagens", "Abrir como Vavav IV"}));
    // With no current item the actions do nothing.
    escolha = 1;
    j->contextMenuRecentes(QPoint());
    EXPECT_TRUE(enderecos.isEmpty());
    j->ui->tabInicio->setCurrentIndex(0);

    // The pictures folder of a file's study: the sibling "_imagens" folder.
    j->ui->lstRecentes->setCurrentRow(0);
    j->contextMenuRecentes(QPoint());
    ASSERT_EQ(enderecos.size(), 1);
    EXPECT_EQ(enderecos.first(), QUrl("file:///" + raiz() + "/Estudo_imagens"));
    // "Open as Vavav IV": open mode 3, the start window closes.
    j->ui->lstRecentes->item(0)->setSelected(true);
    escolha = 3;
    j->contextMenuRecentes(QPoint());
    EXPECT_EQ(janela->ultimoCaminhoAberto, raiz() + "/Estudo/arquivo.raw");
    EXPECT_EQ(janela->ultimoTipoAberto, 3);
    EXPECT_FALSE(j->isVisible());
    CfrmInicio::exibidorMenu() = [](QMenu* m, const QPoint& pos) { m->exec(pos); };
}

TEST_F(JanelaInicio, RemoverComEntradaDeMensagensNoTopo)
{
    const QString r = raiz();
    recentes({r + "/um", r + "/dois", r + "/tres"});
    CfrmInicio* j = inicio();
    QListWidget* l = j->ui->lstRecentes;
    auto* mensagens = new QListWidgetItem("Mensagens");
    mensagens->setToolTip("Ler Mensagens");
    l->insertItem(0, mensagens);
    // The first study goes from the list and from the recent file.
    l->setCurrentRow(1);
    j->removerItem();
    EXPECT_EQ(janela->build->getRecentes()->lista(), (QStringList{r + "/dois", r + "/tres"}));
    CRecentesPST relido;
    relido.ler();
    EXPECT_EQ(relido.lista(), (QStringList{r + "/dois", r + "/tres"}));
    // The messages entry goes alone.
    l->setCurrentRow(0);
    j->removerItem();
    EXPECT_EQ(janela->build->getRecentes()->size(), 2);
    EXPECT_EQ(l->count(), 2);
    // Without messages entry the row is the position.
    l->setCurrentRow(1);
    j->removerItem();
    EXPECT_EQ(janela->build->getRecentes()->lista(), QStringList{r + "/dois"});
}

TEST_F(JanelaInicio, TabelaDePacientesLocais)
{
    CParametros* p = CParametros::getInstancia();
    const QString dicom = p->caminhoDicom;
    QDir(dicom).removeRecursively();
    escreverProjeto(dicom + "/Clinica/A", "Mariana", "05/03/2024", "Dr. Lima", 7);
    escreverProjeto(dicom + "/Clinica/bk/B", "Ana Backup");
    escreverProjeto(dicom + "/Outra/C", "Joao");
    CfrmInicio* j = inicio();
    j->ui->tabInicio->setCurrentWidget(j->ui->tabPaciente);
    aguardarLeituras(j);
    // The configured folder (shown by its path, not as "/"), the fixed Windows folder, the
    // cloud, then the sub-folders; the configured folder is chosen where the fixed one does
    // not exist.
    QStringList entradas;
    for (int i = 0; i < j->ui->cmbPasta->count(); ++i)
        entradas << j->ui->cmbPasta->itemText(i);
    EXPECT_EQ(entradas, (QStringList{QDir::cleanPath(dicom), "c:/dicom/", "Tavu Cloud", "Clinica", "Outra"}));
    EXPECT_EQ(j->ui->cmbPasta->currentIndex(), 0);
    QTableWidget* g = j->ui->grdPacientes;
    ASSERT_EQ(g->columnCount(), 6);
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(g->item(0, 1)->text(), "Mariana");
    EXPECT_EQ(g->item(0, 0)->text(), "7");
    EXPECT_EQ(g->item(0, 2)->text(), "Dr. Lima");
    EXPECT_EQ(g->item(0, 3)->text(), "05/03/2024");
    EXPECT_EQ(g->item(0, 4)->text(), dicom + "/Clinica/A");
    EXPECT_EQ(g->item(0, 0)->data(Qt::StatusTipRole).toString(), dicom + "/Clinica/A");
    EXPECT_EQ(g->item(1, 1)->text(), "Joao");

    // The name filter, then one sub-folder.
    j->ui->txtNome->setText("ANA");
    j->btnPesquisarClick();
    aguardarLeituras(j);
    ASSERT_EQ(g->rowCount(), 1);
    EXPECT_EQ(g->item(0, 1)->text(), "Mariana");
    j->ui->txtNome->clear();
    j->ui->cmbPasta->setCurrentText("Outra");
    aguardarLeituras(j);
    ASSERT_EQ(g->rowCount(), 1);
    EXPECT_EQ(g->item(0, 1)->text(), "Joao");
    // The cloud entry scans nothing here.
    j->ui->cmbPasta->setCurrentText("Tavu Cloud");
    aguardarLeituras(j);
    EXPECT_EQ(g->rowCount(), 1);

    // A double click opens the row's folder through the main window.
    emit g->doubleClicked(g->model()->index(0, 2));
    EXPECT_EQ(janela->ultimoCaminhoAberto, g->item(0, 0)->data(Qt::StatusTipRole).toString());
    EXPECT_FALSE(j->isVisible());

    // A study open in the main window from outside the folder is listed first; one inside
    // it is listed once, where the scan finds it.
    QTemporaryDir fora;
    CControleExame aberto;
    aberto.pastaExame = fora.path() + "/Amostra";
    aberto.projeto->setPaciente("Paciente Aberto");
    aberto.projeto->seqAtend = 12;
    CControleExame* antes = p->controleExame;
    ExameAberto::definir(&aberto);
    j->ui->cmbPasta->setCurrentIndex(0);
    j->btnPesquisarClick();
    aguardarLeituras(j);
    ASSERT_EQ(g->rowCount(), 3);
    EXPECT_EQ(g->item(0, 1)->text(), "Paciente Aberto");
    EXPECT_EQ(g->item(0, 0)->text(), "12");
    EXPECT_EQ(g->item(0, 0)->data(Qt::StatusTipRole).toString(), fora.path() + "/Amostra");
    aberto.pastaExame = dicom + "/Clinica/A";
    j->btnPesquisarClick();
    aguardarLeituras(j);
    EXPECT_EQ(g->rowCount(), 2);
    ExameAberto::definir(antes);
}

TEST_F(JanelaInicio, GaleriaEmOrdemEAbreOLadrilho)
{
    const QString r = raiz();
    for (const char* nome : {"Caso 10", "Caso 2", "Caso 1"})
        escreverProjeto(r + "/Curso/" + nome, QByteArray("Paciente ") + nome);
    escreverFigura(r + "/Curso/Caso 2_imagens/fs.jpg", Qt::green);
    CfrmInicio* j = inicio();
    j->ui->tabInicio->setCurrentWidget(j->ui->tabExemplos);
    QString pasta = r + "/Curso";
    j->popularPastas(&pasta, j->ui->lstExemplos);
    aguardarLeituras(j);
    QListWidget* l = j->ui->lstExemplos;
    EXPECT_EQ(textos(l), (QStringList{"Paciente Caso 1\r\n\r\n", "Paciente Caso 2\r\n\r\n", "Paciente Caso 10\r\n\r\n"}));
    ASSERT_EQ(l->count(), 3);
    EXPECT_EQ(l->item(1)->data(CfrmInicio::PAPEL_MINIATURA).toString(), r + "/Curso/Caso 2_imagens/fs.jpg");
    EXPECT_FALSE(l->item(1)->icon().isNull());
    // The double click goes the recent tiles' way.
    emit l->itemDoubleClicked(itemDe(l, r + "/Curso/Caso 10"));
    EXPECT_EQ(janela->ultimoCaminhoAberto, r + "/Curso/Caso 10");
    EXPECT_FALSE(j->isVisible());
}

TEST_F(JanelaInicio, VarreduraLongaMostraProgressoCancelaEFecharNaoToca)
{
    const QString r = raiz();
    for (int i = 0; i < 400; ++i)
        escreverProjeto(QStringLiteral("%1/Muitos/Caso %2").arg(r).arg(i), "P");
    CfrmInicio* j = inicio();
    QString pasta = r + "/Muitos";
    j->popularPastas(&pasta, j->ui->lstExemplos);
    EXPECT_TRUE(j->tarefaGaleria->emAndamento());
    EXPECT_FALSE(j->ui->prgVarredura->isHidden());
    EXPECT_FALSE(j->ui->btnCancelarVarredura->isHidden());
    QTest::mouseClick(j->ui->btnCancelarVarredura, Qt::LeftButton);
    EXPECT_FALSE(j->tarefaGaleria->emAndamento());
    EXPECT_TRUE(j->ui->prgVarredura->isHidden());
    const int mostrados = j->ui->lstExemplos->count();
    aguardarLeituras(j);
    EXPECT_EQ(j->ui->lstExemplos->count(), mostrados);   // nothing arrives after the cancel
    EXPECT_LT(mostrados, 400);

    // A window deleted in the middle of a scan is never touched afterwards.
    j->popularPastas(&pasta, j->ui->lstExemplos);
    j->listarPacientesDicom();
    delete j;
    // Deleting the window waited for its workers, so whatever they delivered is queued now:
    // handled here, it must reach nothing of the deleted window.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(buscarInicio(), nullptr);
    // The main window makes a new one on the next home command.
    CfrmInicio* nova = inicio();
    ASSERT_NE(nova, nullptr);
    EXPECT_TRUE(nova->isVisible());
}
