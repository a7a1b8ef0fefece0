#include "JanelasAjuste.h"

#include "CfrmConfig.h"
#include "CfrmProporcao.h"
#include "RegistroJanelas.h"
#include "frmAparelho.h"
#include "frmDisplay.h"

#include <QVariant>

void registrarJanelasAjuste()
{
    registrarJanela(QStringLiteral("config"), [](QWidget* pai, const QVariant&) { abrirConfiguracoes(pai); });
    registrarJanela(QStringLiteral("display"), [](QWidget* pai, const QVariant&) { abrirDisplay(pai); });
    registrarJanela(QStringLiteral("cadastroProp"), [](QWidget* pai, const QVariant&) { abrirProporcao(pai); });
    registrarJanela(QStringLiteral("aparelho"), [](QWidget* pai, const QVariant&) { abrirAparelho(pai); });
}
