#pragma once
// CObliquo: one oblique or curved section of a study: id, name, volume angulation, axial
// height, half-arch value, side legends, mirroring, the selected cross-section positions
// (ascending, no two equal) and the pictures placed on it.
#include <QByteArray>
#include <QList>
#include <QString>

class CAtor;
class CDadosAtor;
class CListaDesenhos;

class CObliquo
{
public:
    CObliquo() = default;
    ~CObliquo();
    CObliquo(const CObliquo&) = delete;
    CObliquo& operator=(const CObliquo&) = delete;

    static constexpr int CAP_NOME = 50;

    void adicionarSelecao(double posicao);
    void removerSelecao(double posicao);
    void alternarSelecao(double posicao);
    void limparSelecao();
    int indiceSelecao(double posicao) const;

    // n = 1 ... 4 sets that legend to the first character of the text; other n are ignored.
    void setLegenda(int n, const QString& texto);
    void setNome(const QString& texto);
    QString getNome() const { return QString::fromLatin1(nome); }

    qint32 idobq = 0;
    QByteArray nome;
    double angx = 0, angy = 0, angz = 0;
    double alturaCorte = 0;
    double meioArco = 0;
    char legenda1 = 'V', legenda2 = 'D', legenda3 = 'E', legenda4 = 'V';
    bool espelharAntes = true;
    bool espelharDepois = false;
    QList<double> selecao;
    CListaDesenhos* listaDesenhos = nullptr; // the section's drawing holder (exam side)
    CAtor* elementoCurva = nullptr;          // the section's curve element (exam side; not saved)
    QList<CDadosAtor*> elementos;            // owned
};
