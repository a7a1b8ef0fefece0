#include "Perguntador.h"

#include "support/FakePerguntador.h"

#include "support/QuandoModal.h"
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

TEST(Perguntador, InstalledAskerAnswersUntilItGoes)
{
    Perguntador* padrao = Perguntador::atual();
    ASSERT_NE(padrao, nullptr);
    {
        FakePerguntador fake;
        EXPECT_EQ(Perguntador::atual(), &fake);
        fake.responder(int(QMessageBox::No));
        EXPECT_EQ(Perguntador::atual()->pergunta(nullptr, "T", "Continuar?"), QMessageBox::No);
        EXPECT_EQ(Perguntador::atual()->aviso(nullptr, "T", "Aviso"), QMessageBox::Ok);
        fake.responder(QString("abc"));
        bool ok = false;
        EXPECT_EQ(Perguntador::atual()->texto(nullptr, "T", "Nome", "x", &ok), "abc");
        EXPECT_TRUE(ok);
        ASSERT_EQ(fake.perguntas.size(), 3);
        EXPECT_EQ(fake.perguntas[0].icone, int(QMessageBox::Question));
        EXPECT_EQ(fake.perguntas[1].texto, "Aviso");
        EXPECT_EQ(fake.perguntas[2].tipo, "texto");
    }
    EXPECT_EQ(Perguntador::atual(), padrao);
}

// The open dialog started in a folder that does not exist yet (the DICOM folder of a fresh
// installation) starts in the nearest folder that exists, with no name filled in for the user.
TEST(Perguntador, OpenDialogOfAMissingFolderStartsInItsParentWithNoName)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    QString nome = QStringLiteral("?"), diretorio;
    // The dialog comes up modal; it is read, then cancelled.
    const QString escolhido = quandoModal(
        [&](QWidget* w) {
            auto* dialogo = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(dialogo, nullptr);
            if (auto* campo = dialogo->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                nome = campo->text();
            diretorio = dialogo->directory().absolutePath();
            dialogo->reject();
        },
        [&] {
            return Perguntador::atual()->arquivoAbrir(nullptr, QStringLiteral("Open"), pasta.path() + "/dicom",
                                                      QStringLiteral("*"));
        });
    EXPECT_TRUE(escolhido.isEmpty());
    EXPECT_EQ(nome, QString());
    EXPECT_EQ(diretorio, QDir(pasta.path()).absolutePath());
}
