#pragma once
// Overlay painter of a slice view: a 2-D context item in the view's overlay renderer. Besides
// painting it holds the small editing state the slice interactor styles use: the picked end
// of the current drawing item, the three reference points of the reference line and the
// start time of the patient-text display. Its view type chooses its colours, its two
// plane-to-screen translators, the extents of its millimetre rulers and its orientation
// letter (setTipo).
#include "DesenhoContexto.h"

#include <QString>
#include <vtkContextItem.h>

class CCorte2d;
class CListaAtores;
class IControleVistas;
class vtkImageData;
class IMarcasPanoramicas;
class ITradutor;
class QDateTime;

class CVUXDesenhos : public vtkContextItem
{
public:
    static CVUXDesenhos* New();
    vtkTypeMacro(CVUXDesenhos, vtkContextItem);

    bool Paint(vtkContext2D* painter) override;

    // ---- set-up ----
    void setTipo(int tipo);
    void setCorJanela(double r, double g, double b);
    void setCorJanela2(double r, double g, double b);
    void setCorLinhaHorizontal(double r, double g, double b);
    void setCorLinhaVertical(double r, double g, double b);

    // ---- editing (slice interactor styles; world millimetres) ----
    // Picks an end of a drawing item drawn within 4 pixels of the position on the pressed
    // view; 0 none, 1 first point, 2 second.
    int pegarPontaDesenho(double x, double y, double z, int tipoVista);
    // Appends a new drawing item of this view type and makes it current.
    void novoDesenho();
    void setPontoInicialAtual(double x, double y, double z);
    void setPontoFinalAtual(double x, double y, double z, int tipoItem);
    // Marks the current catalogue landmark at the point; returns the new landmark index.
    int marcarPonto(double x, double y, double z, int tipoItem);
    // Index of the first marked item with that id, or -1; clears pontaSelecionada.
    int indiceDesenho(int id);
    void excluirDesenhoAtual();
    // Puts the three reference points on the slice cursor and moves the two ends away.
    void reiniciarLinhaReferencia();
    // pontoReferencia1 for 1, pontoReferencia3 for 3, pontoReferencia2 otherwise.
    double* getPontoReferencia(int n);
    // Display rectangle of the crop box in this view.
    void retanguloCaixa(double minimo[2], double maximo[2]);
    // Shows the patient lines again for 15 s from the next paint and renders the view.
    void reexibirDadosPaciente();

    // The density readout at a world point: the voxel under it (each axis by its own
    // spacing) and the mean of its 3 x 3 x 3 block for "short" images, the value for
    // "double" ones; empty outside the volume and for other scalar types.
    static QString textoDensidade(vtkImageData* img, const double cursor[3]);

    int getTipo() const { return tipo; }
    const QString& getLetraOrientacao() const { return *letraOrientacao; }

    // ---- members ----
    CCorte2d* corte = nullptr;               // the view painted on; not owned
    QString* letraOrientacao = nullptr;      // owned
    double* pontoReferencia1 = nullptr;      // three doubles each; owned
    double* pontoReferencia2 = nullptr;
    double* pontoReferencia3 = nullptr;
    double linhaReferencia1[4] = {0, 0, 0, 0};
    double linhaReferencia2[4] = {0, 0, 0, 0};
    bool oculto = false;
    int tipo = 0;
    double corJanela[3] = {1, 1, 1};
    double corJanela2[3] = {1, 1, 1};
    double corLinhaHorizontal[3] = {1, 1, 1};
    double corLinhaVertical[3] = {1, 1, 1};
    ITradutor* tradutor1 = nullptr;          // owned
    ITradutor* tradutor2 = nullptr;          // owned
    double extensaoHorizontal = 0.0;
    double extensaoVertical = 0.0;
    QDateTime* inicioDadosPaciente = nullptr; // owned
    int pontaSelecionada = 0;
    IControleVistas* controle = nullptr;      // not owned
    QString textoKv;
    QString textoMa;
    QString textoEspessura;
    QString textoLinhasColunas;
    QString textoFabricante;
    QString textoModelo;
    // Angle label of the view's angulation ("a b c"), set by the slice view.
    QString textoAngulo;

protected:
    CVUXDesenhos();
    ~CVUXDesenhos() override;

private:
    // The layers of a paint, in the order Paint draws them, each switched by the study's
    // display profile.
    struct Pintura;
    void pintarTextos(const Pintura& pin);
    void pintarLegenda(const Pintura& pin);
    void pintarBorda(const Pintura& pin);
    void pintarPontoFerramenta(const Pintura& pin);
    void pintarCaixaRecorte(const Pintura& pin);
    void pintarLinhaReferencia(const Pintura& pin);
    void pintarLinhaFerramenta(const Pintura& pin);
    void pintarGuias(const Pintura& pin);
    void pintarReguas(const Pintura& pin);
    void pintarDesenhos(const Pintura& pin);
    void pintarMedidasElementos(const Pintura& pin, CListaAtores* lista);
    void pintarElementos(const Pintura& pin, CListaAtores* lista);
    void pintarEdicaoCurvas(const Pintura& pin, CListaAtores* lista);
    // The panoramic window set's ruler marks and the ticks at the selected cross-sections,
    // in the axial view (V the zoom, b the text scale of the paint).
    void desenharMarcasPanoramicas(vtkContext2D* ctx, IMarcasPanoramicas* pan, double V, double b);
    // The ruler labels of those marks, kept as pictures between paints.
    desenho::Rotulos rotulosRegua;

    CVUXDesenhos(const CVUXDesenhos&) = delete;
    void operator=(const CVUXDesenhos&) = delete;
};
