// One DICOM slice opened as a clinician opens it: from File > Open File as a single file, and
// given on the command line. A distance drawn on it comes back after a save and a reopen and
// the program lives through it; a single file's 3-D view is never drawn, while a one-slice
// volume of a folder still shows its 3-D view, a nuclear-medicine slice's counts included; a
// rescaled CT slice shows soft tissue and bone apart and its caption names the patient.
#include "EstudoNaJanela.h"
#include "MouseNoPainel.h"
#include "TextosDesenhados.h"

#include "CAtor.h"
#include "CCabecalhoDicom.h"
#include "CDesenho2d.h"
#include "CFormBuilder.h"
#include "CListaAtores.h"
#include "CProjeto.h"
#include "EventosAtores.h"
#include "Ui_VUXQuilm.h"
#include "support/AmostraEstudo.h"
#include "support/CapturaJanela.h"
#include "support/EsperaTela.h"
#include "support/QuandoModal.h"
#include "views/CCorte2d.h"
#include "views/CMedidas.h"
#include "views/CVolume3d.h"

#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkColorTransferFunction.h>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkMatrix4x4.h>
#include <vtkPiecewiseFunction.h>
#include <vtkPointData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkUnsignedCharArray.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>
#include <vtkWindowToImageFilter.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVTKOpenGLNativeWidget.h>

#include <cmath>

namespace {

// How many frames a renderer draws while it is watched.
struct ContadorQuadros
{
    vtkSmartPointer<vtkRenderer> renderer;
    vtkNew<vtkCallbackCommand> comando;
    unsigned long id = 0;
    int quadros = 0;
    explicit ContadorQuadros(vtkRenderer* r) : renderer(r)
    {
        comando->SetClientData(this);
        comando->SetCallback([](vtkObject*, unsigned long, void* dados, void*) {
            ++static_cast<ContadorQuadros*>(dados)->quadros;
        });
        id = r->AddObserver(vtkCommand::StartEvent, comando);
    }
    ~ContadorQuadros() { renderer->RemoveObserver(id); }
};

// The grey of the axial pane at a point of the volume, as last drawn.
int cinzaNoPainel(CCorte2d* axial, double x, double y)
{
    vtkRenderWindow* w = axial->getRenderizador()->GetRenderWindow();
    vtkRenderer* r = axial->getRenderizador();
    r->SetWorldPoint(x, y, axial->getPosicao(), 1.0);
    r->WorldToDisplay();
    double d[3];
    r->GetDisplayPoint(d);
    vtkNew<vtkWindowToImageFilter> captura;
    captura->SetInput(w);
    captura->ReadFrontBufferOff();
    captura->ShouldRerenderOff();
    captura->Update();
    vtkImageData* img = captura->GetOutput();
    int dim[3];
    img->GetDimensions(dim);
    const int px = std::clamp(int(d[0]), 0, dim[0] - 1), py = std::clamp(int(d[1]), 0, dim[1] - 1);
    const auto* c = static_cast<unsigned char*>(img->GetScalarPointer(px, py, 0));
    return (c[0] + c[1] + c[2]) / 3;
}

// A CT slice as scanners write it: signed 14-bit values, Rescale Intercept -1024. Stored
// values: air 0 (-1024 HU) around a head of soft tissue 1064 (40 HU) with a bone ring 2224
// (1200 HU); off-centre, so that a window of another slice would not fit it.
SerieDicomTeste corteTc()
{
    SerieDicomTeste ct;
    ct.fatias = 1;
    ct.colunas = ct.linhas = 64;
    ct.espacamentoLinha = ct.espacamentoColuna = 0.5;
    ct.bitsGuardados = 14;
    ct.intercepto = "-1024";
    ct.prefixo = "ct";
    ct.gerador = [](int x, int y, int) {
        const double r = std::hypot(x - 28.0, y - 34.0);
        return r < 16 ? 1064 : r < 22 ? 2224 : 0;
    };
    return ct;
}

} // namespace

class CorteUnico : public EstudoNaJanela
{
protected:
    // A copy of the sample's slice IM0050.dcm in a folder of its own; empty without the sample.
    QString corteDaAmostra()
    {
        const QStringList copias = copiarAmostra(t.path() + "/amostra");
        const QString corte = t.path() + "/amostra/IM0050.dcm";
        if (!copias.contains(corte))
            return {};
        QDir().mkpath(t.path() + "/corte");
        const QString destino = t.path() + "/corte/IM0050.dcm";
        return QFile::copy(corte, destino) ? destino : QString();
    }
    void SetUp() override
    {
        EstudoNaJanela::SetUp();
        // The panes' mouse styles, as the program registers them at its start.
        registrarEstilosPaineis();
        janela->resize(1200, 900);
        janela->show();
    }
    void TearDown() override
    {
        janela->hide();
        EstudoNaJanela::TearDown();
    }
    void abrirPeloMenu(const QString& arquivo)
    {
        perguntador->responder(arquivo);
        perguntador->responder(1);   // "Open single slice file"
        janela->ui->actionAbrir_DICOM_single_file->trigger();
    }
    bool perguntouArquivoUnico() const
    {
        for (const QString& s : textos())
            if (s.startsWith("Is this a DICOM Single File?"))
                return true;
        return false;
    }
    // A distance drawn with the measurement button across the axial pane: 20 mm along x.
    void medir(CControleExame* e)
    {
        CCorte2d* axial = e->conjuntoCortes->getCorteAxial();
        QVTKOpenGLNativeWidget* tela = janela->janelaAxial->janelaVTK;
        ASSERT_TRUE(tela->isVisible());
        tela->renderWindow()->Render();
        double b[6];
        e->getImagemAtual()->GetBounds(b);
        // Away from the slice lines through the middle, which a press there would take.
        const double x = b[0] + (b[1] - b[0]) * 0.2, y = b[2] + (b[3] - b[2]) * 0.3, z = axial->getPosicao();
        const int antes = e->conjuntoCortes->medidas->medidas.size();
        janela->ui->btnMedida->click();
        ASSERT_EQ(e->conjuntoCortes->getFerramenta(), 1);
        const QPoint a = pontoTela(axial, tela, x, y, z), c = pontoTela(axial, tela, x + 20, y, z);
        arrastar(tela, a, c);
        ASSERT_EQ(e->conjuntoCortes->medidas->medidas.size(), antes + 1)
            << a.x() << "," << a.y() << " " << c.x() << "," << c.y() << " in " << tela->width() << "x" << tela->height()
            << " bounds " << b[0] << " " << b[1] << " " << b[2] << " " << b[3] << " " << b[4] << " " << b[5] << " z " << z;
    }
    // The 3-D pane as the program drew it shows the one slice of the study face on and whole:
    // against the same view with the volume hidden it differs over a sizeable share of the
    // pane, spanning most of its height; where the slice has bone the picture is brighter than the background, where it
    // has air the background shows; and the slice's four corners lie inside the pane.
    void conferirCorteNo3d(CControleExame* e)
    {
        ASSERT_TRUE(janela->janela3d->janelaVTK->isVisible());
        ASSERT_TRUE(aguardarTela(janela));
        vtkRenderer* r = e->volume3d->renderer;
        const ParteDoObjeto parte = compararSemObjeto(e->volume3d->janela, e->volume);
        EXPECT_GT(parte.fracao, 0.03) << "the 3-D pane shows little of the slice";
        EXPECT_GT(parte.altura, 0.5) << "the slice spans little of the pane's height";
        EXPECT_GT(parte.largura, 0.3) << "the slice spans little of the pane's width";
        vtkImageData* v = e->getImagemAtual();
        const int* tamanho = r->GetSize();
        auto naTela = [&](const double p[3], double d[3]) { pontoNo3d(e, p, d); };
        double b[6];
        v->GetBounds(b);
        for (const double x : {b[0], b[1]})
            for (const double y : {b[2], b[3]}) {
                const double p[3] = {x, y, b[4]};
                double d[3];
                naTela(p, d);
                EXPECT_TRUE(d[0] > -1 && d[0] < tamanho[0] + 1 && d[1] > -1 && d[1] < tamanho[1] + 1)
                    << "corner (" << x << ", " << y << ") of the slice at " << d[0] << ", " << d[1] << " outside the pane";
            }
        double osso = 0, ar = 0;
        int nOsso = 0, nAr = 0;
        for (vtkIdType i = 0; i < v->GetNumberOfPoints(); i += 7) {
            const double valor = v->GetPointData()->GetScalars()->GetComponent(i, 0);
            if (valor > -500 && valor < 700)
                continue;
            double d[3];
            naTela(v->GetPoint(i), d);
            const int ganho = cinzaEm(parte.com, int(d[0]), int(d[1])) - cinzaEm(parte.sem, int(d[0]), int(d[1]));
            (valor >= 700 ? osso : ar) += ganho;
            ++(valor >= 700 ? nOsso : nAr);
        }
        ASSERT_GT(nOsso, 50);
        ASSERT_GT(nAr, 50);
        EXPECT_GT(osso / nOsso, 25) << "the slice's bone does not show";
        EXPECT_LT(std::abs(ar / nAr), 5) << "the slice's air hides the background";
    }
    // The display point of a voxel of the study, through the volume's placement and the 3-D
    // camera.
    static void pontoNo3d(CControleExame* e, const double p[3], double d[3])
    {
        double q[4] = {p[0], p[1], p[2], 1.0}, w[4];
        e->volume->GetMatrix()->MultiplyPoint(q, w);
        vtkRenderer* r = e->volume3d->renderer;
        r->SetWorldPoint(w);
        r->WorldToDisplay();
        r->GetDisplayPoint(d);
    }
    static double comprimento(const CDesenho2d* d)
    {
        return std::sqrt(std::pow(d->x2 - d->x, 2) + std::pow(d->y2 - d->y, 2) + std::pow(d->z2 - d->z, 2));
    }
};

// File > Open File > the slice > "Open single slice file" > "Is this a DICOM Single File?"
// Yes, a distance, File > Save, and the same again: the distance is back. The 3-D view of a
// single file is never drawn, not even for the save's filter thumbnail.
TEST_F(CorteUnico, ArquivoUnicoDoMenuMedeSalvaEReabre)
{
    const QString corte = corteDaAmostra();
    if (corte.isEmpty())
        GTEST_SKIP() << "no sample study (invesalius-examples)";
    abrirPeloMenu(corte);
    CControleExame* e = janela->controleExame;
    ASSERT_NE(e, nullptr) << textos().join(" | ").toStdString();
    EXPECT_TRUE(perguntouArquivoUnico()) << textos().join(" | ").toStdString();
    ASSERT_TRUE(e->arquivoUnico);
    ASSERT_EQ(e->getImagemAtual()->GetDimensions()[2], 1);
    ContadorQuadros vista3d(e->volume3d->renderer);
    ASSERT_NO_FATAL_FAILURE(medir(e));
    const double medido = comprimento(e->conjuntoCortes->medidas->medidas.last());
    EXPECT_NEAR(medido, 20.0, 1.0);
    janela->ui->actionSalvar->trigger();
    EXPECT_FALSE(e->modificado);
    EXPECT_TRUE(QFileInfo::exists(e->pastaProjeto + "/desenhos.dat"));
    EXPECT_EQ(vista3d.quadros, 0) << "the single file's 3-D view was drawn";

    liberarEstudo(janela);
    perguntador->perguntas.clear();
    abrirPeloMenu(corte);
    e = janela->controleExame;
    ASSERT_NE(e, nullptr) << textos().join(" | ").toStdString();
    EXPECT_TRUE(perguntouArquivoUnico());
    ASSERT_EQ(e->conjuntoCortes->medidas->medidas.size(), 1);
    EXPECT_NEAR(comprimento(e->conjuntoCortes->medidas->medidas.first()), medido, 0.01);
    liberarEstudo(janela);
}

// "tavuko <folder>/IM0050.dcm" (the program's start with a file): its folder opens, the
// single-file question answered Yes. A folder of one slice is a volume one voxel thick: its
// 3-D view shows the slice face on, and the distance comes back.
TEST_F(CorteUnico, CorteDaLinhaDeComandoMedeSalvaEReabre)
{
    const QString corte = corteDaAmostra();
    if (corte.isEmpty())
        GTEST_SKIP() << "no sample study (invesalius-examples)";
    janela->podeExecutar(corte);
    CControleExame* e = janela->controleExame;
    ASSERT_NE(e, nullptr) << textos().join(" | ").toStdString();
    EXPECT_TRUE(perguntouArquivoUnico()) << textos().join(" | ").toStdString();
    ASSERT_EQ(e->getImagemAtual()->GetDimensions()[2], 1);
    ASSERT_NO_FATAL_FAILURE(conferirCorteNo3d(e));
    ASSERT_NO_FATAL_FAILURE(medir(e));
    const double medido = comprimento(e->conjuntoCortes->medidas->medidas.last());
    janela->ui->actionSalvar->trigger();
    EXPECT_FALSE(e->modificado);

    liberarEstudo(janela);
    perguntador->perguntas.clear();
    janela->podeExecutar(corte);
    e = janela->controleExame;
    ASSERT_NE(e, nullptr) << textos().join(" | ").toStdString();
    ASSERT_EQ(e->conjuntoCortes->medidas->medidas.size(), 1);
    EXPECT_NEAR(comprimento(e->conjuntoCortes->medidas->medidas.first()), medido, 0.01);
    liberarEstudo(janela);
}

// A CT slice as scanners write it: signed 14-bit values, Rescale Intercept -1024, in JPEG
// 2000. Opened as a single file, its pane shows soft tissue and bone apart (neither white),
// and the caption and the patient bar name its patient without the patient form.
TEST_F(CorteUnico, CorteTcReescalonadoMostraTecidosEONomeDoPaciente)
{
    SerieDicomTeste ct = corteTc();
    ct.paciente = "SILVA^MARIA";
    const QStringList arquivos = ct.escrever(t.path() + "/ct");
    ASSERT_EQ(arquivos.size(), 1);
    ASSERT_TRUE(paraJpeg2000(arquivos.first()));
    abrirPeloMenu(arquivos.first());
    CControleExame* e = janela->controleExame;
    ASSERT_NE(e, nullptr) << textos().join(" | ").toStdString();
    ASSERT_TRUE(e->arquivoUnico);
    // Voxels in Hounsfield units.
    vtkImageData* v = e->getImagemAtual();
    double faixa[2];
    v->GetScalarRange(faixa);
    EXPECT_NEAR(faixa[0], -1024, 1);
    EXPECT_NEAR(faixa[1], 1200, 1);

    CCorte2d* axial = e->conjuntoCortes->getCorteAxial();
    janela->janelaAxial->janelaVTK->renderWindow()->Render();
    // The slice's rows lie as a series lays them: file row y is the volume's row 63 - y.
    const double* s = v->GetSpacing();
    auto cinza = [&](int x, int y) { return cinzaNoPainel(axial, x * s[0], (63 - y) * s[1]); };
    const int tecido = cinza(28, 34), osso = cinza(28 + 19, 34), ar = cinza(2, 2);
    EXPECT_LT(tecido, 230) << "soft tissue shows white";
    EXPECT_GT(osso - tecido, 40) << "bone " << osso << ", soft tissue " << tecido;
    EXPECT_GT(tecido - ar, 40) << "soft tissue " << tecido << ", air " << ar;

    // The patient, as the axial pane draws its caption within the first seconds, and in the
    // patient bar; no form.
    QVTKOpenGLNativeWidget* tela = janela->janelaAxial->janelaVTK;
    vtkNew<DispositivoComTextos> desenhado;
    desenharCom(tela, desenhado);
    tela->renderWindow()->Render();
    EXPECT_TRUE(desenhado->textos.contains("Patient : SILVA^MARIA")) << desenhado->textos.join(" | ").toStdString();
    EXPECT_TRUE(janela->ui->lblClinica->text().contains("SILVA^MARIA")) << janela->ui->lblClinica->text().toStdString();
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && w->objectName().contains("Paciente", Qt::CaseInsensitive))
            << w->objectName().toStdString();
    liberarEstudo(janela);
}

// A CT slice as scanners write it outside their field of view: stored = HU + 1024, and the
// corners outside the circle of the scan at stored -2000 (-3024 HU), named by its Pixel
// Padding Value (the values as stored, no Rescale Intercept), or only by lying below air in a
// CT in Hounsfield units (Rescale Intercept -1024). Opened from the menu as a single file and from
// the command line, its pane shows air, soft tissue and bone apart, at the grey levels the
// same slice without the padding shows: the padding does not stretch the window.
TEST_F(CorteUnico, CorteTcComPreenchimentoMostraTecidosComoSemPreenchimento)
{
    struct Regioes
    {
        int ar = 0, tecido = 0, osso = 0;
    };
    struct Caso
    {
        const char* nome;
        const char* preenchimento;   // Pixel Padding Value
        const char* intercepto;      // Rescale Intercept
    };
    auto escrever = [&](const QString& pasta, const Caso& caso, bool preenchido) {
        SerieDicomTeste ct;
        ct.fatias = 1;
        ct.colunas = ct.linhas = 64;
        ct.espacamentoLinha = ct.espacamentoColuna = 0.5;
        ct.bitsGuardados = 14;
        ct.intercepto = caso.intercepto;
        ct.prefixo = "ct";
        ct.preenchimento = caso.preenchimento;
        // Air -1000 HU inside the scan circle, a head of soft tissue 40 HU with a bone ring
        // of 1200 HU, off-centre; -3024 HU outside the circle (when padded).
        ct.gerador = [preenchido](int x, int y, int) {
            if (preenchido && std::hypot(x - 31.5, y - 31.5) > 30)
                return -2000;
            const double r = std::hypot(x - 28.0, y - 34.0);
            return r < 16 ? 1064 : r < 22 ? 2224 : 24;
        };
        return ct.escrever(pasta).value(0);
    };
    auto medir = [&](CControleExame* e) {
        Regioes r;
        vtkImageData* v = e->getImagemAtual();
        CCorte2d* axial = e->conjuntoCortes->getCorteAxial();
        janela->janelaAxial->janelaVTK->renderWindow()->Render();
        const double* s = v->GetSpacing();
        auto cinza = [&](int x, int y) { return cinzaNoPainel(axial, x * s[0], (63 - y) * s[1]); };
        r.ar = cinza(31, 3);
        r.tecido = cinza(28, 34);
        r.osso = cinza(28 + 19, 34);
        return r;
    };
    const Caso casos[] = {{"Pixel Padding Value", "-2000", ""}, {"CT below air", "", "-1024"}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString pasta = t.path() + "/" + caso.nome;
        const QString semPreenchimento = escrever(pasta + "/sem", caso, false);
        const QString comPreenchimento = escrever(pasta + "/com", caso, true);
        ASSERT_FALSE(semPreenchimento.isEmpty());
        ASSERT_FALSE(comPreenchimento.isEmpty());

        perguntador->perguntas.clear();
        abrirPeloMenu(semPreenchimento);
        ASSERT_NE(janela->controleExame, nullptr) << textos().join(" | ").toStdString();
        const Regioes referencia = medir(janela->controleExame);
        liberarEstudo(janela);
        // The window spans the slice's values: air black, bone white, soft tissue (at 47 %
        // of the way) mid-grey.
        EXPECT_LT(referencia.ar, 20);
        EXPECT_GT(referencia.osso, 235);
        EXPECT_NEAR(referencia.tecido, 255.0 * 1040 / 2200, 25);

        for (const bool menu : {true, false}) {
            SCOPED_TRACE(menu ? "File > Open File" : "command line");
            perguntador->perguntas.clear();
            if (menu)
                abrirPeloMenu(comPreenchimento);
            else
                janela->podeExecutar(comPreenchimento);
            CControleExame* e = janela->controleExame;
            ASSERT_NE(e, nullptr) << textos().join(" | ").toStdString();
            ASSERT_EQ(e->getImagemAtual()->GetDimensions()[2], 1);
            const Regioes r = medir(e);
            EXPECT_NEAR(r.ar, referencia.ar, 25) << "air";
            EXPECT_NEAR(r.tecido, referencia.tecido, 25) << "soft tissue";
            EXPECT_NEAR(r.osso, referencia.osso, 25) << "bone";
            EXPECT_GT(r.tecido - r.ar, 40) << "soft tissue " << r.tecido << ", air " << r.ar;
            EXPECT_GT(r.osso - r.tecido, 40) << "bone " << r.osso << ", soft tissue " << r.tecido;
            liberarEstudo(janela);
        }
    }
}

// A file of several frames is a volume whichever way it is opened: File > Open File (single
// file) shows its slices in the four panes, with its 3-D view, as the command line does.
TEST_F(CorteUnico, ArquivoDeVariosQuadrosMostraOsQuatroPaineisPeloMenuEPelaLinhaDeComando)
{
    SerieDicomTeste s;
    s.multiQuadro = true;
    s.fatias = 20;
    s.colunas = s.linhas = 24;
    s.dz = 1.5;
    s.gerador = [](int x, int y, int z) { return std::hypot(x - 10.0, y - 13.0) < 8 + z % 3 ? 1800 : 0; };
    const QString arquivo = s.escrever(t.path() + "/quadros").value(0);
    ASSERT_FALSE(arquivo.isEmpty());
    for (const bool menu : {true, false}) {
        SCOPED_TRACE(menu ? "File > Open File" : "command line");
        perguntador->perguntas.clear();
        if (menu)
            abrirPeloMenu(arquivo);
        else
            janela->podeExecutar(arquivo);
        CControleExame* e = janela->controleExame;
        ASSERT_NE(e, nullptr) << textos().join(" | ").toStdString();
        ASSERT_EQ(e->getImagemAtual()->GetDimensions()[2], 20);
        for (CFormBuilder* painel : {janela->janelaAxial, janela->janelaSagital, janela->janelaCoronal, janela->janela3d})
            EXPECT_TRUE(painel->janelaVTK->isVisible()) << painel->objectName().toStdString();
        ASSERT_TRUE(aguardarTela(janela));
        EXPECT_GT(compararSemObjeto(e->volume3d->janela, e->volume).fracao, 0.05) << "the 3-D view is empty";
        // A volume as deep as it is wide opens seen from the front.
        EXPECT_NEAR(e->volume3d->renderer->GetActiveCamera()->GetDirectionOfProjection()[1], -1.0, 1e-6);
        liberarEstudo(janela);
    }
}

// Pictures that are no scanner volume, opened from the menu: values far narrower than the
// scanner's window (a picture's 0..255 in two frames) spread over the greys instead of one
// flat grey; a picture taller than wide (a whole-body scan) shows whole in its pane; a
// Pixel Spacing of 1e-30 is refused by name.
TEST_F(CorteUnico, ImagensQueNaoSaoDeTomografiaAparecemInteirasOuSaoRecusadas)
{
    {
        SCOPED_TRACE("two frames of 0..255");
        SerieDicomTeste s;
        s.multiQuadro = true;
        s.fatias = 2;
        s.colunas = s.linhas = 30;
        s.intercepto = "";
        s.modalidade = "OT";
        s.gerador = [](int x, int, int) { return x < 10 ? 0 : x < 20 ? 128 : 255; };
        abrirPeloMenu(s.escrever(t.path() + "/rgb").value(0));
        CControleExame* e = janela->controleExame;
        ASSERT_NE(e, nullptr) << textos().join(" | ").toStdString();
        CCorte2d* axial = e->conjuntoCortes->getCorteAxial();
        janela->janelaAxial->janelaVTK->renderWindow()->Render();
        const double* esp = e->getImagemAtual()->GetSpacing();
        const int escuro = cinzaNoPainel(axial, 5 * esp[0], 15 * esp[1]);
        const int meio = cinzaNoPainel(axial, 15 * esp[0], 15 * esp[1]);
        const int claro = cinzaNoPainel(axial, 25 * esp[0], 15 * esp[1]);
        EXPECT_LT(escuro, 40);
        EXPECT_NEAR(meio, 128, 50);
        EXPECT_GT(claro, 215);
        liberarEstudo(janela);
    }
    {
        SCOPED_TRACE("whole body, 16 x 64");
        SerieDicomTeste s;
        s.fatias = 1;
        s.colunas = 16;
        s.linhas = 64;
        s.espacamentoLinha = s.espacamentoColuna = 2.0;
        s.modalidade = "NM";
        s.gerador = [](int x, int y, int) { return (x + y) % 7 * 100; };
        abrirPeloMenu(s.escrever(t.path() + "/corpo").value(0));
        CControleExame* e = janela->controleExame;
        ASSERT_NE(e, nullptr) << textos().join(" | ").toStdString();
        CCorte2d* axial = e->conjuntoCortes->getCorteAxial();
        vtkRenderer* r = axial->getRenderizador();
        janela->janelaAxial->janelaVTK->renderWindow()->Render();
        double b[6];
        e->getImagemAtual()->GetBounds(b);
        const int* tamanho = r->GetSize();
        for (const double y : {b[2], b[3]}) {
            r->SetWorldPoint((b[0] + b[1]) / 2, y, axial->getPosicao(), 1.0);
            r->WorldToDisplay();
            const double* d = r->GetDisplayPoint();
            EXPECT_GE(d[1], 0) << "row at " << y << " mm lies below the pane";
            EXPECT_LE(d[1], tamanho[1]) << "row at " << y << " mm lies above the pane";
        }
        liberarEstudo(janela);
    }
    {
        SCOPED_TRACE("Pixel Spacing 1e-30");
        SerieDicomTeste s;
        s.fatias = 1;
        s.colunas = s.linhas = 16;
        s.espacamentoTexto = "1e-30\\1e-30";
        const QString arquivo = s.escrever(t.path() + "/minimo").value(0);
        perguntador->perguntas.clear();
        abrirPeloMenu(arquivo);
        EXPECT_EQ(janela->controleExame, nullptr);
        bool nomeado = false;
        for (const QString& texto : textos())
            nomeado = nomeado || (texto.contains("invalid Pixel Spacing") && texto.contains(arquivo));
        EXPECT_TRUE(nomeado) << textos().join(" | ").toStdString();
    }
}

// A picture of two frames, the second the inverse of the first (their mean one flat grey),
// opened from the menu: the axial pane shows a frame, dark where the frame is dark and
// bright where it is bright, not the mean of both.
TEST_F(CorteUnico, ImagemDeDoisQuadrosInversosMostraUmQuadroNoAxial)
{
    SerieDicomTeste s;
    s.multiQuadro = true;
    s.fatias = 2;
    s.colunas = s.linhas = 30;
    s.dz = 1.0;
    s.intercepto = "";
    s.modalidade = "OT";
    s.gerador = [](int x, int, int z) { return (x < 15) == (z == 0) ? 0 : 255; };
    abrirPeloMenu(s.escrever(t.path() + "/inversos").value(0));
    CControleExame* e = janela->controleExame;
    ASSERT_NE(e, nullptr) << textos().join(" | ").toStdString();
    ASSERT_EQ(e->getImagemAtual()->GetDimensions()[2], 2);
    CCorte2d* axial = e->conjuntoCortes->getCorteAxial();
    janela->janelaAxial->janelaVTK->renderWindow()->Render();
    const double* esp = e->getImagemAtual()->GetSpacing();
    const int esquerda = cinzaNoPainel(axial, 6 * esp[0], 15 * esp[1]);
    const int direita = cinzaNoPainel(axial, 23 * esp[0], 15 * esp[1]);
    // One half black, the other white (which one depends on the frame shown).
    EXPECT_LT(std::min(esquerda, direita), 40) << esquerda << " and " << direita;
    EXPECT_GT(std::max(esquerda, direita), 215) << esquerda << " and " << direita;
    liberarEstudo(janela);
}

// A series of slices one row each (a volume one voxel thick along y), its folder given on the
// command line: the
// 3-D pane shows it, its picture unlike the same view with the volume hidden.
TEST_F(CorteUnico, SerieDeUmaLinhaAparece3d)
{
    SerieDicomTeste s;
    s.fatias = 40;
    s.colunas = 64;
    s.linhas = 1;
    s.espacamentoLinha = s.espacamentoColuna = 1.0;
    s.dz = 1.0;
    s.gerador = [](int x, int, int z) { return std::hypot(x - 32.0, z - 20.0) < 15 ? 2000 : 0; };
    const QStringList arquivos = s.escrever(t.path() + "/linha");
    ASSERT_EQ(arquivos.size(), 40);
    janela->podeExecutar(t.path() + "/linha");
    CControleExame* e = janela->controleExame;
    ASSERT_NE(e, nullptr) << textos().join(" | ").toStdString();
    ASSERT_EQ(e->getImagemAtual()->GetDimensions()[1], 1);
    ASSERT_TRUE(janela->janela3d->janelaVTK->isVisible());
    ASSERT_TRUE(aguardarTela(janela));
    EXPECT_GT(compararSemObjeto(e->volume3d->janela, e->volume).fracao, 0.02) << "the 3-D pane shows nothing of the volume";
    liberarEstudo(janela);
}

// The one-row series exported from its volume element's menu ("Exportar Dicom Multi Files")
// as the volume with filters, after its 3-D pane has drawn: the series written has the
// study's grid, one row per slice, not the 3-D pane's doubled row.
TEST_F(CorteUnico, SerieDeUmaLinhaExportadaTemAsDimensoesDoEstudo)
{
    SerieDicomTeste s;
    s.fatias = 12;
    s.colunas = 32;
    s.linhas = 1;
    s.espacamentoLinha = s.espacamentoColuna = 1.0;
    s.dz = 1.0;
    s.gerador = [](int x, int, int z) { return std::hypot(x - 16.0, z - 6.0) < 5 ? 2000 : 0; };
    ASSERT_EQ(s.escrever(t.path() + "/linha").size(), 12);
    janela->podeExecutar(t.path() + "/linha");
    CControleExame* e = janela->controleExame;
    ASSERT_NE(e, nullptr) << textos().join(" | ").toStdString();
    int dim[3];
    e->getImagemAtual()->GetDimensions(dim);
    ASSERT_EQ(dim[1], 1);
    ASSERT_TRUE(e->listaAtores && !e->listaAtores->isEmpty() && e->listaAtores->at(0)->volume);
    e->renderizar3d();

    const QString destino = t.path() + "/exportada";
    QDir().mkpath(destino);
    perguntador->responder(destino);
    quandoModal(
        [](QWidget* d) {
            if (auto* volume = d->findChild<QComboBox*>("cmbVolume"))
                volume->setCurrentIndex(1);   // "With filters": the volume the 3-D pane shows
            for (QPushButton* b : d->findChildren<QPushButton*>())
                if (b->text() == QLatin1String("Ok"))
                    emit b->pressed();
        },
        [&] { janela->converterAtor_MF(); });
    const QStringList escritos = QDir(destino).entryList({"*.dcm"}, QDir::Files, QDir::Name);
    ASSERT_EQ(escritos.size(), dim[2]) << textos().join(" | ").toStdString();
    for (const QString& f : {escritos.first(), escritos.last()}) {
        auto c = CCabecalhoDicom::obter(destino + "/" + f);
        ASSERT_TRUE(c && c->valido) << f.toStdString();
        int linhas = 0, colunas = 0;
        EXPECT_TRUE(c->us(0x0028, 0x0010, linhas) && c->us(0x0028, 0x0011, colunas));
        EXPECT_EQ(linhas, dim[1]) << f.toStdString();
        EXPECT_EQ(colunas, dim[0]) << f.toStdString();
    }
    liberarEstudo(janela);
}

// A nuclear-medicine whole-body slice (counts 0..300, no rescale), given on the command line:
// its 3-D pane shows the body, where the scanner's density filter would make every count
// transparent; where it has no counts the background shows. A CT slice in Hounsfield units
// opened the same way keeps the filter's own densities.
TEST_F(CorteUnico, CorteDeMedicinaNuclearAparece3dETcGuardaOFiltro)
{
    SerieDicomTeste nm;
    nm.fatias = 1;
    nm.colunas = 32;
    nm.linhas = 128;
    nm.espacamentoLinha = nm.espacamentoColuna = 2.0;
    nm.comSinal = false;
    nm.bitsGuardados = 12;
    nm.intercepto = "";
    nm.modalidade = "NM";
    nm.prefixo = "nm";
    // A body 20 columns wide and 110 rows tall, its counts 40..300 (brightest in its middle).
    const auto noCorpo = [](double x, double y) { return std::pow((x - 15.5) / 10, 2) + std::pow((y - 63.5) / 55, 2) < 1; };
    nm.gerador = [noCorpo](int x, int y, int) {
        return noCorpo(x, y) ? 300 - int(std::hypot(x - 15.5, (y - 63.5) / 5) * 20) : 0;
    };
    const QString arquivo = nm.escrever(t.path() + "/nm").value(0);
    ASSERT_FALSE(arquivo.isEmpty());
    janela->podeExecutar(arquivo);
    CControleExame* e = janela->controleExame;
    ASSERT_NE(e, nullptr) << textos().join(" | ").toStdString();
    vtkImageData* v = e->getImagemAtual();
    ASSERT_EQ(v->GetDimensions()[2], 1);
    double faixa[2];
    v->GetScalarRange(faixa);
    ASSERT_GE(faixa[0], 0);
    ASSERT_LE(faixa[1], 300);
    ASSERT_TRUE(janela->janela3d->janelaVTK->isVisible());
    ASSERT_TRUE(aguardarTela(janela));
    const ParteDoObjeto parte = compararSemObjeto(e->volume3d->janela, e->volume);
    // Each voxel's pixel on the 3-D pane: over the body the picture differs from the view
    // without the volume, around it it does not.
    int corpo = 0, corpoVisto = 0, fora = 0, foraVisto = 0;
    for (vtkIdType i = 0; i < v->GetNumberOfPoints(); i += 3) {
        const double valor = v->GetPointData()->GetScalars()->GetComponent(i, 0);
        double p[3], d[3];
        v->GetPoint(i, p);
        pontoNo3d(e, p, d);
        int dim[3];
        parte.com->GetDimensions(dim);
        const int x = std::clamp(int(d[0]), 0, dim[0] - 1), y = std::clamp(int(d[1]), 0, dim[1] - 1);
        const auto* a = static_cast<unsigned char*>(parte.com->GetScalarPointer(x, y, 0));
        const auto* b = static_cast<unsigned char*>(parte.sem->GetScalarPointer(x, y, 0));
        const bool visto = std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 24;
        if (valor >= 120) {
            ++corpo;
            corpoVisto += visto;
        } else if (valor == 0) {
            ++fora;
            foraVisto += visto;
        }
    }
    ASSERT_GT(corpo, 100);
    ASSERT_GT(fora, 100);
    EXPECT_GT(double(corpoVisto) / corpo, 0.8) << "the 3-D pane does not show the body's counts";
    EXPECT_LT(double(foraVisto) / fora, 0.2) << "where there are no counts the background does not show";
    EXPECT_GT(parte.altura, 0.5) << "the body spans little of the pane's height";
    liberarEstudo(janela);

    // A CT slice in Hounsfield units: the volume takes the filter's colour and opacity
    // positions as drawn (with the configured and the patient's shifts), the bone preset's
    // -1000..7190 when no other filter is downloaded.
    perguntador->perguntas.clear();
    janela->podeExecutar(corteTc().escrever(t.path() + "/ct").value(0));
    e = janela->controleExame;
    ASSERT_NE(e, nullptr) << textos().join(" | ").toStdString();
    ASSERT_EQ(*e->volume3d->nomeFiltro, "FLT020.flt");
    const double d = lerShiftFiltro() + e->volume3d->shiftPaciente;
    vtkVolumeProperty* propriedade = e->volume->GetProperty();
    const double* cores = propriedade->GetRGBTransferFunction(0)->GetRange();
    const double* opacidades = propriedade->GetScalarOpacity(0)->GetRange();
    EXPECT_DOUBLE_EQ(cores[0], -1000 + d);
    EXPECT_DOUBLE_EQ(cores[1], 7190 + d);
    EXPECT_DOUBLE_EQ(opacidades[0], -1000 + d);
    EXPECT_DOUBLE_EQ(opacidades[1], 7190 + d);
    liberarEstudo(janela);
}
