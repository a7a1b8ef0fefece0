// Evaluations (grdAvaliacao and the video tab's evaluation combo) and the landmark grid
// (grdPontos): choosing, applying and editing a report definition; the landmark the
// landmark tool marks next, going to a landmark, clearing and showing landmarks.
//
// The grid follows the landmark tool through IEventListener::PontoSelecionado, which the
// slice views raise after every landmark they mark.
#include "VUXQuilm.h"

#include "CBuildPST.h"
#include "CControleExame.h"
#include "CCorte2d.h"
#include "CListaDesenhos.h"
#include "CParametros.h"
#include "CPerfilExibicao.h"
#include "CPontos.h"
#include "CPontosPST.h"
#include "CRelatorios.h"
#include "CRelatoriosPST.h"
#include "Perguntador.h"
#include "RegistroJanelas.h"
#include "ResolvedorCaminho.h"
#include "Ui_VUXQuilm.h"
#include "views/CConjuntoCortes.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QTableView>
#include <QTextEdit>

// ---- evaluations ----

bool VUXQuilm::abrirJanelaOuAvisar(const QString& nome, const QVariant& argumento)
{
    if (abrirJanelaRegistrada(nome, this, argumento))
        return true;
    showMessage(textoIdioma(QStringLiteral("A janela \"%1\" não está disponível nesta instalação."),
                            QStringLiteral("The window \"%1\" is not available in this installation."))
                    .arg(nome),
                QString(), QString());
    return false;
}

void VUXQuilm::selecionaAvaliacao(int id)
{
    CControleExame* e = controleExame;
    if (!e)
        return;
    CPerfilExibicao* perfil = e->perfilExibicao;
    const bool ocultarAntes = perfil ? perfil->ocultarDesenho3d : false;
    if (perfil)
        perfil->ocultarDesenho3d = true;

    CRelatoriosPST* catalogo = build->getRelatorios();
    const CRelatorios* registro = buscarPorId(catalogo, id);
    build->recarregarFatores();

    // The chosen definition with the items of the patient and KELVRA reports added, on a
    // copy: the catalogue's record keeps its own items, however often it is chosen.
    CRelatorios avaliacao;
    QList<CRelatoriosDetalhe*>* itens = avaliacao.detalhes;
    if (registro)
        avaliacao = *registro;
    else
        avaliacao.id = id;
    avaliacao.detalhes = itens;
    auto acrescentar = [itens](const CRelatorios* r) {
        if (r && r->detalhes)
            *itens << *r->detalhes;
    };
    acrescentar(registro);
    if (ui->actionT_Paciente->isChecked())
        acrescentar(buscarPorId(catalogo, 1067));
    if (ui->actionT_KELVRA->isChecked())
        acrescentar(buscarPorId(catalogo, 1068));
    e->copiarAvaliacaoAtual(&avaliacao);

    if (avaliacao.tipo == 1 || id == -1) {
        e->aplicarAvaliacao(&avaliacao, true);
    } else if (!perfil || !perfil->listaFatores3d) {
        // The factor table of the evaluation: the window reads the study's current
        // evaluation (the combined copy made above).
        QVariantMap argumento;
        argumento.insert(QStringLiteral("id"), id);
        argumento.insert(QStringLiteral("mostrarValores"), true);
        abrirJanelaOuAvisar(QStringLiteral("frmRelatorioFatores"), argumento);
    }
    // Only the list is freed: its items belong to the catalogue.
    delete itens;
    // The head orientation by the evaluation's landmarks is offered while one is chosen.
    ui->actionAngular_pelo_PSM->setVisible(id != -1);

    if (perfil)
        perfil->ocultarDesenho3d = ocultarAntes;
    e->renderizar3d();
    if (e->conjuntoCortes)
        e->conjuntoCortes->renderizarTodos();
}

void VUXQuilm::selecionaAvaliacao(QModelIndex indice)
{
    ui->txtLog->clear();
    if (!indice.isValid() || !indice.model())
        return;
    selecionaAvaliacao(indice.model()->index(indice.row(), 0).data().toInt());
}

void VUXQuilm::removerAvaliacao() { selecionaAvaliacao(-1); }

void VUXQuilm::cmbAvaliacaoSelecionar(QString texto) { ui->txtVideoNome->setText(texto); }

void VUXQuilm::carregaRelatoriosREZ()
{
    auto* modelo = new CRelatoriosPST(this);
    modelo->ordenar(1);
    ui->grdAvaliacao->setModel(modelo);
    ui->grdAvaliacao->resizeColumnsToContents();
    // The combo is filled afresh, so that a refresh does not list every name again.
    const QSignalBlocker bloqueio(ui->cmbVideoAvaliacao);
    ui->cmbVideoAvaliacao->clear();
    for (int i = 0; i < modelo->rowCount(); ++i) {
        const QModelIndex id = modelo->index(i, 0);
        const CRelatorios* r = buscarPorId(modelo, id.data().toInt());
        if (!r)
            continue;
        // The catalogue's placeholder "Nenhum" is shown in the interface's language.
        ui->cmbVideoAvaliacao->addItem(CRelatoriosPST::nomeExibido(*r), r->id);
    }
    carregarVideos();
}

void VUXQuilm::editaRelatorio()
{
    const int id = avaliacaoDaLinhaAtual();
    if (!ui->grdAvaliacao->currentIndex().isValid())
        return;
    abrirJanelaOuAvisar(QStringLiteral("frmRelatorios"), id);
}

// ---- landmark grid ----

QString VUXQuilm::arquivoFiltroPonto(const QString& nome)
{
    if (nome.isEmpty())
        return QString();
    const QString pasta = CParametros::getInstancia()->caminhoDados(QStringLiteral("filtros"));
    for (const char* extensao : {".flt", ".f3d"}) {
        const QString caminho = ResolvedorCaminho::resolver(QStringLiteral("%1/%2%3").arg(pasta, nome, QLatin1String(extensao)));
        if (QFileInfo(caminho).isFile())
            return caminho;
    }
    return QString();
}

void VUXQuilm::PontoSelecionado(int idPonto, int seq)
{
    CControleExame* e = controleExame;
    CPontosPST* grade = build ? build->getGradePontos() : nullptr;
    if (!e || !grade)
        return;
    // The marks of the grid follow the landmarks marked so far.
    ui->grdPontos->viewport()->update();
    if (idPonto != 0) {
        ui->grdPontos->selectRow(grade->linhaPorId(idPonto));
        return;
    }
    if (seq < 0 || seq >= grade->rowCount())
        return;
    CPontos* ponto = buscarPorId(build->getPontos(), grade->index(seq, 0).data().toInt());
    if (!ponto)
        return;
    if (e->conjuntoCortes)
        e->conjuntoCortes->pontoAtual = ponto;
    ui->grdPontos->selectRow(seq);
    ui->lblPontos->setText(
        textoIdioma(QStringLiteral("Ajuste o ponto atual nas 3 vistas ou marque o ponto descrito abaixo<br><b>%1</b><br><br>%2"),
                    QStringLiteral("Adjust the current landmark in the 3 views or mark the landmark described below"
                                   "<br><b>%1</b><br><br>%2"))
            .arg(ponto->nomeTexto(), QString::fromLatin1(ponto->descricao.constData())));
    const QString filtro = QString::fromLatin1(ponto->filtro1.constData());
    if (filtro.isEmpty())
        return;
    const QString arquivo = arquivoFiltroPonto(filtro);
    if (!arquivo.isEmpty()) {
        e->carregarFiltro(QFile::encodeName(arquivo).constData());
        e->renderizar3d();
    }
}

void VUXQuilm::grdPontosClick(const QModelIndex& indice)
{
    CControleExame* e = controleExame;
    CPontosPST* grade = build ? build->getGradePontos() : nullptr;
    if (!e || !grade || !indice.isValid())
        return;
    if (indice.row() >= grade->rowCount())
        return;
    CConjuntoCortes* cortes = e->conjuntoCortes;
    if (e->irParaPonto(grade->index(indice.row(), 0).data().toInt()) < 0) {
        if (cortes)
            cortes->indicePontoAtual = indice.row();
        PontoSelecionado(0, indice.row());
        return;
    }
    if (!cortes)
        return;
    if (ui->actionCentralizar_Ponto_Atual->isChecked() && cortes->getCorteSagital() && cortes->getCorteCoronal()
        && cortes->getCorteAxial())
        cortes->centralizarCortes(cortes->getCorteSagital()->getPosicao(), cortes->getCorteCoronal()->getPosicao(),
                                  cortes->getCorteAxial()->getPosicao());
    cortes->mostrarCursorNoDesenhoAtual();
}

void VUXQuilm::grdPontosCurrentChanged(const QModelIndex&, const QModelIndex& anterior)
{
    grdPontosClick(anterior);
}

void VUXQuilm::limparPontos()
{
    CControleExame* e = controleExame;
    if (!e)
        return;
    const auto resposta = Perguntador::atual()->mensagem(
        QMessageBox::Question, this, QGuiApplication::applicationDisplayName(),
        textoIdioma(QStringLiteral("Limpar todos os pontos?\n"), QStringLiteral("Clean all the points?\n")),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (resposta != QMessageBox::Yes)
        return;
    if (e->pontosMarcados)
        e->pontosMarcados->limpar();
    ui->grdPontos->viewport()->update();
    if (e->conjuntoCortes)
        e->conjuntoCortes->renderizarTodos();
}

void VUXQuilm::mostrarPontos()
{
    CControleExame* e = controleExame;
    QObject* s = sender();
    if (!e || !s)
        return;
    if (s->objectName() == QLatin1String("actionTodos_os_Pontos"))
        e->setMostrarPontos(true);
    else if (s->objectName() == QLatin1String("actionPonto_Atual"))
        e->setMostrarPontos(false);
}
