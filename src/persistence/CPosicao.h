#pragma once
// A saved view position: a snapshot of the whole view state of an open study (cameras,
// slice positions, zoom, display profile, 2-D filter settings, slice planes, crop box,
// pane arrangement, 3-D preset). 1472-byte record, listed in "posicao.dat".
#include "CFiltroCorte.h"
#include "CPerfilExibicao.h"
#include "CPlano.h"
#include "CPonto3d.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

class CPosicao
{
public:
    static constexpr int TAMANHO = 1472;

    CPosicao();
    ~CPosicao() = default;

    QByteArray gravar() const;
    void ler(const QByteArray& dados);
    QJsonObject toJson() const;

    QByteArray filtro3d;    // 52
    qint32 qualidade3d = 0;
    bool stereo = false;
    CPonto3d vu3d, pos3d, vuAxi, posAxi, vuSagi, posSagi, vuCoro, posCoro;
    CPonto3d vuPan, posPan, vuCortes, posCortes;
    qint32 modo = 0;
    bool corte = false;
    double corteCoronal = 0, corteSagital = 0, corteAxial = 0, cortePan = 0, corteCortes = 0;
    double zoom3d = 0, zoomAxi = 0, zoomSagi = 0, zoomCoro = 0, zoomPan = 0, zoomCortes = 0;
    CPerfilExibicao perfil;
    CFiltroCorte mpr2d, pan2d, cortes2d;
    CPlano planoAxi, planoSagi, planoCoro;
    QByteArray obliquo;     // 50
    QByteArray Ver1;        // 2
    double thickAxi = 0, thickSagi = 0, thickCoro = 0;
    double Cropx1 = 0, Cropy1 = 0, Cropz1 = 0, Cropx2 = 0, Cropy2 = 0, Cropz2 = 0;
    qint32 disposicao = 0;
    qint32 direcao = 0;
    double espessura3d = 0, suavizacao3d = 0, ruido3d = 0, shift3d = 0, shiftAltura3d = 0;
    double corteATMD = 0, corteATME = 0;
    CPonto3d fp3d, fpAxi, fpSagi, fpCoro, fpPan, fpCortes;
    QByteArray reservado;   // 168 bytes at 1304, written back as held
};

// Writes one record (used for "reload.dat"); false when the file could not be written.
bool salvarPosicaoArquivo(const CPosicao& posicao, const QString& caminho);
// Writes a list file: count, then the records. With `naPastaDados` the name is taken under
// the data folder's "Posicao/".
bool salvarListaPosicoes(const QList<CPosicao*>& lista, const QString& nome, bool naPastaDados);
// Reads a list file into `lista` (new records owned by the list); a missing file leaves the
// list as it was. A file that does not read whole (a count that is negative or does not fit
// the bytes, a record cut short, bytes after the last one, no regular file) leaves the
// list as it was too, and its problem is returned; empty otherwise.
QString lerListaPosicoes(QList<CPosicao*>& lista, const QString& nome, bool naPastaDados);
