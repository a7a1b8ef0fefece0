#pragma once
// Formatted reading of numbers from a text, as the C library's "%d" and "%lf" patterns read
// them: white space is skipped, the longest number at the cursor is taken, always in the C
// locale. When a number cannot be read the cursor stays where it is, so every later read
// fails as well (the patterns stop at the first mismatch), and the target is left unchanged.
#include <QByteArray>

class CLeitorNumeros
{
public:
    explicit CLeitorNumeros(const QByteArray& texto);

    bool lerInteiro(qint32& valor);
    bool lerReal(double& valor);
    // True when only white space is left.
    bool fim();
    // True once a number could not be read (every later read fails too).
    bool falhou() const { return m_falhou; }
    // True while numbers may still be read.
    bool restaNumero() { return !m_falhou && !fim(); }

private:
    void pularEspacos();

    QByteArray m_texto;
    int m_pos = 0;
    bool m_falhou = false;
};
