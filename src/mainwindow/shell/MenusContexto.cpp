// The context menus of the main window.
#include "MenusContexto.h"
#include "RotuloGrupo.h"

#include "CAtor.h"
#include "CConjuntoJanelas.h"
#include "CControleExame.h"
#include "CFases.h"
#include "CFatias.h"
#include "CListaAtores.h"
#include "CParametros.h"
#include "CPerfilExibicao.h"
#include "ArrastarSoltar.h"
#include "ResolvedorCaminho.h"
#include "Ui_VUXQuilm.h"
#include "VUXQuilm.h"
#include "persistence/TipoVista.h"

#include <QAction>
#include <QCursor>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QTreeWidget>

#include <vtkProp3D.h>

#include <memory>
#include <vector>

// Returned by reference so that the way a menu is shown can be replaced. A replacement must be
// finished with the menu when it returns, because exibir deletes the menu right after the call;
// the default's exec() blocks until the menu closes.
std::function<void(QMenu*)>& exibidorMenuContexto()
{
    static std::function<void(QMenu*)> exibidor = [](QMenu* menu) { menu->exec(QCursor::pos()); };
    return exibidor;
}

namespace {

// Translated text: the table's text for the key, with the Portuguese and English texts.
QString traduzido(const QString& pt, const char* chave, const QString& en = QString())
{
    return *CParametros::getInstancia()->traduzir(pt, QString::fromLatin1(chave), en);
}

// A Portuguese/English pair passed through the table under a key.
QString parTraduzido(const QString& pt, const QString& en, const char* chave)
{
    // textoIdioma picks the language first, and its result goes in as the Portuguese text with the
    // English argument left empty. Both languages therefore share the one key.
    return traduzido(textoIdioma(pt, en), chave);
}

// An entry of `menu` (which owns it) whose triggered() runs `slot` of `alvo`.
QAction* entrada(QMenu* menu, const QString& texto, const char* nome, QObject* alvo, const char* slot)
{
    auto* acao = new QAction(texto, menu);
    // The object name is what a shared slot reads through sender() to tell its entries apart.
    // Entries with a slot of their own pass null and stay unnamed.
    if (nome)
        acao->setObjectName(QString::fromLatin1(nome));
    // The slot is given as text, so a misspelt or undeclared slot still compiles; the connection
    // then fails at run time with only a warning, and the entry does nothing.
    QObject::connect(acao, SIGNAL(triggered()), alvo, slot);
    menu->addAction(acao);
    return acao;
}

// An entry that hands its name to the command dispatcher.
QAction* comando(QMenu* menu, const QString& texto, const char* nome, QObject* janela)
{
    // These entries all run the same slot, so the name is the command itself. A label can change
    // freely, but a changed name has to change in the dispatcher too.
    return entrada(menu, texto, nome, janela, SLOT(menuController()));
}

QAction* comandoSalvarImagem(QMenu* menu, const char* nome, QObject* janela)
{
    menu->addSeparator();
    return comando(menu, textoIdioma(QStringLiteral("Salvar imagem na galeria"), QStringLiteral("Save picture to the gallery")),
                   nome, janela);
}

QAction* marcavel(QAction* acao, bool marcada)
{
    // The action is made checkable first, since a check mark has no effect on one that is not.
    // setChecked does not emit triggered(), so preparing the mark does not run the entry's slot.
    acao->setCheckable(true);
    acao->setChecked(marcada);
    return acao;
}

void exibir(QMenu* menu)
{
    // Slots connected to the entries run inside this call, while the menu and its actions still
    // exist. The delete then takes the actions and submenus with it, so callers must not touch the
    // menu afterwards.
    exibidorMenuContexto()(menu);
    delete menu;
}

// Current phases made by the element menu for controllers that had none; they live as long
// as the program, since the controller does not own its current phase.
std::vector<std::unique_ptr<CFases>>& fasesVazias()
{
    // The vector holds pointers to the phases, so when it grows only the pointers move. An address
    // already handed to a controller as its current phase stays valid.
    static std::vector<std::unique_ptr<CFases>> fases;
    return fases;
}

// The phase or template item's file exists; the stored name may differ from the file on
// disk in letter case only.
bool arquivoDoItemExiste(const QString& arquivo)
{
    // The name is lowered before it is resolved, so items that differ only in case lead to the
    // same lookup. An empty name counts as no file without asking the resolver.
    return !arquivo.isEmpty() && QFileInfo::exists(ResolvedorCaminho::resolver(arquivo.toLower()));
}

}


// Builds the menu for one view pane, chosen by lado: -2 passes on to the element menu, the
// cross-section view has its own short list, and the 3-D to axial range shares the long one. The
// tables in that shared branch are indexed by lado and so rely on 0 for 3-D, 1 for coronal, 2 for
// sagittal and 3 for axial; renumbering the views means reordering them.
void VUXQuilm::contextMenuVTK(int lado)
{
    // Handled before the study test because contextMenuAtores makes its own. The point passed is a
    // dummy: that method ignores it and the menu opens at the cursor.
    if (lado == -2) {
        contextMenuAtores(QPoint(0, 0));
        return;
    }
    if (!controleExame)
        return;
    auto* menu = new QMenu(this);
    const CPerfilExibicao* perfil = controleExame->perfilExibicao;

    if (lado == TipoVista::Transversal) {
        comando(menu, traduzido(QStringLiteral("Selecionar Visiveis"), "ltr.selVisi"), "mnuSelecionarTodos", this);
        comando(menu, traduzido(QStringLiteral("Desselecionar Visiveis"), "ltr.desVisi"), "mnuDesselecionarTodos", this);
        comando(menu, traduzido(QString::fromUtf8("Limpar Seleção"), "ltr.limparSelecao"), "mnuLimparSelecao", this);
        // The window set and its cross-section panel may each be missing; the UHD entry is then
        // still offered, but unchecked.
        CFatias* cortes = CConjuntoJanelas::doExame(controleExame) ? CConjuntoJanelas::doExame(controleExame)->getPainelCortes() : nullptr;
        acaoQualidade = marcavel(comando(menu, QStringLiteral("UHD"), "mnuToggleQualidade", this),
                                 cortes && cortes->qualidade);
        comando(menu, traduzido(QStringLiteral("Filtros"), "ltr.filtros"), "mnuFiltros2d", this);
        comando(menu, traduzido(QStringLiteral("Canal"), "ltr.mostraCanal"), "mnuMostrarCanal", this);
        comandoSalvarImagem(menu, "btnCortesSalvar", this);
    } else if (lado >= TipoVista::Vista3d && lado <= TipoVista::Axial) {
        // The reset and crop entries appear only while the study's tipoAngulacao is 2; the rest of
        // this branch does not depend on it.
        if (controleExame->tipoAngulacao == 2) {
            comando(menu, QStringLiteral("Reset"), "mnuReset", this);
            QMenu* recorte = menu->addMenu(textoIdioma(QStringLiteral("Recortar"), QStringLiteral("Crop")));
            const struct
            {
                const char* nome;
                const char* pt;
                const char* en;
            } cortes[] = {
                {"mnuRecorteAA", "Desfazer Recorte", "Undo crop"},
                {"mnuRecorteBB", "Remover Superior", "Remove upper"},
                {"mnuRecorteCC", "Remover Inferior", "Remove lower"},
                {"mnuRecorteDD", "Remover Posterior", "Remove posterior"},
                {"mnuRecorteEE", "Remover Anterior", "Remove Anterior"},
                {"mnuRecorteFF", "Remover Direita", "Remove Right"},
                {"mnuRecorteGG", "Remover Esquerda", "Remove Left"},
            };
            // Each row of the table becomes one command, so a further crop needs one more row here
            // and its name known to the dispatcher.
            for (const auto& c : cortes)
                comando(recorte, textoIdioma(QString::fromLatin1(c.pt), QString::fromLatin1(c.en)), c.nome, this);
        }
        comando(menu, traduzido(QStringLiteral("Filtros"), "ltr.filtros"), "mnuFiltros2d", this);

        // Slicing the 3-D view at this pane's slice, or turning it off when it is sliced there
        // (the 3-D pane's entry has no name, which the slot takes as "off").
        static const char* const ligar[] = {nullptr, "actionFatiarCoronal", "actionFatiarSagital", "actionFatiarAxial"};
        // With eixoFatia at 3, the axial pane (lado 3) gets a checked entry named
        // actionFatiarDesligar, so choosing it turns slicing off. The coronal pane (lado 1) gets
        // an unchecked actionFatiarCoronal, which moves the slicing there. On the 3-D pane the
        // entry is checked whatever the axis.
        const bool atual = lado == 0 || controleExame->eixoFatia == lado;
        const char* nome = lado == 0 ? nullptr : atual ? "actionFatiarDesligar" : ligar[lado];
        marcavel(entrada(menu, traduzido(QStringLiteral("Visualizar Fatia no 3d"), "ltr.visFat3d"), nome, this,
                         SLOT(menuFatiar3d())),
                 atual);

        // The three checkable entries mirror the study's display profile. A study without a
        // profile shows them unchecked instead of failing on the null pointer.
        QMenu* exibirMenu = menu->addMenu(traduzido(QStringLiteral("Exibir"), "ltr.exibir"));
        marcavel(comando(exibirMenu, traduzido(QStringLiteral("Guias"), "ltr.guias"), "mnuExibirGuias", this),
                 perfil && perfil->guias);
        marcavel(comando(exibirMenu, traduzido(QStringLiteral("Ponto Central"), "ltr.pontoCentral"),
                         "mnuExibirPontoCentral", this),
                 perfil && perfil->pontinho);
        marcavel(comando(exibirMenu, traduzido(QString::fromUtf8("Régua"), "ltr.regua"), "mnuExibirRegua", this),
                 perfil && perfil->regua);
        comando(exibirMenu, traduzido(QStringLiteral("Ocultar Fotos"), "ltr.ocultarFotos"), "mnuOcultarFotos", this);
        comando(exibirMenu, traduzido(QStringLiteral("Ocultar Canal"), "ltr.ocultarCanal"), "mnuOcultaCanal", this);

        QMenu* zoom = menu->addMenu(traduzido(QStringLiteral("Zoom"), "ltr.Zoom"));
        comando(zoom, traduzido(QStringLiteral("Mesmo Zoom todas as janelas"), "ltr.mesmoZoomJan"), "mnuZoomTodos", this);

        QMenu* cursor = menu->addMenu(traduzido(QStringLiteral("Cursor"), "ltr.cursor"));
        comando(cursor, parTraduzido(QStringLiteral("Distanciar 20"), QStringLiteral("Distance :20"), "ltr.dist20"),
                "mnuCursor20", this);
        comando(cursor, parTraduzido(QStringLiteral("Distanciar 40"), QStringLiteral("Distance :40"), "ltr.dist40"),
                "mnuCursor40", this);
        comando(cursor, parTraduzido(QStringLiteral("Distanciar 90"), QStringLiteral("Distance :90"), "ltr.dist90"),
                "mnuCursor90", this);

        entrada(menu, traduzido(QString::fromUtf8("Exibir Opções"), "ltr.exibirOpcoes"), "btnDisplay", this,
                SLOT(abrirDisplay()));
        // The pane's picture, named with the time, into the study's gallery.
        static const char* const salvar[] = {nullptr, "btnCoroSalvar", "btnSagiSalvar", "btnAxiSalvar"};
        // The 3-D pane's table entry is null, so that pane gets no command for saving a picture.
        if (salvar[lado])
            comandoSalvarImagem(menu, salvar[lado], this);
    }
    // Both branches end here, and so does a lado outside them with an empty menu. This call is
    // also what frees the menu, so a return added after its creation would leave it to live as
    // long as the window.
    exibir(menu);
}

void VUXQuilm::contextMenuAtores(QPoint)
{
    if (!controleExame || !controleExame->listaAtores)
        return;
    CListaAtores* lista = controleExame->listaAtores;
    // In this list the row number is the element index itself, unlike the canal lists, whose rows
    // store the index as data. The order of rows and of listaAtores must therefore stay the same.
    const int linha = ui->lstAtores->currentRow();
    // The menu is about the current row's element; without one there is nothing to offer.
    CAtor* ator = linha >= 0 && linha < lista->size() ? lista->at(linha) : nullptr;
    if (!ator)
        return;
    // Recorded before the menu opens, so the selection changes even when the menu is closed
    // without a choice.
    controleExame->elementoSelecionado = linha;
    // The curve entries below read the current phase's description, so there has to be a phase. An
    // empty one is made once per controller that lacks it and is kept in fasesVazias.
    if (!controleExame->faseAtual) {
        fasesVazias().push_back(std::make_unique<CFases>());
        controleExame->faseAtual = fasesVazias().back().get();
    }
    // These are tests for what the element has, not exclusive kinds. An element with both a
    // picture and a curve gets both groups of entries, and one with none of the three still gets
    // the common ones.
    const bool volume = ator->volume;
    const bool imagem = ator->imagem;
    const bool curva = ator->curva;

    auto* menu = new QMenu(this);
    entrada(menu, traduzido(QStringLiteral("Ocultar / Mostrar"), "ltr.ocultarMostrar"), nullptr, this,
            SLOT(ocultarMostrar()));
    // Deleting and locking are not offered for a volume; hiding and showing is.
    if (!volume) {
        entrada(menu, traduzido(QStringLiteral("Excluir"), "ltr.excluir"), nullptr, this, SLOT(excluirElemento()));
        entrada(menu, traduzido(QStringLiteral("Bloquear"), "ltr.bloquear"), nullptr, this, SLOT(bloquearElemento()));
    }
    menu->addSeparator();
    const QString fixarMesmaAltura = traduzido(QStringLiteral("Fixar mesma altura do corte"), "ltr.fixaMesmaAltura");
    if (imagem) {
        entrada(menu, traduzido(QStringLiteral("Calibrar"), "ltr.calibrar"), nullptr, this, SLOT(calibrarElemento()));
        entrada(menu, traduzido(QStringLiteral("Alinhar"), "ltr.alinhar"), nullptr, this, SLOT(angularElemento()));
        entrada(menu, traduzido(QStringLiteral("Deixar Plano"), "ltr.deixarPlano"), nullptr, this, SLOT(deixarPlano()));
        entrada(menu, traduzido(QString::fromUtf8("Ir para Posição de trabalho"), "ltr.irParaPosTrab"), nullptr, this,
                SLOT(posicionarNoModelo()));
        // The entry stands once: after the curve entries when the element also has a curve.
        if (!curva)
            entrada(menu, fixarMesmaAltura, nullptr, this, SLOT(fixarAltura()));
    }
    if (curva) {
        entrada(menu, traduzido(QStringLiteral("Salvar como template"), "ltr.SalvarComoTemplate"), nullptr, this,
                SLOT(salvarComoTemplate()));
        entrada(menu, traduzido(QStringLiteral("Fechar Curva"), "ltr.fecharCurva"), nullptr, this, SLOT(fecharCurva()));
        entrada(menu, traduzido(QStringLiteral("Duplicar..."), "ltr.duplicar"), nullptr, this, SLOT(duplicarElemento()));
        entrada(menu, traduzido(QStringLiteral("Renomear"), "ltr.renomear"), nullptr, this, SLOT(editaElemento()));
        entrada(menu, traduzido(QStringLiteral("Mostrar Medida"), "ltr.mostrarMedida", QStringLiteral("Show Measurements")),
                nullptr, this, SLOT(ligaMostrarMedida()));
        // The phase's description is appended after translation, so the table's key covers only
        // the fixed part of the label.
        entrada(menu,
                traduzido(QStringLiteral("Transferir para a fase atual - "), "ltr.transferirParaFaseAtual")
                    + controleExame->faseAtual->getDescricao(),
                nullptr, this, SLOT(transferirParaFaseAtual()));
        entrada(menu, fixarMesmaAltura, nullptr, this, SLOT(fixarAltura()));
    }
    comando(menu, traduzido(QStringLiteral("Exportar STL/PLY/OBJ"), "ltr.exportarSTL"), "pExportarSTL", this);
    comando(menu, traduzido(QStringLiteral("Selecionar Cor"), "ltr.selecionarCor", QStringLiteral("Select Color")),
            "pSelectColor", this);
    if (volume)
        entrada(menu, traduzido(QStringLiteral("Exportar Dicom Multi Files"), "ltr.exportarDICOMMF"), nullptr, this,
                SLOT(converterAtor_MF()));
    if (!volume) {
        comando(menu,
                traduzido(QStringLiteral("Posicionar em (0,0,0)"), "ltr.posicionarObj",
                          QStringLiteral("Place at (0,0,0)")),
                "pPosicionarEmZero", this);
        comando(menu,
                traduzido(QStringLiteral("Posicionar Escaneamento"), "ltr.PosicionarScan",
                          QStringLiteral("Position the Scan")),
                "pPosicionarScan", this);
        // Only the label follows the element's state. The command name is the same both ways, so
        // the dispatcher has to look at the state itself to know whether to apply or remove the
        // cropping.
        comando(menu,
                ator->recortado
                    ? textoIdioma(QStringLiteral("Remover Recorte"), QStringLiteral("Remove cropping"))
                    : parTraduzido(QStringLiteral("Incorporar Recorte"), QStringLiteral("Use cropping"),
                                   "ltr.IncorporarRecorte"),
                "pIncorporarRecorte", this);
    }
    comando(menu, traduzido(QStringLiteral("Registro..."), "ltr.WizRegistro", QStringLiteral("Registration...")),
            "pWizardRegistro", this);
    comando(menu, traduzido(QStringLiteral("Adicionar STL/PLY/OBJ"), "ltr.adicionarSTL", QStringLiteral("Add STL/PLY/OBJ")),
            "pAddSTL", this);
    exibir(menu);
}

// Serves more than one tree and finds out which through sender(), so it has to be reached by a
// signal from a tree widget. Called directly, or with no current item, it shows nothing.
void VUXQuilm::contextMenuFases(QPoint)
{
    auto* arvore = qobject_cast<QTreeWidget*>(sender());
    QTreeWidgetItem* item = arvore ? arvore->currentItem() : nullptr;
    if (!item)
        return;
    // The item's file is kept as data of column 1, while the visible text used for the group test
    // further down is in column 0.
    const QString arquivo = item->data(1, Qt::StatusTipRole).toString();
    const QString sincronizar = traduzido(QStringLiteral("Sincronizar"), "ltr.sincronizar");
    const QString atualizar = traduzido(QStringLiteral("Atualizar"), "ltr.atualizar");
    const QString remover = traduzido(QStringLiteral("Remover"), "ltr.remover");

    auto* menu = new QMenu(this);
    // The order of the tests matters. A root item outside the template tree is treated as a phase
    // even if it carries a file; a root of the template tree goes on to the file test. What is
    // left, including an item whose file is missing and any item past the first test when no study
    // is open, gets the last, general menu.
    if (!item->parent() && arvore != ui->tvwTemplates) {
        // A root phase of the plan.
        entrada(menu, traduzido(QStringLiteral("Limpar"), "ltr.limpar"), "pRemoverTodosAction", this,
                SLOT(removerTodosSubs()));
        entrada(menu, remover, "removerNode", this, SLOT(removerNode()));
        entrada(menu, sincronizar, nullptr, this, SLOT(sincronizarFasesGUI()));
        entrada(menu, atualizar, nullptr, this, SLOT(carregarFases()));
    } else if (controleExame && arquivoDoItemExiste(arquivo)) {
        // A print form: its modes go to the report program.
        for (const char* formato : {"jpg", "bmp", "gif", "pdf"})
            entrada(menu, QString::fromLatin1(formato).toUpper(), formato, this, SLOT(chamaTavuReport()));
        menu->addSeparator();
        // The label names the change that choosing it makes, not the present state: with anonimo
        // set it offers to switch the mode off. The command name does not vary.
        comando(menu,
                anonimo ? traduzido(QStringLiteral("Desligar modo anonimo"), "ltr.desligarAnonimo")
                        : traduzido(QStringLiteral("Ligar modo anonimo"), "ltr.ligarAnonimo"),
                "mnuModoAnonimo", this);
        menu->addSeparator();
        // Entries tied to chamaTavuReport differ only in their object name, which is the mode. The
        // names therefore stay fixed and untranslated while the labels go through the table.
        entrada(menu, traduzido(QStringLiteral("Abrir no Vorlen"), "ltr.abrirVorlen"), "vorlen", this,
                SLOT(chamaTavuReport()));
        entrada(menu, traduzido(QStringLiteral("Abrir imagens no I:"), "ltr.abrirNoI"), "explorer", this,
                SLOT(chamaTavuReport()));
        entrada(menu, traduzido(QStringLiteral("Editar"), "ltr.editar"), "editar", this, SLOT(chamaTavuReport()));
        entrada(menu, traduzido(QStringLiteral("Duplicar"), "ltr.duplicar"), nullptr, this, SLOT(duplicaRelatorio()));
        entrada(menu, traduzido(QStringLiteral("Visualizar"), "ltr.visualizar"), "visualizar", this,
                SLOT(chamaTavuReport()));
        entrada(menu, traduzido(QStringLiteral("Memvora"), "ltr.Memvora"), "Memvora", this, SLOT(chamaTavuReport()));
        entrada(menu, traduzido(QStringLiteral("Imprimir"), "ltr.imprimir"), "imprimir", this, SLOT(chamaTavuReport()));
        entrada(menu, traduzido(QStringLiteral("Dry"), "ltr.dry"), "dry", this, SLOT(chamaTavuReport()));
        menu->addSeparator();
        entrada(menu, traduzido(QStringLiteral("Impressoras"), "ltr.impressoras"), "impressoras", this,
                SLOT(chamaTavuReport()));
        entrada(menu, traduzido(QStringLiteral("Excluir"), "ltr.excluir"), "excluir", this, SLOT(chamaTavuReport()));
        entrada(menu, traduzido(QStringLiteral("Compartilhar"), "ltr.compartilhar"), "compartilhar", this,
                SLOT(chamaTavuReport()));
        entrada(menu, atualizar, nullptr, this, SLOT(carregarFases()));
    } else {
        entrada(menu, remover, "removerNode", this, SLOT(removerNode()));
        entrada(menu, traduzido(QStringLiteral("Copiar para o Paciente"), "ltr.copiarParaPac"), "copiarPaci", this,
                SLOT(grupoRelPaciente()));
        // Group entries need both conditions: the template tree and a column 0 text that
        // ehRotuloGrupo accepts. The same text in another tree gets only the general entries.
        if (arvore == ui->tvwTemplates && ehRotuloGrupo(item->text(0))) {
            // A report group: its pages as a whole go to the report program.
            menu->addSeparator();
            entrada(menu, traduzido(QStringLiteral("Gerar Avaliações do Grupo"), "ltr.gerarAvaliacoesGrupo", QStringLiteral("Generate the Group's Evaluations")),
                    "avaliacao", this, SLOT(chamaTavuReport()));
            entrada(menu, traduzido(QStringLiteral("JPG do Grupo"), "ltr.grupoJpg", QStringLiteral("Group JPG")), "grupoJpg", this,
                    SLOT(chamaTavuReport()));
            entrada(menu, traduzido(QStringLiteral("PDF do Grupo"), "ltr.grupoPdf", QStringLiteral("Group PDF")), "grupoPdf", this,
                    SLOT(chamaTavuReport()));
            entrada(menu, traduzido(QStringLiteral("PPT do Grupo"), "ltr.grupoPpt", QStringLiteral("Group PPT")), "grupoPpt", this,
                    SLOT(chamaTavuReport()));
            entrada(menu, traduzido(QStringLiteral("PPT novo do Grupo"), "ltr.grupoPptNew", QStringLiteral("Group PPT (new)")), "grupoPptNew", this,
                    SLOT(chamaTavuReport()));
            comando(menu, traduzido(QStringLiteral("Gerar Lista Viewer"), "ltr.gerarListaViewer", QStringLiteral("Generate Viewer List")),
                    "pGerarViewerAction", this);
            // Stays inside the condition so that an ordinary item gets no stray separator before
            // the synchronise and refresh entries.
            menu->addSeparator();
        }
        entrada(menu, sincronizar, nullptr, this, SLOT(sincronizarFasesGUI()));
        entrada(menu, atualizar, nullptr, this, SLOT(carregarFases()));
    }
    exibir(menu);
}

// The entries do not depend on what is selected, and the point is ignored because exibir places
// the menu at the cursor. Editing and refreshing have slots of their own; the plane and STL
// commands go through the dispatcher by name.
void VUXQuilm::contextMenuAvaliacao(QPoint)
{
    auto* menu = new QMenu(this);
    entrada(menu, traduzido(QStringLiteral("Editar"), "ltr.editar"), nullptr, this, SLOT(editaRelatorio()));
    comando(menu, traduzido(QStringLiteral("Definir como Plano Vert e horiz"), "ltr.definirHV"), "pSelecionaPlanos", this);
    entrada(menu, traduzido(QStringLiteral("Atualizar"), "ltr.atualizar"), nullptr, this, SLOT(carregaRelatoriosREZ()));
    comando(menu, traduzido(QStringLiteral("Exportar STL - Todos"), "ltr.exportarStlTodos"), "pAvalicaoSTLAction", this);
    comando(menu, traduzido(QStringLiteral("Exportar STL - separado"), "ltr.exportarStlSep"), "pAvaliacaoSTLSepAction", this);
    exibir(menu);
}

// Offers deletion without looking at the canal list, so whether there is a canal to delete is left
// to excluirCanal.
void VUXQuilm::contextMenuCanal(QPoint)
{
    auto* menu = new QMenu(this);
    entrada(menu, traduzido(QStringLiteral("Excluir"), "ltr.excluir"), nullptr, this, SLOT(excluirCanal()));
    exibir(menu);
}

// Locking and unlocking are both offered every time, because the filter's state is not read here.
// Editing and setting the default run their own slots, and the remaining entries go to the
// dispatcher by name.
void VUXQuilm::contextMenuFiltros(QPoint)
{
    auto* menu = new QMenu(this);
    entrada(menu, traduzido(QStringLiteral("Editar"), "ltr.editar"), nullptr, this, SLOT(editarFiltro()));
    entrada(menu, traduzido(QString::fromUtf8("Definir como padrão"), "ltr.definirPadrao"), nullptr, this,
            SLOT(defineFiltroPadrao()));
    comando(menu, traduzido(QStringLiteral("Aplicar na MPR"), "ltr.aplicarMPR"), "pAplicarMPR", this);
    comando(menu, traduzido(QStringLiteral("Limpar Lista de video"), "ltr.limparListaVideo"), "pLimparVideo", this);
    comando(menu, traduzido(QStringLiteral("Adicionar a lista de video"), "ltr.addListaVideo"), "pAddVideo", this);
    comando(menu, traduzido(QStringLiteral("Bloquear"), "ltr.bloquear"), "pBloquearFiltro", this);
    comando(menu, traduzido(QStringLiteral("Desbloquear"), "ltr.desbloquear"), "pDesbloquearFiltro", this);
    comando(menu, parTraduzido(QStringLiteral("Galeria do Paciente"), QStringLiteral("Patient's gallery"), "ltr.galeriaPaciente"),
            "pGaleriaPaciente", this);
    comando(menu,
            parTraduzido(QStringLiteral("Atualizar Icon usando este paciente"),
                         QStringLiteral("Update Icon with this patients image"), "ltr.atualizarIcon"),
            "pAtualizarIcone", this);
    exibir(menu);
}

// The three size entries and the print entry share imagemGaleria, which recognises them by a part
// of their object name. Renaming one here without changing the matching test there leaves the
// entry without effect.
void VUXQuilm::contextMenuGaleria(QPoint)
{
    auto* menu = new QMenu(this);
    entrada(menu, traduzido(QStringLiteral("Imagens Grandes"), "ltr.ImgGrandes"), "pGrandeAction", this,
            SLOT(imagemGaleria()));
    entrada(menu, traduzido(QStringLiteral("Imagens Medias"), "ltr.ImgMedias"), "pMediaAction", this,
            SLOT(imagemGaleria()));
    entrada(menu, traduzido(QStringLiteral("Imagens Pequenas"), "ltr.ImgPequenas"), "pPequenaAction", this,
            SLOT(imagemGaleria()));
    entrada(menu, traduzido(QStringLiteral("Excluir"), "ltr.excluir"), nullptr, this, SLOT(excluirImagem()));
    entrada(menu, traduzido(QStringLiteral("Atualizar"), "ltr.atualizar"), nullptr, this, SLOT(atualizarGaleria()));
    entrada(menu, parTraduzido(QStringLiteral("Escolher Pasta"), QStringLiteral("Choose Folder"), "ltr.escolherPasta"),
            "pEscolherPasta", this, SLOT(escolherPasta()));
    entrada(menu, parTraduzido(QStringLiteral("Imprimir"), QStringLiteral("Print"), "ltr.imprimir"), "pImprimir", this,
            SLOT(imagemGaleria()));
    exibir(menu);
}

void VUXQuilm::imagemGaleria()
{
    // The gallery menu's entries are told apart by their names, each test on the same name.
    const QString nome = sender() ? sender()->objectName() : QString();
    // The tests look for a fragment, case-sensitively: "pMediaAction" contains "Media" and sets
    // 175 x 175 icons. The tests are independent, so a new entry name must not contain a fragment
    // meant for another. Without a sender the name is empty and nothing matches.
    if (nome.contains(QLatin1String("Grande")))
        ui->lstGaleria->setIconSize(QSize(350, 350));
    if (nome.contains(QLatin1String("Media")))
        ui->lstGaleria->setIconSize(QSize(175, 175));
    if (nome.contains(QLatin1String("Pequena")))
        ui->lstGaleria->setIconSize(QSize(87, 87));
    if (nome.contains(QLatin1String("pImprimir"))) {
        // The selected picture, the same path a drag carries.
        const QString caminho = caminhoItemArrastado(ui->lstGaleria);
        const QPixmap figura(caminho);
        // An empty path means there is no picture to print, and a null pixmap means the file could
        // not be read as one. Both end here, before a print dialog opens.
        if (caminho.isEmpty() || figura.isNull())
            return;
        // The first pair of parentheses fetches the stored function, the second calls it with the
        // picture and this window as the dialog's parent.
        imprimirFigura()(figura, this);
    }
}

// Gives access to the one print function shared by all windows, by reference, so that assigning to
// the result replaces how gallery pictures are printed from then on.
std::function<void(const QPixmap&, QWidget*)>& VUXQuilm::imprimirFigura()
{
    static std::function<void(const QPixmap&, QWidget*)> imprimir = [](const QPixmap& figura, QWidget* pai) {
        QPrinter impressora;
        QPrintDialog dialogo(&impressora, pai);
        // Cancelling leaves before a painter is opened on the printer, so no print job is started.
        if (dialogo.exec() != QDialog::Accepted)
            return;
        // Declared after the printer and therefore destroyed before it, which ends the painting
        // while the device still exists.
        QPainter pintor(&impressora);
        const QRect pagina = pintor.viewport();
        // The height limit is a thousand pages, so in practice the width alone sets the scale and
        // the proportions are kept. On an 800 x 1100 page, a 400 x 300 picture is drawn at 800 x
        // 600 from the top left corner.
        pintor.drawPixmap(QRect(pagina.topLeft(), figura.size().scaled(pagina.width(), pagina.height() * 1000,
                                                                        Qt::KeepAspectRatio)),
                          figura);
    };
    return imprimir;
}
