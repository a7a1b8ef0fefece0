/*
 * Follows the provisional main window through its life: it registers itself in the global context
 * and the configuration, shows the path it is given, saves its geometry on closing and leaves both
 * registrations empty when destroyed. A second window then shows that the saved geometry is used.
 */
#include "CJanelaProvisoria.h"

#include "CContexto.h"
#include "CParametros.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Loads the shared configuration once: a name already set means that an earlier call did it.
CParametros* configuracao()
{
    CParametros* p = CParametros::getInstancia();
    if (p->nomeArquivos.isEmpty()) {
        p->nomeArquivos = "Tavuko";
        p->carregarIni("Tavuko.ini", {"tavuko"});
    }
    return p;
}
} // namespace

TEST(CJanelaProvisoria, RegistersShowsRecordsAndSavesItsGeometryOnClose)
{
    CParametros* p = configuracao();
    // Without stored positions the window must use its default corner, checked below as (2, 35).
    QFile::remove(p->caminhoJanelas());
    {
        CJanelaProvisoria janela;
        EXPECT_EQ(janela.objectName(), "VUXQuilm");
        EXPECT_EQ(gContexto.janelaPrincipal, &janela);
        EXPECT_EQ(p->janelaPrincipal, static_cast<IEventListener*>(&janela));
        EXPECT_TRUE(qApp->styleSheet().contains("QPushButton"));   // the style sheet resource
        EXPECT_EQ(janela.retanguloRestaurado().topLeft(), QPoint(2, 35));

        EXPECT_EQ(janela.podeExecutar("/estudos/cranio"), 0);
        EXPECT_EQ(janela.arquivoRecebido(), "/estudos/cranio");
        EXPECT_TRUE(janela.isVisible());
        EXPECT_TRUE(janela.findChild<QLabel*>("lblPrincipal")->text().contains("/estudos/cranio"));

        janela.showNormal();
        janela.setGeometry(100, 120, 640, 480);
        // Runs the event loop so that the move and resize arrive before the window closes.
        QTest::qWait(50);
        EXPECT_TRUE(janela.close());
    }
    EXPECT_EQ(gContexto.janelaPrincipal, nullptr);
    EXPECT_EQ(p->janelaPrincipal, nullptr);

    QSettings s(p->caminhoJanelas(), QSettings::IniFormat);
    s.beginGroup("Janela_principal");
    EXPECT_EQ(s.value("larg").toInt(), 640);
    EXPECT_EQ(s.value("alt").toInt(), 480);
    // The position is taken from the file, as the window system may have shifted it; the size is
    // fixed.
    const QRect salvo(s.value("x").toInt(), s.value("y").toInt(), 640, 480);

    // The next window starts where the last one closed.
    CJanelaProvisoria outra;
    EXPECT_EQ(outra.retanguloRestaurado(), salvo);
    EXPECT_EQ(outra.geometry(), salvo);
}
