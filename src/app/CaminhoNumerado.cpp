#include "CaminhoNumerado.h"

#include "CParametros.h"

QString caminhoNumerado(unsigned int n)
{
    // Twelve zeros in front, the last six characters, of those the first three.
    const QString digitos = (QStringLiteral("000000000000") + QString::number(n)).right(6).left(3);
    return QStringLiteral("%0/%1").arg(CParametros::getInstancia()->caminhoDicom2, digitos);
}
