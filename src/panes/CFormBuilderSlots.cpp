// The slots of a view window's controls.
#include "CFormBuilder.h"

#include "CBuildPST.h"
#include "CConjuntoJanelas.h"
#include "CContexto.h"
#include "CControleExame.h"
#include "CFatias.h"
#include "CFiltro3dPST.h"
#include "CParametros.h"
#include "CPerfilExibicao.h"
#include "IconesJanelaVista.h"
#include "IEventListener.h"
#include "LayoutJanelaVista.h"
#include "Perguntador.h"
#include "RegistroJanelas.h"
#include "scene/CCaixaRecorte.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "panes/CfrmFiltro2d.h"
#include "views/CVolume3d.h"
#include "views/ModoAbertura.h"
#include "persistence/TipoVista.h"
#include "persistence/Ferramenta.h"

#include <QFile>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QToolButton>
#include <QVTKOpenGLNativeWidget.h>

#include <vtkImageData.h>
#include <vtkPoints.h>
#include <vtkSphereSource.h>


// Commits a control's value when Return or Enter is pressed in it or when it is about to lose the
// focus, so a half-typed number starts no rebuild from here. The control is told apart by its
// object name, which must match the strings below. A handled event returns true and goes no
// further; the commit of an unlisted control returns false and reaches that control.
bool CFormBuilder::eventFilter(QObject* obj, QEvent* ev)
{
    if (!atualizarExame() || !obj || !ev)
        return QObject::eventFilter(obj, ev);
    bool tecla = false;
    if (ev->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(ev)->key();
        tecla = k == Qt::Key_Return || k == Qt::Key_Enter;
    }
    // Other events leave before the object name is read, since a filter sees the whole event
    // stream of the objects it watches.
    if (!tecla && ev->type() != QEvent::FocusAboutToChange)
        return QObject::eventFilter(obj, ev);

    const QString n = obj->objectName();
    CConjuntoJanelas* janelas = janelasPanoramicas();
    if (n == QLatin1String("cmbPasso")) {
        // The empty text marks a commit rather than a choice made in cmbDirecao, so geraCortesPan
        // skips its preset of cmbCortesRelacao.
        geraCortesPan(QString());
        return true;
    }
    if (n == QLatin1String("spnPaginas") || n == QLatin1String("spnQtdPularNaPrimeira")) {
        if (janelas && spnPaginas) {
            CFatias* cortes = janelas->getPainelCortes();
            // The page count is stored before marcarRegua and the redraws, so that they work with
            // the new value.
            cortes->paginas = int(spnPaginas->value());
            cortes->marcarRegua();
            janelas->getPainelPanoramico()->renderizar();
            if (exame->conjuntoCortes && exame->conjuntoCortes->getCorteAxial())
                exame->conjuntoCortes->getCorteAxial()->renderizar();
        }
        return true;
    }
    if (n == QLatin1String("cmbCortesEspessura")) {
        if (janelas && cmbCortesEspessura) {
            // A change of thickness alone goes straight to the cut pane, without applying grid,
            // size and crop box again as geraCortesPan would.
            janelas->getPainelCortes()->setEspessura(cmbCortesEspessura->value());
            janelas->getPainelCortes()->renderizar();
        } else {
            geraCortesPan(QString());
        }
        return true;
    }
    if (n == QLatin1String("spnThickness") && spnThickness) {
        // One spin box serves three purposes, chosen by window type: the slab of the panoramic
        // pane, the factor of the 3D slicing, or the slab of the cut views. With apply-to-all
        // ticked, views 1 to 3 take the value and the other cut windows are made to show it;
        // otherwise it goes to the view numbered as this window's type.
        const double valor = spnThickness->value();
        if (tipo == TipoVista::Panoramica && janelas) {
            janelas->getPainelPanoramico()->setEspessura(valor);
            janelas->getPainelPanoramico()->renderizar();
        } else if (tipo == TipoVista::Vista3d) {
            exame->fatorFatia1 = valor;
            exame->fatiar3d(exame->eixoFatia);
        } else if (exame->conjuntoCortes) {
            if (chkThicknessTodos && chkThicknessTodos->isChecked()) {
                for (int v = 1; v <= 3; ++v)
                    exame->conjuntoCortes->setEspessura(valor, v);
                mostrarEspessuraNasFatias(true, valor);
            } else {
                exame->conjuntoCortes->setEspessura(valor, tipo);
            }
        }
        return true;
    }
    return false;
}

// Looks the set up at each call instead of keeping a pointer. The result is null without an exam
// and callers test it before use.
CConjuntoJanelas* CFormBuilder::janelasPanoramicas() const
{
    return exame ? CConjuntoJanelas::doExame(exame) : nullptr;
}

// World distance of one scroll step in this window, or 0 without an image. moverCorte multiplies
// the scroll value by it: with a z spacing of 0.5, value 40 in an axial window puts the cut at 20.
double CFormBuilder::passoEixo() const
{
    vtkImageData* imagem = exame ? exame->getImagemAtual() : nullptr;
    if (!imagem)
        return 0.0;
    // Each axis steps by its own spacing (anisotropic volumes have three).
    switch (LayoutJanelaVista::eixoScroll(tipo)) {
    case 'Y': return imagem->GetSpacing()[1];
    case 'Z': return imagem->GetSpacing()[2];
    default: return imagem->GetSpacing()[0];
    }
}

// Toggles between this window alone and the earlier layout. The list ocultas is the state: empty
// means not expanded. Expanding collects the connected containers that were visible, so restoring
// shows just those and leaves alone the ones that were hidden before.
void CFormBuilder::expandir(QToolButton* btn)
{
    if (!atualizarExame())
        return;
    if (!btn)
        btn = btnExpandir;
    if (!ocultas.isEmpty()) {
        // Expansion is coded as an offset of 500 on disposicao: a window of type 3 expands to 503
        // and comes back as 3. The test keeps a value that no longer carries the offset from going
        // negative.
        if (exame->disposicao >= 500)
            exame->disposicao -= 500;
        // Expansion raised the minimum width to almost double. It is lowered before the other
        // windows return, or the container would go on claiming their room.
        if (tipo == TipoVista::Oclusograma && container && janelaVTK) {
            container->setMinimumHeight(janelaVTK->height());
            container->setMinimumWidth(janelaVTK->width() / 2);
        }
        for (QWidget* w : ocultas)
            w->show();
        ocultas.clear();
        if (btn) {
            btn->setIcon(iconeJanelaVista(QStringLiteral(":/img/img/expandir.png")));
            btn->setToolTip(textoIdioma(QStringLiteral("Expandir"), QStringLiteral("Expand")));
        }
    } else {
        // Measured before the loop, which may hide this very container, and before the layout
        // hands out the freed space.
        const int largura = container ? container->width() : 0;
        const int altura = container ? container->height() : 0;
        for (CFormBuilder* outro : exame->janelasConectadas) {
            if (outro->container && outro->container->isVisible()) {
                outro->container->hide();
                ocultas << outro->container;
            }
        }
        // This window can be among the connected ones just hidden, so it is shown again. Its later
        // show from ocultas then changes nothing.
        if (container)
            container->show();
        if (tipo == TipoVista::Oclusograma && container) {
            container->setMinimumHeight(altura);
            // A container 400 wide gets a minimum width of 796.
            container->setMinimumWidth(int(1.99 * largura));
        }
        if (btn) {
            btn->setIcon(iconeJanelaVista(QStringLiteral(":/img/img/restaurar.png")));
            btn->setToolTip(textoIdioma(QStringLiteral("Restaurar"), QStringLiteral("Restore")));
        }
        exame->disposicao = tipo + 500;
    }
    // The width limit of the 3D view depends on the container's width, so the proportion is worked
    // out again in both directions. The empty text makes proporcao3d read the current entry of
    // cmbTamanhos.
    if (tipo == TipoVista::Vista3d)
        proporcao3d(QString());
}

// Slot form of the overload above. A sender that is not a tool button arrives there as null and is
// replaced by btnExpandir. Image windows do not expand.
void CFormBuilder::expandir()
{
    if (!atualizarExame() || tipo == TipoVista::Imagem)
        return;
    expandir(qobject_cast<QToolButton*>(sender()));
}

// Forgets the hidden windows without showing them, so the next call of expandir expands instead of
// restoring. Neither disposicao nor the button's icon is changed here.
void CFormBuilder::verificarExpandido()
{
    if (!atualizarExame())
        return;
    ocultas.clear();
}

// The scroll value has a different unit in each kind of window: a step count multiplied by the
// image spacing for cut and 3D windows, a percentage for cross-sections, and a value handed on
// unchanged for the panoramic pane.
void CFormBuilder::moverCorte(int valor)
{
    if (!atualizarExame())
        return;
    vtkImageData* imagem = exame->getImagemAtual();
    CConjuntoCortes* cortes = exame->conjuntoCortes;
    if (!imagem || !cortes)
        return;
    const double* esp = imagem->GetSpacing();
    CConjuntoJanelas* janelas = janelasPanoramicas();
    if (tipo == TipoVista::Vista3d) {
        CCorte2d* vista = nullptr;
        double passo = 0.0;
        // The 3D window scrolls along the axis now being sliced. The matching cut view is moved
        // first and the volume is sliced after it; with no axis chosen vista stays null and
        // nothing moves.
        switch (exame->eixoFatia) {
        case 3: vista = cortes->getCorteAxial(); passo = esp[2]; break;
        case 1: vista = cortes->getCorteCoronal(); passo = esp[1]; break;
        case 2: vista = cortes->getCorteSagital(); passo = esp[0]; break;
        default: break;
        }
        if (vista) {
            vista->setPosicao(valor * passo);
            exame->fatiar3d(exame->eixoFatia);
        }
    } else if (tipo == TipoVista::Transversal) {
        if (!janelas) {
            geraCortesPan(QString());
        } else {
            CFatias* painel = janelas->getPainelCortes();
            painel->setPosicaoPercentual(valor);
            if (painel->getModoCortes() == 1)
                painel->setModoCortes(1);
            painel->renderizar();
            janelas->getPainelPanoramico()->renderizar();
        }
    } else if (tipo == TipoVista::Panoramica) {
        if (janelas) {
            janelas->getPainelPanoramico()->setPosicao(valor);
            janelas->getPainelPanoramico()->renderizar();
        }
    } else {
        // The window's own axis spacing: coronal y, sagittal x, axial z.
        if (corte)
            corte->setPosicao(valor * passoEixo());
        cortes->renderizarTodos();
    }
    // While the 3D cursor is on it has to follow the cuts, so the positions are read back after
    // the views have moved. Note the argument order: Y, X, Z.
    if (exame->perfilExibicao && exame->perfilExibicao->posicaoCirculo) {
        exame->posicionarCursor3d(exame->getPosicaoCorte('Y'), exame->getPosicaoCorte('X'), exame->getPosicaoCorte('Z'));
        exame->renderizar3d();
    }
}

// Updates the 2D filter panel once, when the scroll bar is let go, and not at each step as
// moverCorte does with the views. It is skipped while the panel is hidden or the listener reports
// a visible panoramic, and it touches just the part for this window's plane.
void CFormBuilder::soltaScroll()
{
    if (!atualizarExame())
        return;
    CfrmFiltro2d* painel = exame->frmFiltro2d;
    if (!painel || !painel->isVisible() || (exame->ouvinte && exame->ouvinte->isPanVisible()))
        return;
    if (tipo == TipoVista::Axial)
        painel->atualizaAxi();
    else if (tipo == TipoVista::Sagital)
        painel->atualizaSagi();
    else if (tipo == TipoVista::Coronal)
        painel->atualizaCoro();
}

// Shared by menu actions and buttons: the sender's object name selects the view. A control renamed
// in the form would silently stop working here.
void CFormBuilder::posicionar()
{
    if (!atualizarExame() || !sender())
        return;
    const QString n = sender()->objectName();
    auto e = [&n](const char* acao, const char* botao) { return n == QLatin1String(acao) || n == QLatin1String(botao); };
    char letra = 0;
    if (e("actionFrente", "btn3dFrente"))
        letra = 'A';
    else if (e("actionAtras", "btn3dAtras"))
        letra = 'P';
    else if (e("actionDireita", "btn3dDireita"))
        letra = 'R';
    else if (e("actionEsquerda", "btn3dEsquerda"))
        letra = 'L';
    else if (e("actionInferior", "btn3dAbaixo"))
        letra = 'I';
    else if (e("actionSuperior", "btn3dCima"))
        letra = 'S';
    if (letra) {
        exame->posicionarCamera(letra, true);
    } else if (e("actionDireita45", "btn3dDireita45")) {
        // The camera goes to the front view first, so the 45 degrees count from there and not from
        // wherever the user had turned it.
        exame->posicionarCamera('A', true);
        exame->girarCamera3d(-45, 0, 0);
    } else if (e("actionEsquerda45", "btn3dEsquerda45")) {
        exame->posicionarCamera('A', true);
        exame->girarCamera3d(45, 0, 0);
    }
}

// A checked button means that dragging moves actors, an unchecked one that the pane's usual
// interaction is back. The tooltip names what the next click switches to, which is why the checked
// state reads "Move Camera".
void CFormBuilder::interacao()
{
    if (!atualizarExame())
        return;
    auto* botao = qobject_cast<QToolButton*>(sender());
    if (!botao)
        return;
    const bool marcado = botao->isChecked();
    botao->setToolTip(marcado ? textoIdioma(QStringLiteral("Mover Camera"), QStringLiteral("Move Camera"))
                              : textoIdioma(QStringLiteral("Mover Ator"), QStringLiteral("Move actor")));
    if (tipo == TipoVista::Vista3d) {
        if (exame->volume3d) {
            if (marcado)
                exame->volume3d->ativarEstiloAtores();
            else
                exame->volume3d->ativarEstiloVolume();
        }
    } else if (tipo == TipoVista::Panoramica) {
        if (CConjuntoJanelas* janelas = janelasPanoramicas()) {
            if (marcado)
                usarEstiloMoverAtores(janelas->getPainelPanoramico());
            else
                janelas->getPainelPanoramico()->restaurarEstilo();
        }
    } else if (corte) {
        if (marcado)
            corte->ativarEstiloAtores();
        else
            corte->restaurarInteracao();
    }
}

// Toggles the crop drawing of the 3D view, with modoRecorte telling which half of the toggle is
// due. Leaving must restore the volume style and the cursor as well as the flag.
void CFormBuilder::recorte3d()
{
    if (!atualizarExame() || exame->modoAbertura != ModoAbertura::Volume || tipo != TipoVista::Vista3d ||
        !exame->volume3d)
        return;
    CVolume3d* v = exame->volume3d;
    if (v->modoRecorte) {
        v->modoRecorte = false;
        v->ativarEstiloVolume();
        gContexto.setCursorCorte(0, nullptr);
    } else {
        gContexto.setCursorCorte(30, nullptr);
        v->ativarRecorte3d();
        // Starts with an empty list, so points of an earlier crop do not join the new outline.
        v->pontosRecorte = vtkSmartPointer<vtkPoints>::New();
    }
}

void CFormBuilder::pan3d()
{
    if (!atualizarExame() || exame->modoAbertura != ModoAbertura::Volume || tipo != TipoVista::Vista3d ||
        !exame->volume3d)
        return;
    exame->volume3d->gerarPanoramica3d(1);
    exame->posicionarCamera('A', true);
}

// The colour map goes to the three cuts whichever window's combo changed. The index is used and
// the text ignored, so the order of the combo's entries must agree with the map numbers of
// aplicarMapaCores.
void CFormBuilder::cmbMapCorAlteraIndex(QString send)
{
    (void)send;
    if (!atualizarExame() || !cmbMapCor || !exame->conjuntoCortes)
        return;
    const int indice = cmbMapCor->currentIndex();
    CConjuntoCortes* c = exame->conjuntoCortes;
    for (CCorte2d* vista : {c->getCorteAxial(), c->getCorteSagital(), c->getCorteCoronal()})
        if (vista)
            vista->aplicarMapaCores(indice);
    c->renderizarTodos();
}

void CFormBuilder::espelhar()
{
    if (!atualizarExame() || !corte)
        return;
    corte->espelhar();
    corte->renderizar();
}

void CFormBuilder::fatiar3d()
{
    if (!atualizarExame())
        return;
    // Asking for the axis that is already sliced sends 0, for which moverCorte finds no axis to
    // move along.
    gContexto.menuFatiar3d(exame->eixoFatia == tipo ? 0 : tipo);
}

void CFormBuilder::Contexto()
{
    if (!atualizarExame() || !exame->ouvinte)
        return;
    exame->ouvinte->contextMenuVTK(tipo);
}

// Steps to the previous or next 3D filter of the project's list, or opens the gallery. A sender
// other than those two named buttons counts as next. There is no wrap-around: a step past the
// first or last entry is dropped and the filter stays.
void CFormBuilder::mudaFiltro()
{
    if (!atualizarExame() || exame->modoAbertura != ModoAbertura::Volume)
        return;
    const QString origem = sender() ? sender()->objectName() : QString();
    if (origem == QLatin1String("btnFiltroGaleria")) {
        abrirJanelaRegistrada(QStringLiteral("galeriaFiltros"), nullptr);
        return;
    }
    if (!exame->dadosProjeto || !exame->volume3d || !exame->volume3d->nomeFiltro)
        return;
    const QList<CFiltro3d*>& lista = exame->dadosProjeto->getFiltros3d()->filtros;
    const QString atual = *exame->volume3d->nomeFiltro;
    int indice = -1;
    // The current name may be just a part of a list entry's name, so a partial match is accepted
    // too. The first hit wins, which lets the list order decide between similar names.
    for (int i = 0; i < lista.size() && indice < 0; ++i) {
        const QString nomeFiltro = QString::fromLatin1(lista[i]->nome.constData());
        if (nomeFiltro == atual || nomeFiltro.contains(atual))
            indice = i;
    }
    if (indice < 0)
        return;
    indice += origem == QLatin1String("btnFiltroPrev") ? -1 : 1;
    if (indice < 0 || indice >= lista.size())
        return;
    const QString novo = QString::fromLatin1(lista[indice]->nome.constData());
    exame->carregarFiltro(QFile::encodeName(novo).constData());
    *exame->volume3d->nomeFiltro = novo;
    exame->renderizar3d();
}

// The flag flipped here lives in the display profile; moverCorte reads the same flag to decide
// whether the cursor follows the cuts.
void CFormBuilder::ligaCursor()
{
    if (!atualizarExame() || exame->modoAbertura != ModoAbertura::Volume || !exame->perfilExibicao)
        return;
    CPerfilExibicao* perfil = exame->perfilExibicao;
    perfil->posicaoCirculo = !perfil->posicaoCirculo;
    exame->ligarCursor3d(perfil->posicaoCirculo, true);
    exame->renderizar3d();
}

void CFormBuilder::alternarVolume()
{
    if (!atualizarExame() || !exame->volume3d)
        return;
    exame->volume3d->alternarVolume(0);
}

// Ticking spreads this window's thickness to views 1 to 3. Unticking gives no view its old
// thickness back: it copies the unticked state and the value to the other cut windows, and a later
// commit in eventFilter then changes one view.
void CFormBuilder::chkThicknessTodos_click()
{
    if (!atualizarExame() || exame->modoAbertura != ModoAbertura::Volume || !chkThicknessTodos || !spnThickness)
        return;
    const double valor = spnThickness->value();
    if (chkThicknessTodos->isChecked()) {
        if (exame->conjuntoCortes)
            for (int v = 1; v <= 3; ++v)
                exame->conjuntoCortes->setEspessura(valor, v);
        mostrarEspessuraNasFatias(true, valor);
    } else {
        mostrarEspessuraNasFatias(false, valor);
    }
}

void CFormBuilder::cmbPanAlteraIndex(QString send)
{
    if (!atualizarExame())
        return;
    CConjuntoJanelas* janelas = janelasPanoramicas();
    if (!janelas)
        return;
    // "RX" is the sum of the slab; every other text ("MIP", "Volume", "Sum", "Min") its maximum.
    janelas->getPainelPanoramico()->setOperacaoSlab(send == QLatin1String("RX") ? 2 : 1);
    janelas->getPainelPanoramico()->renderizar();
}

void CFormBuilder::cmbAlturaPanAlteraIndex(QString send)
{
    if (!atualizarExame())
        return;
    CConjuntoJanelas* janelas = janelasPanoramicas();
    if (!janelas)
        return;
    // "Normal" stands for height 0; a text that is not a number ends as 0 too, because toInt gives
    // 0 on failure.
    const int altura = send == QLatin1String("Normal") ? 0 : send.toInt();
    janelas->getPainelPanoramico()->setAltura(altura);
    janelas->getPainelPanoramico()->renderizar();
}

void CFormBuilder::cmbEspessuraCortesChange(QString send)
{
    (void)send;
}

namespace {

// The two numbers of a "<a>x<b>" text (any case of the x); false when there is no x. A
// part that is not a number gives 0.
bool lerDimensoes(const QString& texto, int* a, int* b)
{
    // Without an x the outputs stay untouched, so a caller's initial values serve as defaults.
    // "30X40" gives 30 and 40; "30x" gives 30 and 0.
    const QString minusculo = texto.toLower();
    const int x = minusculo.indexOf(QLatin1Char('x'));
    if (x < 0)
        return false;
    *a = minusculo.left(x).trimmed().toInt();
    *b = minusculo.mid(x + 1).trimmed().toInt();
    return true;
}

// Asks a custom size; an accepted non-empty text becomes the combo's new current item.
void pedirTamanho(QComboBox* combo, const QString& inicial)
{
    bool ok = false;
    const QString texto = Perguntador::atual()->texto(nullptr, QStringLiteral("Personalizado"),
                                                      QStringLiteral("Tamanho :"), inicial, &ok);
    if (!ok || texto.isEmpty() || !combo)
        return;
    combo->addItem(texto);
    // Selecting the new entry makes the combo emit its change signal. The callers return right
    // after asking, so the typed size is used by a later run and not by the one that asked.
    combo->setCurrentIndex(combo->count() - 1);
}

} // namespace

// Rebuilds the cross-section pane from the controls' current state; the text serves just to
// recognise a real choice in cmbDirecao. The mode comes first, then in mode 1 the crop box, then
// thickness, size, grid, spacing and pages. Drawing comes last, so the panes are drawn with the
// complete settings.
void CFormBuilder::geraCortesPan(QString send)
{
    if (!atualizarExame())
        return;
    if (cmbDirecao && cmbCortesRelacao && cmbDirecao->currentIndex() == 2 && !send.isEmpty()
        && sender() == cmbDirecao) {
        // Signals are held back because this change could otherwise start the slot again in the
        // middle of its own run. The earlier blocking state is put back, not simply cleared, so a
        // block set by a caller survives.
        const bool bloqueado = cmbCortesRelacao->blockSignals(true);
        cmbCortesRelacao->setCurrentIndex(7);
        cmbCortesRelacao->blockSignals(bloqueado);
    }
    if (!gerarCortes)
        return;
    int linhas = 0, colunas = 0;
    if (cmbCortesRelacao)
        lerDimensoes(cmbCortesRelacao->currentText(), &linhas, &colunas);
    const QString textoTamanho = cmbTamanhos ? cmbTamanhos->currentText() : QString();
    if (textoTamanho == QLatin1String("Personalizado")) {
        pedirTamanho(cmbTamanhos, QStringLiteral("30x40"));
        return;
    }
    // 30 by 40 stays in force when the text has no x, for instance when there is no cmbTamanhos.
    int largura = 30, altura = 40;
    lerDimensoes(textoTamanho, &largura, &altura);
    ++reconstrucoesCortes;

    CConjuntoJanelas* janelas = janelasPanoramicas();
    if (!janelas)
        return;
    CFatias* painel = janelas->getPainelCortes();
    // Kept to tell entering mode 1 from rebuilding in it: on entry the pane jumps to the axial
    // cut's position, on a rebuild it stays where the user scrolled.
    const int modoAnterior = painel->getModoCortes();
    painel->setModoCortes(cmbDirecao ? cmbDirecao->currentIndex() : 0);
    CConjuntoCortes* cortes = exame->conjuntoCortes;
    if (painel->getModoCortes() == 1 && cortes && cortes->caixaRecorte && cortes->getCorteAxial()) {
        CCaixaRecorte* c = cortes->caixaRecorte;
        // The box is resized about its own centre in x and y and keeps its z range. Edges 10 and
        // 70 have their centre at 40, so a width of 30 gives 25 to 55.
        const double mx = (c->x1 + c->x2) / 2.0, my = (c->y1 + c->y2) / 2.0;
        c->x1 = mx - largura / 2.0;
        c->x2 = mx + largura / 2.0;
        c->y1 = my - altura / 2.0;
        c->y2 = my + altura / 2.0;
        // The edges were written directly, so what the box derives from them is worked out again
        // before it is used.
        c->calcularCentroTamanho();
        cortes->getCorteAxial()->recortarPorCaixa(c->x1, c->x2, c->y1, c->y2, c->z1, c->z2);
        if (modoAnterior != 1)
            painel->setPosicao(cortes->getCorteAxial()->getPosicao());
        cortes->setFerramenta(Ferramenta::Navegar);
        exame->fatiado = true;
        exame->aplicarRecorte(true);
    }
    if (cmbCortesEspessura)
        painel->setEspessura(cmbCortesEspessura->value());
    painel->setTamanho(largura, altura);
    painel->setGrade(linhas, colunas);
    if (cmbPasso)
        painel->setEspacamento(cmbPasso->value());
    if (spnPaginas)
        painel->paginas = int(spnPaginas->value());
    if (cmbTipos)
        janelas->setTipoSelecao(cmbTipos->currentIndex());
    painel->renderizar();
    janelas->getPainelPanoramico()->renderizar();
}

// Sets the crop box along the two axes this window shows and applies it to the three cuts; the
// third axis keeps its range. "normal" returns those two axes to the image bounds, "personalizado"
// asks for a size and ends, and a size text centres the box on the current cut positions.
void CFormBuilder::quadroCorte(QString send)
{
    if (!atualizarExame() || !exame->conjuntoCortes || !exame->conjuntoCortes->caixaRecorte)
        return;
    CConjuntoCortes* cortes = exame->conjuntoCortes;
    CCaixaRecorte* c = cortes->caixaRecorte;
    auto recortarTodas = [cortes, c]() {
        for (CCorte2d* v : {cortes->getCorteAxial(), cortes->getCorteSagital(), cortes->getCorteCoronal()})
            if (v)
                v->recortarPorCaixa(c->x1, c->x2, c->y1, c->y2, c->z1, c->z2);
    };
    const QString minusculo = send.toLower();
    if (minusculo == QLatin1String("normal")) {
        vtkImageData* imagem = exame->imagem;
        if (imagem) {
            double b[6];
            imagem->GetBounds(b);
            if (tipo == TipoVista::Axial) { c->x1 = b[0]; c->x2 = b[1]; c->y1 = b[2]; c->y2 = b[3]; }
            else if (tipo == TipoVista::Sagital) { c->y1 = b[2]; c->y2 = b[3]; c->z1 = b[4]; c->z2 = b[5]; }
            else if (tipo == TipoVista::Coronal) { c->x1 = b[0]; c->x2 = b[1]; c->z1 = b[4]; c->z2 = b[5]; }
            c->calcularCentroTamanho();
        }
        recortarTodas();
        cortes->renderizarTodos();
        return;
    }
    if (minusculo == QLatin1String("personalizado")) {
        pedirTamanho(cmbTamanhos, send);
        return;
    }
    // A size must read "<a>x<b>" (any case); another text gives no frame.
    int a = 0, b = 0;
    if (!lerDimensoes(send, &a, &b) || a <= 0 || b <= 0)
        return;
    const double px = exame->getPosicaoCorte('X'), py = exame->getPosicaoCorte('Y'), pz = exame->getPosicaoCorte('Z');
    auto faixa = [](double centro, double largura, double* mn, double* mx) {
        *mn = centro - largura / 2.0;
        *mx = centro + largura / 2.0;
    };
    // The first number goes to the first axis of the plane and the second to the other: "30x40" in
    // an axial window at X 50, Y 60 gives x 35 to 65 and y 40 to 80.
    if (tipo == TipoVista::Axial) {
        faixa(px, a, &c->x1, &c->x2);
        faixa(py, b, &c->y1, &c->y2);
    } else if (tipo == TipoVista::Sagital) {
        faixa(py, a, &c->y1, &c->y2);
        faixa(pz, b, &c->z1, &c->z2);
    } else if (tipo == TipoVista::Coronal) {
        faixa(px, a, &c->x1, &c->x2);
        faixa(pz, b, &c->z1, &c->z2);
    }
    c->calcularCentroTamanho();
    cortes->setFerramenta(Ferramenta::Navegar);
    exame->fatiado = true;
    recortarTodas();
    cortes->renderizarTodos();
    // The tool was switched to navigation here and not from the toolbar, so the listener is told
    // to bring its buttons in line.
    if (exame->ouvinte)
        exame->ouvinte->atualizaEstadoToolbar();
}

void CFormBuilder::tipoExibicao(QString send)
{
    (void)send;
    if (!atualizarExame() || !corte || !cmbPan)
        return;
    // The combo's index is the slab type itself, so the order of cmbPan's entries matters here,
    // whereas cmbPanAlteraIndex goes by the text.
    corte->setTipoSlab(cmbPan->currentIndex());
}

// Holds the 3D view to a proportion by limiting its maximum width while its height stays. With a
// height of 600, "3x2" normally gives a maximum width of 900, between the two side widgets. A text
// without x hides those widgets and sets the maximum to twice the container's width, so that it no
// longer binds.
void CFormBuilder::proporcao3d(QString send)
{
    if (!atualizarExame() || !container || !janelaVTK)
        return;
    const QString texto = send.isEmpty() && cmbTamanhos ? cmbTamanhos->currentText() : send;
    const int larguraConteiner = container->width();
    container->hide();
    const QString minusculo = texto.toLower();
    const int x = minusculo.indexOf(QLatin1Char('x'));
    if (x >= 0) {
        wEsquerda->show();
        wDireita->show();
        const double a = minusculo.left(x).toDouble();
        const double b = minusculo.mid(x + 1).toDouble();
        const int altura = janelaVTK->height();
        // A zero or unreadable number leaves the old limit in place and avoids a division by zero.
        if (a > 0 && b > 0) {
            const double r = a / b;
            janelaVTK->setMaximumWidth(b > larguraConteiner ? int(altura / r) : int(altura * r));
        }
    } else {
        wEsquerda->hide();
        wDireita->hide();
        janelaVTK->setMaximumWidth(2 * larguraConteiner);
    }
    container->show();
}

void CFormBuilder::spinThickness(QString valor)
{
    (void)valor;
}

void CFormBuilder::toggleTravar(QString valor)
{
    (void)valor;
    if (!atualizarExame() || !cmbTravarPan || !exame->conjuntoCortes)
        return;
    const bool movel = cmbTravarPan->currentIndex() == 0;
    exame->conjuntoCortes->travado = movel;
    exame->conjuntoCortes->renderizarTodos();
    // The cut views take the flag and redraw even without a panoramic set; when there is one, it
    // receives the same flag.
    if (CConjuntoJanelas* janelas = janelasPanoramicas())
        janelas->setTravado(movel);
}

void CFormBuilder::mostrarEspessuraNasFatias(bool marcado, double valor)
{
    if (!exame)
        return;
    // The coronal, sagittal and axial windows show the apply-to-all state and the value.
    for (CFormBuilder* janela : exame->janelasConectadas) {
        // This range test relies on the three cut types being neighbouring values, with coronal
        // the lowest and axial the highest.
        if (janela->tipo < TipoVista::Coronal || janela->tipo > TipoVista::Axial)
            continue;
        if (janela->chkThicknessTodos) {
            // Without the block, setChecked could run that window's own chkThicknessTodos_click,
            // which calls back into this method.
            const bool bloqueado = janela->chkThicknessTodos->blockSignals(true);
            janela->chkThicknessTodos->setChecked(marcado);
            janela->chkThicknessTodos->blockSignals(bloqueado);
        }
        if (janela->spnThickness) {
            const bool bloqueado = janela->spnThickness->blockSignals(true);
            janela->spnThickness->setValue(valor);
            janela->spnThickness->blockSignals(bloqueado);
        }
    }
}
