/*
 * Places a pinned window from the geometry saved for its view kind, and on closing saves that
 * geometry before telling the listener which kind came back. The kind links the two ends.
 */
#include "myWidget.h"

#include "CControleExame.h"
#include "CParametros.h"
#include "IEventListener.h"
#include "LayoutJanelaVista.h"

#include <QCloseEvent>

myWidget::myWidget(QWidget* container, int tipoJanela)
    : QWidget(nullptr)
{
    QRect retangulo = geometry();
    CParametros::getInstancia()->restaurarJanela(LayoutJanelaVista::nomeGeometriaPin(tipoJanela), &retangulo, this);
    // Without a container, the restored rectangle's own size is passed on as the default size.
    const QSize tamanho = container ? container->size() : retangulo.size();
    const QRect r = LayoutJanelaVista::geometriaPinPadrao(retangulo, tamanho);
    if (r != retangulo)
        setGeometry(r);
    tipo = tipoJanela;
}

void myWidget::closeEvent(QCloseEvent* evento)
{
    CParametros* p = CParametros::getInstancia();
    const QRect g = geometry();
    p->salvarJanela(LayoutJanelaVista::nomeGeometriaPin(tipo), g.left(), g.top(), g.width(), g.height());
    if (p->controleExame && p->controleExame->ouvinte)
        p->controleExame->ouvinte->setContainer(tipo);
    QWidget::closeEvent(evento);
}
