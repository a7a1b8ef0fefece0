// The 3-D presets of the side panel (one thumbnail list per folder of "filtros"), applying,
// editing and making a preset the scanner's default, loading and adding preset files, the
// 2-D presets of the "Padrões" menu and the colour of a transfer-function node.
// GUI thread only.
#include "VUXQuilm.h"

#include "CBuildPST.h"
#include "CControleExame.h"
#include "CFiltro3d.h"
#include "CFiltro3dPST.h"
#include "CFormBuilder.h"
#include "CParametros.h"
#include "CProjeto.h"
#include "IConjuntoJanelas.h"
#include "ListarArquivos.h"
#include "NomeArquivoSeguro.h"
#include "Perguntador.h"
#include "ResolvedorCaminho.h"
#include "Ui_VUXQuilm.h"
#include "views/CConjuntoCortes.h"
#include "CCorHistograma.h"
#include "views/CCorte2d.h"
#include "views/CVolume3d.h"
#include "views/CfrmHistograma.h"
#include "views/ModoAbertura.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QSlider>
#include <QCheckBox>
#include <QTreeWidget>

#include <memory>

namespace {

// A group's list shows rows of five 50-pixel icons, 60 pixels a row, and at most ten rows.
void ajustarAltura(QListWidget* lista)
{
    if (!lista)
        return;
    const int n = lista->count();
    const int altura = n > 50 ? 600 : (n + 4) / 5 * 60;
    lista->setMinimumHeight(altura);
    lista->setMaximumHeight(altura);
}

QString traduzirFrase(const QString& texto) { return CParametros::getInstancia()->traduzirFrase(texto); }

QString miniaturaDoPreset(const QString& caminho)
{
    QString m = caminho;
    return m.replace(QLatin1String(".flt"), QLatin1String(".bmp")).replace(QLatin1String(".f3d"), QLatin1String(".bmp"));
}

// The file dialog of the preset files, through the window's translation; empty when cancelled.
QString escolherPreset(QWidget* pai)
{
    CParametros* p = CParametros::getInstancia();
    const std::unique_ptr<QString> titulo = p->traduzir(QStringLiteral("Abrir arquivo..."), QString(), QStringLiteral("Open file..."));
    const std::unique_ptr<QString> filtro =
        p->traduzir(QStringLiteral("Filtro (*.flt *.flt);;Todos (*)"), QString(),
                     QStringLiteral("Filter (*.flt *.flt);;All (*)"));
    return Perguntador::atual()->arquivoAbrir(pai, *titulo, QString(), *filtro);
}

// Tells the user which preset files of the catalogue were not read, once for each catalogue;
// the files stay on disk.
void avisarFiltrosNaoLidos(CFiltro3dPST* catalogo)
{
    static const CFiltro3dPST* avisado = nullptr;
    if (!catalogo || catalogo->naoLidos.isEmpty() || avisado == catalogo)
        return;
    avisado = catalogo;
    CParametros::getInstancia()->mostrarMensagem(
        textoIdioma(QStringLiteral("Estes arquivos de filtro 3D não foram lidos: não são filtros desta versão ou estão "
                                   "danificados (continuam no disco):\n%1"),
                    QStringLiteral("These 3-D preset files were not read: they are not presets of this version or are "
                                   "damaged (they are still on disk):\n%1"))
            .arg(catalogo->naoLidos.join(QLatin1Char('\n'))),
        QString(), QString());
}

} // namespace

QString VUXQuilm::nomeExibidoFiltro(const QString& relativo)
{
    QString nome = relativo.mid(relativo.indexOf(QLatin1Char('/')) + 1);
    const int ponto = nome.lastIndexOf(QLatin1Char('.'));
    return ponto >= 0 ? nome.left(ponto) : nome;
}

void VUXQuilm::carregarFiltros()
{
    CParametros* p = CParametros::getInstancia();
    // "filtros" in any case: the data folders made by other versions differ in it.
    const QString pasta = ResolvedorCaminho::resolver(p->caminhoDados(QStringLiteral("filtros")));
    QStringList entradas = listarArquivosRecursivo(pasta, QStringLiteral("*.flt;*.f3d"), true);
    // The preset built into the program is listed with the presets of the folder's top level
    // while no file stands in for it.
    CFiltro3dPST* catalogo = build ? build->getFiltros3d() : nullptr;
    if (catalogo) {
        for (const CFiltro3d* f : catalogo->filtros)
            if (CFiltro3dPST::ehEmbutido(f))
                entradas.prepend(QFileInfo(QString::fromLatin1(f->nome)).fileName());
        avisarFiltrosNaoLidos(catalogo);
    }
    QString grupo = QStringLiteral("---");
    QListWidget* lista = nullptr;
    for (int i = 0; i < entradas.size(); ++i) {
        const QString& entrada = entradas.at(i);
        const int k = entrada.lastIndexOf(QLatin1Char('/'));
        // A folder whose name begins with the group's name joins that group.
        if (i == 0 || (k > 0 && !entrada.startsWith(grupo))) {
            if (k > 0)
                grupo = entrada.left(k);
            ajustarAltura(lista);
            auto* item = new QTreeWidgetItem(ui->twFiltros);
            item->setText(0, grupo == QLatin1String("---") ? grupo : traduzirFrase(grupo));
            auto* filho = new QTreeWidgetItem(item);
            lista = new QListWidget(ui->twFiltros);
            lista->setObjectName(QStringLiteral("lstFiltros"));
            lista->setViewMode(QListView::IconMode);
            lista->setFlow(QListView::LeftToRight);
            lista->setIconSize(QSize(50, 50));
            lista->setResizeMode(QListView::Adjust);
            lista->setLayoutMode(QListView::SinglePass);
            lista->setContextMenuPolicy(Qt::CustomContextMenu);
            ui->twFiltros->setItemWidget(filho, 0, lista);
            if (i == 0)
                item->setExpanded(true);
            connect(lista, SIGNAL(customContextMenuRequested(QPoint)), this, SLOT(contextMenuFiltros(QPoint)));
            connect(lista, SIGNAL(itemDoubleClicked(QListWidgetItem*)), this, SLOT(selecionaFiltro(QListWidgetItem*)));
            connect(lista, SIGNAL(itemClicked(QListWidgetItem*)), this, SLOT(cliqueFiltro(QListWidgetItem*)));
        }
        auto* item = new QListWidgetItem(lista);
        item->setToolTip(traduzirFrase(nomeExibidoFiltro(entrada)));
        item->setData(Qt::StatusTipRole, entrada);
        // The thumbnail beside the preset, in any letter case (thumbnails are written in lower case).
        QString miniatura = ResolvedorCaminho::resolver(QStringLiteral("%1/%2").arg(pasta, miniaturaDoPreset(entrada)));
        if (!QFileInfo::exists(miniatura))
            miniatura = QStringLiteral(":/img/img/%1").arg(miniaturaDoPreset(entrada));
        item->setIcon(QIcon(QFileInfo::exists(miniatura) ? miniatura : QStringLiteral(":/img/img/Sim.png")));
    }
    ajustarAltura(lista);
}


void VUXQuilm::selecionaFiltro(QListWidgetItem* item)
{
    if (item && controleExame)
        selecionaFiltro(item->data(Qt::StatusTipRole).toString());
}

void VUXQuilm::selecionaFiltro(const QString& nome) { selecionaFiltro(nome, 0); }

void VUXQuilm::selecionaFiltro(const QString& nome, int onde)
{
    CControleExame* e = controleExame;
    if (!e)
        return;
    if (onde == 2 && janelaCoronal && janelaCoronal->cmbMapCor && janelaCoronal->cmbMapCor->count() > 1) {
        const bool bloqueado = janelaCoronal->cmbMapCor->blockSignals(true);
        janelaCoronal->cmbMapCor->setCurrentIndex(1);
        janelaCoronal->cmbMapCor->blockSignals(bloqueado);
    }
    CVolume3d* v = e->volume3d;
    if (!v || !ui->wid3d->isVisible() || nome.isEmpty())
        return;
    const QList<CFiltro3d*>& presets = build->getFiltros3d()->filtros;
    int indice = -1;
    for (int i = 0; i < presets.size() && indice < 0; ++i)
        if (QString::fromLatin1(presets.at(i)->nome).toLower().contains(nome.toLower()))
            indice = i;
    if (indice < 0)
        return;
    CFiltro3d* escolhido = presets.at(indice);
    v->trocarOriginal(CVolume3d::copiarReferencia(escolhido));
    if (v->nomeFiltro)
        *v->nomeFiltro = nome;
    const bool bShift = ui->sldShift->blockSignals(true);
    ui->sldShift->setRange(-1500, 3000);
    ui->sldShift->setValue(0);
    ui->sldShift->blockSignals(bShift);
    const bool bFino = ui->chkAjusteFino->blockSignals(true);
    ui->chkAjusteFino->setChecked(false);
    ui->chkAjusteFino->blockSignals(bFino);
    if (auto* editor = findChild<CfrmHistograma*>(QStringLiteral("frmHistograma"))) {
        editor->alteraIndex(indice);
        return;
    }
    // A copy is the layer: shifting the layer must not move the catalogue's points.
    CFiltro3d* camada = CVolume3d::copiarCamada(escolhido);
    v->trocarCamadas({camada}, camada);
    v->aplicarFiltro(0, onde);
    e->renderizar3d();
}

void VUXQuilm::cliqueFiltro(QListWidgetItem* item)
{
    if (item)
        listaFiltros = item->listWidget();
}

void VUXQuilm::editarFiltro()
{
    CControleExame* e = controleExame;
    if (!e || !listaFiltros || listaFiltros->selectedItems().size() != 1)
        return;
    selecionaFiltro(listaFiltros->selectedItems().first());
    const QString nome = e->volume3d && e->volume3d->nomeFiltro ? *e->volume3d->nomeFiltro : QString();
    const QString arquivo = QFileInfo(nome).fileName();
    CParametros* p = CParametros::getInstancia();
    if (arquivo.isEmpty() || !build->getFiltros3d()->buscar(p->caminhoDados(QStringLiteral("filtros/"), arquivo)))
        return;
    auto* editor = findChild<CfrmHistograma*>(QStringLiteral("frmHistograma"));
    if (!editor) {
        // Closed, it goes, as when the menu opens it.
        editor = new CfrmHistograma(this);
        editor->setAttribute(Qt::WA_DeleteOnClose);
    }
    if (editor->isHidden())
        editor->show();
}

void VUXQuilm::defineFiltroPadrao()
{
    CControleExame* e = controleExame;
    if (!e)
        return;
    CParametros* p = CParametros::getInstancia();
    // The scanner name comes from the study: one file-name component, never a path.
    const QString aparelho = nomeArquivoSeguro(e->projeto ? QString::fromLatin1(e->projeto->aparelho) : QString());
    const QString sobrescrita = p->caminhoDados(QStringLiteral("filtros/"), QStringLiteral("Padrao-%1.flt").arg(aparelho));
    if (!listaFiltros || listaFiltros->selectedItems().isEmpty()) {
        p->mostrarMensagem(textoIdioma(QStringLiteral("Selecione um filtro"), QStringLiteral("Select filter")),
                           QString(), QString());
        return;
    }
    selecionaFiltro(listaFiltros->selectedItems().first());
    QFile::remove(sobrescrita);
    p->criarPasta(p->caminhoDados(QStringLiteral("filtros/default")));
    const QString padrao = p->caminhoDados(QStringLiteral("filtros/default/"), aparelho + QStringLiteral(".flt"));
    e->salvarPropriedadesVolume(QFile::encodeName(padrao).constData());
}

void VUXQuilm::carregarFiltro()
{
    if (!controleExame || controleExame->modoAbertura != ModoAbertura::Volume)
        return;
    const QString arquivo = escolherPreset(this);
    if (!arquivo.isEmpty())
        controleExame->carregarFiltro(QFile::encodeName(arquivo).constData());
}

void VUXQuilm::adicionarFiltro()
{
    if (!controleExame || controleExame->modoAbertura != ModoAbertura::Volume)
        return;
    const QString arquivo = escolherPreset(this);
    if (!arquivo.isEmpty() && controleExame->volume3d)
        controleExame->volume3d->adicionarFiltro(QFile::encodeName(arquivo).constData());
}

void VUXQuilm::carregaFiltro2d()
{
    CControleExame* e = controleExame;
    auto* acao = qobject_cast<QAction*>(sender());
    if (!e || !acao || acao->text().isEmpty() || !e->conjuntoCortes)
        return;
    const QString arquivo =
        CParametros::getInstancia()->caminhoDados(QStringLiteral("filtros/"), nomeArquivoSeguro(acao->text()));
    CConjuntoCortes* cortes = e->conjuntoCortes;
    // The view the user worked in last; the panoramic pane only while its set exists.
    const int tipo = cortes->corteAtivo ? CCorte2d::calcularTipoBase(cortes->corteAtivo->getCodigo()) : 3;
    if (tipo != 4) {
        if (CCorte2d* axial = cortes->getCorteAxial())
            axial->carregarFiltro2d(arquivo, true);
        return;
    }
    IPainelFatias* pan = e->conjuntoJanelas ? e->conjuntoJanelas->getPainelPanoramico() : nullptr;
    CCorte2d* axial = cortes->getCorteAxial();
    if (!pan || !axial)
        return;
    axial->lerFiltroTexto(arquivo, pan->getPropriedade(), true);
}

void VUXQuilm::trocaCorHistograma()
{
    CControleExame* e = controleExame;
    if (!e)
        return;
    const QColor cor = Perguntador::atual()->cor(this, Qt::white, QString());
    // A cancelled dialog gives no colour: the node keeps its own.
    if (!cor.isValid())
        return;
    if (CCorHistograma* histograma = e->corHistograma)
        histograma->trocarCor(cor.red(), cor.green(), cor.blue());
}
