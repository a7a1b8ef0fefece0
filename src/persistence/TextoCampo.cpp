#include "TextoCampo.h"

#include <QStringList>
#include <QVector>

namespace {

// One character (a code point) as one Latin-1 byte.
char latin1(uint ponto)
{
    if (ponto <= 0xFF)
        return char(ponto);
    // The base letter of a decomposable character, when that base is Latin-1.
    const QString decomposto = QString::fromUcs4(&ponto, 1).normalized(QString::NormalizationForm_KD);
    if (!decomposto.isEmpty() && decomposto.at(0).unicode() <= 0xFF && decomposto.at(0).unicode() >= 0x20)
        return char(decomposto.at(0).unicode());
    return '?';
}

} // namespace

QByteArray textoParaCampo(const QString& texto, int largura)
{
    QByteArray r;
    const int maximo = largura - 1;
    if (maximo <= 0)
        return r;
    // Composed first: "e" and a combining acute are one letter, "\xe9".
    const QString composto = texto.normalized(QString::NormalizationForm_C);
    r.reserve(qMin(maximo, composto.size()));
    const int n = composto.size();
    for (int i = 0; i < n && r.size() < maximo; ++i) {
        uint ponto = composto.at(i).unicode();
        if (composto.at(i).isHighSurrogate() && i + 1 < n && composto.at(i + 1).isLowSurrogate()) {
            ponto = QChar::surrogateToUcs4(composto.at(i), composto.at(i + 1));
            ++i;
        } else if (composto.at(i).isSurrogate()) {
            ponto = 0xFFFD;
        }
        // Combining marks left over from a decomposed text belong to the letter before them.
        if (ponto > 0xFF && QChar::category(ponto) == QChar::Mark_NonSpacing && !r.isEmpty())
            continue;
        r += latin1(ponto);
    }
    return r;
}

QString caracteresForaDoCampo(const QString& texto)
{
    const QString composto = texto.normalized(QString::NormalizationForm_C);
    QStringList fora;
    const QVector<uint> pontos = composto.toUcs4();
    for (uint ponto : pontos) {
        if (ponto <= 0xFF)
            continue;
        const QString c = QString::fromUcs4(&ponto, 1);
        if (!fora.contains(c))
            fora << c;
    }
    return fora.join(QLatin1Char(' '));
}

QString textoAbreviado(const QString& texto, int maximo)
{
    if (texto.size() <= maximo || maximo < 2)
        return texto;
    int n = maximo - 1;
    if (texto.at(n - 1).isHighSurrogate())
        --n;
    return texto.left(n).trimmed() + QChar(0x2026);
}
