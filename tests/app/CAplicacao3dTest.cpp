/*
 * Checks that a file-open event puts its path in the shared configuration and that other events
 * are declined and change nothing.
 */
#include "CAplicacao3d.h"

#include "CParametros.h"

#include <QFileOpenEvent>
#include <gtest/gtest.h>

TEST(CAplicacao3d, FileOpenEventReplacesTheFileToOpen)
{
    CParametros* p = CParametros::getInstancia();
    const QString antes = p->arquivoAbrir;
    p->arquivoAbrir = "/antigo.cef";
    QFileOpenEvent abrir(QStringLiteral("/estudos/novo.dcm"));
    EXPECT_TRUE(CAplicacao3d::tratarAbrirArquivo(&abrir));
    EXPECT_EQ(p->arquivoAbrir, "/estudos/novo.dcm");

    QEvent outro(QEvent::User);
    EXPECT_FALSE(CAplicacao3d::tratarAbrirArquivo(&outro));
    EXPECT_EQ(p->arquivoAbrir, "/estudos/novo.dcm");
    // The configuration is one object for the whole process, so later tests would see this path.
    p->arquivoAbrir = antes;
}
