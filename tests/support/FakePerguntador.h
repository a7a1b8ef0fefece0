// FakePerguntador: a scripted asker for tests. While it lives it is the installed asker;
// every question is recorded (kind, title, text) and answered from the queue of answers
// given with responder(). With the queue empty, a message box or a choice answers with the
// real dialog's default button (for a box that names none, OK or else Yes, as Qt picks), so
// that a test passes only where the user pressing Enter would get the same; input dialogs
// are cancelled (their offered value returned), file choosers give no file, colour choosers an
// invalid colour. A test that wants another answer queues it; `perguntas` lists every
// question asked, in order, with its default.
#pragma once

#include "Perguntador.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class FakePerguntador : public Perguntador
{
public:
    struct Pergunta
    {
        QString tipo;     // "mensagem", "escolha", "texto", "inteiro", "real", "item", "arquivoAbrir", ...
        QString titulo;
        QString texto;
        int icone = 0;
        // Number questions: the start value and the range offered.
        double inicial = 0, minimo = 0, maximo = 0;
        // Message boxes: the default button; choices: the index of the default button.
        int padrao = 0;
        // File dialogs: the file types offered; boxes with buttons of their own: the buttons.
        QString filtro;
        QStringList botoes;
    };

    FakePerguntador() { Perguntador::instalar(this); }
    ~FakePerguntador() override { Perguntador::instalar(nullptr); }

    // Queues the answer of the next question (its type follows the question).
    void responder(const QVariant& resposta) { respostas.append(resposta); }
    // Drops the answers not used yet.
    void esquecerRespostas() { respostas.clear(); }

    QList<Pergunta> perguntas;
    // The texts of the questions asked so far, in order.
    QStringList textos() const
    {
        QStringList r;
        for (const auto& q : perguntas)
            r << q.texto;
        return r;
    }

    QMessageBox::StandardButton mensagem(QMessageBox::Icon icone, QWidget*, const QString& titulo,
                                         const QString& texto, QMessageBox::StandardButtons botoes,
                                         QMessageBox::StandardButton padrao) override
    {
        registrar("mensagem", titulo, texto, icone);
        perguntas.last().padrao = padrao;
        if (!respostas.isEmpty())
            return static_cast<QMessageBox::StandardButton>(respostas.takeFirst().toInt());
        if (padrao != QMessageBox::NoButton && (botoes & padrao))
            return padrao;
        if (botoes & QMessageBox::Ok)
            return QMessageBox::Ok;
        if (botoes & QMessageBox::Yes)
            return QMessageBox::Yes;
        return QMessageBox::NoButton;
    }
    int escolha(QMessageBox::Icon icone, QWidget*, const QString& titulo, const QString& texto,
                const QStringList& botoes, int padrao) override
    {
        registrar("escolha", titulo, texto, icone);
        perguntas.last().padrao = padrao;
        perguntas.last().botoes = botoes;
        return respostas.isEmpty() ? padrao : respostas.takeFirst().toInt();
    }
    QString texto(QWidget*, const QString& titulo, const QString& rotulo, const QString& inicial, bool* ok) override
    {
        registrar("texto", titulo, rotulo);
        return textoOu(inicial, ok);
    }
    int inteiro(QWidget*, const QString& titulo, const QString& rotulo, int valor, int minimo, int maximo, int,
                bool* ok) override
    {
        registrar("inteiro", titulo, rotulo);
        perguntas.last().inicial = valor;
        perguntas.last().minimo = minimo;
        perguntas.last().maximo = maximo;
        return textoOu(QString::number(valor), ok).toInt();
    }
    double real(QWidget*, const QString& titulo, const QString& rotulo, double valor, double, double, int,
                bool* ok) override
    {
        registrar("real", titulo, rotulo);
        return textoOu(QString::number(valor), ok).toDouble();
    }
    QString item(QWidget*, const QString& titulo, const QString& rotulo, const QStringList& itens, int atual,
                 bool, bool* ok) override
    {
        registrar("item", titulo, rotulo);
        return textoOu(itens.value(atual), ok);
    }
    QString arquivoAbrir(QWidget*, const QString& titulo, const QString&, const QString& filtro) override
    {
        registrar("arquivoAbrir", titulo, QString());
        perguntas.last().filtro = filtro;
        return textoOu(QString(), nullptr);
    }
    QStringList arquivosAbrir(QWidget*, const QString& titulo, const QString&, const QString& filtro) override
    {
        registrar("arquivosAbrir", titulo, QString());
        perguntas.last().filtro = filtro;
        return respostas.isEmpty() ? QStringList() : respostas.takeFirst().toStringList();
    }
    // The text recorded is the dialog's file-type filter.
    QString arquivoSalvar(QWidget*, const QString& titulo, const QString&, const QString& filtro) override
    {
        registrar("arquivoSalvar", titulo, filtro);
        perguntas.last().filtro = filtro;
        return textoOu(QString(), nullptr);
    }
    QString pasta(QWidget*, const QString& titulo, const QString&) override
    {
        registrar("pasta", titulo, QString());
        return textoOu(QString(), nullptr);
    }
    QColor cor(QWidget*, const QColor&, const QString& titulo) override
    {
        registrar("cor", titulo, QString());
        return respostas.isEmpty() ? QColor() : respostas.takeFirst().value<QColor>();
    }

protected:
    void registrar(const char* tipo, const QString& titulo, const QString& texto, int icone = 0)
    {
        Pergunta p;
        p.tipo = QString::fromLatin1(tipo);
        p.titulo = titulo;
        p.texto = texto;
        p.icone = icone;
        perguntas.append(p);
    }

private:
    // The queued text answer (accepted), else the default (cancelled unless a default exists).
    QString textoOu(const QString& padrao, bool* ok)
    {
        if (!respostas.isEmpty()) {
            if (ok)
                *ok = true;
            return respostas.takeFirst().toString();
        }
        if (ok)
            *ok = false;
        return padrao;
    }

    QList<QVariant> respostas;
};
