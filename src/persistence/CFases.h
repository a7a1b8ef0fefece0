#pragma once
// CFases: one phase of a study's treatment plan (title, tool, colour, help, annotation,
// element type, parent, file, report, elements, saved position, variables, finding,
// region). The plan is a flat list of phases shown as a tree through `pai`.
//
// The free functions below work on any list of phases.
#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

class CDadosAtor;
class CPosicao;

class CFases
{
public:
    CFases() = default;
    ~CFases();
    CFases(const CFases&) = delete;
    CFases& operator=(const CFases&) = delete;

    // Fixed text fields: capacity in bytes including the terminating zero.
    static constexpr int CAP_DESCRICAO = 300;
    static constexpr int CAP_AJUDA = 500;
    static constexpr int CAP_ANOTACAO = 500;
    static constexpr int CAP_ICONE = 50;
    static constexpr int CAP_ARQUIVO = 300;

    void setDescricao(const QString& texto);   // Latin-1
    void setArquivo(const QString& texto);     // Latin-1
    void setAnotacao(const QString& texto);    // UTF-8
    void setAjuda(const QString& texto);       // UTF-8
    void setIcone(const QString& texto);       // UTF-8
    QString getDescricao() const { return QString::fromLatin1(descricao); }
    QString getArquivo() const { return QString::fromLatin1(arquivo); }
    QString getAnotacao() const { return QString::fromUtf8(anotacao); }
    QString getAjuda() const { return QString::fromUtf8(ajuda); }
    QString getIcone() const { return QString::fromUtf8(icone); }

    // The value of a "key=value" line of the annotation (key compared without case).
    QString getValorAnotacao(const QString& chave, const QString& padrao) const;
    QJsonObject toJson() const;

    qint32 numero = 0;
    bool mostrar = true;
    QByteArray descricao;
    qint32 ordem = 0;
    qint32 ferramentaPadrao = 0;
    qint32 cor = 0;
    QByteArray ajuda;
    QByteArray anotacao;
    bool concluido = false;
    qint32 tipoElemento = 0;
    qint32 elemento = 0;
    CFases* pai = nullptr;
    bool destacar = false;
    QByteArray icone;
    QByteArray arquivo;
    qint32 tipoImagem = 0;
    qint32 relatorio = 0;
    QList<CDadosAtor*> atores;   // owned
    CPosicao* posicao = nullptr; // not owned (an entry of the project's position list)
    qint32 indexPosicao = -1;
    QString variaveis = QStringLiteral("Nada=0");
    QString achado;
    QString regiao;

    // Cuts a text to a fixed field: at most capacity - 1 bytes, never inside a UTF-8 character.
    static QByteArray cortar(const QByteArray& bytes, int capacidade, bool utf8);
};

// The first phase of the list whose number equals `numero`; null when absent.
CFases* buscarFase(const QList<CFases*>& fases, qint32 numero);
// The largest phase number, never below 0.
qint32 maiorNumeroFase(const QList<CFases*>& fases);
// Shows or hides the phase and every phase below it.
void setMostrarFase(const QList<CFases*>& fases, qint32 numero, bool mostrar);
