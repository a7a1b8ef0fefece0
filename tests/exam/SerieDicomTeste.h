// Writes small DICOM CT series for the exam tests: one explicit-VR little-endian file per
// slice, with the tags the readers look at set from the options. Voxel (x, y, z), x along
// a row and y down the rows of slice z as written, holds valor(x, y, z).
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

struct SerieDicomTeste
{
    int colunas = 5, linhas = 4, fatias = 3;
    bool comSinal = true;
    int bitsGuardados = 16;                // Bits Stored (High Bit one less)
    QString inclinacao = "1", intercepto = "0";   // Rescale Intercept left out when empty
    QString orientacao = "1\\0\\0\\0\\1\\0";
    double espacamentoLinha = 0.7, espacamentoColuna = 0.5;
    double z0 = 30.0, dz = 2.5;             // Image Position z of slice 0, step between slices
    QString espessura = "2.0";
    bool instanciaCrescente = true;
    QString serie;                         // empty: a new UID per call
    QString fabricante = "Tavuko test", modelo = "Unit";
    QString inclinacaoGantry;              // written when not empty
    QString numeroQuadros;                 // Number of Frames, written as it is when not empty
    QString paciente = "DOE^JOHN";
    // The Patient's Name bytes as they stand (a name in a character set of its own); empty:
    // `paciente` as Latin-1.
    QByteArray pacienteBytes;
    // Specific Character Set (0008,0005), written when not empty.
    QByteArray conjunto;
    QString idPaciente;                    // Patient ID, written when not empty
    QString prefixo = "im";
    // Image Position text of slice z (default "10\\20\\<z0 + z * dz>"); a null text leaves
    // the element out.
    std::function<QString(int z)> posicao;
    // Pixel Spacing text written as it is (default: the two numbers above).
    QString espacamentoTexto;
    bool semEspacamento = false;
    QString preenchimento;                 // Pixel Padding Value (SS), written when not empty
    QString modalidade = "CT";             // Modality
    bool multiQuadro = false;              // one file of `fatias` frames, `dz` apart

    static int valor(int x, int y, int z) { return (z * 100 + y * 10 + x) % 30000; }
    // The stored value of each voxel (default: valor).
    std::function<int(int x, int y, int z)> gerador = valor;

    // Writes the files into `pasta` (created when missing); returns their paths.
    QStringList escrever(const QString& pasta) const;
};
