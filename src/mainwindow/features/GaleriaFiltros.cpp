/*
 * Draws preset pictures by loading each preset into the open study itself and capturing the 3-D
 * view, so filling the gallery changes what the user sees until a preset is loaded again.
 * dialogoGaleriaFiltros builds and shows the dialog, has carregarGaleriaFiltros fill it and then
 * reloads the preset named by the view. Events are processed between pictures, so the list, the
 * dialog and the study may change during the fill. The registration passes the same fill function
 * to CGUIGrid for use with the groups.
 */
#include "GaleriaFiltros.h"

#include "CBuildPST.h"
#include "CContexto.h"
#include "CControleExame.h"
#include "CFiltro3d.h"
#include "CFiltro3dPST.h"
#include "CGUIGrid.h"
#include "CParametros.h"
#include "CapturaJanela.h"
#include "FuncoesJanela.h"
#include "ListarArquivos.h"
#include "RegistroJanelas.h"
#include "views/CVolume3d.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QVariant>

#include <vtkRenderWindow.h>

void carregarGaleriaFiltros(QListWidget* lista, CGUIGrid* grade, const QString& grupo)
{
    CControleExame* e = gContexto.controleExame;
    if (!lista || !e || !e->dadosProjeto || !e->volume3d)
        return;
    lista->clear();
    // Both guards turn null when their object is destroyed, which can happen inside processEvents
    // below.
    QPointer<QListWidget> vigiada(lista);
    QPointer<QDialog> dialogo(grade ? grade->getDialogo() : nullptr);
    // The paths are copied out first, so the loop does not walk the project's own preset list
    // while presets are loaded and events handled.
    QList<QString> caminhos;
    for (const CFiltro3d* f : e->dadosProjeto->getFiltros3d()->filtros)
        caminhos << QString::fromLatin1(f->nome);
    for (const QString& caminho : caminhos) {
        // The group is the name of the folder that holds the file, in lower case:
        // ".../filtros/Osso/a.flt" gives "osso", which matches the group "Osso", and
        // ".../filtros/a.flt" gives "filtros", which matches the empty group.
        const QStringList partes = caminho.split(QLatin1Char('/'));
        const QString pasta = partes.size() >= 2 ? partes.at(partes.size() - 2).toLower() : QString();
        // The preset built into the program belongs with the presets outside any group.
        const bool embutido = caminho.startsWith(QLatin1Char(':'));
        const bool doGrupo = grupo.isEmpty() ? (pasta == QLatin1String("filtros") || embutido) : pasta == grupo.toLower();
        if (!doGrupo || !QFileInfo::exists(caminho))
            continue;
        // The user may close the gallery while it fills: its list goes with it.
        if (!vigiada)
            break;
        e->carregarFiltro(QFile::encodeName(caminho).constData());
        const QImage figura = capturarJanelaImagem(e->volume3d->janela, 1);
        auto* item = new QListWidgetItem(vigiada);
        item->setToolTip(caminho);
        // The full path travels with the entry, as the picture alone does not tell which preset it
        // shows.
        item->setData(Qt::StatusTipRole, caminho);
        item->setForeground(Qt::black);
        item->setIcon(QIcon(QPixmap::fromImage(figura)));
        // Lets the new picture appear and the user act before the next preset, at the price of the
        // checks on the guards.
        QCoreApplication::processEvents();
        QString miniatura = caminho;
        miniatura.replace(QLatin1String(".flt"), QLatin1String(".bmp")).replace(QLatin1String(".f3d"), QLatin1String(".bmp"));
        // The thumbnail lies beside the preset, "a.flt" giving "a.bmp". The built-in preset is
        // left out because its ":" path is a read-only resource, and without a visible dialog no
        // thumbnail is written.
        if (dialogo && dialogo->isVisible() && !embutido && !QFileInfo::exists(miniatura))
            e->volume3d->salvarMiniaturaFiltro(QFile::encodeName(caminho).constData(), true);
    }
}

CGUIGrid* dialogoGaleriaFiltros()
{
    CControleExame* e = gContexto.controleExame;
    if (!e || !e->volume3d)
        return nullptr;
    CParametros* p = CParametros::getInstancia();
    auto* grade = new CGUIGrid(textoIdioma(QStringLiteral("Galeria de Filtros"), QStringLiteral("Filter gallery")));
    QDialog* dialogo = grade->getDialogo();
    // Closing destroys the dialog, and the connection below then takes the grid with it.
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialogo, &QObject::destroyed, grade, &QObject::deleteLater);

    auto* grupos = new QComboBox;
    grupos->setObjectName(QStringLiteral("cmbGrupos"));
    grupos->addItem(textoIdioma(QStringLiteral("Sem grupo"), QStringLiteral("No group")), QString());
    for (const QString& pasta : listarPastas(p->caminhoDados(QStringLiteral("/filtros/"))))
        grupos->addItem(pasta, pasta);
    // Connected after the entries are in, so adding the first one, which makes it current, does
    // not start a fill.
    QObject::connect(grupos, QOverload<int>::of(&QComboBox::currentIndexChanged), grade,
            [r = grade, c = grupos](int indice) { r->cmbGrupoFiltroClique(c->itemText(indice)); });

    auto* galeria = new QListWidget;
    galeria->setObjectName(QStringLiteral("galeria"));
    galeria->setViewMode(QListView::IconMode);
    galeria->setFlow(QListView::LeftToRight);
    galeria->setIconSize(QSize(175, 175));
    if (QWidget* principal = buscarJanelaWidget(QStringLiteral("VUXQuilm")))
        dialogo->setGeometry(principal->x() + 60, principal->y() + 130, 900, 600);
    else
        dialogo->resize(900, 600);

    grade->adicionarLinha(textoIdioma(QStringLiteral("Grupo"), QStringLiteral("Group")), grupos);
    grade->adicionarLinha(QString(), galeria);
    // Shown before the fill, which writes missing thumbnails only for a visible dialog.
    grade->mostrar();
    QObject::connect(galeria, SIGNAL(itemDoubleClicked(QListWidgetItem*)), grade,
                     SLOT(galeriaItemClique(QListWidgetItem*)));
    carregarGaleriaFiltros(galeria, grade, QString());

    // The preset in use before, when it is a file, comes back.
    CControleExame* atual = gContexto.controleExame;
    // The study is looked up again because events ran during the fill and another one may be open
    // by now.
    if (atual && atual->volume3d) {
        const QString nome = atual->volume3d->nomeFiltro ? *atual->volume3d->nomeFiltro : QString();
        if (!nome.isEmpty() && QFileInfo(nome).isFile())
            atual->carregarFiltro(QFile::encodeName(nome).constData());
        atual->renderizar3d();
    }
    return grade;
}

void registrarGaleriaFiltros()
{
    // The grid reaches the fill function through this hook and so need not know the gallery.
    CGUIGrid::carregadorGaleria() = carregarGaleriaFiltros;
    registrarJanela(QStringLiteral("galeriaFiltros"), [](QWidget*, const QVariant&) { dialogoGaleriaFiltros(); });
}
