#pragma once
// A 3-D transfer-function preset: colour, scalar-opacity and gradient-opacity nodes, the
// shading settings, the background colour, a lock mark and two descriptive texts. Files:
// ".f3d" (1136-byte header and three counted point lists; an older 416-byte header is still
// read) and the older text form ".flt". Reading a preset file shifts the density of the
// colour and scalar-opacity nodes by the configured "shift".
#include "CFColorPoint.h"
#include "CFPoint.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

class CArquivoRegistros;

class CFiltro3d
{
public:
    static constexpr int TAMANHO = 1136;
    static constexpr int TAMANHO_ANTIGO = 416;

    CFiltro3d();
    ~CFiltro3d();
    CFiltro3d(const CFiltro3d&) = delete;
    CFiltro3d& operator=(const CFiltro3d&) = delete;

    // Reads a preset file chosen by its name (".flt" as text, anything else as binary).
    void carregarArquivo(const QString& caminho);
    // Reads a binary preset. An old XML preset leaves the record unchanged and the file on
    // disk, and sets `xmlAntigo`. A file that does not hold the whole preset (cut short, or
    // bytes after its lists) sets `problema`.
    void lerArquivo(const QString& caminho, bool formaAntiga = false);
    // Reads the ".flt" text form.
    void lerArquivoFlt(const QString& caminho);
    // Reads the text form through Qt's file layer (resources included); no shift, no sort.
    void lerArquivoTexto(const QString& nome);
    // Writes the current binary form. A ".flt" name is written as ".f3d"; the ".flt" file
    // is removed only after the new file was written. A binary file there that reads
    // damaged is kept aside first. False when nothing was written.
    bool salvarArquivo(const QString& caminho) const;
    void ordenarPontos();
    QJsonObject gerarJson() const;

    // The header and the three counted lists, as a preset file and a list file hold them.
    QByteArray gravar() const;
    // Reads the three counted lists at the cursor into new lists.
    void lerListas(CArquivoRegistros& arquivo, double deslocamento);

    // The preset built into the program (the bone preset), as a resource path that Qt's file
    // layer opens; the program shows a volume with it when the data folder has none.
    static QString caminhoEmbutido();

    // The density shift: the integer "shift" of group "Config" of the configuration file.
    static int lerDeslocamento();
    // Whether a header read from a file is the start of an XML document of an old version:
    // its text (up to the first NUL) begins with "<" and names a "DOCTYPE". A preset whose
    // stored name merely contains the word is not one.
    static bool ehXmlAntigo(const QByteArray& cabecalho);

    QByteArray gravarCabecalho() const;
    void lerCabecalho(const QByteArray& dados);

    bool xmlAntigo = false;           // the last file read was an old XML preset (not stored)

    QString problema;   // why the binary file read is damaged; empty when it is whole

    QByteArray nome;                  // 200
    qint32 interpolationType = 0;
    qint32 shade = 0;
    double ambient = 0, diffuse = 0, specular = 0, specularPower = 0;
    double scalarOpacityUnitDistance = 0;
    qint32 disableGradientOpacity = 0;
    qint32 clamping = 0;
    qint32 colorSpace = 0;
    double background0 = 0, background1 = 0, background2 = 0;
    char bloqueado = 0;
    QByteArray versao = "novo";       // 5
    QByteArray tag;                   // 10
    QByteArray descricao;             // 300
    QByteArray textoReservado;        // 501 bytes at 635, written back as held

    QList<CFColorPoint*>* color;
    QList<CFPoint*>* scalarOpacity;
    QList<CFPoint*>* gradientOpacity;
};
