// The context menus of the main window, read as the user sees them: entries, names, check
// marks, separators and sub-menus, and what choosing an entry does.
#include "JanelaPrincipalTeste.h"

#include "CAtor.h"
#include "CFases.h"
#include "CListaAtores.h"
#include "CPerfilExibicao.h"
#include "CTemplate.h"
#include "MenusContexto.h"
#include "Ui_VUXQuilm.h"

#include <QAction>
#include <QImage>
#include <QSet>
#include <QListWidget>
#include <QMenu>
#include <QTableView>
#include <QTreeWidget>

#include <vtkActor.h>
#include <vtkImageActor.h>
#include <vtkVolume.h>

namespace {

// One line per entry: "name|text", "|x" or "|o" after a checkable entry (checked or not),
// "-" for a separator, ">title" for a sub-menu followed by its entries indented by two blanks.
QStringList descrever(const QMenu* menu, const QString& recuo = QString())
{
    QStringList linhas;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) {
            linhas << recuo + "-";
        } else if (a->menu()) {
            linhas << recuo + ">" + a->text();
            linhas << descrever(a->menu(), recuo + "  ");
        } else {
            linhas << recuo + a->objectName() + "|" + a->text()
                          + (a->isCheckable() ? (a->isChecked() ? "|x" : "|o") : "");
        }
    }
    return linhas;
}

// While it lives, every context menu is read instead of shown; `escolher` names an entry
// (by object name, or "#text" by text) to choose before the menu closes.
class CapturaMenu
{
public:
    CapturaMenu() : anterior(exibidorMenuContexto())
    {
        exibidorMenuContexto() = [this](QMenu* menu) {
            ++vezes;
            entradas = descrever(menu);
            menu->adjustSize();
            imagem = menu->grab().toImage();
            if (escolher.isEmpty())
                return;
            for (QAction* a : menu->findChildren<QAction*>()) {
                const bool porTexto = escolher.startsWith('#');
                if ((porTexto && a->text() == escolher.mid(1)) || (!porTexto && a->objectName() == escolher)) {
                    a->trigger();
                    return;
                }
            }
            ADD_FAILURE() << "no entry " << escolher.toStdString();
        };
    }
    ~CapturaMenu() { exibidorMenuContexto() = anterior; }

    int vezes = 0;
    QStringList entradas;
    QImage imagem;   // the menu as drawn
    QString escolher;

private:
    std::function<void(QMenu*)> anterior;
};

TEST_F(JanelaPrincipalTeste, MenuDosCortesTemSeisEntradasEUhdSemGerenciador)
{
    abrirEstudo();
    CapturaMenu captura;
    janela->contextMenuVTK(8);
    ASSERT_EQ(captura.vezes, 1);
    EXPECT_EQ(captura.entradas, QStringList({"mnuSelecionarTodos|Selecionar Visiveis",
                                             "mnuDesselecionarTodos|Desselecionar Visiveis",
                                             QString::fromUtf8("mnuLimparSelecao|Limpar Seleção"),
                                             "mnuToggleQualidade|UHD|o", "mnuFiltros2d|Filtros",
                                             "mnuMostrarCanal|Canal", "-",
                                             "btnCortesSalvar|Salvar imagem na galeria"}));
    // The window refers to the quality entry only while its menu exists.
    EXPECT_TRUE(janela->acaoQualidade.isNull());

    // The panoramic pane and unknown sides get an empty menu.
    for (int lado : {4, 7, 500, -1}) {
        janela->contextMenuVTK(lado);
        EXPECT_TRUE(captura.entradas.isEmpty()) << lado;
    }
    EXPECT_EQ(captura.vezes, 5);
}

TEST_F(JanelaPrincipalTeste, MenuDosPaineisForaDaPesquisaComecaPorFiltros)
{
    CControleExame* c = abrirEstudo();
    c->perfilExibicao->guias = true;
    c->perfilExibicao->pontinho = false;
    c->perfilExibicao->regua = true;
    c->eixoFatia = 3;
    CapturaMenu captura;
    janela->contextMenuVTK(1);
    const QStringList esperado = {
        "mnuFiltros2d|Filtros",
        "actionFatiarCoronal|Visualizar Fatia no 3d|o",
        ">Exibir",
        "  mnuExibirGuias|Guias|x",
        "  mnuExibirPontoCentral|Ponto Central|o",
        QString::fromUtf8("  mnuExibirRegua|Régua|x"),
        "  mnuOcultarFotos|Ocultar Fotos",
        "  mnuOcultaCanal|Ocultar Canal",
        ">Zoom",
        "  mnuZoomTodos|Mesmo Zoom todas as janelas",
        ">Cursor",
        "  mnuCursor20|Distanciar 20",
        "  mnuCursor40|Distanciar 40",
        "  mnuCursor90|Distanciar 90",
        QString::fromUtf8("btnDisplay|Exibir Opções"),
        "-",
        "btnCoroSalvar|Salvar imagem na galeria",
    };
    EXPECT_EQ(captura.entradas, esperado);
    // The menu draws its entries: a picture with more than the background in it.
    ASSERT_FALSE(captura.imagem.isNull());
    EXPECT_GT(captura.imagem.height(), 6 * 15);   // six entries
    QSet<QRgb> cores;
    for (int y = 0; y < captura.imagem.height(); y += 2)
        for (int x = 0; x < captura.imagem.width(); x += 2)
            cores.insert(captura.imagem.pixel(x, y));
    EXPECT_GT(cores.size(), 8);
    if (!qEnvironmentVariableIsEmpty("TAVUKO_CAPTURAS"))
        captura.imagem.save(qEnvironmentVariable("TAVUKO_CAPTURAS") + "/menu-paineis.png");

    // The 3-D slice entry follows the pane and the slicing side.
    struct Caso
    {
        int lado, eixo;
        const char* entrada;
    } casos[] = {
        {1, 1, "actionFatiarDesligar|Visualizar Fatia no 3d|x"}, {2, 0, "actionFatiarSagital|Visualizar Fatia no 3d|o"},
        {3, 3, "actionFatiarDesligar|Visualizar Fatia no 3d|x"}, {3, 1, "actionFatiarAxial|Visualizar Fatia no 3d|o"},
        {0, 0, "|Visualizar Fatia no 3d|x"},                     {0, 2, "|Visualizar Fatia no 3d|x"},
    };
    for (const Caso& k : casos) {
        c->eixoFatia = k.eixo;
        janela->contextMenuVTK(k.lado);
        ASSERT_GE(captura.entradas.size(), 2);
        EXPECT_EQ(captura.entradas.first(), "mnuFiltros2d|Filtros") << k.lado;
        EXPECT_EQ(captura.entradas[1], k.entrada) << k.lado << " " << k.eixo;
    }

    // In the MPR search mode "Reset" and the crop sub-menu come first.
    c->tipoAngulacao = 2;
    janela->contextMenuVTK(0);
    EXPECT_EQ(captura.entradas.mid(0, 10),
              QStringList({"mnuReset|Reset", ">Recortar", "  mnuRecorteAA|Desfazer Recorte",
                           "  mnuRecorteBB|Remover Superior", "  mnuRecorteCC|Remover Inferior",
                           "  mnuRecorteDD|Remover Posterior", "  mnuRecorteEE|Remover Anterior",
                           "  mnuRecorteFF|Remover Direita", "  mnuRecorteGG|Remover Esquerda",
                           "mnuFiltros2d|Filtros"}));
    c->tipoAngulacao = 0;
}

TEST_F(JanelaPrincipalTeste, EntradaDaFatiaNoPainel3dDesligaOFatiamento)
{
    CControleExame* c = abrirEstudo();
    c->eixoFatia = 2;
    CapturaMenu captura;
    captura.escolher = "#Visualizar Fatia no 3d";
    janela->contextMenuVTK(0);
    EXPECT_EQ(c->eixoFatia, 0);
}

// The last entries of the menu of an element that is not a volume.
QStringList finalSemVolume()
{
    return {"pExportarSTL|Exportar STL/PLY/OBJ", "pSelectColor|Selecionar Cor",
            "pPosicionarEmZero|Posicionar em (0,0,0)", "pPosicionarScan|Posicionar Escaneamento",
            "pIncorporarRecorte|Incorporar Recorte", "pWizardRegistro|Registro...", "pAddSTL|Adicionar STL/PLY/OBJ"};
}

// The element list with one row per element; the elements stay the test's.
class MenuElementos : public JanelaPrincipalTeste
{
protected:
    CAtor* novo(const QString& nome)
    {
        elementos.push_back(std::make_unique<CAtor>());
        CAtor* a = elementos.back().get();
        *a->nome = nome;
        controle->listaAtores->append(a);
        new QListWidgetItem(nome, janela->ui->lstAtores);
        return a;
    }
    void TearDown() override
    {
        janela->ui->lstAtores->clear();
        if (controle)
            controle->listaAtores->clear();
        JanelaPrincipalTeste::TearDown();
    }
    std::vector<std::unique_ptr<CAtor>> elementos;
    CTemplate curva;
};

TEST_F(MenuElementos, VolumeEMalhaNaOrdemDoMenu)
{
    abrirEstudo();
    CAtor* volume = novo("Volume");
    volume->volume = vtkSmartPointer<vtkVolume>::New();
    CAtor* malha = novo("modelo.stl");
    malha->ator = vtkSmartPointer<vtkActor>::New();
    CapturaMenu captura;

    janela->ui->lstAtores->setCurrentRow(0);
    janela->contextMenuAtores(QPoint());
    EXPECT_EQ(captura.entradas,
              QStringList({"|Ocultar / Mostrar", "-", "pExportarSTL|Exportar STL/PLY/OBJ", "pSelectColor|Selecionar Cor",
                           "|Exportar Dicom Multi Files", "pWizardRegistro|Registro...",
                           "pAddSTL|Adicionar STL/PLY/OBJ"}));
    EXPECT_EQ(controle->elementoSelecionado, 0);

    janela->ui->lstAtores->setCurrentRow(1);
    janela->contextMenuAtores(QPoint());
    const QStringList malhaEsperada = QStringList({"|Ocultar / Mostrar", "|Excluir", "|Bloquear", "-"})
                                      + finalSemVolume();
    EXPECT_EQ(captura.entradas, malhaEsperada);
    EXPECT_EQ(controle->elementoSelecionado, 1);

    // An element with its own crop offers to remove it, in the same place.
    malha->recortado = true;
    janela->contextMenuAtores(QPoint());
    QStringList recortada = malhaEsperada;
    recortada[8] = "pIncorporarRecorte|Remover Recorte";
    EXPECT_EQ(captura.entradas, recortada);

    // A right click on the element in the 3-D view opens the same menu.
    captura.entradas.clear();
    janela->contextMenuVTK(-2);
    EXPECT_EQ(captura.entradas, recortada);

    // No current row: no menu.
    janela->ui->lstAtores->setCurrentRow(-1);
    const int vezes = captura.vezes;
    janela->contextMenuAtores(QPoint());
    EXPECT_EQ(captura.vezes, vezes);
}

TEST_F(MenuElementos, FiguraComCurvaFixaAlturaUmaVezDepoisDaTransferencia)
{
    abrirEstudo();
    CAtor* e = novo("arco");
    e->imagem = vtkSmartPointer<vtkImageActor>::New();
    e->curva = &curva;
    ASSERT_EQ(controle->faseAtual, nullptr);
    janela->ui->lstAtores->setCurrentRow(0);
    CapturaMenu captura;
    janela->contextMenuAtores(QPoint());
    EXPECT_EQ(captura.entradas,
              QStringList({"|Ocultar / Mostrar",
                           "|Excluir",
                           "|Bloquear",
                           "-",
                           "|Calibrar",
                           "|Alinhar",
                           "|Deixar Plano",
                           QString::fromUtf8("|Ir para Posição de trabalho"),
                           "|Salvar como template",
                           "|Fechar Curva",
                           "|Duplicar...",
                           "|Renomear",
                           "|Mostrar Medida",
                           "|Transferir para a fase atual - ",
                           "|Fixar mesma altura do corte",
                           "pExportarSTL|Exportar STL/PLY/OBJ"}) + finalSemVolume().mid(1));
    // The controller keeps the empty phase the menu gave it.
    ASSERT_NE(controle->faseAtual, nullptr);
    EXPECT_EQ(controle->faseAtual->getDescricao(), QString());

    // A picture alone has the entry after "Ir para Posição de trabalho"; the transfer entry
    // names the current phase.
    e->curva = nullptr;
    janela->contextMenuAtores(QPoint());
    EXPECT_EQ(captura.entradas.mid(7, 3), QStringList({QString::fromUtf8("|Ir para Posição de trabalho"),
                                                       "|Fixar mesma altura do corte",
                                                       "pExportarSTL|Exportar STL/PLY/OBJ"}));
    CFases fase;
    fase.descricao = QByteArray("Maxila");
    controle->faseAtual = &fase;
    e->curva = &curva;
    janela->contextMenuAtores(QPoint());
    EXPECT_TRUE(captura.entradas.contains("|Transferir para a fase atual - Maxila"));
    controle->faseAtual = nullptr;
}

// The phase and template trees: the three forms of their menu.
class MenuArvores : public JanelaPrincipalTeste
{
protected:
    QTreeWidgetItem* item(QTreeWidget* arvore, const QString& arquivo, QTreeWidgetItem* pai = nullptr)
    {
        auto* i = pai ? new QTreeWidgetItem(pai) : new QTreeWidgetItem(arvore);
        i->setText(0, "Fase");
        i->setData(1, Qt::StatusTipRole, arquivo);
        return i;
    }
    QStringList menuDe(QTreeWidget* arvore, QTreeWidgetItem* atual, CapturaMenu& captura)
    {
        arvore->setCurrentItem(atual);
        captura.entradas.clear();
        emit arvore->customContextMenuRequested(QPoint());
        return captura.entradas;
    }
    void TearDown() override
    {
        janela->ui->tvwFases->clear();
        janela->ui->tvwTemplates->clear();
        janela->anonimo = false;
        JanelaPrincipalTeste::TearDown();
    }
};

TEST_F(MenuArvores, FormaDoMenuPelaArvoreItemEArquivo)
{
    QTemporaryDir pasta;
    QDir().mkpath(pasta.path() + "/Impressao");
    QFile f(pasta.path() + "/Impressao/Modelo Pano.rel.xml");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The tree stores the name in another letter case than the file on disk.
    const QString arquivo = pasta.path() + "/impressao/modelo pano.REL.xml";

    const QStringList plano = {"pRemoverTodosAction|Limpar", "removerNode|Remover", "|Sincronizar", "|Atualizar"};
    const QStringList curto = {"removerNode|Remover", "copiarPaci|Copiar para o Paciente", "|Sincronizar", "|Atualizar"};
    const QStringList impressao = {"jpg|JPG", "bmp|BMP", "gif|GIF", "pdf|PDF", "-",
                                   "mnuModoAnonimo|Ligar modo anonimo", "-", "vorlen|Abrir no Vorlen",
                                   "explorer|Abrir imagens no I:", "editar|Editar", "|Duplicar",
                                   "visualizar|Visualizar", "Memvora|Memvora", "imprimir|Imprimir", "dry|Dry", "-",
                                   "impressoras|Impressoras", "excluir|Excluir", "compartilhar|Compartilhar",
                                   "|Atualizar"};
    QTreeWidget* fases = janela->ui->tvwFases;
    QTreeWidget* modelos = janela->ui->tvwTemplates;
    QTreeWidgetItem* raizFases = item(fases, arquivo);
    QTreeWidgetItem* filhoFases = item(fases, arquivo, raizFases);
    QTreeWidgetItem* raizModelos = item(modelos, arquivo);
    QTreeWidgetItem* semArquivo = item(modelos, pasta.path() + "/impressao/outro.rel.xml");
    CapturaMenu captura;

    // Without a study: a root phase gets the plan form, every other item the short form.
    EXPECT_EQ(menuDe(fases, raizFases, captura), plano);
    EXPECT_EQ(menuDe(fases, filhoFases, captura), curto);
    EXPECT_EQ(menuDe(modelos, raizModelos, captura), curto);

    abrirEstudo();
    EXPECT_EQ(menuDe(fases, raizFases, captura), plano);   // even with its file there
    EXPECT_EQ(menuDe(fases, filhoFases, captura), impressao);
    EXPECT_EQ(menuDe(modelos, raizModelos, captura), impressao);   // a template root: never the plan form
    EXPECT_EQ(menuDe(modelos, semArquivo, captura), curto);

    // The anonymous entry toggles the flag, and the next menu tells the new state.
    captura.escolher = "mnuModoAnonimo";
    menuDe(modelos, raizModelos, captura);
    EXPECT_TRUE(janela->anonimo);
    captura.escolher.clear();
    EXPECT_EQ(menuDe(modelos, raizModelos, captura)[5], "mnuModoAnonimo|Desligar modo anonimo");

    // No current item: no menu.
    const int vezes = captura.vezes;
    modelos->setCurrentItem(nullptr);
    emit modelos->customContextMenuRequested(QPoint());
    EXPECT_EQ(captura.vezes, vezes);
}

TEST_F(JanelaPrincipalTeste, MenusDaAvaliacaoCanalFiltrosEGaleria)
{
    CapturaMenu captura;
    emit janela->ui->grdAvaliacao->customContextMenuRequested(QPoint());
    EXPECT_EQ(captura.entradas,
              QStringList({"|Editar", "pSelecionaPlanos|Definir como Plano Vert e horiz", "|Atualizar",
                           "pAvalicaoSTLAction|Exportar STL - Todos", "pAvaliacaoSTLSepAction|Exportar STL - separado"}));

    emit janela->ui->lstCanal->customContextMenuRequested(QPoint());
    EXPECT_EQ(captura.entradas, QStringList({"|Excluir"}));

    // A preset list as the preset loader connects it.
    QListWidget presets;
    presets.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&presets, SIGNAL(customContextMenuRequested(QPoint)), janela, SLOT(contextMenuFiltros(QPoint)));
    emit presets.customContextMenuRequested(QPoint());
    EXPECT_EQ(captura.entradas,
              QStringList({"|Editar", QString::fromUtf8("|Definir como padrão"), "pAplicarMPR|Aplicar na MPR",
                           "pLimparVideo|Limpar Lista de video", "pAddVideo|Adicionar a lista de video",
                           "pBloquearFiltro|Bloquear", "pDesbloquearFiltro|Desbloquear",
                           "pGaleriaPaciente|Galeria do Paciente",
                           "pAtualizarIcone|Atualizar Icon usando este paciente"}));

    emit janela->ui->lstGaleria->customContextMenuRequested(QPoint());
    EXPECT_EQ(captura.entradas,
              QStringList({"pGrandeAction|Imagens Grandes", "pMediaAction|Imagens Medias",
                           "pPequenaAction|Imagens Pequenas", "|Excluir", "|Atualizar", "pEscolherPasta|Escolher Pasta",
                           "pImprimir|Imprimir"}));
    // The size entries set the gallery's icons.
    for (const auto& [nome, lado] : {std::pair<const char*, int>{"pPequenaAction", 87}, {"pMediaAction", 175},
                                     {"pGrandeAction", 350}}) {
        captura.escolher = nome;
        emit janela->ui->lstGaleria->customContextMenuRequested(QPoint());
        EXPECT_EQ(janela->ui->lstGaleria->iconSize(), QSize(lado, lado)) << nome;
    }
    EXPECT_EQ(captura.vezes, 7);
}

}
