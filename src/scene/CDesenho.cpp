/*
 * Fills a drawing item and converts it to and from its project-file record; setNome and deRegistro
 * both store the label through copiarNome, which cuts and terminates it.
 */
#include "CDesenho.h"

#include "CRegistroDesenho.h"

#include <cstring>

CDesenho::CDesenho() = default;

void CDesenho::setPontoInicial(double x, double y, double z)
{
    x1 = x;
    y1 = y;
    z1 = z;
}

void CDesenho::setPontoFinal(double x, double y, double z, int tipo)
{
    x2 = x;
    y2 = y;
    z2 = z;
    this->tipo = tipo;
}

void CDesenho::setNome(const QString& texto)
{
    copiarNome(texto.toLatin1());
}

void CDesenho::copiarNome(const QByteArray& latin)
{
    // At most 19 bytes are copied into the cleared 20, so a final zero remains and no tail of a
    // longer earlier label survives.
    const QByteArray cortado = latin.left(TAMANHO_NOME - 1);
    std::memset(nome, 0, sizeof nome);
    std::memcpy(nome, cortado.constData(), static_cast<size_t>(cortado.size()));
}

QString CDesenho::getNome() const
{
    // The bounded length stops at the buffer's end even if `nome` was filled without a zero.
    return QString::fromLatin1(nome, static_cast<int>(qstrnlen(nome, TAMANHO_NOME)));
}

CRegistroDesenho CDesenho::paraRegistro() const
{
    CRegistroDesenho r;
    r.ponto1 = CPonto3d(x1, y1, z1);
    r.ponto2 = CPonto3d(x2, y2, z2);
    r.tipo = tipo;
    r.fase = id;
    r.rotulo = QByteArray(nome, static_cast<int>(qstrnlen(nome, TAMANHO_NOME)));
    r.lado = ferramenta;
    return r;
}

void CDesenho::deRegistro(const CRegistroDesenho& registro)
{
    setPontoInicial(registro.ponto1.x, registro.ponto1.y, registro.ponto1.z);
    setPontoFinal(registro.ponto2.x, registro.ponto2.y, registro.ponto2.z, registro.tipo);
    id = registro.fase;
    copiarNome(registro.rotulo);
    ferramenta = registro.lado;
}
