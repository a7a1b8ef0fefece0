#include "frmAngulacao.h"

frmAngulacao::frmAngulacao(QWidget* pai)
    : QWidget(pai, Qt::Window)
{
    setObjectName(QStringLiteral("frmAngulacao"));
    hide();
}
