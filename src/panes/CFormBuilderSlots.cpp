// The slots of a view window's controls.
#include "CFormBuilder.h"

#include "CContexto.h"
#include "CControleExame.h"
#include "CParametros.h"
#include "IconesJanelaVista.h"
#include "IEventListener.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CVolume3d.h"

#include <QComboBox>
#include <QEvent>
#include <QIcon>
#include <QToolButton>
#include <QVTKOpenGLNativeWidget.h>

#include <vtkImageData.h>
#include <vtkPoints.h>

namespace {

// Controls whose work is not wired yet leave a trace in the log.
void registrarPendente(const CFormBuilder* janela, const char* slot)
{
    gravarLog(QStringLiteral("View window %1 (%2): %3").arg(janela->nome).arg(janela->tipo).arg(QLatin1String(slot)));
}

} // namespace

bool CFormBuilder::eventFilter(QObject* obj, QEvent* ev)
{
    return QObject::eventFilter(obj, ev);
}

void CFormBuilder::salvar(bool forcarCaptura, bool semRecortar)
{
    (void)forcarCaptura;
    (void)semRecortar;
    if (!atualizarExame())
        return;
    registrarPendente(this, "salvar");
}

void CFormBuilder::printScreen(bool blnAddGaleria, bool semRecortar)
{
    (void)blnAddGaleria;
    (void)semRecortar;
    if (!atualizarExame())
        return;
    registrarPendente(this, "printScreen");
}

void CFormBuilder::expandir(QToolButton* btn)
{
    if (!atualizarExame())
        return;
    if (!btn)
        btn = btnExpandir;
    if (!ocultas.isEmpty()) {
        if (exame->disposicao >= 500)
            exame->disposicao -= 500;
        if (tipo == 203 && container && janelaVTK) {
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
        const int largura = container ? container->width() : 0;
        const int altura = container ? container->height() : 0;
        for (CFormBuilder* outro : exame->janelasConectadas) {
            if (outro->container && outro->container->isVisible()) {
                outro->container->hide();
                ocultas << outro->container;
            }
        }
        if (container)
            container->show();
        if (tipo == 203 && container) {
            container->setMinimumHeight(altura);
            container->setMinimumWidth(int(1.99 * largura));
        }
        if (btn) {
            btn->setIcon(iconeJanelaVista(QStringLiteral(":/img/img/restaurar.png")));
            btn->setToolTip(textoIdioma(QStringLiteral("Restaurar"), QStringLiteral("Restore")));
        }
        exame->disposicao = tipo + 500;
    }
    if (tipo == 0)
        proporcao3d(QString());
}

void CFormBuilder::expandir()
{
    if (!atualizarExame() || tipo == 500)
        return;
    expandir(qobject_cast<QToolButton*>(sender()));
}

void CFormBuilder::verificarExpandido()
{
    if (!atualizarExame())
        return;
    ocultas.clear();
}

void CFormBuilder::moverCorte(int valor)
{
    if (!atualizarExame())
        return;
    vtkImageData* imagem = exame->getImagemAtual();
    CConjuntoCortes* cortes = exame->conjuntoCortes;
    if (!imagem || !cortes)
        return;
    const double* esp = imagem->GetSpacing();
    if (tipo == 0) {
        CCorte2d* vista = nullptr;
        double passo = 0.0;
        switch (exame->eixoFatia) {
        case 3: vista = cortes->getCorteAxial(); passo = esp[2]; break;
        case 1: vista = cortes->getCorteCoronal(); passo = esp[0]; break;
        case 2: vista = cortes->getCorteSagital(); passo = esp[1]; break;
        default: break;
        }
        if (vista) {
            vista->setPosicao(valor * passo);
            exame->fatiar3d(exame->eixoFatia);
        }
    } else if (tipo == 4 || tipo == 8) {
        // The panoramic and cross-section panes follow their scroll bars through the
        // panoramic views manager.
        registrarPendente(this, "moverCorte");
    } else {
        if (corte)
            corte->setPosicao(valor * esp[0]);
        cortes->renderizarTodos();
    }
}

void CFormBuilder::soltaScroll()
{
    if (!atualizarExame())
        return;
    registrarPendente(this, "soltaScroll");
}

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
        exame->posicionarCamera('A', true);
        exame->girarCamera3d(-45, 0, 0);
    } else if (e("actionEsquerda45", "btn3dEsquerda45")) {
        exame->posicionarCamera('A', true);
        exame->girarCamera3d(45, 0, 0);
    }
}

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
    if (tipo == 0) {
        if (exame->volume3d) {
            if (marcado)
                exame->volume3d->ativarEstiloAtores();
            else
                exame->volume3d->ativarEstiloVolume();
        }
    } else if (tipo == 4) {
        registrarPendente(this, "interacao");
    } else if (corte) {
        if (marcado)
            corte->ativarEstiloAtores();
        else
            corte->restaurarInteracao();
    }
}

void CFormBuilder::recorte3d()
{
    if (!atualizarExame() || exame->modoAbertura != 0 || tipo != 0 || !exame->volume3d)
        return;
    CVolume3d* v = exame->volume3d;
    if (v->modoRecorte) {
        v->modoRecorte = false;
        v->ativarEstiloVolume();
        gContexto.setCursorCorte(0, nullptr);
    } else {
        gContexto.setCursorCorte(30, nullptr);
        v->ativarRecorte3d();
        v->pontosRecorte = vtkSmartPointer<vtkPoints>::New();
    }
}

void CFormBuilder::pan3d()
{
    if (!atualizarExame() || exame->modoAbertura != 0 || tipo != 0 || !exame->volume3d)
        return;
    exame->volume3d->gerarPanoramica3d(1);
    exame->posicionarCamera('A', true);
}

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
    gContexto.menuFatiar3d(exame->eixoFatia == tipo ? 0 : tipo);
}

void CFormBuilder::Contexto()
{
    if (!atualizarExame() || !exame->ouvinte)
        return;
    exame->ouvinte->contextMenuVTK(tipo);
}

void CFormBuilder::mudaFiltro()
{
    if (!atualizarExame() || exame->modoAbertura != 0)
        return;
    registrarPendente(this, "mudaFiltro");
}

void CFormBuilder::ligaCursor()
{
    if (!atualizarExame() || exame->modoAbertura != 0)
        return;
    registrarPendente(this, "ligaCursor");
}

void CFormBuilder::alternarVolume()
{
    if (!atualizarExame() || !exame->volume3d)
        return;
    exame->volume3d->alternarVolume(0);
}

void CFormBuilder::chkThicknessTodos_click()
{
    if (!atualizarExame() || exame->modoAbertura != 0)
        return;
    registrarPendente(this, "chkThicknessTodos_click");
}

void CFormBuilder::cmbPanAlteraIndex(QString send)
{
    (void)send;
    if (!atualizarExame())
        return;
    registrarPendente(this, "cmbPanAlteraIndex");
}

void CFormBuilder::cmbAlturaPanAlteraIndex(QString send)
{
    (void)send;
    if (!atualizarExame())
        return;
    registrarPendente(this, "cmbAlturaPanAlteraIndex");
}

void CFormBuilder::cmbEspessuraCortesChange(QString send)
{
    (void)send;
}

void CFormBuilder::geraCortesPan(QString send)
{
    (void)send;
    if (!atualizarExame())
        return;
    registrarPendente(this, "geraCortesPan");
}

void CFormBuilder::quadroCorte(QString send)
{
    (void)send;
    if (!atualizarExame())
        return;
    registrarPendente(this, "quadroCorte");
}

void CFormBuilder::tipoExibicao(QString send)
{
    (void)send;
    if (!atualizarExame() || !corte || !cmbPan)
        return;
    corte->setTipoSlab(cmbPan->currentIndex());
}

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
    if (!atualizarExame())
        return;
    registrarPendente(this, "toggleTravar");
}
