#include "CObliquoWidget.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

#include "CParametros.h"

CObliquoWidget::CObliquoWidget(QWidget*)
    : QWidget(nullptr)
{
    auto* layout = new QVBoxLayout(this);
    quadro = new QFrame(this);
    quadro->setObjectName(QStringLiteral("fmeObliquo"));
    auto* texto = new QLabel(textoIdioma(QStringLiteral("Cortes oblíquos: abra a panorâmica de um estudo."),
                                         QStringLiteral("Oblique sections: open the panoramic of a study.")),
                             quadro);
    texto->setWordWrap(true);
    auto* interno = new QVBoxLayout(quadro);
    interno->addWidget(texto);
    interno->addStretch();
    layout->addWidget(quadro);
    quadro->hide();
}

void CObliquoWidget::mostrarQuadro() { quadro->show(); }
void CObliquoWidget::ocultarQuadro() { quadro->hide(); }
bool CObliquoWidget::quadroVisivel() const { return !quadro->isHidden(); }
