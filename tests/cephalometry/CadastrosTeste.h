// Fixture of the registry-window tests: the real main window (its menu entries open the
// windows) over a private data folder whose catalogue folders are emptied before each test,
// and record images built from the records' byte layouts, not through the program.
#pragma once

#include "JanelaPrincipalTeste.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QtEndian>

#include <cstring>

// A record image: zeros, with fields put at their offsets (little-endian).
struct ImagemRegistro
{
    QByteArray b;
    explicit ImagemRegistro(int tamanho) : b(tamanho, '\0') {}
    ImagemRegistro& i32(int o, qint32 v)
    {
        qToLittleEndian(v, b.data() + o);
        return *this;
    }
    ImagemRegistro& u16(int o, quint16 v)
    {
        qToLittleEndian(v, b.data() + o);
        return *this;
    }
    ImagemRegistro& f64(int o, double v)
    {
        quint64 u;
        std::memcpy(&u, &v, 8);
        qToLittleEndian(u, b.data() + o);
        return *this;
    }
    ImagemRegistro& txt(int o, const QByteArray& t)
    {
        b.replace(o, t.size(), t);
        return *this;
    }
    ImagemRegistro& byte(int o, char c)
    {
        b[o] = c;
        return *this;
    }
    // The toolkit's colour value: spec (1 RGB), alpha, red, green, blue as 16-bit (x 257).
    ImagemRegistro& cor(int o, int r, int g, int bl)
    {
        return i32(o, 1).u16(o + 4, 0xffff).u16(o + 6, r * 257).u16(o + 8, g * 257).u16(o + 10, bl * 257);
    }
    // An invalid colour: spec 0, alpha 65535, channels 0.
    ImagemRegistro& semCor(int o) { return i32(o, 0).u16(o + 4, 0xffff); }
};

inline QByteArray lerArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void gravarArquivo(const QString& caminho, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Landmark record (928 bytes): id 0, nome 4, sigla 54, sequencia 564, tipo 652, cor 848,
// tipoCalculo 880.
inline QByteArray pontoFixture(int id, const QByteArray& nome, int tipo, int sequencia)
{
    return ImagemRegistro(928).i32(0, id).txt(4, nome).i32(564, sequencia).i32(652, tipo).semCor(848).b;
}

// Factor record (728 bytes): id 0, nome 4, sequencia 56, tipoCalculo 60, cor 68, traduzir 221.
inline QByteArray fatorFixture(int id, const QByteArray& nome, int tipoCalculo)
{
    return ImagemRegistro(728).i32(0, id).txt(4, nome).i32(56, id).i32(60, tipoCalculo).semCor(68).byte(221, 'S').b;
}

class CadastrosTeste : public JanelaPrincipalTeste
{
protected:
    CParametros* p = CParametros::getInstancia();

    void SetUp() override
    {
        perguntador->perguntas.clear();
        perguntador->esquecerRespostas();
        p->idioma = "pt-BR";
        for (const char* pasta : {"Pontos", "Fatores", "Raca", "Variavel", "MedidaProp", "Filtros"})
            QDir(p->caminhoDados(QLatin1String(pasta))).removeRecursively();
    }
    // Deletes the main window's windows that `escolher` picks. A window may hold another
    // (the definitions window holds its items' window): one deleted with its holder is not
    // deleted again.
    template <class F> void excluirJanelas(F&& escolher)
    {
        QList<QPointer<QMainWindow>> janelas;
        for (QMainWindow* w : janela->findChildren<QMainWindow*>())
            janelas << w;
        for (const QPointer<QMainWindow>& w : janelas)
            if (w && escolher(w.data()))
                delete w.data();
    }

    void TearDown() override
    {
        Perguntador::instalar(perguntador);
        excluirJanelas([](QWidget* w) {
            return w->objectName().startsWith(QLatin1String("frm")) && w->inherits("CJanelaCadastro");
        });
        JanelaPrincipalTeste::TearDown();
    }

    // The registry window a menu entry opens (the visible one of that name).
    template <class J>
    J* abrirPeloMenu(const char* acao, const char* nome)
    {
        janela->findChild<QAction*>(QLatin1String(acao))->trigger();
        QApplication::processEvents();
        for (J* j : janela->findChildren<J*>(QLatin1String(nome))) {
            if (!j->isVisible())
                continue;
            // TAVUKO_PAUSA_JANELAS=seconds keeps each window on screen that long (to look at
            // it or take its picture while the tests run on a real display).
            const int pausa = qEnvironmentVariableIntValue("TAVUKO_PAUSA_JANELAS");
            if (pausa > 0)
                QTest::qWait(pausa * 1000);
            return j;
        }
        ADD_FAILURE() << acao << " opened no " << nome;
        return nullptr;
    }

    template <class W = QWidget>
    static W* filho(QWidget* janelaCadastro, const char* nome)
    {
        W* w = janelaCadastro->findChild<W*>(QLatin1String(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    static void digitar(QWidget* j, const char* nome, const QString& texto) { filho<QLineEdit>(j, nome)->setText(texto); }
    static void escolher(QWidget* j, const char* nome, const QString& texto)
    {
        QComboBox* c = filho<QComboBox>(j, nome);
        const int i = c->findText(texto);
        ASSERT_GE(i, 0) << nome << ": " << texto.toStdString();
        c->setCurrentIndex(i);
    }
    static void apertar(QWidget* j, const char* nome) { QTest::mouseClick(filho<QPushButton>(j, nome), Qt::LeftButton); }
    static QString texto(QWidget* j, const char* nome) { return filho<QLineEdit>(j, nome)->text(); }
    // Makes a row of the table (as shown) current.
    static void linhaAtual(QWidget* j, int linha)
    {
        QTableView* t = filho<QTableView>(j, "tableView");
        t->setCurrentIndex(t->model()->index(linha, 0));
    }
    static QStringList colunaTabela(QWidget* j, int coluna)
    {
        QStringList r;
        QAbstractItemModel* m = filho<QTableView>(j, "tableView")->model();
        for (int i = 0; i < m->rowCount(); ++i)
            r << m->index(i, coluna).data().toString();
        return r;
    }
    QString dados(const QString& relativo) const { return p->caminhoDados(relativo); }
    QStringList avisos() const { return perguntador->textos(); }
};
