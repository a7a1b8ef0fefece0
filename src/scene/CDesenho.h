#pragma once
// CDesenho: one drawing item of the slice views: a landmark (tipo 6, its first point is the
// landmark's position and `id` the landmark id), a line, a slice-position marker (tipo 12)
// or any other item the slice-view tools draw. A plain record, created with new by whoever
// fills it. The project file keeps it as an 88-byte record (CRegistroDesenho); paraRegistro
// and deRegistro convert between the two.
#include <QString>

class CRegistroDesenho;

class CDesenho
{
public:
    static constexpr int TAMANHO_NOME = 20;

    // Both points at the origin, tipo 0, empty label.
    CDesenho();

    void setPontoInicial(double x, double y, double z);
    void setPontoFinal(double x, double y, double z, int tipo);
    // Stores the text as Latin-1 with its terminating zero; a text longer than 19
    // characters is cut.
    void setNome(const QString& texto);
    QString getNome() const;

    // The record form of the project file.
    CRegistroDesenho paraRegistro() const;
    // Takes every field of the record (its reserved slot is ignored).
    void deRegistro(const CRegistroDesenho& registro);

    double x1 = 0.0, y1 = 0.0, z1 = 0.0;
    double x2 = 0.0, y2 = 0.0, z2 = 0.0;
    QString reservado;              // kept empty; never read, written as zeros
    qint32 tipo = 0;                // 6 landmark, 12 slice-position marker, else a tool code
    qint32 id = 0;                  // landmark id for tipo 6, else the phase id
    char nome[TAMANHO_NOME] = {};   // zero-terminated Latin-1 label
    qint32 ferramenta = 0;          // tool active when the item was made

private:
    void copiarNome(const QByteArray& latin);
};
