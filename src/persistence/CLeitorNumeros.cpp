/*
 * Scans integers and reals from a byte text with one cursor. A read skips white space, marks the
 * end of the number with a local index, converts that slice and only then moves the cursor past
 * it. A slice without digits sets the failure flag, which later reads test first.
 */
#include "CLeitorNumeros.h"

#include <QLocale>
#include <cctype>
#include <limits>

CLeitorNumeros::CLeitorNumeros(const QByteArray& texto) : m_texto(texto) {}

void CLeitorNumeros::pularEspacos()
{
    // The cast matters: isspace() is undefined for negative values, which a plain char above 0x7F
    // may have.
    while (m_pos < m_texto.size() && std::isspace(uchar(m_texto.at(m_pos))))
        ++m_pos;
}

bool CLeitorNumeros::fim()
{
    pularEspacos();
    return m_pos >= m_texto.size();
}

static bool ehDigito(char c) { return c >= '0' && c <= '9'; }

bool CLeitorNumeros::lerInteiro(qint32& valor)
{
    if (m_falhou)
        return false;
    pularEspacos();
    int p = m_pos;
    if (p < m_texto.size() && (m_texto.at(p) == '+' || m_texto.at(p) == '-'))
        ++p;
    const int inicioDigitos = p;
    while (p < m_texto.size() && ehDigito(m_texto.at(p)))
        ++p;
    // A sign with no digit after it, as in "-abc", fails here with the cursor still on the sign.
    if (p == inicioDigitos) {
        m_falhou = true;
        return false;
    }
    bool ok = false;
    const qlonglong v = m_texto.mid(m_pos, p - m_pos).toLongLong(&ok);
    if (!ok) {
        // Too many digits for any integer: clamp as the C conversions do.
        valor = m_texto.at(m_pos) == '-' ? std::numeric_limits<qint32>::min()
                                         : std::numeric_limits<qint32>::max();
    } else {
        // A value that fits 64 bits but not 32 is clamped: 3000000000 becomes 2147483647.
        valor = qint32(qBound<qlonglong>(std::numeric_limits<qint32>::min(), v,
                                          std::numeric_limits<qint32>::max()));
    }
    m_pos = p;
    return true;
}

bool CLeitorNumeros::lerReal(double& valor)
{
    if (m_falhou)
        return false;
    pularEspacos();
    int p = m_pos;
    const int n = m_texto.size();
    if (p < n && (m_texto.at(p) == '+' || m_texto.at(p) == '-'))
        ++p;
    int digitos = 0;
    while (p < n && ehDigito(m_texto.at(p))) {
        ++p;
        ++digitos;
    }
    if (p < n && m_texto.at(p) == '.') {
        ++p;
        while (p < n && ehDigito(m_texto.at(p))) {
            ++p;
            ++digitos;
        }
    }
    // Digits on either side of the point are enough: "5." and ".5" pass, "." alone does not.
    if (digitos == 0) {
        m_falhou = true;
        return false;
    }
    // The exponent is taken only when a digit follows it. "2e" reads as 2 and leaves the "e" at
    // the cursor.
    if (p < n && (m_texto.at(p) == 'e' || m_texto.at(p) == 'E')) {
        int q = p + 1;
        if (q < n && (m_texto.at(q) == '+' || m_texto.at(q) == '-'))
            ++q;
        if (q < n && ehDigito(m_texto.at(q))) {
            while (q < n && ehDigito(m_texto.at(q)))
                ++q;
            p = q;
        }
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(QString::fromLatin1(m_texto.mid(m_pos, p - m_pos)), &ok);
    // A failed conversion, as for 1e999, becomes an infinity with the number's sign.
    valor = ok ? v : (m_texto.at(m_pos) == '-' ? -std::numeric_limits<double>::infinity()
                                               : std::numeric_limits<double>::infinity());
    m_pos = p;
    return true;
}
