#pragma once
// CDesenho2d: one 2-D drawing item of the measurement overlays and of the report pages
// (measurement, arrow, line, pin, stroke, text, picture, video, sub-report). Its file form is
// the "Desenho" element of drawing lists and print layouts (written and read by
// CImpressaoPST); toJson gives the form used by the project summary.
#include <QJsonObject>
#include <QString>

class QXmlStreamWriter;

class CDesenho2d
{
public:
    CDesenho2d() = default;

    // The "Desenho" element with every field in file order.
    void escreverXml(QXmlStreamWriter& escritor) const;
    // Sets the field named by an element of "Desenho" from its text; false for other names.
    // A number that does not parse sets *numeroValido to false (the field gets 0).
    bool lerCampo(const QString& nome, const QString& texto, bool* numeroValido = nullptr);
    QJsonObject toJson() const;

    // Kind code of a "Tipo" text: the numbers and words of the kind table; 0 for other text.
    static int codigoTipo(const QString& texto);

    qint32 tipo = 1;
    double x = 0, y = 0, z = 0;
    QString texto;
    double x2 = 0, y2 = 0, z2 = 0;
    qint32 espessura = 0;
    qint32 cor = 0;
    QString grupo;
    QString fonte;
    float tamanhoFonte = 0;
    QString tag;
    bool negrito = false;
    bool sublinhado = false;
    bool italico = false;
    bool espelharHorizontal = false;
    bool espelharVertical = false;
    QString estilo;
    QString estiloImagem;
    QString grupoVisivel;
    double ampliacao = 0;
    double reducao = 0;
    double giro = 0;
    qint32 corFundo = 0;
    qint32 corteX = 0, corteY = 0, corteX2 = 0, corteY2 = 0;
    qint32 lado = -1;
    double corte = 0;
    double haste = 0;
    qint32 casasDecimais = 0;
    QString sufixo;
    bool lincar = false;
    double lnkX = 0, lnkY = 0, lnkZ = 0;
    qint32 fase = 0;

private:
    bool lerCampoValor(const QString& nome, const QString& texto, bool& valido);
};
